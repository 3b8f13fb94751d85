// What a clerk types or pastes into the act editor's postal codes, land surface and long texts,
// read back from the act table's file after "Memoreaza": a postal code keeps its leading zero, a
// number the box cannot take is refused in the balloon saying how a number is typed, and a long
// paste into a text whose length the save checks is kept whole until the save says what is too
// long.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "ControaleEditorAct.h"
#include "LipireTaiata.h"
#include "TAddActTestSupport.h"
#include "TNumericF.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

/// The text of a field as the box shows it, a memo's or an edit's.
QString textCamp(QWidget* w) {
  if (auto* memo = qobject_cast<MemoText*>(w)) return memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  return qobject_cast<QLineEdit*>(w)->text();
}

/// `text` padded with blanks to the column's width, as the table file holds it.
std::string umplut(std::string text, std::size_t latime) {
  text.resize(latime, ' ');
  return text;
}

class TAddActCampuriTest : public TAddActTest {
 protected:
  /// Clicks into the field on its page, as a clerk does, and selects its text.
  void intraIn(const char* nume) {
    QWidget* camp = form->Control(nume);
    for (QWidget* p = camp; p; p = p->parentWidget()) {
      if (p->parent() && p->parentWidget() && p->parentWidget()->parentWidget() == form->PageControl1) {
        form->PageControl1->setCurrentWidget(p);
      }
    }
    QTest::mouseClick(camp, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
  }
  void lipeste(const char* nume, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    intraIn(nume);
    QTest::keyClick(form->Control(nume), Qt::Key_V, Qt::ControlModifier);
  }
  void tasteaza(const char* nume, const QString& taste) {
    intraIn(nume);
    QTest::keyClicks(form->Control(nume), taste);
  }
  std::string bruta(const char* coloana) {
    return coloanaBruta(date(), "Acte.dbf", "IDACT", form->IdActSalvat(), coloana);
  }
};

// Typed over what the box showed: every digit is kept, and the table holds it as typed.
TEST_F(TAddActCampuriTest, APostalCodeKeepsItsLeadingZeroInTheTable) {
  struct Caz {
    const char* control;
    const char* coloana;
    const char* tastat;
  };
  const Caz cazuri[] = {{"CodSol", "CODSOL", "010011"},
                        {"CodImob", "CODIMOB", "077190"},
                        {"CodImob", "CODIMOB", "0"}};
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(std::string(caz.control) + " " + caz.tastat);
    actNouValid();
    QString aratat;
    EXPECT_TRUE(executa([&] {
      tasteaza(caz.control, caz.tastat);
      aratat = textCamp(form->Control(caz.control));
      form->SaveBut->click();
    }));
    EXPECT_EQ(aratat, caz.tastat);
    EXPECT_EQ(bruta(caz.coloana), umplut(caz.tastat, 7));
  }
}

// The land surface, typed or pasted: what the box shows, the balloon, and the table.
TEST_F(TAddActCampuriTest, ANumberTheSurfaceCannotTakeIsRefusedSayingHowANumberIsTyped) {
  struct Caz {
    const char* nume;
    bool lipit;
    const char* text;
    const char* aratat;  // the box, after "450" stood in it
    bool refuzat;
  };
  const Caz cazuri[] = {
      {"typed with a thousands point", false, "1.250,50", "1.25", true},
      {"pasted with its unit", true, "250,50 mp", "450", true},
      {"pasted with a thousands point", true, "1.250,50", "450", true},
      {"pasted with a comma", true, "250,50", "250.50", false},
      {"typed with a comma", false, "1250,5", "1250.5", false},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    actNouValid();
    w<QLineEdit>("SupImob")->setText("450");
    balon.probleme.clear();
    QString aratat;
    EXPECT_TRUE(executa([&] {
      if (caz.lipit) {
        lipeste("SupImob", QString::fromUtf8(caz.text));
      } else {
        tasteaza("SupImob", QString::fromUtf8(caz.text));
      }
      aratat = w<QLineEdit>("SupImob")->text();
      form->SaveBut->click();
    }));
    EXPECT_EQ(aratat, caz.aratat);
    if (caz.refuzat) {
      ASSERT_FALSE(balon.probleme.empty()) << "refused without a word";
      EXPECT_EQ(balon.probleme.front().control, form->Control("SupImob"));
      EXPECT_EQ(balon.probleme.front().mesaj,
                "Se scriu cel mult 9 cifre inainte de virgula si cel mult 2 dupa ea, fara puncte "
                "intre mii: de exemplu 1250,50.");
    } else {
      EXPECT_TRUE(balon.probleme.empty());
    }
    EXPECT_EQ(bruta("SUPIMOB"), umplut(std::string(caz.aratat), 24));
  }
}

// An address or a land-book entry copied with its line breaks or tabs: the one-line boxes show
// them as blanks, and the act table keeps the text as the box showed it, on one line.
TEST_F(TAddActCampuriTest, ALineBreakOrATabPastedIsStoredAsTheBlankTheBoxShows) {
  struct Caz {
    const char* control;
    const char* coloana;
    const char* lipit;
    const char* stocat;
  };
  const Caz cazuri[] = {
      {"StrSol", "STRSOL", "Str. Lunga nr. 5\r\nBl. 3", "Str. Lunga nr. 5 Bl. 3"},
      {"StrImob", "STRIMOB", "Calea Victoriei\n12", "Calea Victoriei 12"},
      {"CarteImob", "CARTEIMOB", "CF 50123\tUAT Pascani\n", "CF 50123 UAT Pascani"},
      {"TaraSol", "TARASOL", "Republica\r\nMoldova\r\n", "Republica Moldova"},
  };
  actNouValid();
  EXPECT_TRUE(executa([&] {
    for (const Caz& caz : cazuri) lipeste(caz.control, QString::fromUtf8(caz.lipit));
    form->SaveBut->click();
  }));
  for (const Caz& caz : cazuri) {
    const std::string stocat = bruta(caz.coloana);
    EXPECT_EQ(stocat.substr(0, stocat.find_last_not_of(' ') + 1), caz.stocat) << caz.control;
  }
}

/// An act of the code that passes every check, loaded in the editor.
struct ActDeLipit {
  const char* cod;  // an editable code, or F_NOT_01 (a new notification)
  const char* control;
  const char* coloana;
  int limita;
  const char* mesaj;  // what the save says of a longer text; empty: the box keeps the limit
};

// Pasted longer than the table holds: a text whose length the save checks takes the whole paste
// and the save names the problem at the field, nothing written; pasted again as long as the
// column holds, it is saved whole. A text limited in its box keeps the limit, and the balloon says
// how much of the paste it kept.
TEST_F(TAddActCampuriTest, ALongPasteIsKeptWholeUntilTheSaveSaysWhatIsTooLong) {
  const ActDeLipit cazuri[] = {
      {"F_AR_01", "LucrariReg", "SCOPINV", 254, "Descrierea lucrarilor depaseste limita DBF de 254 caractere."},
      {"F_03", "CtrlFapta", "CTRLFAPTA", 254, "Descrierea faptei depaseste limita DBF de 254 caractere."},
      {"F_03", "Ctrl144", "CTRL144", 254, "Incadrarea art. 144 depaseste limita de 254 caractere."},
      {"F_03", "Ctrl570", "CTRL570", 254, "Incadrarea art. 570 depaseste limita de 254 caractere."},
      {"F_03", "CtrlMeas", "CTRLMEAS", 254, "Masurile dispuse depasesc limita de 254 caractere."},
      {"F_05", "AvizAlte", "AVIZALTE", 254, "Alte conditii depasesc limita de 254 caractere."},
      {"F_06", "AvizVal", "AVIZVAL", 80, "Termenul de valabilitate depaseste limita de 80 caractere."},
      {"F_05", "AvizPer", "AVIZPER", 100, "Perioada de amplasare depaseste limita de 100 caractere."},
      {"F_A_05", "AvPrInst", "AVPRINST", 120, "Denumirea institutiei depaseste 120 de caractere."},
      {"F_A_06", "AvPrObiect", "AVPROBIECT", 254, "Descrierea obiectivului depaseste 254 de caractere."},
      {"F_A_06", "AvPrMod", "AVPRMOD", 254, "Conditiile / motivarea depasesc 254 de caractere."},
      {"F_NOT_01", "NotClar", "NOTCLAR", 254,
       "Textul clarificarilor sau al motivarii depaseste limita de 254 caractere."},
      {"F_NOT_01", "LucrariNot", "SCOPINV", 254, "Descrierea lucrarilor depaseste limita de 254 caractere."},
      // limited in the box: by the procedure, or by the column for an act the save does not check
      {"F_CU_04", "ScopInv", "SCOPINV", 254, ""},
      {"F_AR_02", "LucrariReg", "SCOPINV", 254, ""},
      {"F_03", "CtrlObiec", "CTRLOBIEC", 254, ""},
      {"F_CU_05", "Taxa", "TAXA", 24, ""},
      {"F_CU_05", "ArhSef", "ARHSEF", 80, ""},
  };
  // 287 characters, Romanian letters among them: each one character, as the tables hold it.
  const QString lung = QStringLiteral("Extinderea anexei și a garajului existent, ").repeated(7).left(287);
  for (const ActDeLipit& caz : cazuri) {
    SCOPED_TRACE(std::string(caz.cod) + " " + caz.control);
    if (std::string_view(caz.cod) == "F_NOT_01") {
      notificareNoua();
    } else {
      form->PregatesteModificare(randAct(actComplet(actEditabil(caz.cod))));
    }
    balon.probleme.clear();
    QString aratat, dupaRefuz;
    bool deschis = false;
    EXPECT_TRUE(executa([&] {
      lipeste(caz.control, lung);
      aratat = textCamp(form->Control(caz.control));
      form->SaveBut->click();
      deschis = form->isVisible();
      if (!deschis) return;
      dupaRefuz = textCamp(form->Control(caz.control));
      lipeste(caz.control, lung.left(caz.limita));
      form->SaveBut->click();
    }));
    const bool verificat = caz.mesaj[0] != '\0';
    EXPECT_EQ(aratat, verificat ? lung : lung.left(caz.limita)) << "what the box took of the paste";
    if (verificat) {
      EXPECT_TRUE(deschis) << "saved over the limit";
      if (!deschis || balon.probleme.empty()) continue;
      EXPECT_EQ(balon.probleme.front().mesaj, caz.mesaj);
      EXPECT_EQ(balon.probleme.front().control, form->Control(caz.control));
      EXPECT_EQ(dupaRefuz, lung) << "the refused text stays for the clerk to shorten";
    } else {
      ASSERT_FALSE(balon.probleme.empty()) << "cut without a word";
      EXPECT_EQ(balon.probleme.front().mesaj, MesajLipireTaiata(caz.limita, caz.limita));
      EXPECT_EQ(balon.probleme.front().control, form->Control(caz.control));
    }
    const std::string salvat = lung.left(caz.limita).toStdString();
    EXPECT_EQ(coloanaAct(form->IdActSalvat(), caz.coloana), salvat);
  }
}

}  // namespace
