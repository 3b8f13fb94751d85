// Every date field of the act editor, for every act code, and of the dossier dialog, driven as a
// clerk drives it: a click on the day, the month or the year, the date typed whole, Tab, then
// "&Memoreaza"; the date is read back from the table. A day its month does not have is refused
// at Tab and at the save, and the table keeps what it held; the leap day and the calendar are
// dates like any other.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControaleEditorAct.h"
#include "DateBoxSteps.h"
#include "EvidentaTestSupport.h"
#include "TAddActTestSupport.h"
#include "ZvDateEdit.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::test::clickIn;
using zav::test::DatePart;
using zav::test::partName;
using zav::test::typeKeys;
using zav::widgets::ZvDateEdit;

constexpr DatePart kParti[] = {DatePart::Day, DatePart::Month, DatePart::Year};
const char* const kImposibile[] = {"31022026", "30022027", "29022027", "31042026"};

/// What the clerk does in one date field, and what the table holds after "&Memoreaza".
struct Caz {
  std::string ce;
  std::function<void(ZvDateEdit*)> fapte;
  const char* asteptat;  // nullptr: the save is refused and the table keeps what it held
};

/// A click on `parte`, then `taste` and Tab.
std::function<void(ZvDateEdit*)> clicSiTaste(DatePart parte, const char* taste) {
  return [parte, taste](ZvDateEdit* data) {
    clickIn(*data, parte);
    ASSERT_EQ(QApplication::focusWidget(), data);
    typeKeys(taste);
    QTest::keyClick(data, Qt::Key_Tab);
  };
}

std::vector<Caz> cazuriPentru(std::size_t camp) {
  std::vector<Caz> cazuri;
  for (DatePart parte : kParti) {
    cazuri.push_back({std::string("a click on ") + partName(parte) + ", 01122026",
                      clicSiTaste(parte, "01122026"), "01.12.2026"});
  }
  const DatePart parte = kParti[camp % 3];
  const char* imposibila = kImposibile[camp % 4];
  cazuri.push_back({std::string("a click on ") + partName(parte) + ", " + imposibila,
                    clicSiTaste(parte, imposibila), nullptr});
  cazuri.push_back({"the leap day", clicSiTaste(kParti[(camp + 1) % 3], "29022028"), "29.02.2028"});
  cazuri.push_back({"the calendar", [](ZvDateEdit* data) {
                      clickIn(*data, DatePart::Year);
                      QTest::keyClick(data, Qt::Key_F4);
                      data->calendar()->setSelectedDate(QDate(2026, 11, 30));
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                      QTest::keyClick(data, Qt::Key_Tab);
                    },
                    "30.11.2026"});
  return cazuri;
}

/// An act of each code with dates to type: the codes a clerk opens again, and a new
/// notification.
struct Act {
  const char* cod;
  bool nou;
};

const Act kActe[] = {
    {"F_CU_01", false}, {"F_CU_05", false},   {"F_CU_02", false}, {"F_CU_06", false},
    {"F_CU_04", false}, {"F_CU_07_0", false}, {"F_A_01", false},  {"F_A_04", false},
    {"F_AR_01", false}, {"F_AR_02", false},   {"F_05", false},    {"F_06", false},
    {"F_A_05", false},  {"F_A_06", false},    {"F_03", false},    {"F_NOT_01", true},
};

class DateDupaClicTest : public TAddActTest {
 protected:
  /// Prepares the editor for the act: the stored one opened again, or a new notification.
  void pregateste(const Act& act) {
    if (!act.nou) {
      if (idAct_ == 0) idAct_ = actComplet(actEditabil(act.cod));
      form->PregatesteModificare(randAct(idAct_));
      return;
    }
    notificareNoua();
  }

  /// The date fields the clerk can type into for the act prepared, in the table's order.
  std::vector<std::size_t> campuriData() {
    std::vector<std::size_t> campuri;
    const auto tabel = ControaleAct();
    const StareEditorAct& stare = form->Editor().Stare();
    for (std::size_t i = 0; i < tabel.size(); ++i) {
      if (tabel[i].tip != TipControl::DataFixa && tabel[i].tip != TipControl::DataOptionala) continue;
      const ValoareControl& v = stare.controale[i];
      const bool pePagina = tabel[i].pagina.empty() || stare.PaginaVizibila(tabel[i].pagina);
      if (v.vizibil && v.activ && !v.nesalvat && pePagina) campuri.push_back(i);
    }
    return campuri;
  }

  static std::string coloana(const DescriereControl& d) {
    return d.nume == "DataAct" ? "DATAACT" : std::string(d.cheie);
  }

  /// Brings the field's page to the front and the field into view.
  void arata(const DescriereControl& d, ZvDateEdit* data) {
    if (!d.pagina.empty()) form->PageControl1->setCurrentWidget(form->Pagina(d.pagina));
    for (QWidget* p = data->parentWidget(); p; p = p->parentWidget()) {
      if (auto* derulare = qobject_cast<QScrollArea*>(p)) derulare->ensureWidgetVisible(data);
    }
  }

  double idAct_ = 0;
};

TEST_F(DateDupaClicTest, EveryDateOfEveryActTakesADateTypedAfterAClickAndRefusesAnImpossibleDay) {
  const auto tabel = ControaleAct();
  int campuriIncercate = 0;
  for (const Act& act : kActe) {
    idAct_ = 0;
    pregateste(act);
    const std::vector<std::size_t> campuri = campuriData();
    EXPECT_GE(campuri.size(), 2u) << act.cod << ": the act's date and the applicant's card";
    for (std::size_t camp : campuri) {
      const DescriereControl& d = tabel[camp];
      for (const Caz& caz : cazuriPentru(camp)) {
        const std::string ce = std::string(act.cod) + " " + std::string(d.nume) + ", " + caz.ce;
        SCOPED_TRACE(ce);
        pregateste(act);
        auto* data = qobject_cast<ZvDateEdit*>(form->Control(d.nume));
        ASSERT_NE(data, nullptr);
        const std::string inainte = act.nou ? "" : coloanaAct(idAct_, coloana(d));
        balon.probleme.clear();
        bool parasit = false;
        bool refuzatLaSalvare = false;
        const bool salvat = executa([&] {
          arata(d, data);
          caz.fapte(data);
          parasit = QApplication::focusWidget() != data;
          if (!caz.asteptat) {
            // Tab said why and kept the field; the save says it again at the field.
            EXPECT_EQ(balon.probleme.size(), 1u);
            QTest::mouseClick(form->SaveBut, Qt::LeftButton);
            refuzatLaSalvare = form->isVisible() && balon.probleme.size() == 2 &&
                               balon.probleme.back().control == data;
          } else {
            form->SaveBut->click();
          }
        });
        if (!caz.asteptat) {
          EXPECT_FALSE(parasit) << "Tab leaves a date that is not one";
          EXPECT_FALSE(salvat);
          EXPECT_TRUE(refuzatLaSalvare);
          ASSERT_FALSE(balon.probleme.empty());
          EXPECT_TRUE(balon.probleme[0].mesaj.contains(" nu este o data: ")) << balon.probleme[0].mesaj.toStdString();
          EXPECT_EQ(balon.probleme[0].control, data);
          if (!act.nou) {
            EXPECT_EQ(coloanaAct(idAct_, coloana(d)), inainte);
          }
          continue;
        }
        EXPECT_TRUE(parasit) << "Tab leaves the date";
        ASSERT_TRUE(salvat) << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString());
        EXPECT_EQ(coloanaAct(form->IdActSalvat(), coloana(d)), caz.asteptat);
      }
      ++campuriIncercate;
    }
  }
  EXPECT_GE(campuriIncercate, 17);
}

// The dossier dialog's two dates, through the dossier list that writes the row.
struct DosarDeTest : EvidentaDeTest {
  DosarDeTest() {
    dosarComplet(1, {2024, 3, 1}, "Informare", "Dosar nou", "POPESCU ION", "1800101221144");
  }
  std::string coloanaDosar(const char* coloana) {
    auto randuri = citeste(date(), std::string("SELECT ") + coloana + " FROM \"Dosare.dbf\" WHERE IDDOS=1");
    return randuri.size() == 1 ? randuri[0][0].asText() : "(fara dosar)";
  }
};

TEST(DateDosarDupaClic, BothDatesOfTheDossierTakeADateTypedAfterAClickAndRefuseAnImpossibleDay) {
  struct Camp {
    const char* nume;
    const char* coloana;
  };
  const Camp campuri[] = {{"DataDos", "DATADOS"}, {"CIDataSol", "CIDATASOL"}};
  int camp = 0;
  for (const Camp& c : campuri) {
    for (const Caz& caz : cazuriPentru(static_cast<std::size_t>(camp++))) {
      SCOPED_TRACE(std::string(c.nume) + ", " + caz.ce);
      DosarDeTest t;
      t.evidenta.Deschide();
      ASSERT_TRUE(t.evidenta.Ds()->locate("IDDOS", zav::db::Value(1.0)));
      const std::string inainte = t.coloanaDosar(c.coloana);
      bool parasit = false, deschisDupaSalvare = false;
      LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* data = d.findChild<ZvDateEdit*>(c.nume);
        ASSERT_NE(data, nullptr);
        caz.fapte(data);
        parasit = QApplication::focusWidget() != data;
        QTest::mouseClick(d.MemoBut, Qt::LeftButton);
        deschisDupaSalvare = d.isVisible();
        if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
      });
      t.evidenta.EditDosarBClick();
      if (caz.asteptat) {
        EXPECT_TRUE(parasit);
        EXPECT_FALSE(deschisDupaSalvare);
        EXPECT_EQ(t.coloanaDosar(c.coloana), caz.asteptat);
      } else {
        EXPECT_FALSE(parasit);
        EXPECT_TRUE(deschisDupaSalvare);
        ASSERT_EQ(t.baloane.probleme.size(), 2u);
        EXPECT_EQ(t.baloane.probleme.back().control->objectName(), c.nume);
        EXPECT_TRUE(t.baloane.probleme.back().mesaj.contains(" nu este o data: "));
        EXPECT_EQ(t.coloanaDosar(c.coloana), inainte);
      }
      t.evidenta.Inchide();
    }
  }
}

}  // namespace
