// The dossier dialog: clearing, loading, the applicant copied while a code is typed, the checks
// shown in the balloon, the limits of its boxes and its keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include "ZvDateEdit.h"
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "CatalogColoane.h"
#include "EvidentaTestSupport.h"
#include "PasteSteps.h"
#include "Judete.h"
#include "TErori.h"
#include "TNumericF.h"
#include "TZvHintBalloon.h"
#include "ManaFunctionarTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

// Reuses the register fixture and names its dossier dialog `d`. The dialog opened modally by
// `evidenta`'s buttons is compared against `d`'s controls, so tests treat the two as one object.
// Balloon problems land in the fixture's `baloane` and messages in its `mesaje`.
struct DialogDeTest : EvidentaDeTest {
  TAddDosar& d = addDosar;

  /// Fills what a valid new dossier needs.
  void completeazaValid() {
    // Type, name and code are what a new dossier cannot lack. With every other box empty, these
    // three make MemoButClick accept, which lets later tests spoil one box at a time.
    d.TipDos->setCurrentText("Informare");
    d.NumeSol->setText("IONESCU ANA");
    d.CNPSol->setText("2800101221146");
  }
  /// Confirms and tells what the balloon showed (empty when the dialog accepted).
  QString confirma() {
    // Cleared first, so `back()` can only be a problem from this confirmation. Otherwise a refusal
    // recorded earlier would be returned after an accepted one.
    baloane.probleme.clear();
    // Runs the checks directly, without a modal loop, so no window needs to be shown.
    d.MemoButClick();
    // The last problem is returned because a refusal records one message, the one for the first
    // check that failed.
    return baloane.probleme.empty() ? QString() : baloane.probleme.back().mesaj;
  }
};

TEST(TAddDosar, ClearingPreparesANewDossier) {
  DialogDeTest t;
  t.servicii.ScrieSetareNum("CONST", "JUDET", 12 * 10000);
  // Seeds the next dossier ID as 17 so the proposed number can be checked against the counter.
  t.servicii.SeteazaID("IDDOS", 17);
  // Both boxes are dirtied first, so the emptiness checked below can only come from Goleste.
  t.d.NumeSol->setText("ALTCINEVA");
  t.d.TitRepSol->setChecked(true);
  // Goleste comes before Pregateste here and in most tests. An empty argument to Pregateste means
  // a new dossier.
  t.d.Goleste();
  ASSERT_TRUE(t.d.Pregateste({}));
  EXPECT_EQ(t.d.windowTitle(), "Dosar nou");
  EXPECT_EQ(t.d.NrD->text(), "17");
  EXPECT_EQ(t.servicii.IDCurentNum("IDDOS"), 17);  // shown only, not taken
  EXPECT_EQ(t.d.DataDos->date(), QDate(2024, 5, 6));
  // The identity-card date defaults to five years before the dossier date, the same rule as a
  // loaded dossier with no card date.
  EXPECT_EQ(t.d.CIDataSol->date(), QDate(2019, 5, 6));
  // No type is chosen for a new dossier, so confirming at once fails on the type check first, as
  // the balloon test expects.
  EXPECT_EQ(t.d.TipDos->currentIndex(), -1);
  EXPECT_EQ(t.d.Etapa->text(), "Dosar nou");
  EXPECT_EQ(t.d.NumeSol->text(), "");
  EXPECT_EQ(t.d.JudSol->currentText(), "CLUJ");
  EXPECT_EQ(t.d.TaraSol->currentText(), "ROMANIA");
  EXPECT_EQ(t.d.CodSol->text(), "");
  EXPECT_FALSE(t.d.TitRepSol->isChecked());
  EXPECT_TRUE(t.d.TipDos->isEnabled());
  t.d.Inchide();
}

TEST(TAddDosar, TheCountiesAreOneListInTheStoredOrder) {
  // Only the services are needed, since JudetulUnitatii reads the setting from them.
  ServiciiDeTest t;
  // 42 names give valid indices 0 to 41.
  EXPECT_EQ(Judete().size(), 42);
  EXPECT_EQ(Judete().front(), "ALBA");
  EXPECT_EQ(Judete()[12], "CLUJ");
  EXPECT_EQ(Judete().back(), "BUCURESTI");
  // With no setting written the unit's county is index 0, which is why an accepted new dossier
  // saves JudSol as ALBA.
  EXPECT_EQ(JudetulUnitatii(t.servicii), 0);
  // 42 * 10000 gives index 42, one past the end. It falls back to 0 instead of reading outside the
  // list.
  t.servicii.ScrieSetareNum("CONST", "JUDET", 42 * 10000);  // outside the list
  EXPECT_EQ(JudetulUnitatii(t.servicii), 0);
  // 41 is the last valid index, which the next line accepts.
  t.servicii.ScrieSetareNum("CONST", "JUDET", 41 * 10000);
  EXPECT_EQ(JudetulUnitatii(t.servicii), 41);
}

TEST(TAddDosar, EachBoxTakesNoMoreThanItsColumnHolds) {
  DialogDeTest t;
  struct Caz {
    QLineEdit* camp;
    const char* coloana;
  };
  // Each one-line box is paired with the column of TabelDosare it is saved to. The country is a
  // combo box, so its line edit carries the limit.
  const Caz cazuri[] = {
      {t.d.NumeSol, "NUMESOL"}, {t.d.CNPSol, "CNPSOL"},     {t.d.CISeriaSol, "CISeriaSol"},
      {t.d.CINrSol, "CINrSol"}, {t.d.CIPolSol, "CIPolSol"}, {t.d.LocSol, "LocSol"},
      {t.d.SatSol, "SatSol"},   {t.d.StrSol, "StrSol"},     {t.d.NrSol, "NrSol"},
      {t.d.ScSol, "ScSol"},     {t.d.EtSol, "EtSol"},       {t.d.ApSol, "ApSol"},
      {t.d.CodSol, "CodSol"},   {t.d.TelSol, "TelSol"},     {t.d.EmailSol, "EmailSol"},
      {t.d.ReprezSol, "ReprezSol"}, {t.d.CUISol, "CUISol"}, {t.d.TaraSol->lineEdit(), "TaraSol"},
  };
  for (const Caz& c : cazuri) {
    const int lungime = CautaColoana(TabelDosare(), c.coloana)->lungime;
    // Streaming the column name tells which box failed.
    EXPECT_EQ(c.camp->maxLength(), lungime) << c.coloana;
  }
  // The longest county fits Dosare.dbf's JUDSOL, shorter than the act table's.
  const int judet = CautaColoana(TabelDosare(), "JudSol")->lungime;
  // The county is chosen from a list, not typed, so every name in the list must fit the column.
  for (const QString& nume : JudeteLista()) EXPECT_LE(nume.size(), judet) << nume.toStdString();
  // What is typed is kept in the case the column is kept in.
  t.d.Goleste();
  // keyClicks sends real keystrokes, so the case change is made while typing, not on saving.
  QTest::keyClicks(t.d.LocSol, "cluj-napoca");
  QTest::keyClicks(t.d.EmailSol, "Ion@Exemplu.RO");
  EXPECT_EQ(t.d.LocSol->text(), "CLUJ-NAPOCA");
  EXPECT_EQ(t.d.EmailSol->text(), "ion@exemplu.ro");
  // 100 characters typed, 80 kept, since 80 is NUMESOL's length checked in the loop above, and
  // they are upper-cased as typed.
  QTest::keyClicks(t.d.NumeSol, QString(100, 'a'));
  EXPECT_EQ(t.d.NumeSol->text(), QString(80, 'A'));
}

TEST(TAddDosar, AStoredDossierIsLoadedWithoutCopyingAnotherApplicant) {
  DialogDeTest t;
  // Both dossiers carry the same code. Loading dossier 1 must not trigger the applicant copy,
  // which would bring in the newer one's name.
  t.dosarComplet(1, {2023, 1, 5}, "Informare", "Dosar nou", "PRIMUL", "1800101221144");
  t.dosarComplet(2, {2023, 2, 5}, "Construire", "Autorizatie in lucru", "AL DOILEA",
                 "1800101221144");
  // Values written straight to the table: a county, a non-default country and a ticked
  // representation box, none set by dosarComplet.
  zav::registry::test::executa(
      t.date(), "UPDATE \"Dosare.dbf\" SET JudSol='IASI', TaraSol='MOLDOVA', ImpRepSol='X' WHERE IDDOS=1");
  t.act(5, 1);
  t.d.Goleste();
  // A dossier ID as text selects editing, as the window title shows.
  ASSERT_TRUE(t.d.Pregateste("1"));
  EXPECT_EQ(t.d.windowTitle(), "Modificare dosar");
  EXPECT_EQ(t.d.NrD->text(), "1");
  EXPECT_EQ(t.d.NumeSol->text(), "PRIMUL");  // not the newer dossier of the same code
  EXPECT_EQ(t.d.DataDos->date(), QDate(2023, 1, 5));
  EXPECT_EQ(t.d.TipDos->currentText(), "Informare");
  EXPECT_FALSE(t.d.TipDos->isEnabled());  // it has an act
  EXPECT_EQ(t.d.JudSol->currentText(), "IASI");
  EXPECT_EQ(t.d.TaraSol->currentText(), "MOLDOVA");
  EXPECT_TRUE(t.d.ImpRepSol->isChecked());
  EXPECT_EQ(t.d.CIDataSol->date(), QDate(2019, 5, 6));  // none stored: five years back
  t.d.Inchide();

  // Dossier 2 is loaded without Goleste. The unticked box and the empty county show that nothing
  // from dossier 1 remains.
  ASSERT_TRUE(t.d.Pregateste("2"));
  EXPECT_EQ(t.d.Etapa->text(), "Autorizatie in lucru");
  EXPECT_TRUE(t.d.TipDos->isEnabled());
  EXPECT_FALSE(t.d.ImpRepSol->isChecked());
  // An empty stored county selects nothing, unlike a new dossier, which shows the unit's county.
  EXPECT_EQ(t.d.JudSol->currentIndex(), -1);  // none stored
  t.d.Inchide();
}

TEST(TAddDosar, TypingAKnownCodeCopiesTheNewestApplicant) {
  DialogDeTest t;
  t.dosarComplet(1, {2023, 1, 5}, "Informare", "Dosar nou", "VECHI", "1800101221144");
  t.dosarComplet(2, {2023, 2, 5}, "Informare", "Dosar nou", "NOU", "1800101221144");
  t.dosarComplet(3, {2023, 3, 5}, "Informare", "Dosar nou", "FIRMA", "18547290");
  // Extra fields on dossier 2 show that the whole applicant is copied, not only the name.
  zav::registry::test::executa(
      t.date(), "UPDATE \"Dosare.dbf\" SET StrSol='UNIRII', TitRepSol='X' WHERE IDDOS=2");
  t.d.Goleste();
  ASSERT_TRUE(t.d.Pregateste({}));
  // Sent key by key. Each keystroke changes the text, yet no copy happens until the code is
  // complete.
  QTest::keyClicks(t.d.CNPSol, "180010122114");
  EXPECT_EQ(t.d.NumeSol->text(), "");  // twelve digits: not a code yet
  // The thirteenth digit completes the code. Dossiers 1 and 2 share it, and the later one, dossier
  // 2, is copied.
  QTest::keyClicks(t.d.CNPSol, "4");
  EXPECT_EQ(t.d.NumeSol->text(), "NOU");
  EXPECT_EQ(t.d.StrSol->text(), "UNIRII");
  EXPECT_TRUE(t.d.TitRepSol->isChecked());
  // setText is enough, so the copy follows any change of the text, not only keys. An eight-digit
  // code is looked up too.
  t.d.CNPSol->setText("18547290");
  EXPECT_EQ(t.d.NumeSol->text(), "FIRMA");
  t.d.CNPSol->setText("2800101221146");  // valid, but unknown: nothing changes
  EXPECT_EQ(t.d.NumeSol->text(), "FIRMA");

  // Cleaning the code on confirmation does not replace what the operator typed.
  t.d.NumeSol->setText("ALT NUME");
  t.d.TipDos->setCurrentText("Informare");
  t.d.CNPSol->setText(" 18547290");  // FIRMA's code once cleaned
  t.d.NumeSol->setText("ALT NUME");
  // Confirming trims the code to a known one, yet the name typed stays. Cleaning does not rerun
  // the applicant copy.
  EXPECT_EQ(t.confirma(), "");
  EXPECT_EQ(t.d.CNPSol->text(), "18547290");
  EXPECT_EQ(t.d.NumeSol->text(), "ALT NUME");
  EXPECT_TRUE(t.d.Confirmat());
  t.d.Inchide();
}

TEST(TAddDosar, ChecksPointTheBalloonAtTheirControl) {
  DialogDeTest t;
  t.d.Goleste();
  ASSERT_TRUE(t.d.Pregateste({}));
  // With nothing chosen, the type is checked first and the balloon points at its box.
  EXPECT_EQ(t.confirma(), "NU ati ales Tipul dosarului!");
  EXPECT_EQ(t.baloane.probleme.back().control, t.d.TipDos);
  t.completeazaValid();
  // A code this short fails even though the type and name are valid.
  t.d.CNPSol->setText("1234");
  EXPECT_EQ(t.confirma(), "CNP / CUI lipsa sau incorect!");
  EXPECT_EQ(t.baloane.probleme.back().control, t.d.CNPSol);
  t.completeazaValid();
  // A CUI typed in its own box is checked apart from the code box.
  t.d.CUISol->setText("RO123");
  EXPECT_EQ(t.confirma(), "CNP / CUI incorect!");
  EXPECT_EQ(t.baloane.probleme.back().control, t.d.CUISol);
  t.d.CUISol->clear();
  t.d.EmailSol->setText("ion@x");
  EXPECT_EQ(t.confirma(), "E-mail incorect!");
  EXPECT_EQ(t.baloane.probleme.back().control, t.d.EmailSol);
  // A refusal leaves the dialog unconfirmed. Only an accepted MemoButClick sets Confirmat.
  EXPECT_FALSE(t.d.Confirmat());
  t.d.EmailSol->clear();
  // On acceptance the street's runs of blanks collapse and its ends are trimmed: "  HOREA   7 "
  // becomes "HOREA 7".
  t.d.StrSol->setText("  HOREA   7 ");
  EXPECT_EQ(t.confirma(), "");
  EXPECT_TRUE(t.d.Confirmat());
  EXPECT_EQ(t.d.StrSol->text(), "HOREA 7");
  // Date() gives what will be saved. JudSol is ALBA because the unit's county setting is unset,
  // hence index 0.
  DateDosar dosar = t.d.Date();
  EXPECT_EQ(dosar.TIPDOS, "Informare");
  EXPECT_EQ(dosar.ETAPA, "Dosar nou");
  EXPECT_EQ(dosar.StrSol, "HOREA 7");
  EXPECT_EQ(dosar.JudSol, "ALBA");
  t.d.Inchide();
}

TEST(TAddDosar, ATypeChangedAfterActsIsRefusedAndTheBoxLocked) {
  DialogDeTest t;
  t.dosarComplet(1, {2023, 1, 5}, "Informare", "Dosar nou", "PRIMUL", "1800101221144");
  t.d.Goleste();
  ASSERT_TRUE(t.d.Pregateste("1"));
  EXPECT_TRUE(t.d.TipDos->isEnabled());
  // The type is changed while the box is still enabled: the dossier has no acts when it is loaded.
  t.d.TipDos->setCurrentText("Construire");
  // The act appears after loading, so the refusal below shows that acts are counted again at
  // confirmation, not only on loading.
  t.act(5, 1);  // another computer adds an act meanwhile
  EXPECT_EQ(t.confirma(), "Tipul dosarului nu poate fi schimbat deoarece dosarul are deja acte.");
  EXPECT_FALSE(t.d.TipDos->isEnabled());
  // Restoring the stored type is accepted even though the box is now locked.
  t.d.TipDos->setCurrentText("Informare");
  EXPECT_EQ(t.confirma(), "");
  t.d.Inchide();
}

TEST(TAddDosar, AnUnknownStoredTypeIsShownAndNotOfferedLater) {
  DialogDeTest t;
  // A type the list does not hold is written straight into the dossier.
  t.dosarComplet(1, {2023, 1, 5}, "Tip vechi", "Dosar nou", "PRIMUL", "1800101221144");
  ASSERT_TRUE(t.d.Pregateste("1"));
  EXPECT_EQ(t.d.TipDos->currentText(), "Tip vechi");
  t.d.Inchide();
  t.d.Goleste();
  // Goleste takes the stored type out again. The list goes back to its 10 entries, so the old type
  // cannot be chosen for a new dossier.
  EXPECT_EQ(t.d.TipDos->count(), 10);
  EXPECT_EQ(t.d.TipDos->findText("Tip vechi"), -1);
}

TEST(TAddDosar, AStoredCountyIsFoundInTheListOrKeptAsItStands) {
  DialogDeTest t;
  t.dosarComplet(1, {2023, 1, 5}, "Informare", "Dosar nou", "PRIMUL", "1800101221144");
  // Stores a county, reloads dossier 1, and returns the text the box shows together with what
  // Date() would save.
  auto judet = [&t](const char* valoare) {
    zav::registry::test::executa(t.date(), "UPDATE \"Dosare.dbf\" SET JudSol=:J WHERE IDDOS=1",
                                 {{"J", valoare}});
    t.d.Goleste();
    EXPECT_TRUE(t.d.Pregateste("1"));
    QString text = t.d.JudSol->currentText();
    std::string salvat = t.d.Date().JudSol;
    t.d.Inchide();
    return std::make_pair(text.toStdString(), salvat);
  };
  EXPECT_EQ(judet("IASI").first, "IASI");
  // Blanks, lower case and diacritics are set aside when the stored value is matched to the list.
  EXPECT_EQ(judet(" Iași ").first, "IASI");
  EXPECT_EQ(judet("bistrița-năsăud").first, "BISTRITA-NASAUD");
  // A county the list does not hold is saved back as it was, not blanked.
  EXPECT_EQ(judet("Chișinău"), std::make_pair(std::string("Chișinău"), std::string("Chișinău")));
  // 42 listed counties plus the unknown stored value, which is added to the box so it can be shown
  // and saved back.
  EXPECT_EQ(t.d.JudSol->count(), 43);
  t.d.Goleste();
  // Goleste removes the added county.
  EXPECT_EQ(t.d.JudSol->count(), 42);
}

TEST(TAddDosar, RepresentationBoxesExcludeEachOther) {
  DialogDeTest t;
  t.d.Goleste();
  // Clicking sends the real toggle signals the exclusion relies on. Ticking the second box unticks
  // the first.
  t.d.TitRepSol->click();
  t.d.ImpRepSol->click();
  EXPECT_FALSE(t.d.TitRepSol->isChecked());
  EXPECT_TRUE(t.d.ImpRepSol->isChecked());
  t.d.TitRepSol->click();
  EXPECT_TRUE(t.d.TitRepSol->isChecked());
  EXPECT_FALSE(t.d.ImpRepSol->isChecked());
  t.d.TitRepSol->click();  // unticking leaves the other as it is
  EXPECT_FALSE(t.d.TitRepSol->isChecked());
  EXPECT_FALSE(t.d.ImpRepSol->isChecked());
}

TEST(TAddDosar, EnterMovesOnAndNeverConfirmsEscapeCancels) {
  DialogDeTest t;
  t.d.Goleste();
  bool confirmat = true;
  // The callback runs once the dialog is modal; Executa below opens it.
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    d.NumeSol->setFocus();
    // Enter moves focus to the next box and the dialog stays open: Enter never runs the checks.
    QTest::keyClick(d.NumeSol, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.CNPSol);
    EXPECT_TRUE(d.isVisible());
    // The country box, reached by Enter with its text selected, passes Enter on as well.
    d.CodSol->setFocus();
    // From the postal code, Enter lands in the country combo or its line edit, so both are
    // accepted.
    QTest::keyClick(d.CodSol, Qt::Key_Return);
    ASSERT_TRUE(d.TaraSol->isAncestorOf(d.focusWidget()) || d.focusWidget() == d.TaraSol);
    // A second Enter leaves the country for the telephone and keeps the default country, without
    // taking a completion.
    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.TelSol);
    EXPECT_EQ(d.TaraSol->currentText(), "ROMANIA");
    // Escape cancels, so Executa returns false. No check ran, so no balloon is recorded.
    QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
  });
  confirmat = t.d.Executa({});
  EXPECT_FALSE(confirmat);
  EXPECT_TRUE(t.baloane.probleme.empty());
}

TEST(TAddDosar, AGoneDossierIsReportedInTheRealMessageBox) {
  DialogDeTest t;
  // The message box implementation is used here instead of the recording one, with a balloon list
  // of its own.
  MesajeTErori mesajeReale;
  ProblemeInregistrate baloane;
  TAddDosar dialog(t.servicii, mesajeReale, baloane);
  QString titlu, text;
  bool butonOk = false;
  // Reads the error box while it is modal, then closes it with Escape so Executa can return.
  LaFereastraModala<TErori>([&](TErori& caseta) {
    titlu = caseta.Label1->text();
    text = caseta.EroText->text();
    // BE4 must be visible and read "&OK" for the expectation to hold.
    butonOk = caseta.BE4->isVisible() && caseta.BE4->text() == "&OK";
    QTest::keyClick(&caseta, Qt::Key_Escape);
  });
  dialog.Goleste();
  // No dossier 99 exists: Executa reports the error, returns false, and never shows the dialog.
  EXPECT_FALSE(dialog.Executa("99"));
  EXPECT_EQ(titlu, "Eroare");
  EXPECT_EQ(text, "Dosarul selectat nu mai exista.");
  EXPECT_TRUE(butonOk);
  EXPECT_FALSE(dialog.isVisible());
}

TEST(TAddDosar, TheRealBalloonPointsAtTheMissingType) {
  DialogDeTest t;
  // A real balloon, so the test checks that something is actually displayed, not only recorded.
  BalonProblema balon;
  TAddDosar dialog(t.servicii, t.mesaje, balon);
  dialog.Goleste();
  ASSERT_TRUE(dialog.Pregateste({}));
  // Shown without a modal loop, so the balloon has a visible control to point at.
  dialog.show();
  dialog.MemoButClick();
  zav::widgets::TZvHintBalloon* afisat = balon.Hint1().lastBalloon();
  ASSERT_NE(afisat, nullptr);
  EXPECT_TRUE(afisat->isVisible());
  EXPECT_TRUE(dialog.isVisible());
  // Hidden before Inchide because the dialog was shown by hand.
  dialog.hide();
  dialog.Inchide();
}

// Texts earlier versions and other programs wrote (quotes and two blanks, blanks before a street,
// a name in lower case, a type, county, country and representation in another letter case, no
// dates): a dossier confirmed without a change keeps them byte for byte, writes no row and logs
// nothing; a box the clerk changed is written alone, cleaned. A box left as loaded is not cleaned
// on the screen either, so a check that fails on another box leaves it as it was.
TEST(TAddDosar, ABoxLeftAsLoadedKeepsItsStoredBytes) {
  DialogDeTest t;
  // One row written as other programs might: type, county and country in other case, blanks before
  // the street, a double blank inside the representative's name, and no dates.
  zav::registry::test::executa(
      t.date(),
      "INSERT INTO \"Dosare.dbf\" (IDDOS, TIPDOS, ETAPA, NUMESOL, CNPSOL, StrSol, ReprezSol, "
      "LocSol, "
      "TelSol, TitRepSol, ImpRepSol, JudSol, TaraSol) VALUES (1, 'informare', 'Dosar nou', "
      "'Ionescu Maria', '2850315125434', '  Principala', 'SC \"ALFA\"  SRL', 'Dej', '0744123456', "
      "'x', 'X', 'Cluj', 'Romania')");
  // The register is opened and its cursor placed on dossier 1, so EditDosarBClick edits that row.
  t.evidenta.Deschide();
  ASSERT_TRUE(t.evidenta.Ds()->locate("IDDOS", zav::db::Value(1.0)));
  // The raw file bytes are kept to compare after a confirmation with no change.
  const std::string inainte = DosareDeTest::continut(t.date() / "Dosare.DBF");

  QString arata;
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    // The screen upper-cases the name and matches the type to its list entry, but keeps the
    // street's leading blanks.
    arata = d.NumeSol->text() + "|" + d.StrSol->text() + "|" + d.TipDos->currentText();
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
  });
  t.evidenta.EditDosarBClick();
  EXPECT_EQ(arata, "IONESCU MARIA|  PRINCIPALA|Informare");
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  EXPECT_TRUE(DosareDeTest::continut(t.date() / "Dosare.DBF") == inainte)
      << "an unchanged dossier was written";
  EXPECT_TRUE(t.jurnal().empty());

  QString strada;
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    // The telephone has extra blanks. The bad e-mail makes the first confirmation fail.
    d.TelSol->setText("  0733 000  111 ");
    d.EmailSol->setText("gresit");
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);  // refused for the e-mail
    // Read after the refusal. The untouched street still shows its blanks, so a failed check did
    // not clean it.
    strada = d.StrSol->text();
    d.EmailSol->clear();
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
  });
  t.evidenta.EditDosarBClick();
  EXPECT_EQ(strada, "  PRINCIPALA");
  ASSERT_EQ(t.baloane.probleme.size(), 1u);
  EXPECT_EQ(t.baloane.probleme[0].mesaj, "E-mail incorect!");
  EXPECT_TRUE(t.mesaje.apeluri.empty());
  // Only TelSol, the box changed, is stored cleaned. Every other column keeps the inserted bytes,
  // and the dates stay empty.
  const auto rand = citeste(t.date(),
                            "SELECT TelSol, NUMESOL, StrSol, ReprezSol, TIPDOS, TitRepSol, "
                            "ImpRepSol, JudSol, TaraSol, DATADOS, CIDataSol FROM \"Dosare.dbf\"");
  ASSERT_EQ(rand.size(), 1u);
  std::vector<std::string> valori;
  for (const auto& v : rand[0]) valori.push_back(v.asText());
  EXPECT_EQ(valori, (std::vector<std::string>{"0733 000 111", "Ionescu Maria", "  Principala",
                                              "SC \"ALFA\"  SRL", "informare", "x", "X", "Cluj",
                                              "Romania", "", ""}));
  // One log line for the change. It names the type as the list spells it, while the table keeps
  // the stored spelling.
  EXPECT_EQ(t.jurnal(), std::vector<std::string>{"Dosar modificat ID=1 tip=Informare"});
  t.evidenta.Inchide();
}

// The applicant's postal code as the clerk types it, over what the box showed, and a paste the box
// cannot take: the table keeps every digit typed, the refusal is said in the balloon.
TEST(TAddDosar, APostalCodeKeepsItsLeadingZeroAndARefusedPasteIsSaid) {
  DialogDeTest t;
  t.evidenta.Deschide();
  QString aratat;
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    // `t.d` is the dialog now modal, so the valid fields are filled in it.
    t.completeazaValid();
    // A paste mixing digits and letters, which the postal-code box refuses with a balloon.
    QGuiApplication::clipboard()->setText("010011 Bucuresti");
    QTest::mouseClick(d.CodSol, Qt::LeftButton);
    QTest::keyClick(d.CodSol, Qt::Key_V, Qt::ControlModifier);
    // Select all and type over it, replacing whatever the refused paste may have left.
    QTest::keyClick(d.CodSol, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d.CodSol, "010011");
    aratat = d.CodSol->text();
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
    if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
  });
  t.evidenta.AddDosarBClick();
  EXPECT_EQ(aratat, "010011");
  // One problem only: the refused paste. The confirmation itself passed.
  ASSERT_EQ(t.baloane.probleme.size(), 1u);
  EXPECT_EQ(t.baloane.probleme[0].control, t.d.CodSol);
  EXPECT_EQ(t.baloane.probleme[0].mesaj, "Se scriu numai cifre, cel mult 7.");
  const auto randuri = citeste(t.date(), "SELECT IDDOS FROM \"Dosare.dbf\"");
  ASSERT_EQ(randuri.size(), 1u);
  // The raw column is seven wide: six digits and one padding blank. The leading zero survives, so
  // the code is kept as text.
  EXPECT_EQ(coloanaBruta(t.date(), "Dosare.dbf", "IDDOS", randuri[0][0].asNumber(), "CodSol"), "010011 ");
  t.evidenta.Inchide();
}

// An address copied from a letter, a name copied from a spreadsheet's cell, two cells of a row:
// the one-line boxes show the line breaks and tabs as blanks, and the table keeps the text as
// the box showed it, on one line; a line break at either end goes. Pasted by Ctrl+V, Shift+Insert
// and the box's menu.
TEST(TAddDosar, ALineBreakOrATabPastedIsStoredAsTheBlankTheBoxShows) {
  DialogDeTest t;
  enum class Cum { CtrlV, ShiftInsert, Meniu };
  struct Caz {
    QLineEdit* camp;
    const char* coloana;
    Cum cum;
    const char* lipit;
    const char* stocat;
  };
  const Caz cazuri[] = {
      {t.d.CNPSol, "CNPSOL", Cum::CtrlV, "2800101221146\r\n", "2800101221146"},
      {t.d.StrSol, "StrSol", Cum::CtrlV, "Str. Lunga nr. 5\r\nBl. 3, sc. A", "STR. LUNGA NR. 5 BL. 3, SC. A"},
      {t.d.NumeSol, "NUMESOL", Cum::Meniu, "Ionescu Ana\n", "IONESCU ANA"},
      {t.d.ReprezSol, "ReprezSol", Cum::ShiftInsert, "SC ALFA\tSRL", "SC ALFA SRL"},
      {t.d.EmailSol, "EmailSol", Cum::Meniu, "\nAna.Ionescu@Primarie.ro\n", "ana.ionescu@primarie.ro"},
      {t.d.TaraSol->lineEdit(), "TaraSol", Cum::CtrlV, "Republica\r\nMoldova\n", "REPUBLICA MOLDOVA"},
  };
  t.evidenta.Deschide();
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    d.TipDos->setCurrentText("Informare");
    // Each box is focused and selected so the paste replaces its content, then pasted by the
    // case's route.
    for (const Caz& caz : cazuri) {
      caz.camp->setFocus();
      caz.camp->selectAll();
      // Line breaks and tabs go through the clipboard, the way a copy from a letter or a
      // spreadsheet arrives.
      QGuiApplication::clipboard()->setText(QString::fromUtf8(caz.lipit));
      if (caz.cum == Cum::CtrlV) QTest::keyClick(caz.camp, Qt::Key_V, Qt::ControlModifier);
      if (caz.cum == Cum::ShiftInsert) QTest::keyClick(caz.camp, Qt::Key_Insert, Qt::ShiftModifier);
      if (caz.cum == Cum::Meniu) EXPECT_TRUE(zav::test::PasteByMenu(caz.camp)) << caz.coloana;
    }
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
    if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
  });
  t.evidenta.AddDosarBClick();
  // The streamed message is built only when the expectation fails, and then the list is not empty.
  EXPECT_TRUE(t.baloane.probleme.empty()) << t.baloane.probleme.front().mesaj.toStdString();
  const auto randuri = citeste(t.date(), "SELECT IDDOS FROM \"Dosare.dbf\"");
  ASSERT_EQ(randuri.size(), 1u);
  for (const Caz& caz : cazuri) {
    const std::string bruta = coloanaBruta(t.date(), "Dosare.dbf", "IDDOS", randuri[0][0].asNumber(), caz.coloana);
    // Padding blanks at the end of the raw column are trimmed before comparing.
    // "Republica\r\nMoldova\n" is stored as "REPUBLICA MOLDOVA": the inner break becomes one blank
    // and the last one goes.
    EXPECT_EQ(bruta.substr(0, bruta.find_last_not_of(' ') + 1), caz.stocat) << caz.coloana;
  }
  t.evidenta.Inchide();
}

// A name, a street or an identity card number pasted longer than its box: the box keeps what
// fits and the balloon at it says how much; the table holds what the box showed. A paste that fits
// says nothing. By Ctrl+V, Shift+Insert, the box's menu and dropped.
TEST(TAddDosar, APasteCutAtTheBoxsLimitIsSaidInTheBalloon) {
  DialogDeTest t;
  enum class Cum { CtrlV, ShiftInsert, Meniu, Tras };
  struct Caz {
    QWidget* camp;
    const char* coloana;
    Cum cum;
    QString lipit;
    const char* mesaj;  // empty: it fits
  };
  // 79 characters. With " BUZAU" the paste is 85, so the box keeps the first 80: the name and a
  // blank.
  const QString nume = QStringLiteral("SOCIETATEA COMERCIALA DE CONSTRUCTII SI AMENAJARI TERITORIALE MUNTENIA NORD SRL");
  const Caz cazuri[] = {
      {t.d.NumeSol, "NUMESOL", Cum::CtrlV, nume + QStringLiteral(" BUZAU"),
       "Din textul lipit au incaput numai primele 80 caractere; aici se scriu cel mult 80."},
      {t.d.StrSol, "StrSol", Cum::ShiftInsert, QStringLiteral("STR. MARESAL ALEXANDRU AVERESCU NR. 12"),
       "Din textul lipit au incaput numai primele 32 caractere; aici se scriu cel mult 32."},
      {t.d.CINrSol, "CINrSol", Cum::Meniu, QStringLiteral("123456 seria RX"),
       "Din textul lipit au incaput numai primele 10 caractere; aici se scriu cel mult 10."},
      {t.d.CIPolSol, "CIPolSol", Cum::Tras, QStringLiteral("POLITIA MUNICIPIULUI BUCURESTI SECTIA 5"),
       "Din textul lipit au incaput numai primele 32 caractere; aici se scriu cel mult 32."},
      {t.d.TaraSol, "TaraSol", Cum::CtrlV, QStringLiteral("REPUBLICA MOLDOVA"), ""},
      {t.d.CNPSol, "CNPSOL", Cum::CtrlV, QStringLiteral("2800101221146"), ""},
  };
  t.evidenta.Deschide();
  std::vector<QString> aratat;
  LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
    d.TipDos->setCurrentText("Informare");
    for (const Caz& caz : cazuri) {
      // A combo box is reached through its line edit for selecting, reading and dropping text.
      auto* text = qobject_cast<QComboBox*>(caz.camp) ? static_cast<QComboBox*>(caz.camp)->lineEdit()
                                                      : static_cast<QLineEdit*>(caz.camp);
      caz.camp->setFocus();
      text->selectAll();
      QGuiApplication::clipboard()->setText(caz.lipit);
      if (caz.cum == Cum::CtrlV) QTest::keyClick(caz.camp, Qt::Key_V, Qt::ControlModifier);
      if (caz.cum == Cum::ShiftInsert) QTest::keyClick(caz.camp, Qt::Key_Insert, Qt::ShiftModifier);
      if (caz.cum == Cum::Meniu) EXPECT_TRUE(zav::test::PasteByMenu(text)) << caz.coloana;
      // The drag is simulated by an enter event and a drop at the box's centre. The box is cleared
      // first, because a drop inserts at the cursor instead of replacing a selection.
      if (caz.cum == Cum::Tras) {
        text->clear();
        QMimeData tras;
        tras.setText(caz.lipit);
        const QPoint la = text->rect().center();
        QDragEnterEvent intra(la, Qt::CopyAction, &tras, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text, &intra);
        QDropEvent lasat(QPointF(la), Qt::CopyAction, &tras, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(text, &lasat);
      }
      aratat.push_back(text->text().trimmed());
    }
    QTest::mouseClick(d.MemoBut, Qt::LeftButton);
    if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
  });
  t.evidenta.AddDosarBClick();
  std::vector<std::pair<std::string, std::string>> spuse;
  // Each problem becomes its control's object name and message, in the order raised.
  for (const auto& problema : t.baloane.probleme) {
    spuse.emplace_back(problema.control ? problema.control->objectName().toStdString() : "",
                       problema.mesaj.toStdString());
  }
  std::vector<std::pair<std::string, std::string>> asteptate;
  for (const Caz& caz : cazuri) {
    // An empty message marks a paste that fits. The expected list is the four cut cases in table
    // order, and the comparison also checks that confirming added nothing.
    if (*caz.mesaj != '\0') asteptate.emplace_back(caz.camp->objectName().toStdString(), caz.mesaj);
  }
  EXPECT_EQ(spuse, asteptate);
  const auto randuri = citeste(t.date(), "SELECT IDDOS FROM \"Dosare.dbf\"");
  ASSERT_EQ(randuri.size(), 1u);
  for (std::size_t i = 0; i < std::size(cazuri); ++i) {
    const std::string bruta =
        coloanaBruta(t.date(), "Dosare.dbf", "IDDOS", randuri[0][0].asNumber(), cazuri[i].coloana);
    EXPECT_EQ(bruta.substr(0, bruta.find_last_not_of(' ') + 1), aratat[i].toStdString()) << cazuri[i].coloana;
  }
  t.evidenta.Inchide();
}

/// What the clerk does in the country box after typing, and what the dossier keeps.
struct FaptaTara {
  const char* ce;
  const char* tastat;
  std::function<void(TAddDosar&)> apoi;
  const char* pastrat;
};

void laTab(TAddDosar& d) { Apasa(&d, Qt::Key_Tab); }
void laEnter(TAddDosar& d) { Apasa(&d, Qt::Key_Return); }
void clicAltundeva(TAddDosar& d) { Clic(d.TelSol); }
// ASSERT only leaves this helper. The case then goes on and fails on the saved value.
void jos(TAddDosar& d) {
  Apasa(&d, Qt::Key_Down);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the earlier value is offered";
}

const FaptaTara kFapteTara[] = {
    {"the beginning of the value offered, then Tab", "r", laTab, "R"},
    {"the beginning of the value offered, then Enter", "rom", laEnter, "ROM"},
    {"the beginning of the value offered, then a click elsewhere", "ROMA", clicAltundeva, "ROMA"},
    {"the value offered typed whole, then Tab", "romania", laTab, "ROMANIA"},
    {"another country, then Enter", "MOLDOVA", laEnter, "MOLDOVA"},
    {"the value offered chosen with the arrow and Enter", "R",
     [](TAddDosar& d) {
       jos(d);
       Apasa(&d, Qt::Key_Return);
     },
     "ROMANIA"},
    {"the value offered reached with the arrow, then a click elsewhere", "R",
     [](TAddDosar& d) {
       jos(d);
       Clic(d.TelSol);
     },
     "R"},
    {"the value offered reached with the arrow, then Esc: the dialog closes", "R",
     [](TAddDosar& d) {
       jos(d);
       Apasa(&d, Qt::Key_Escape);
     },
     nullptr},
};

// The country is a free text: what the clerk types is what the dossier keeps; the value offered
// is kept only when he chooses it.
TEST(TAddDosar, TheCountryTypedIsKeptAndTheValueOfferedOnlyWhenChosen) {
  for (const FaptaTara& fapta : kFapteTara) {
    SCOPED_TRACE(fapta.ce);
    // A fresh fixture per case, so the table holds only this case's dossier.
    DialogDeTest t;
    t.evidenta.Deschide();
    QString aratat;
    LaFereastraModala<TAddDosar>([&](TAddDosar& d) {
      // Without an active window, the keys sent below would not reach the dialog.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
      t.completeazaValid();
      Clic(InVedere(d.TaraSol->lineEdit()));
      // Selecting all first makes the typed text replace the country the dialog starts with.
      Apasa(&d, Qt::Key_A, Qt::ControlModifier);
      Scrie(&d, fapta.tastat);
      fapta.apoi(d);
      // Escape closed the dialog. There is nothing on screen to read and nothing was saved.
      if (!d.isVisible()) return;
      EXPECT_FALSE(d.TaraSol->isAncestorOf(QApplication::focusWidget())) << "the box is left";
      aratat = d.TaraSol->currentText();
      Clic(d.MemoBut);
      if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Escape);
    });
    t.evidenta.AddDosarBClick();
    const auto randuri = citeste(t.date(), "SELECT IDDOS FROM \"Dosare.dbf\"");
    if (fapta.pastrat == nullptr) {
      EXPECT_TRUE(randuri.empty()) << "a dossier was saved";
    } else {
      EXPECT_EQ(aratat.toStdString(), fapta.pastrat) << "the box shows";
      ASSERT_EQ(randuri.size(), 1u) << "the dossier was not saved";
      // TaraSol is 60 wide in the raw column. "ROM", for example, is followed by 57 padding
      // blanks.
      EXPECT_EQ(coloanaBruta(t.date(), "Dosare.dbf", "IDDOS", randuri[0][0].asNumber(), "TaraSol"),
                std::string(fapta.pastrat).append(60 - std::string(fapta.pastrat).size(), ' '));
    }
    t.evidenta.Inchide();
  }
}

}  // namespace
