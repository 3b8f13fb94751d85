// A notification act whose code the clerk switches before the save: he fills the notification page
// under one code, chooses another in "Actul din procedura notificarii", and the act keeps every
// field of the page under the code chosen last, with the reasons for a refusal only when that
// code is the refusal. The columns are read back from the table as stored.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ControaleEditorAct.h"
#include "ManaFunctionarTestSupport.h"
#include "TAddActTestSupport.h"
#include "ZvDateEdit.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

/// The codes that may follow a confirmed notification, as the list offers them.
const char* const kCoduri[] = {"F_NOT_03", "F_NOT_04", "F_NOT_05", "F_NOT_06", "F_NOT_07"};

const char* faza(std::string_view cod) {
  if (cod == "F_NOT_03") return "IN_CLARIFICARE";
  if (cod == "F_NOT_04") return "NECESITA_AUTORIZATIE";
  if (cod == "F_NOT_05") return "RESPINSA";
  if (cod == "F_NOT_06") return "IN_CLARIFICARE";  // "Procedura in clarificare" is chosen
  return "FINALIZATA";
}

class NotificareSchimbataTest : public TAddActTest {
 protected:
  /// A new act of a notification confirmed and given tacit consent, after which every code of the
  /// list may follow; with the fields of the first two pages a save needs.
  void pregateste() {
    const double dosar = dosarCuSolicitant("Lucrari prin notificare");
    lant(dosar, {"F_NOT_01", "F_NOT_02"});
    salveaza("F_NOT_06", std::to_string(++numar), dosar, campuriAct({{"NOTFAZA", "ACORD_TACIT"}}),
             {2024, 4, 1});
    form->PregatesteActNou(randDosar(dosar));
    w<QLineEdit>("NrAct")->setText(QStringLiteral("N%1").arg(++acte_));
    w<QLineEdit>("SupImob")->setText("250");
    w<QLineEdit>("CNPSol")->setText("2850315121234");  // the request copied holds none
  }

  QWidget* inVedere(const char* nume) { return InVedere(form->Control(nume)); }

  /// A click on the list opens it; the arrows go to the entry and Enter takes it.
  void alegeDinLista(const char* lista, const QString& inceput) {
    auto* caseta = qobject_cast<QComboBox*>(inVedere(lista));
    Clic(caseta);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << lista << ": the click opens the list";
    auto curenta = [caseta] { return caseta->view()->currentIndex().data().toString(); };
    Apasa(caseta, Qt::Key_Home);
    for (int pas = 0; pas < caseta->count() && !curenta().startsWith(inceput); ++pas) {
      Apasa(caseta, Qt::Key_Down);
    }
    ASSERT_TRUE(curenta().startsWith(inceput)) << lista;
    Apasa(caseta, Qt::Key_Return);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  }

  void bifeaza(const char* lista, std::initializer_list<int> intrari) {
    auto* bife = qobject_cast<ListaBifata*>(inVedere(lista));
    for (int i : intrari) {
      ASSERT_TRUE(bife->Intrare(i)->isEnabled()) << lista << " " << i;
      Clic(bife->Intrare(i), QPoint(6, bife->Intrare(i)->height() / 2));
      ASSERT_TRUE(bife->Intrare(i)->isChecked()) << lista << " " << i;
    }
  }

  void scrie(const char* camp, const char* text) {
    Clic(inVedere(camp));
    Scrie(form.get(), text);
  }

  /// A date typed whole into a blank date, then Tab.
  void data(const char* camp, const char* cifre) {
    Clic(inVedere(camp));
    Scrie(form.get(), cifre);
    Apasa(form.get(), Qt::Key_Tab);
  }

  /// The fields the code alone enables: the stage of an extract, the reasons of a refusal.
  void completeazaDupaCod(std::string_view cod, std::initializer_list<int> motive) {
    if (cod == "F_NOT_06") alegeDinLista("StadiuNot", QStringLiteral("Procedura in clarificare"));
    if (cod == "F_NOT_05") bifeaza("NotReas", motive);
  }

  /// Every field of the notification page, under the code first chosen.
  void completeazaPagina(std::string_view cod) {
    bifeaza("NotCat", {0, 26});
    scrie("DenProiectNot", "Imprejmuire teren");
    scrie("NrProiectNot", "P 7/2024");
    scrie("ProiectantNot", "Arh. Pop");
    data("NotResp", "12032024");
    scrie("LucrariNot", "Gard din lemn");
    scrie("NotClar", "Lipseste studiul");
    bifeaza("NotAnexe", {0, 6});
    completeazaDupaCod(cod, {1, 3});
    data("NotIncep", "01042024");
    data("NotFinal", "28062024");
    data("NotRecep", "05072024");
  }

  int acte_ = 0;
};

TEST_F(NotificareSchimbataTest,
       EveryPairOfCodesSwitchedBeforeTheSaveKeepsThePageAndOnlyTheRefusalItsReasons) {
  for (const char* inainte : kCoduri) {
    for (const char* dupa : kCoduri) {
      if (std::string_view(inainte) == dupa) continue;
      SCOPED_TRACE(std::string(inainte) + " switched to " + dupa);
      pregateste();
      auto* motive = qobject_cast<ListaBifata*>(form->Control("NotReas"));
      bool motiveAscunse = false;
      const bool salvat = executa([&] {
        form->PageControl1->setCurrentWidget(form->Pagina("NotificareTab"));
        alegeDinLista("ActNotificare", QString::fromLatin1(inainte));
        ASSERT_EQ(form->Editor().Stare().TipAct, inainte);
        completeazaPagina(inainte);
        alegeDinLista("ActNotificare", QString::fromLatin1(dupa));
        ASSERT_EQ(form->Editor().Stare().TipAct, dupa);
        completeazaDupaCod(dupa, {0, 2});
        if (std::string_view(dupa) != "F_NOT_05") {
          // What the clerk sees: the reasons disabled, and nothing ticked in them.
          motiveAscunse = !motive->isEnabled() && motive->Bife() == std::vector<bool>(4, false);
        }
        Clic(form->SaveBut);
      });
      ASSERT_TRUE(salvat) << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString())
                          << (mesaje.apeluri.empty() ? "" : mesaje.apeluri[0].text.toStdString());
      if (std::string_view(dupa) != "F_NOT_05") EXPECT_TRUE(motiveAscunse);
      const double id = form->IdActSalvat();
      const std::vector<std::pair<const char*, std::string>> coloane{
          {"TIPACT", dupa},
          {"NOTFAZA", faza(dupa)},
          {"NOTREAS", std::string_view(dupa) == "F_NOT_05" ? "|0|2|" : "|"},
          {"NOTCAT", "|A.1|D.8|"},
          {"NOTANEXE", "|0|6|"},
          {"DENPROIECT", "Imprejmuire teren"},
          {"NRPROIECT", "P 7/2024"},
          {"PROIECTANT", "Arh. Pop"},
          {"SCOPINV", "Gard din lemn"},
          {"NOTCLAR", "Lipseste studiul"},
          {"NOTMOTIV", "Lipseste studiul"},
          {"NOTRESP", "12.03.2024"},
          {"NOTINCEP", "01.04.2024"},
          {"NOTFINAL", "28.06.2024"},
          {"NOTRECEP", "05.07.2024"},
      };
      for (const auto& [coloana, valoare] : coloane) {
        EXPECT_EQ(coloanaAct(id, coloana), valoare) << coloana;
      }
    }
  }
}

}  // namespace
