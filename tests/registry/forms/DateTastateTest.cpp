// Dates typed into the act editor as a clerk types them: every optional date, blank or set, takes
// the keys of the real control (digits, ".", Backspace, Delete, Up, Tab, a click), and the date
// typed is the one the act keeps and its document prints.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "CompletareModel.h"
#include "ControaleEditorAct.h"
#include "CuvinteCheieAct.h"
#include "DateAutoritate.h"
#include "DocxDocument.h"
#include "FileOps.h"
#include "ModeleListare.h"
#include "ParagrafeDocxTestSupport.h"
#include "TAddActTestSupport.h"
#include "ZvDateEdit.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::widgets::ZvDateEdit;
namespace fs = std::filesystem;

/// An optional date of the editor, the act a clerk types it in, and the words its document prints
/// right before it.
struct DataDeTastat {
  const char* control;
  const char* coloana;
  const char* cod;  // an act opened again, or a new notification (F_NOT_01)
  const char* inainte;
};

const DataDeTastat kDate[] = {
    {"CIDataSol", "CIDATASOL", "F_CU_01", "eliberat de SPCLEP Dej la data de "},
    {"DataChit", "DATACHIT", "F_CU_05", "chitanța nr. CH 1 din "},
    {"DataTrans", "DATATRANS", "F_CU_05", "Transmis solicitantului la data de "},
    {"NotResp", "NOTRESP", "F_NOT_01", "Data primirii clarificărilor: "},
    {"NotIncep", "NOTINCEP", "F_NOT_01", "Data începerii lucrărilor: "},
    {"NotFinal", "NOTFINAL", "F_NOT_01", "Data finalizării lucrărilor: "},
    {"NotRecep", "NOTRECEP", "F_NOT_01", "Data propusă pentru recepție: "},
    {"DataCUPrimar", "DATACU", "F_A_05", "referință nr. CU 3 din "},
    {"CtrlTerm", "CTRLTERM", "F_03", "Termen de îndeplinire a măsurilor: "},
    {"CtrlDatPl", "CTRLDATPL", "F_03", "500 lei, la data de "},
    {"CtrlDataCom", "DATATRANS", "F_03", "Data comunicării procesului-verbal: "},
};

/// The keys a clerk presses: text is typed character by character; "<Tab>", "<Up>", "<Back>",
/// "<Del>" are those keys, "<Clic>" a click in the middle of the field.
struct Tastare {
  const char* taste;
  const char* dinGol;  // what a blank date keeps ("" for none); today is 06.05.2024
  const char* dinSet;  // what a date set to 01.02.2023 keeps; nullptr: not tried on a set date
};

const Tastare kTastari[] = {
    {"12122026<Tab>", "12.12.2026", "12.12.2026"},
    {"1.2.2026<Tab>", "01.02.2026", "01.02.2026"},
    {"1,2,2026<Tab>", "01.02.2026", "01.02.2026"},
    {"1 2/2026<Tab>", "01.02.2026", "01.02.2026"},
    {"3<Tab>", "03.05.2024", "03.02.2023"},
    {"1212<Back>05062025<Tab>", "05.06.2025", "05.06.2025"},
    {"12122026<Del><Tab>", "", ""},
    {"<Up>12122026<Tab>", "12.12.2026", "12.12.2026"},
    {"<Clic>12122026<Tab>", "12.12.2026", nullptr},
    {"<Tab>", "", "01.02.2023"},
};

class DateTastateTest : public TAddActTest {
 protected:
  /// Opens the act in which the date is typed, the date blank or set to 01.02.2023.
  void deschide(const DataDeTastat& d, bool setata) {
    if (std::string(d.cod) == "F_NOT_01") {
      notificareNoua();
      if (setata) {
        qobject_cast<ZvDateEdit*>(form->Control(d.control))->setDate(QDate(2023, 2, 1));
      }
      return;
    }
    Valori schimbari{{d.coloana, setata ? "01.02.2023" : ""}};
    // A control report whose communication is not told needs no communication date.
    if (std::string(d.cod) == "F_03") {
      schimbari.insert(schimbari.end(), {{"CTRLCOM", ""}, {"CTRLSTAD", "IN CURS"}});
    }
    idAct_ = actComplet(actEditabil(d.cod), schimbari);
    form->PregatesteModificare(randAct(idAct_));
  }

  /// Moves the focus onto the date as a clerk does, with Tab from the field before it.
  void intraCuTab(ZvDateEdit* data) {
    // The field before it; the text inside a date or number box is not a field of its own.
    auto camp = [](QWidget* w) {
      return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
             !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    };
    QWidget* inainte = data->previousInFocusChain();
    while (inainte != data && !camp(inainte)) inainte = inainte->previousInFocusChain();
    inainte->setFocus(Qt::TabFocusReason);
    QTest::keyClick(inainte, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), data);
  }

  void apasa(ZvDateEdit* data, const std::string& taste) {
    static const std::map<std::string, Qt::Key> kSpeciale{
        {"<Tab>", Qt::Key_Tab}, {"<Up>", Qt::Key_Up}, {"<Back>", Qt::Key_Backspace},
        {"<Del>", Qt::Key_Delete}};
    for (std::size_t i = 0; i < taste.size();) {
      if (taste[i] != '<') {
        QTest::keyClick(QApplication::focusWidget(), taste[i]);
        ++i;
        continue;
      }
      const std::string tasta = taste.substr(i, taste.find('>', i) - i + 1);
      i += tasta.size();
      if (tasta == "<Clic>") {
        // The click lands on the text the field shows, left of its calendar button.
        QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->height() / 2, data->height() / 2));
      } else {
        QTest::keyClick(QApplication::focusWidget(), kSpeciale.at(tasta));
      }
    }
  }

  /// The act just saved, printed as printing fills its model, to `cale`.
  void tipareste(double idAct, const fs::path& cale) {
    zav::db::Connection conexiune(date());
    zav::db::Query act(conexiune);
    act.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    act.params().setFloat("ID", idAct);
    act.open();
    ListaCuvinteCheie valori;
    CuvinteCheieListare(date(), act, DateAutoritate::Citeste(s.servicii), valori);
    auto document = zav::docx::DocxDocument::open(
        ModelInFolder(date(), act.fieldByName("TIPACT").asString()));
    CompleteazaModel(document, valori);
    zav::os::writeFileAtomically(cale, document.bytes());
  }

  double idAct_ = 0;
};

TEST_F(DateTastateTest, EveryOptionalDateKeepsWhatIsTypedInTheTableAndTheDocument) {
  struct Rezultat {
    std::string ce;
    const DataDeTastat* data;
    std::string asteptat;
    fs::path document;
  };
  std::vector<Rezultat> rezultate;
  for (const DataDeTastat& d : kDate) {
    for (const Tastare& t : kTastari) {
      for (bool setata : {false, true}) {
        const char* asteptat = setata ? t.dinSet : t.dinGol;
        if (asteptat == nullptr) continue;
        const std::string ce = std::string(d.control) + (setata ? " set, " : " blank, ") + t.taste;
        deschide(d, setata);
        auto* data = qobject_cast<ZvDateEdit*>(form->Control(d.control));
        ASSERT_NE(data, nullptr) << ce;
        balon.probleme.clear();
        const bool salvat = executa([&] {
          form->PageControl1->setCurrentWidget(form->Pagina(ControlAct(d.control).pagina));
          ASSERT_TRUE(data->isVisible() && data->isEnabled()) << ce;
          if (std::string(t.taste).starts_with("<Clic>")) {
            data->setFocus(Qt::MouseFocusReason);
          } else {
            intraCuTab(data);
          }
          apasa(data, t.taste);
          EXPECT_NE(QApplication::focusWidget(), data) << ce << ": Tab leaves the date";
          form->SaveBut->click();
        });
        ASSERT_TRUE(salvat) << ce << ": "
                            << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString());
        EXPECT_EQ(coloanaAct(form->IdActSalvat(), d.coloana), asteptat) << ce;
        const fs::path document = s.dir / ("data_" + std::to_string(rezultate.size()) + ".docx");
        tipareste(form->IdActSalvat(), document);
        rezultate.push_back({ce, &d, asteptat, document});
      }
    }
  }
  std::vector<fs::path> documente;
  for (const Rezultat& r : rezultate) documente.push_back(r.document);
  const auto paragrafe = paragrafeDocx(documente);
  for (std::size_t i = 0; i < rezultate.size(); ++i) {
    const Rezultat& r = rezultate[i];
    std::string text;
    for (const std::string& paragraf : paragrafe[i]) text += paragraf + "\n";
    const std::string inainte = r.data->inainte;
    if (r.asteptat.empty()) {
      EXPECT_FALSE(std::regex_search(text, std::regex(inainte + "\\d")))
          << r.ce << " prints a date:\n" << text;
    } else {
      EXPECT_NE(text.find(inainte + r.asteptat), std::string::npos)
          << r.ce << " does not print \"" << inainte << r.asteptat << "\":\n" << text;
    }
  }
}

// The date of the request an issued act answers is copied from the request and cannot be typed;
// a new request shows no certificate pages at all.
TEST_F(DateTastateTest, TheRequestsDateIsNeverTypedIntoAnIssuedAct) {
  double id = actComplet(actEditabil("F_CU_05"));
  form->PregatesteModificare(randAct(id));
  EXPECT_FALSE(form->Control("DataCerere")->isEnabled());
  double dos = dosarCuSolicitant("Informare");
  lant(dos, {"F_CU_01"});
  form->PregatesteActNou(randDosar(dos));
  EXPECT_FALSE(form->Control("DataCerere")->isEnabled());
}

}  // namespace
