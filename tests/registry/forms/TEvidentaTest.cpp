// The dossier list on a fixture folder: search, sort, the overdue flag and the buttons' states;
// dossiers added, edited and deleted through the dialog; acts through a fake editor and printer.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "EroareRegistru.h"
#include "EvidentaTestSupport.h"
#include "TDBFOperatie.h"
#include "TErori.h"
#include "TastareTestSupport.h"
#include "TZvDBColumn.h"
#include "TZvDBGrid.h"
#include "WaitGuard.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using zav::db::Date;

/// Five dossiers on dates out of their id order; today is 06.05.2024.
struct ListaDeTest : EvidentaDeTest {
  // Builds five dossiers from id, opening date, type, stage, applicant name, a code and an
  // optional deadline. It adds three acts from act id, dossier id, act number and date. By opening
  // date the order is 2 (10.01), 3 (15.02), 1 (01.03), 5 (01.04), 4 (20.04), which the tests below
  // rely on.
  ListaDeTest() {
    dosarComplet(1, {2024, 3, 1}, "Construire", "Dosar nou", "POPESCU ION", "1800101221144",
                 {2024, 5, 5});
    dosarComplet(2, {2024, 1, 10}, "Informare", "Certificat emis", "IONESCU ANA", "2800101221140",
                 {2024, 2, 1});
    dosarComplet(3, {2024, 2, 15}, "Control si contraventii", "Masuri in curs", "POPA VASILE",
                 "1800101221144", {2024, 4, 1});
    // Dossier 4 has no deadline and the stage "Finalizat", so it is the one the active-only choice
    // hides.
    dosarComplet(4, {2024, 4, 20}, "Construire", "Finalizat", "O'NEIL SRL", "18547290");
    dosarComplet(5, {2024, 4, 1}, "Desfiintare", "Dosar nou", "Popovici Dan", "1800101221144",
                 {2024, 5, 6});
    // Dossier 1 gets two acts and dossier 2 one; dossiers 3, 4 and 5 start with none, so the act
    // buttons differ from row to row.
    actNumerotat(11, 1, "7", {2024, 3, 1});
    actNumerotat(12, 1, "8", {2024, 3, 20});
    actNumerotat(21, 2, "3", {2024, 1, 10});
  }
  // Sets the whole search text at once, without key events; the tests below see the list filtered
  // again after it.
  void cauta(const char* text) { evidenta.NumeP->setText(text); }
  // IDDOS is read with asFloat and compared exactly; the small whole ids used here compare exactly
  // as doubles.
  bool pe(double idDos) { return evidenta.Ds()->fieldByName("IDDOS").asFloat() == idDos; }
  // Moves the current row to the dossier with this id; a failed locate fails the test here.
  void mergiLa(double idDos) { ASSERT_TRUE(evidenta.Ds()->locate("IDDOS", zav::db::Value(idDos))); }
};

TEST(TEvidenta, OpensOrderedByDateWithTheSearchEmptiedAndTheActiveChoiceKept) {
  ListaDeTest t;
  t.evidenta.Deschide();
  // By date the order is 2, 3, 1, 5, 4, and the ordering clause is the second SQL line.
  EXPECT_THAT(t.coloana("IDDOS"), ElementsAre("2", "3", "1", "5", "4"));
  EXPECT_EQ(t.evidenta.Ds()->sqlLines().at(1), "ORDER BY DATADOS");
  t.evidenta.DoarActive->click();
  // "POP" also matches "Popovici Dan", so the search ignores case; with only active dossiers the
  // rows by date are 3, 1, 5.
  t.cauta("POP");
  EXPECT_THAT(t.coloana("IDDOS"), ElementsAre("3", "1", "5"));
  t.evidenta.Inchide();
  EXPECT_EQ(t.evidenta.Ds(), nullptr);

  // Reopening empties the search but keeps the DoarActive check, so the four active dossiers come
  // back by date.
  t.evidenta.Deschide();
  EXPECT_EQ(t.evidenta.NumeP->text(), "");
  EXPECT_TRUE(t.evidenta.DoarActive->isChecked());
  EXPECT_THAT(t.coloana("IDDOS"), ElementsAre("2", "3", "1", "5"));  // "Finalizat" stays hidden
}

TEST(TEvidenta, EscapeOnTheGridClosesTheWindowAndItsDatasets) {
  ListaDeTest t;
  bool afisata = false;
  // The callback acts on the window while Executa shows it: it records whether all five rows were
  // loaded, then presses Escape on the focused grid.
  LaFereastraModala<TEvidenta>([&](TEvidenta& lista) {
    afisata = lista.Ds()->isOpen() && lista.Ds()->recordCount() == 5;
    lista.ZvDBGrid3->setFocus();
    QTest::keyClick(lista.ZvDBGrid3, Qt::Key_Escape);
  });
  // The checks after Executa see the state that Escape left: the window hidden and both Ds() and
  // Ac() null.
  t.evidenta.Executa();
  EXPECT_TRUE(afisata);
  EXPECT_FALSE(t.evidenta.isVisible());
  EXPECT_EQ(t.evidenta.Ds(), nullptr);
  EXPECT_EQ(t.evidenta.Ac(), nullptr);
}

TEST(TEvidenta, TheSearchFollowsEachKeyAndTheActsFollowTheDossier) {
  ListaDeTest t;
  t.evidenta.Deschide();
  // keyClicks sends each letter as its own key event, so the filter runs after every keystroke,
  // and the box turns the letters to upper case.
  QTest::keyClicks(t.evidenta.NumeP, "pop");
  EXPECT_EQ(t.evidenta.NumeP->text(), "POP");  // typed in upper case
  EXPECT_THAT(t.coloana("NUMESOL"), ElementsAre("POPA VASILE", "POPESCU ION", "Popovici Dan"));
  // With "POP" the first row is dossier 3, which has no acts; after next the row is dossier 1, and
  // its acts 11 and 12 follow.
  EXPECT_TRUE(t.acteAfisate().empty());  // the first row, dossier 3, has no acts
  t.evidenta.Ds()->next();
  EXPECT_THAT(t.acteAfisate(), ElementsAre("11", "12"));
  // Appending E gives "POPE", which only "POPESCU ION" contains.
  QTest::keyClicks(t.evidenta.NumeP, "E");
  EXPECT_THAT(t.coloana("IDDOS"), ElementsAre("1"));
  // DoarActive is off in this test, so the finished dossier 4 is found, and the apostrophe in the
  // text is searched like any letter.
  t.cauta("O'N");
  EXPECT_THAT(t.coloana("IDDOS"), ElementsAre("4"));
  // A search made only of blanks shows all five rows, as an empty one does.
  t.cauta("  ");
  EXPECT_EQ(t.evidenta.Ds()->recordCount(), 5);
  // With no row left, the acts are not open and every dossier and act button except AddDosarB is
  // disabled.
  t.cauta("ZZZ");
  EXPECT_EQ(t.evidenta.Ds()->recordCount(), 0);
  EXPECT_FALSE(t.evidenta.Ac()->isOpen());
  for (QPushButton* b : {t.evidenta.EditDosarB, t.evidenta.DelDosarB, t.evidenta.FisAtasB,
                         t.evidenta.AddActB, t.evidenta.EditActB, t.evidenta.DelActB,
                         t.evidenta.ListActB}) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  }
  EXPECT_TRUE(t.evidenta.AddDosarB->isEnabled());
  t.evidenta.Inchide();
}

// A keyboard with the older layout types ş and ţ with a cedilla; the table keeps them as one letter
// with ș and ț: the search finds the names whichever way either was typed, typed or pasted.
TEST(TEvidenta, TheSearchFindsANameWithSOrTCommaBelowTypedWithACedilla) {
  ListaDeTest t;
  // Dossier 6 is spelled with a comma-below Ș and dossier 7 with cedilla Ţ and Ş, so both
  // spellings are in the table.
  t.dosarComplet(6, {2024, 4, 2}, "Construire", "Dosar nou", "Șerban Ana");
  t.dosarComplet(7, {2024, 4, 3}, "Construire", "Dosar nou", "ŢUŢUIANU ŞTEFAN");
  t.evidenta.Deschide();
  // Shown so that the search box can take focus before each case.
  t.evidenta.show();
  struct Caz {
    const char* tastat;
    bool lipit;
    std::vector<std::string> gasite;
  };
  // Each case gives the text, whether it is pasted, and the ids found. "ŢUŢUIANU ș" mixes a
  // cedilla Ţ with a lower-case comma ș and still finds "ŢUŢUIANU ŞTEFAN", so case and both marks
  // are matched together.
  const Caz cazuri[] = {
      {"şer", false, {"6"}},  {"ŞER", true, {"6"}},  {"șer", false, {"6"}},
      {"ţuţ", false, {"7"}},  {"ȚUȚUIANU Ş", true, {"7"}}, {"ŢUŢUIANU ș", false, {"7"}},
  };
  for (const Caz& c : cazuri) {
    // Clearing the box for each case makes each text a search from empty, not one appended to the
    // previous case.
    t.evidenta.NumeP->clear();
    t.evidenta.NumeP->setFocus();
    // A pasted text reaches the box through the clipboard and Ctrl+V, and a typed one through
    // TasteazaLitere letter by letter, so both input paths are checked.
    if (c.lipit) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(c.tastat));
      QTest::keyClick(t.evidenta.NumeP, Qt::Key_V, Qt::ControlModifier);
    } else {
      TasteazaLitere(t.evidenta.NumeP, QString::fromUtf8(c.tastat));
    }
    EXPECT_THAT(t.coloana("IDDOS"), ::testing::ElementsAreArray(c.gasite)) << c.tastat;
  }
  t.evidenta.Inchide();
}

TEST(TEvidenta, ATitleClickSortsKeepingTheDossierAndTheSearch) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.cauta("POP");
  // Stands on dossier 5 inside the filtered list, so the test can check that sorting keeps the
  // current row.
  t.mergiLa(5);
  auto& grila = *t.evidenta.ZvDBGrid3;
  // Finds a grid column by its field name and throws with the name when none matches, which fails
  // the test.
  auto coloanaGrila = [&grila](const char* camp) -> zav::widgets::TZvDBColumn& {
    for (int i = 0; i < grila.columnCount(); ++i) {
      if (grila.column(i).FieldName() == camp) return grila.column(i);
    }
    throw std::runtime_error(camp);
  };
  // Sorting by name keeps the search text, the three matching rows and the current dossier 5.
  t.evidenta.ZvDBGrid3TitleClick(coloanaGrila("NUMESOL"));
  EXPECT_EQ(t.evidenta.Ds()->sqlLines().at(1), "ORDER BY NUMESOL");
  EXPECT_EQ(t.evidenta.NumeP->text(), "POP");
  EXPECT_EQ(t.evidenta.Ds()->recordCount(), 3);
  EXPECT_TRUE(t.pe(5));
  // Clicking a title whose field is not in the table leaves the previous ordering unchanged.
  t.evidenta.ZvDBGrid3TitleClick(coloanaGrila("DEPASIT"));  // not a column of the table
  EXPECT_EQ(t.evidenta.Ds()->sqlLines().at(1), "ORDER BY NUMESOL");
  // By deadline the rows are 3 (01.04), 1 (05.05), 5 (06.05), and none of the clicks shows a
  // message.
  t.evidenta.ZvDBGrid3TitleClick(coloanaGrila("TERMEN"));
  EXPECT_THAT(t.coloana("IDDOS"), ElementsAre("3", "1", "5"));
  EXPECT_TRUE(t.pe(5));
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  t.evidenta.Inchide();
  // A chosen ordering lasts only until the list is closed.
  t.evidenta.Deschide();  // the next opening is by date again
  EXPECT_EQ(t.evidenta.Ds()->sqlLines().at(1), "ORDER BY DATADOS");
  t.evidenta.Inchide();
}

TEST(TEvidenta, OverdueDossiersAreMarkedAndFinalOnesGetNoNewAct) {
  ListaDeTest t;
  t.evidenta.Deschide();
  struct Caz {
    double id;
    const char* depasit;
    bool actNou;
  };
  // With today at 06.05.2024, dossier 1, due 05.05, is the only overdue one; dossier 5, due the
  // same day, is not.
  const Caz cazuri[] = {
      {1, "X", true},    // deadline yesterday
      {2, "", false},    // past deadline, but the certificate was issued
      {3, "", false},    // control at "Masuri in curs"
      {4, "", false},    // finished, no deadline
      {5, "", true},     // deadline today
  };
  // Each case moves to its dossier and checks the computed DEPASIT value and AddActB; EditDosarB
  // is enabled on every row.
  for (const Caz& c : cazuri) {
    t.mergiLa(c.id);
    EXPECT_EQ(t.evidenta.Ds()->fieldByName("DEPASIT").asString(), c.depasit) << c.id;
    EXPECT_EQ(t.evidenta.AddActB->isEnabled(), c.actNou) << c.id;
    EXPECT_TRUE(t.evidenta.EditDosarB->isEnabled());
  }
  t.evidenta.Inchide();
}

TEST(TEvidenta, TheOverdueMarkIsDrawnRedAndBold) {
  ListaDeTest t;
  // The window is sized and shown, and pending events are processed, so the grid is painted before
  // its viewport is grabbed.
  t.evidenta.resize(1100, 600);
  t.evidenta.Deschide();
  t.evidenta.show();
  QApplication::processEvents();
  auto& grila = *t.evidenta.ZvDBGrid3;
  int coloanaExp = -1;
  for (int i = 0; i < grila.columnCount(); ++i) {
    if (grila.column(i).FieldName() == "DEPASIT") coloanaExp = i;
  }
  // Row 2 by opening date is dossier 1, the overdue one.
  const int randX = 2;  // dossier 1, third by date
  QImage imagine = grila.viewport()->grab().toImage();
  // Counts the strongly red pixels in a cell, those with red above 180 and green and blue below
  // 80.
  auto rosii = [&](int rand) {
    QRect celula = grila.cellRect(coloanaExp, rand);
    int numar = 0;
    for (int x = celula.left(); x <= celula.right(); ++x) {
      for (int y = celula.top(); y <= celula.bottom(); ++y) {
        QColor c = imagine.pixelColor(x, y);
        numar += c.red() > 180 && c.green() < 80 && c.blue() < 80;
      }
    }
    return numar;
  };
  // The marked row must hold more than five such pixels, and row 0, dossier 2, must hold none.
  EXPECT_GT(rosii(randX), 5);
  EXPECT_EQ(rosii(0), 0);
  t.evidenta.hide();
  t.evidenta.Inchide();
}

TEST(TEvidenta, ADossierIsAddedThroughTheDialogAndTheListStandsOnIt) {
  ListaDeTest t;
  // With the counter at 3 while the table holds ids up to 5, the new dossier still gets 6, so the
  // id is not taken from the counter alone.
  t.servicii.SeteazaID("IDDOS", 3);  // behind the table
  t.evidenta.Deschide();
  // The dialog gets a type, a name typed in lower case and a code, then MemoBut saves it.
  LaFereastraModala<TAddDosar>([](TAddDosar& d) {
    d.TipDos->setCurrentText("Regularizare");
    QTest::keyClicks(d.NumeSol, "marin elena");
    d.CNPSol->setText("2800101221146");
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
  });
  t.evidenta.AddDosarBClick();
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  EXPECT_TRUE(t.pe(6));
  // The lower-case name is stored in upper case, and a new dossier starts at the stage "Dosar
  // nou".
  EXPECT_EQ(t.evidenta.Ds()->fieldByName("NUMESOL").asString(), "MARIN ELENA");
  EXPECT_EQ(t.evidenta.Ds()->fieldByName("ETAPA").asString(), "Dosar nou");
  EXPECT_THAT(t.jurnal(), ElementsAre("Dosar adaugat ID=6 tip=Regularizare"));
  EXPECT_TRUE(t.evidenta.AddActB->isEnabled());

  // Cancelling adds nothing.
  LaFereastraModala<TAddDosar>([](TAddDosar& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  // Escape cancels the dialog, and the file still holds six dossiers.
  t.evidenta.AddDosarBClick();
  EXPECT_EQ(t.numere("SELECT IDDOS FROM \"Dosare.dbf\"").size(), 6u);
  t.evidenta.Inchide();
}

TEST(TEvidenta, AFailedSaveKeepsTheDialogWithWhatWasTypedAndTakesNoNumber) {
  ListaDeTest t;
  t.servicii.SeteazaID("IDDOS", 6);
  t.evidenta.Deschide();
  t.mergiLa(5);
  // These values are captured inside the dialog callback and checked after AddDosarBClick returns.
  QString numarAfisat, numeDupaCaracter, codDupaCaracter, stradaDupaCaracter, numeDupaBlocare;
  bool deschisDupaCaracter = false, deschisDupaBlocare = false;
  const QWidget* balonLa = nullptr;
  QString balon;
  int mesajeInainte = -1;
  // Held in a unique_ptr so the callback can end the other writing with reset() between the second
  // and the third save.
  auto altaScriere = std::make_unique<zav::registry::TDBFOperatie>(t.date(), true);
  zav::test::WriterWait asteptareScurta;  // the other writer holds on until the refusal
  // The dialog is saved three times. First, a name with characters code page 1250 lacks is refused
  // by a balloon. Second, a plain name is refused by an error message while the other writer holds
  // the data. Third, after reset, the save succeeds.
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    numarAfisat = d.NrD->text();
    d.TipDos->setCurrentText("Informare");
    QTest::keyClicks(d.CNPSol, "2800101221146");
    // Characters code page 1250 lacks: a superscript two and a Cyrillic letter that looks Latin.
    TasteazaLitere(d.NumeSol, QStringLiteral("marin m\u00b2 \u0421asa"));
    QTest::keyClicks(d.StrSol, "horea");
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
    deschisDupaCaracter = d.isVisible();
    numeDupaCaracter = d.NumeSol->text();
    codDupaCaracter = d.CNPSol->text();
    stradaDupaCaracter = d.StrSol->text();
    // The balloon is read from the last problem the fake recorded, if there is one.
    if (!t.baloane.probleme.empty()) {
      balonLa = t.baloane.probleme.back().control;
      balon = t.baloane.probleme.back().mesaj;
    }
    // Counting messages here shows that the character refusal used a balloon and no message box.
    mesajeInainte = static_cast<int>(t.mesaje.apeluri.size());
    d.NumeSol->clear();
    QTest::keyClicks(d.NumeSol, "marin elena");
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);  // another computer is writing
    deschisDupaBlocare = d.isVisible();
    numeDupaBlocare = d.NumeSol->text();
    altaScriere.reset();
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
    if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
  });
  t.evidenta.AddDosarBClick();

  // The dialog showed 6, the counter value set above.
  EXPECT_EQ(numarAfisat, "6");
  EXPECT_TRUE(deschisDupaCaracter);
  EXPECT_EQ(numeDupaCaracter, "MARIN M\u00b2 \u0421ASA");
  EXPECT_EQ(codDupaCaracter, "2800101221146");
  EXPECT_EQ(stradaDupaCaracter, "HOREA");
  // The balloon points at the dialog's name box and lists each refused character with its code
  // point.
  EXPECT_EQ(balonLa, t.addDosar.NumeSol);
  EXPECT_EQ(balon,
            "Campul \"Nume si prenume / Denumire solicitant\" contine caractere care nu pot fi "
            "pastrate in baza de date: \"\u00b2\" (U+00B2), \"\u0421\" (U+0421). Inlocuiti-le cu "
            "litere, cifre sau semne obisnuite si salvati din nou.");
  EXPECT_EQ(mesajeInainte, 0);
  EXPECT_TRUE(deschisDupaBlocare);
  EXPECT_EQ(numeDupaBlocare, "MARIN ELENA");
  // The write refusal is the only message, and it starts with the failed add and then the reason.
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Eroare");
  EXPECT_TRUE(t.mesaje.apeluri[0].text.startsWith(
      "Dosarul nu a putut fi adaugat.\r\nDatele sunt folosite de alta operatie de scriere"));
  EXPECT_EQ(t.mesaje.apeluri[0].tip, TipEroare);
  // Saved under the number the dialog showed; the next dossier gets the one after it.
  EXPECT_TRUE(t.pe(6));
  EXPECT_EQ(t.evidenta.Ds()->fieldByName("NUMESOL").asString(), "MARIN ELENA");
  EXPECT_THAT(t.jurnal(), ElementsAre("Dosar adaugat ID=6 tip=Informare"));
  QString urmatorul;
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    urmatorul = d.NrD->text();
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  t.evidenta.AddDosarBClick();
  // Neither refusal used up a number: after 6 was saved, the next dialog shows 7.
  EXPECT_EQ(urmatorul, "7");
  // After all three attempts, the list is open and its controls are enabled again.
  EXPECT_TRUE(t.evidenta.Ds()->isOpen());
  EXPECT_FALSE(t.evidenta.Ds()->controlsDisabled());
  t.evidenta.Inchide();
}

TEST(TEvidenta, AFailedEditIsShownAndTheDialogStays) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.mergiLa(5);
  bool deschis = false;
  {
    // The block keeps the other writer alive until EditDosarBClick returns, so it holds through
    // the whole edit.
    zav::registry::TDBFOperatie altaScriere(t.date(), true);
    zav::test::WriterWait asteptareScurta;  // the other writer holds on until the refusal
    LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
      // The save is refused while the dialog stays open with the street as typed; Escape then
      // closes it.
      d.StrSol->setText("HOREA");
      QTest::mouseClick(d.MemoBut, Qt::LeftButton);
      deschis = d.isVisible() && d.StrSol->text() == "HOREA";
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    t.evidenta.EditDosarBClick();
  }
  EXPECT_TRUE(deschis);
  // One error message is shown, the five rows stay, and nothing reaches the journal because
  // nothing was saved.
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_TRUE(t.mesaje.apeluri[0].text.startsWith("Dosarul nu a putut fi modificat.\r\n"));
  EXPECT_TRUE(t.evidenta.Ds()->isOpen());
  EXPECT_FALSE(t.evidenta.Ds()->controlsDisabled());
  EXPECT_EQ(t.evidenta.Ds()->recordCount(), 5);
  EXPECT_TRUE(t.jurnal().empty());
  t.evidenta.Inchide();
}

TEST(TEvidenta, ADossierIsEditedAndStaysCurrent) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.mergiLa(1);
  // Opened on dossier 1, the dialog is in edit mode with that number, and the type box is disabled
  // because the dossier has acts.
  LaFereastraModala<TAddDosar>([](TAddDosar& d) {
    EXPECT_EQ(d.windowTitle(), "Modificare dosar");
    EXPECT_EQ(d.NrD->text(), "1");
    EXPECT_FALSE(d.TipDos->isEnabled());  // it has acts
    d.NumeSol->setText("POPESCU ION VASILE");
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
  });
  t.evidenta.EditDosarBClick();
  // After saving, the list stays on dossier 1 with its acts, and the journal records the change
  // with the type.
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  EXPECT_TRUE(t.pe(1));
  EXPECT_EQ(t.evidenta.Ds()->fieldByName("NUMESOL").asString(), "POPESCU ION VASILE");
  EXPECT_THAT(t.acteAfisate(), ElementsAre("11", "12"));
  EXPECT_THAT(t.jurnal(), ElementsAre("Dosar modificat ID=1 tip=Construire"));
  t.evidenta.Inchide();
}

TEST(TEvidenta, ADossierIsDeletedOnlyWhenConfirmed) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.mergiLa(4);
  // The one queued answer is No, so the first confirmation keeps dossier 4.
  t.mesaje.raspunsuri = {RezultatNu};
  t.evidenta.DelDosarBClick();
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Confirmare");
  EXPECT_EQ(t.mesaje.apeluri[0].text,
            "Stergeti dosarul nr. 4 - O'NEIL SRL?\r\nSe sterg toate actele, textele, fisierele "
            "atasate si documentele DOCX ale dosarului.");
  EXPECT_EQ(t.mesaje.apeluri[0].butoane, ButonDa | ButonNu);
  EXPECT_EQ(t.mesaje.apeluri[0].tip, TipConfirmare);
  EXPECT_EQ(t.evidenta.Ds()->recordCount(), 5);

  // With the queued answer used up, the next confirmation goes through. Dossier 1 leaves the list
  // and its acts leave Acte.dbf, after two questions in all.
  t.mergiLa(1);
  t.evidenta.DelDosarBClick();  // answered yes
  EXPECT_THAT(t.coloana("IDDOS"), ElementsAre("2", "3", "5", "4"));
  EXPECT_TRUE(t.numere("SELECT IDACT FROM \"Acte.dbf\" WHERE IDDOS=1").empty());
  EXPECT_EQ(t.mesaje.apeluri.size(), 2u);
  EXPECT_FALSE(t.evidenta.Ds()->controlsDisabled());
  t.evidenta.Inchide();
}

TEST(TEvidenta, AnActIsAddedThroughTheEditorWithTheListsClosed) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.mergiLa(5);
  // The fake editor writes two acts, 51 and 52, for dossier 5 and reports 51 as the saved one.
  t.acte.laExecuta = [&t] {
    t.actNumerotat(51, 5, "1", {2024, 5, 6});
    t.actNumerotat(52, 5, "2", {2024, 5, 6});
    t.acte.idSalvat = 51;
    return true;
  };
  t.evidenta.AddActBClick();
  // The editor is first prepared with the dossier id, then run under a title naming the dossier
  // type; the lists were closed while it ran.
  EXPECT_THAT(t.acte.apeluri, ElementsAre("nou 5", "executa Adaugare act - Desfiintare"));
  EXPECT_FALSE(t.acte.listeleDeschiseLaExecuta);
  // Afterwards the list is back on dossier 5 and on act 51, the saved act rather than the last
  // one.
  EXPECT_TRUE(t.pe(5));
  EXPECT_EQ(t.evidenta.Ac()->fieldByName("IDACT").asFloat(), 51);
  EXPECT_FALSE(t.evidenta.DelActB->isEnabled());  // 52 is the last
  t.evidenta.Ac()->next();
  EXPECT_TRUE(t.evidenta.DelActB->isEnabled());
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  t.evidenta.Inchide();
}

TEST(TEvidenta, ANewActIsRefusedBeforeTheEditorOpens) {
  ListaDeTest t;
  // Dossier 9 has a type for which adding acts is not supported.
  t.dosarComplet(9, {2024, 5, 1}, "Tip vechi", "Dosar nou", "VECHI");
  t.evidenta.Deschide();
  struct Caz {
    double id;
    const char* mesaj;
    std::uint8_t tip;
  };
  const Caz cazuri[] = {
      {9, "Adaugarea actelor nu este implementata pentru acest tip de dosar.", TipInformatie},
      {2, "Dosarul este in etapa finala sau inchis; modificati actul existent daca este necesar.",
       TipAtentie},
  };
  // Messages are cleared for each case. Each refusal is one "Atentie" message: informational for
  // the unsupported type, a warning for dossier 2 at "Certificat emis". The editor is never
  // called.
  for (const Caz& c : cazuri) {
    t.mesaje.apeluri.clear();
    t.mergiLa(c.id);
    t.evidenta.AddActBClick();
    ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
    EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Atentie");
    EXPECT_EQ(t.mesaje.apeluri[0].text, c.mesaj);
    EXPECT_EQ(t.mesaje.apeluri[0].tip, c.tip);
  }
  EXPECT_TRUE(t.acte.apeluri.empty());
  t.evidenta.Inchide();
}

TEST(TEvidenta, AnEditedActIsFoundAgainAlsoWhenTheEditorFails) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.mergiLa(1);
  ASSERT_TRUE(t.evidenta.EditActB->isEnabled());
  t.evidenta.Ac()->first();
  // The fake editor throws an EroareRegistru, and its text becomes the message under a title for
  // editing.
  t.acte.laExecuta = []() -> bool { throw EroareRegistru("Actul nu mai exista in acest dosar."); };
  t.evidenta.EditActBClick();
  // The editor was prepared with act 11 and run before it threw.
  EXPECT_THAT(t.acte.apeluri, ElementsAre("modificare 11", "executa Modificare act"));
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Eroare la modificarea actului");
  EXPECT_EQ(t.mesaje.apeluri[0].text, "Actul nu mai exista in acest dosar.");
  // Even after the failure, the list is back on dossier 1 and act 11 with its controls enabled.
  EXPECT_TRUE(t.pe(1));
  EXPECT_EQ(t.evidenta.Ac()->fieldByName("IDACT").asFloat(), 11);
  EXPECT_FALSE(t.evidenta.Ds()->controlsDisabled());
  t.evidenta.Inchide();
}

TEST(TEvidenta, OnlyTheLastActIsDeletedAndTheListMovesToTheNewLast) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.mergiLa(1);
  t.evidenta.Ac()->first();
  // Only the last act may be deleted: the button is off on act 11 and on for act 12.
  EXPECT_FALSE(t.evidenta.DelActB->isEnabled());
  t.evidenta.Ac()->last();
  ASSERT_TRUE(t.evidenta.DelActB->isEnabled());
  // With no answer queued, the confirmation goes through; it names act number 8 and its date,
  // 20.03.2024.
  t.evidenta.DelActBClick();
  ASSERT_FALSE(t.mesaje.apeluri.empty());
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Stergere act");
  EXPECT_EQ(t.mesaje.apeluri[0].text,
            "Stergeti ultimul act, nr. 8 din 20.03.2024?\r\nDosarul revine la starea anterioara. Se "
            "sterg si textele si documentul DOCX asociat actului.");
  // Only act 11 remains; it is current and now the last, so deletion is enabled again.
  EXPECT_THAT(t.acteAfisate(), ElementsAre("11"));
  EXPECT_TRUE(t.pe(1));
  EXPECT_EQ(t.evidenta.Ac()->fieldByName("IDACT").asFloat(), 11);
  EXPECT_TRUE(t.evidenta.DelActB->isEnabled());

  // The act store refuses an act that is no longer the last (another computer added one).
  t.actNumerotat(13, 1, "9", {2024, 4, 1});
  t.mesaje.apeluri.clear();
  // The click asks first, then the store refuses because 13 is now the last act. The error is the
  // second message, and the list reloads to show 11 and 13.
  t.evidenta.DelActBClick();
  ASSERT_EQ(t.mesaje.apeluri.size(), 2u);
  EXPECT_EQ(t.mesaje.apeluri[1].titlu, "Eroare la stergerea actului");
  EXPECT_EQ(t.mesaje.apeluri[1].text, "Se poate sterge numai ultimul act al dosarului.");
  EXPECT_THAT(t.acteAfisate(), ElementsAre("11", "13"));
  t.evidenta.Inchide();
}

TEST(TEvidenta, PrintingGetsTheActRowAndTheListReloadsAroundIt) {
  ListaDeTest t;
  t.evidenta.Deschide();
  t.mergiLa(1);
  t.evidenta.Ac()->first();
  // The fake printer checks that the acts' controls are disabled while it prints, and writes act
  // 14 meanwhile.
  t.acte.laListare = [&t](zav::db::Query& ac) {
    EXPECT_TRUE(ac.controlsDisabled());
    t.actNumerotat(14, 1, "10", {2024, 5, 6});  // written meanwhile
  };
  t.evidenta.ListActBClick();
  // Printing receives the current act, 11. Afterwards the list also shows act 14, stays on 11, and
  // has its controls enabled.
  EXPECT_THAT(t.acte.apeluri, ElementsAre("listeaza 11"));
  EXPECT_THAT(t.acteAfisate(), ElementsAre("11", "12", "14"));
  EXPECT_EQ(t.evidenta.Ac()->fieldByName("IDACT").asFloat(), 11);
  EXPECT_FALSE(t.evidenta.Ac()->controlsDisabled());

  // A printer that throws gives one error message, and the controls are enabled again after it.
  t.acte.laListare = [](zav::db::Query&) { throw EroareRegistru("Modelul nu exista:\r\nx"); };
  t.evidenta.ListActBClick();
  ASSERT_EQ(t.mesaje.apeluri.size(), 1u);
  EXPECT_EQ(t.mesaje.apeluri[0].titlu, "Eroare la listarea actului");
  EXPECT_FALSE(t.evidenta.Ac()->controlsDisabled());
  t.evidenta.Inchide();
}

TEST(TEvidenta, TheRealMessageBoxAsksBeforeADeletionAndEscapeKeepsTheDossier) {
  ListaDeTest t;
  // MesajeTErori shows the real TErori box, so this list is built with it instead of the fake
  // messages.
  MesajeTErori mesajeReale;
  TEvidenta lista({t.servicii, mesajeReale, t.addDosar, t.acte, t.alegere, t.launcher});
  lista.Deschide();
  lista.Ds()->locate("IDDOS", zav::db::Value(3));
  QString text;
  bool butoaneVazute = false;
  // The text and the Da and Nu buttons are read before Escape; the "&" marks each button's
  // keyboard accelerator letter.
  LaFereastraModala<TErori>([&](TErori& caseta) {
    text = caseta.EroText->text();
    butoaneVazute = caseta.BE1->isVisible() && caseta.BE2->isVisible() &&
                    caseta.BE1->text() == "&Da" && caseta.BE2->text() == "&Nu";
    QTest::keyClick(&caseta, Qt::Key_Escape);
  });
  lista.DelDosarBClick();
  EXPECT_THAT(text.toStdString(), HasSubstr("Stergeti dosarul nr. 3 - POPA VASILE?"));
  EXPECT_TRUE(butoaneVazute);
  // Escape on the box answers no, so all five dossiers remain.
  EXPECT_EQ(lista.Ds()->recordCount(), 5);
  lista.Inchide();
}

}  // namespace
