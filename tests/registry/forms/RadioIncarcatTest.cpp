// The act editor's groups of radio buttons after an act is opened: Tab reaches the group at the
// button the act has checked, whichever button the clerk stood on in the act opened before, so
// Space there changes nothing; the arrows move to another button and check it. What the act keeps
// is read back from the table.

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControaleEditorAct.h"
#include "ManaFunctionarTestSupport.h"
#include "TAddActTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

using Coloane = std::vector<std::pair<const char*, const char*>>;

struct Caz {
  const char* ce;
  const char* cod;
  Valori inainte;            // the act opened first
  const char* bifatInainte;  // its checked button, which the clerk clicked
  Valori incarcat;           // the act opened next
  const char* pagina;
  const char* anterior;  // the field the clerk leaves for the group
  Qt::Key spreGrup;      // Tab, or Shift+Tab from a field below it
  const char* bifat;     // the button the act has checked: Tab reaches it
  Qt::Key sageata;
  const char* dupaSageata;  // the button the arrow moves to and checks
  Coloane pastrat;          // what the act keeps after Space
  Coloane schimbat;         // after the arrow
};

const Caz kCazuri[] = {
    {"land loaded after a building", "F_CU_01", {{"TEREN", ""}, {"CONSTR", "X"}}, "TipCon",
     {{"TEREN", "X"}, {"CONSTR", ""}}, "TabSheet1", "CarteImob", Qt::Key_Tab, "TipTeren",
     Qt::Key_Right, "TipCon", {{"TEREN", "X"}, {"CONSTR", ""}}, {{"TEREN", ""}, {"CONSTR", "X"}}},
    {"a building loaded after land", "F_CU_01", {{"TEREN", "X"}, {"CONSTR", ""}}, "TipTeren",
     {{"TEREN", ""}, {"CONSTR", "X"}}, "TabSheet1", "CarteImob", Qt::Key_Tab, "TipCon",
     Qt::Key_Left, "TipTeren", {{"TEREN", ""}, {"CONSTR", "X"}}, {{"TEREN", "X"}, {"CONSTR", ""}}},
    {"collection at the office loaded after post", "F_CU_01", {{"COMUNICARE", "1"}}, "Com1Imob",
     {{"COMUNICARE", "3"}}, "TabSheet1", "CheckBox4", Qt::Key_Tab, "Com3Imob", Qt::Key_Up,
     "Com2Imob", {{"COMUNICARE", "3"}}, {{"COMUNICARE", "2"}}},
    {"an impossible operation loaded after a possible one", "F_CU_06", {{"REZULTAT", "0"}},
     "Rezultat/0", {{"REZULTAT", "2"}}, "ConditiiOpTab", "MotivRef", Qt::Key_Backtab,
     "Rezultat/2", Qt::Key_Up, "Rezultat/1", {{"REZULTAT", "2"}}, {{"REZULTAT", "1"}}},
};

class RadioIncarcatTest : public TAddActTest {
 protected:
  /// A button by name; "Group/i" is item i of a framed group.
  QAbstractButton* buton(std::string_view nume) {
    if (const auto bara = nume.find('/'); bara != std::string_view::npos) {
      auto* grup = qobject_cast<GrupRadio*>(form->Control(nume.substr(0, bara)));
      return grup->Intrare(std::stoi(std::string(nume.substr(bara + 1))));
    }
    return qobject_cast<QAbstractButton*>(form->Control(nume));
  }

  /// Opens the act on the group's page and lets the clerk work in it.
  void deschide(double id, const Caz& caz, const std::function<void()>& fapte) {
    form->PregatesteModificare(randAct(id));
    executa(
        [&] {
          form->PageControl1->setCurrentWidget(form->Pagina(caz.pagina));
          fapte();
        },
        QStringLiteral("Modificare act"));
  }
};

TEST_F(RadioIncarcatTest, TabReachesTheButtonTheLoadedActCheckedSpaceKeepsItAndTheArrowsSwitch) {
  for (const Caz& caz : kCazuri) {
    const double inainte = actComplet(actEditabil(caz.cod), caz.inainte);
    const double incarcat = actComplet(actEditabil(caz.cod), caz.incarcat);
    for (const bool sageata : {false, true}) {
      SCOPED_TRACE(std::string(caz.ce) + (sageata ? ", then an arrow" : ", then Space"));
      // In the act opened before, the clerk clicks its checked button, and closes it.
      deschide(inainte, caz, [&] {
        Clic(buton(caz.bifatInainte));
        ASSERT_EQ(QApplication::focusWidget(), buton(caz.bifatInainte));
        Apasa(form.get(), Qt::Key_Escape);
      });
      deschide(incarcat, caz, [&] {
        Clic(form->Control(caz.anterior));
        Apasa(form.get(), caz.spreGrup);
        EXPECT_EQ(QApplication::focusWidget(), buton(caz.bifat)) << "Tab reaches the checked one";
        Apasa(form.get(), Qt::Key_Space);
        EXPECT_TRUE(buton(caz.bifat)->isChecked());
        if (sageata) {
          Apasa(form.get(), caz.sageata);
          EXPECT_EQ(QApplication::focusWidget(), buton(caz.dupaSageata));
          EXPECT_TRUE(buton(caz.dupaSageata)->isChecked());
        }
        Clic(form->SaveBut);
        EXPECT_FALSE(form->isVisible()) << "saved";
      });
      for (const auto& [coloana, valoare] : sageata ? caz.schimbat : caz.pastrat) {
        EXPECT_EQ(coloanaAct(incarcat, coloana), valoare) << coloana;
      }
    }
  }
}

}  // namespace
