// The act editor's dialog: made from the control table, the keyboard, the save with its balloon
// and message box, the document question, and the buttons that offer earlier texts.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "ControaleEditorAct.h"
#include "MesajeInregistrate.h"
#include "TAddAct.h"
#include "TAddActTestSupport.h"
#include "TastareTestSupport.h"
#include "TDBFOperatie.h"
#include "TErori.h"
#include "TNumericF.h"
#include "TZvHintBalloon.h"
#include "ValidationBalloon.h"
#include "WaitGuard.h"
#include "ZvDateEdit.h"

// Google Test finds PrintTo by argument-dependent lookup, so it stands in QString's own namespace,
// outside the anonymous one; a failed EXPECT_EQ on two QStrings then prints their text rather than
// their raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::widgets::ZvDateEdit;

// Each row of ControaleAct must become a widget found by its name, and the tab pages must follow
// PaginiAct in the same order, with the same names and titles.
TEST_F(TAddActTest, EveryControlOfTheTableIsMadeWithItsNameInTabOrder) {
  for (const auto& d : ControaleAct()) {
    ASSERT_NE(form->Control(d.nume), nullptr) << d.nume;
    EXPECT_EQ(form->Control(d.nume)->objectName().toStdString(), d.nume);
  }
  EXPECT_NE(form->findChild<QWidget*>("LblArhSef"), nullptr);
  EXPECT_NE(form->findChild<QWidget*>("LblTipDemol"), nullptr);
  const auto pagini = PaginiAct();
  ASSERT_EQ(form->PageControl1->count(), static_cast<int>(pagini.size()));
  for (int i = 0; i < form->PageControl1->count(); ++i) {
    EXPECT_EQ(form->PageControl1->widget(i)->objectName().toStdString(), pagini[i].nume);
    EXPECT_EQ(form->PageControl1->tabText(i).toStdString(), pagini[i].titlu);
  }
  EXPECT_EQ(form->windowTitle(), "Adaugare Act");
  // In a QDialog an autoDefault push button turns default when it takes focus, and Enter then
  // presses it; all three must be off, or Enter could save, which
  // EnterMovesToTheNextFieldAndNeverSaves forbids.
  for (QPushButton* b : {form->SaveBut, form->Button1, form->CloseBut}) {
    EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
  }

  // The focus walks the table's order.
  std::vector<std::string> ordine;
  QWidget* curent = form->Control("NumeSol");
  // Labels, pages and scroll areas also sit in the focus chain, so each step skips widgets with
  // NoFocus; only the first six controls a clerk can reach from NumeSol are recorded.
  for (int i = 0; i < 6; ++i, curent = curent->nextInFocusChain()) {
    while (curent->focusPolicy() == Qt::NoFocus) curent = curent->nextInFocusChain();
    ordine.push_back(curent->objectName().toStdString());
  }
  EXPECT_EQ(ordine, (std::vector<std::string>{"NumeSol", "CNPSol", "CISeriaSol", "CINrSol",
                                               "CIPolSol", "CIDataSol"}));
}

// The most characters a clerk can type into each field: the limit the procedure gives it, else
// the width of the act column it is saved in (for the columns the procedure leaves open, the
// widths the act table has). Regime texts (0) have none. No act is prepared here: for an act whose
// save checks a text's length itself, that text's box takes more (TAddActCampuriTest).
TEST_F(TAddActTest, NoFieldTakesMoreThanItsColumnHolds) {
  // Zero marks a regime memo with no limit; those boxes are checked to take a thousand characters
  // or more.
  const std::vector<std::pair<const char*, int>> limite{
      {"NrAct", 12},
      {"NumeSol", 80}, {"CNPSol", 13}, {"CISeriaSol", 4}, {"CINrSol", 10}, {"CIPolSol", 32},
      {"LocSol", 32}, {"SatSol", 24}, {"StrSol", 32}, {"NrSol", 16}, {"ScSol", 16}, {"EtSol", 10},
      {"ApSol", 10}, {"CodSol", 7}, {"TaraSol", 60}, {"TelSol", 24}, {"EmailSol", 40},
      {"ReprezSol", 80}, {"CUISol", 20},
      {"LocImob", 32}, {"satImob", 24}, {"StrImob", 32}, {"NrImob", 16}, {"ScImob", 16},
      {"EtImob", 10}, {"ApImob", 10}, {"CodImob", 7}, {"NrCadImob", 16}, {"CarteImob", 40},
      {"SupImob", 12},
      {"NrCerere", 12}, {"DocUrb", 254}, {"Hotarare", 254}, {"Juridic", 0}, {"Economic", 0},
      {"ActRegEconomic", 254},
      {"Tehnic", 0}, {"ActRegTehnic", 254}, {"Retele", 0}, {"Taxa", 24}, {"Chitanta", 64},
      {"ArhSef", 80},
      {"DescrOp", 254}, {"MotivRef", 254},
      {"ScopInv", 254}, {"NrCU", 12}, {"CUEmitent", 100}, {"NrProiect", 30}, {"Proiectant", 100},
      {"ValoareInv", 24}, {"DurataInv", 20}, {"AnexeProiect", 254},
      {"NrAutV", 12}, {"EmitAutV", 80}, {"LucrariReg", 254}, {"NrPAC", 30}, {"DenPAC", 100},
      {"ProiectantReg", 100}, {"ValoareReg", 24}, {"DurataReg", 20}, {"Expertize", 0},
      {"RaportReg", 0},
      {"DenProiectNot", 100}, {"NrProiectNot", 30}, {"ProiectantNot", 100}, {"LucrariNot", 254},
      {"NotClar", 254},
      {"AvizAlte", 254}, {"AvizVal", 80}, {"AvizPer", 100},
      {"AvPrInst", 120}, {"ArhSefPrimar", 80}, {"AvPrObiect", 254}, {"AvPrMod", 254},
      {"NrCUPrimar", 12},
      {"CtrlAgent", 80}, {"CtrlRole", 80}, {"CtrlLegit", 30}, {"CtrlEmit", 100}, {"CtrlOra", 8},
      {"CtrlWit", 80}, {"CtrlFapta", 254}, {"Ctrl144", 254}, {"Ctrl570", 254}, {"CtrlAm144", 24},
      {"CtrlAm570", 24}, {"CtrlMeas", 254}, {"CtrlRec", 64}, {"CtrlObiec", 254}, {"CtrlNote", 254},
      {"CtrlPlata", 24},
  };
  // One key of a Romanian keyboard: its letter.
  auto tasteaza = [](QWidget* w, const QString& litera) {
    // The key code is fixed, but the event carries the letter as its text, which is what a line
    // edit or memo inserts; this is how one Romanian letter can be sent without a keyboard layout.
    QKeyEvent apasat(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, litera);
    QApplication::sendEvent(w, &apasat);
  };
  for (const auto& [nume, limita] : limite) {
    QWidget* w = form->Control(nume);
    w->setEnabled(true);
    const bool numeric = qobject_cast<zav::widgets::TNumericF*>(w) != nullptr;
    // A Romanian letter is one character, as the table's code page holds it.
    const QString litera = numeric ? QStringLiteral("1") : QStringLiteral("ș");
    // The box is filled to one below the limit and then two letters are typed: the first must
    // enter and the second must be refused. For NrAct (12) that is 11 + 1 = 12 kept. With no
    // limit, 999 + 2 = 1001, which is pana + 1.
    const int pana = limita > 0 ? limita : 1000;  // how far to go without a limit
    QString aproape = QString(litera).repeated(pana - 1);
    // Eleven ones would put eleven digits before any point, and the surface box refuses that for a
    // reason other than its length. This value has nine digits before the point, so the first
    // typed 1 gives "123456789.11", 12 characters, and the second is refused only by the length.
    if (std::string_view(nume) == "SupImob") aproape = QStringLiteral("123456789.1");
    // A memo is loaded through SeteazaTextAct and its cursor is put at the end, so the two letters
    // are appended after the text and cannot replace it.
    if (auto* memo = qobject_cast<MemoText*>(w)) {
      memo->SeteazaTextAct(aproape.toStdString());
      memo->moveCursor(QTextCursor::End);
      tasteaza(memo, litera);
      tasteaza(memo, litera);
      // For a memo the limit counts the characters of its plain text, the same measure the line
      // edits are held to below.
      EXPECT_EQ(memo->toPlainText().size(), limita > 0 ? limita : pana + 1) << nume;
      continue;
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    // An editable combo takes typed text in its own line edit, so the limit is checked there.
    if (auto* combo = qobject_cast<QComboBox*>(w)) edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr) << nume;
    edit->setText(aproape);
    // end(false) moves the cursor without selecting anything; otherwise the typed letter could
    // replace a selection instead of being appended.
    edit->end(false);
    tasteaza(edit, litera);
    tasteaza(edit, litera);
    EXPECT_EQ(edit->text().size(), limita > 0 ? limita : pana + 1) << nume;
  }
}

// An act stored before the fields had their limits, or by another program, may hold more than a
// field lets a clerk type: it is shown whole and an unchanged save keeps it.
TEST_F(TAddActTest, ALongerStoredTextIsShownWholeAndKept) {
  double dos = dosarCuSolicitant("Informare");
  // NrCadImob lets a clerk type 16 characters (see the limits above), so this stored value is
  // longer than typing allows, yet it fits the column.
  const std::string cadastral = "CAD-2024-0000123456-B";  // 21 characters: the column holds 32
  double id = salveaza("F_CU_01", "5", dos, campuriAct({{"NRCADIMOB", cadastral}}));
  form->PregatesteModificare(randAct(id));
  EXPECT_EQ(w<QLineEdit>("NrCadImob")->text().toStdString(), cadastral);
  // Another field is changed so that a real modification is saved, and the long cadastral number
  // must come through that save untouched.
  w<QLineEdit>("CNPSol")->setText("1800101123450");
  EXPECT_TRUE(executa([&] { form->SaveBut->click(); }, "Modificare act"));
  EXPECT_EQ(coloanaAct(id, "NRCADIMOB"), cadastral);
}

// A clerk types the land surface as Romanians write it; the act keeps it with its decimals.
TEST_F(TAddActTest, ALandSurfaceTypedWithACommaIsSavedWithItsDecimals) {
  actNouValid();
  auto* suprafata = w<QLineEdit>("SupImob");
  suprafata->clear();
  EXPECT_TRUE(executa([&] {
    // The field's page is made current first so that it is visible and can receive the typed keys.
    form->PageControl1->setCurrentWidget(form->Pagina("TabSheet1"));
    QTest::keyClicks(suprafata, "250,5");
    // The comma is turned into a point as it is typed, so the box already holds "250.5" before the
    // save.
    EXPECT_EQ(suprafata->text(), "250.5");
    form->SaveBut->click();
  }));
  EXPECT_EQ(coloanaAct(form->IdActSalvat(), "SUPIMOB"), "250.5");
}

// Each Enter is sent to whatever holds the focus after the previous step, so a wrong jump would
// also show up in the fields that follow.
TEST_F(TAddActTest, EnterMovesToTheNextFieldAndNeverSaves) {
  actNouValid();
  bool salvat = executa([&] {
    auto enterIn = [&](const char* nume) {
      form->Control(nume)->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      return QApplication::focusWidget()->objectName().toStdString();
    };
    EXPECT_EQ(enterIn("NumeSol"), "CNPSol");
    EXPECT_EQ(enterIn("CIPolSol"), "CIDataSol");
    EXPECT_EQ(enterIn("CIDataSol"), "JudSol");
    EXPECT_EQ(enterIn("JudSol"), "LocSol");
    EXPECT_EQ(enterIn("CodSol"), "TaraSol");
    // Reached by Enter, the country stands selected; Enter again moves on and keeps it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "TelSol");
    EXPECT_EQ(w<QComboBox>("TaraSol")->currentText(), "ROMANIA");
    const int tari = w<QComboBox>("TaraSol")->count();
    w<QComboBox>("TaraSol")->setFocus();
    w<QComboBox>("TaraSol")->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "MOLDOVA");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "TelSol");
    // An editable QComboBox normally adds typed text to its items when Enter is pressed; the count
    // must stay the same.
    EXPECT_EQ(w<QComboBox>("TaraSol")->count(), tari) << "typed text is not added to the choices";
    EXPECT_EQ(w<QComboBox>("TaraSol")->currentText(), "MOLDOVA");
    EXPECT_TRUE(form->isVisible());
  });
  // Nothing here closed the editor as saved, so executa returns false and the act table stays
  // empty.
  EXPECT_FALSE(salvat);
  EXPECT_EQ(randuri("Acte.dbf"), 0u);
}

// The memo is typed into key by key, so Return goes through the memo's own handling and must stay
// a line break rather than move the focus.
TEST_F(TAddActTest, AMemoKeepsItsLinesAndHandsThemOnWithCrLf) {
  double dos = dosarCuSolicitant("Construire");
  form->PregatesteActNou(randDosar(dos));
  auto* memo = qobject_cast<MemoText*>(form->Control("ScopInv"));
  executa([&] {
    form->PageControl1->setCurrentWidget(form->Pagina("InvestitieTab"));
    memo->setFocus();
    QTest::keyClicks(memo, "Casa");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "P+1");
    EXPECT_EQ(QApplication::focusWidget(), memo) << "Enter is a new line in a memo";
    form->SaveBut->click();  // stops at a check, after the controls were read
  });
  // The memo shows a single line break, but the editor's state and the value handed to the act
  // list both use CR LF.
  EXPECT_EQ(form->Editor().Stare()["ScopInv"].text, "Casa\r\nP+1");
  ListaCampuriAct lista;
  form->Editor().CompleteazaValori(lista);
  EXPECT_EQ(lista.Valoare("SCOPINV"), "Casa\r\nP+1");
}

// Delete and Backspace both blank the date, which then shows a single space; a step key between
// them gives it a date again, so both ways of clearing are tested.
TEST_F(TAddActTest, AnOptionalDateIsClearedByDeleteAndSetByTyping) {
  actNouValid();
  auto* data = qobject_cast<ZvDateEdit*>(form->Control("DataChit"));
  ASSERT_NE(data, nullptr);
  executa([&] {
    auto* cid = qobject_cast<ZvDateEdit*>(form->Control("CIDataSol"));
    EXPECT_FALSE(cid->isBlank());
    EXPECT_EQ(cid->text(), "01.06.2019");
    cid->setFocus();
    QTest::keyClick(cid, Qt::Key_Delete);
    EXPECT_TRUE(cid->isBlank());
    EXPECT_EQ(cid->text(), " ");
    QTest::keyClick(cid, Qt::Key_Up);
    EXPECT_FALSE(cid->isBlank());
    EXPECT_NE(cid->text(), " ");
    QTest::keyClick(cid, Qt::Key_Backspace);
    EXPECT_TRUE(cid->isBlank());
    form->SaveBut->click();
  });
  ListaCampuriAct lista;
  form->Editor().CompleteazaValori(lista);
  // A date that is blank when saved is left out of the field list, not written as an empty value.
  EXPECT_FALSE(lista.Contine("CIDATASOL"));
}

// A blank optional date of a new act holds today: a step key sets it to today, not a step
// past it (a year later, when the year stood selected); on a set date the key steps as usual.
TEST_F(TAddActTest, AStepKeyOnABlankDateSetsItToTheDateItHolds) {
  double dos = dosarCuSolicitant("Informare");
  lant(dos, {"F_CU_01"});
  form->PregatesteActNou(randDosar(dos));
  auto* data = qobject_cast<ZvDateEdit*>(form->Control("DataChit"));
  ASSERT_NE(data, nullptr);
  // A blank DataChit in this act must show exactly this date after any step key, with no step
  // applied to it.
  const QString azi = QStringLiteral("06.05.2024");
  // A click on the year, at the right end of the text.
  auto laAn = [data] {
    // The text reads dd.MM.yyyy, so the width of "06.05.20" measured from the left edge lands
    // inside the year and makes the year the selected section.
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->fontMetrics().horizontalAdvance("06.05.20"), data->height() / 2));
  };
  executa([&] {
    form->PageControl1->setCurrentWidget(form->Pagina("DetaliiCertTab"));
    data->setFocus();
    // Delete at the end of each round blanks the field again, so the ASSERTs at the top of the
    // next round hold for all four keys.
    for (Qt::Key tasta : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
      ASSERT_TRUE(data->isBlank());
      ASSERT_EQ(data->text(), " ");
      laAn();
      QTest::keyClick(data, tasta);
      EXPECT_FALSE(data->isBlank()) << tasta;
      EXPECT_EQ(data->text(), azi) << tasta;
      QTest::keyClick(data, Qt::Key_Delete);
    }
    // The first Up only fills in the date on the blank field; a second Up on the selected year
    // steps it once: 2024 to 2025.
    QTest::keyClick(data, Qt::Key_Up);
    laAn();
    QTest::keyClick(data, Qt::Key_Up);
    EXPECT_EQ(data->text(), QStringLiteral("06.05.2025")) << "a set date steps";
    form->SaveBut->click();
  });
  ListaCampuriAct lista;
  form->Editor().CompleteazaValori(lista);
  EXPECT_EQ(lista.Valoare("DATACHIT"), "06.05.2025");
}

TEST_F(TAddActTest, AFailedCheckPointsTheBalloonAtItsControlOnItsPage) {
  double dos = dosarCuSolicitant("Operatiuni cadastrale");
  form->PregatesteActNou(randDosar(dos));
  w<QLineEdit>("SupImob")->setText("250");
  // The save stops at the cadastral operation, yet the number is already trimmed in its edit: the
  // controls are read and trimmed before the checks run.
  w<QLineEdit>("NrAct")->setText("  44 ");
  executa([&] {
    form->SaveBut->click();
    ASSERT_EQ(balon.probleme.size(), 1u);
    EXPECT_EQ(balon.probleme[0].mesaj, "Selectati operatiunea cadastrala.");
    EXPECT_EQ(balon.probleme[0].control, form->Control("Operatiune"));
    // The balloon's control lies on OperatiuneTab, so the save must switch to that page and give
    // the control the focus.
    EXPECT_EQ(paginaCurenta(), "OperatiuneTab");
    EXPECT_EQ(QApplication::focusWidget(), form->Control("Operatiune"));
    EXPECT_EQ(w<QLineEdit>("NrAct")->text(), "44") << "the number is trimmed in its edit";
    EXPECT_TRUE(form->isVisible());
  });
  EXPECT_EQ(randuri("Acte.dbf"), 0u);
  EXPECT_TRUE(mesaje.apeluri.empty());
}

TEST_F(TAddActTest, ASavedActClosesTheEditorAndLeavesItsId) {
  actNouValid();
  EXPECT_TRUE(executa([&] { form->SaveBut->click(); }, "Adaugare act - Informare"));
  EXPECT_EQ(form->windowTitle(), "Adaugare act - Informare");
  // The act table starts empty here, so the first saved act gets id 1.
  EXPECT_EQ(form->IdActSalvat(), 1);
  EXPECT_EQ(coloanaAct(1, "SUPIMOB"), "250");
  EXPECT_EQ(coloanaAct(1, "NUMESOL"), "Ionescu Maria");
  EXPECT_TRUE(mesaje.apeluri.empty());
}

TEST_F(TAddActTest, ATakenNumberPointsAtTheNumberAndOtherRefusalsComeInTheMessageBox) {
  // Act number 1 is saved first, so the same number in the same year is refused below.
  salveaza("F_CU_01", "1", dosarCuSolicitant("Informare"));
  actNouValid();
  w<QLineEdit>("NrAct")->setText("1");
  EXPECT_FALSE(executa([&] {
    form->PageControl1->setCurrentWidget(form->Pagina("TabSheet1"));
    form->SaveBut->click();
    ASSERT_EQ(balon.probleme.size(), 1u);
    EXPECT_EQ(balon.probleme[0].mesaj, "Exista deja un act cu numarul 1 in anul 2024.");
    EXPECT_EQ(balon.probleme[0].control, form->Control("NrAct"));
    // The duplicate number is reported in the balloon at NrAct, and the Solicitant page is made
    // current because NrAct lies there.
    EXPECT_EQ(paginaCurenta(), "Solicitant");

    w<QLineEdit>("NrAct")->setText("2");
    // While another operation holds the data folder for writing, the save cannot be written; this
    // failure must come in the message box, unlike the check failures, which use the balloon.
    TDBFOperatie altCalculator(date(), true);  // another writer holds the data folder
    zav::test::WriterWait asteptareScurta;     // and holds on until the refusal
    form->SaveBut->click();
    ASSERT_EQ(mesaje.apeluri.size(), 1u);
    EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare la salvarea actului");
    EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
    EXPECT_EQ(mesaje.apeluri[0].butoane, ButonOK);
    EXPECT_TRUE(form->isVisible()) << "the operator may correct and save again";
  }));
  // After both refusals the editor's state must not be marked as saved.
  EXPECT_FALSE(form->Editor().Stare().Salvat);
}

TEST_F(TAddActTest, EditingAnActWithADocumentAsksWhetherToDeleteIt) {
  double dos = dosarCuSolicitant("Informare");
  double id = salveaza("F_CU_01", "3", dos);
  fisierDocument(id);
  // Nu is tested first: the file and its DOCX1 entry stay, so the Da pass edits the same act with
  // the document still present and must remove both.
  for (int raspuns : {RezultatNu, RezultatDa}) {
    form->PregatesteModificare(randAct(id));
    w<QLineEdit>("CNPSol")->setText("1800101123450");
    mesaje.apeluri.clear();
    // The recorder gives this queued answer to the next question box, here the question about
    // deleting the document.
    mesaje.raspunsuri = {raspuns};
    EXPECT_TRUE(executa([&] { form->SaveBut->click(); }, "Modificare act"));
    ASSERT_GE(mesaje.apeluri.size(), 1u);
    EXPECT_EQ(mesaje.apeluri[0].titlu, "Modificare act");
    EXPECT_EQ(mesaje.apeluri[0].text,
              "Doriti sa stergeti documentul DOCX asociat?\r\nDaca il pastrati, documentul nu va fi "
              "modificat. Il puteti sterge si regenera ulterior cu Listeaza Act.");
    EXPECT_EQ(mesaje.apeluri[0].butoane, ButonDa | ButonNu);
    EXPECT_EQ(mesaje.apeluri[0].tip, TipConfirmare);
    EXPECT_EQ(std::filesystem::exists(date() / "Act_1_F_CU_01.docx"), raspuns == RezultatNu);
    EXPECT_EQ(coloanaAct(id, "DOCX1").empty(), raspuns == RezultatDa);
  }
}

// A change-log line that cannot be written comes after the act is committed: the editor closes as
// saved and shows the note.
TEST_F(TAddActTest, ALogLineThatCannotBeWrittenIsAWarningAndTheActIsSaved) {
  actNouValid();
  // A folder put in place of the log file makes the log write fail; the act itself is committed
  // before that, so it must still get id 1 and come with a single warning.
  std::filesystem::remove(date() / "LOG.DBF");
  std::filesystem::create_directory(date() / "LOG.DBF");
  EXPECT_TRUE(executa([&] { form->SaveBut->click(); }));
  EXPECT_EQ(form->IdActSalvat(), 1);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Atentie");
  EXPECT_EQ(mesaje.apeluri[0].tip, TipAtentie);
  EXPECT_TRUE(mesaje.apeluri[0].text.startsWith(
      "Modificarea a fost salvata, dar nu a putut fi scrisa in jurnal"));
}

TEST_F(TAddActTest, AHiddenPageNeverBecomesCurrentAndNextPageSkipsHiddenOnes) {
  double inf = dosarCuSolicitant("Informare");
  lant(inf, {"F_CU_01"});
  form->PregatesteActNou(randDosar(inf));
  // In a dossier whose chain already holds F_CU_01, the certificate details page is shown, and the
  // request number and date cannot be edited.
  ASSERT_TRUE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->Pagina("DetaliiCertTab"))));
  form->PageControl1->setCurrentWidget(form->Pagina("DetaliiCertTab"));
  EXPECT_TRUE(w<QLineEdit>("NrCerere")->isReadOnly());
  EXPECT_FALSE(form->Control("DataCerere")->isEnabled());

  // A fresh dossier with no earlier act hides that page and leaves the request number open for
  // typing.
  form->PregatesteActNou(randDosar(dosarCuSolicitant("Informare")));
  EXPECT_EQ(paginaCurenta(), "Solicitant");
  EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->Pagina("DetaliiCertTab"))));
  EXPECT_FALSE(w<QLineEdit>("NrCerere")->isReadOnly());
  std::vector<QString> pagini;
  // Next must skip every hidden page: after TabSheet1 it wraps back to Solicitant.
  for (int i = 0; i < 3; ++i) {
    form->Button1->click();
    pagini.push_back(paginaCurenta());
  }
  EXPECT_EQ(pagini, (std::vector<QString>{"TabSheet1", "Solicitant", "TabSheet1"}));
}

TEST_F(TAddActTest, TheCapacityBoxesExcludeEachOtherAndADocumentationBringsItsDecision) {
  double a = dosarCuSolicitant("Informare");
  lant(a, {"F_CU_01"});
  // An earlier F_CU_05 in another dossier brings the documentation and decision that the new act's
  // DocUrb list offers.
  salveaza("F_CU_05", "9", a, campuriAct({{"DOCURB", "PUZ Centru"}, {"HOTARARE", "HCL 7/2019"}}));
  double dos = dosarCuSolicitant("Informare");
  lant(dos, {"F_CU_01"});
  form->PregatesteActNou(randDosar(dos));
  executa([&] {
    auto* titular = w<QCheckBox>("TitRepSol");
    auto* imputernicit = w<QCheckBox>("ImpRepSol");
    // The two boxes act like a pair of radio buttons: checking the empowered one must clear the
    // holder.
    QTest::mouseClick(titular, Qt::LeftButton, {}, QPoint(5, titular->height() / 2));
    ASSERT_TRUE(titular->isChecked());
    QTest::mouseClick(imputernicit, Qt::LeftButton, {}, QPoint(5, imputernicit->height() / 2));
    EXPECT_TRUE(imputernicit->isChecked());
    EXPECT_FALSE(titular->isChecked());

    auto* doc = w<QComboBox>("DocUrb");
    ASSERT_EQ(doc->count(), 1);
    form->PageControl1->setCurrentWidget(form->Pagina("CertificatTab"));
    // Setting the index from code does not emit activated, so the signal is emitted by hand, as a
    // clerk's pick would emit it; that is what brings the matching decision into Hotarare.
    emit doc->activated(0);
    EXPECT_EQ(w<QComboBox>("Hotarare")->currentText(), "HCL 7/2019");
  });
}

TEST_F(TAddActTest, TheRegimeButtonsFillTheirMemoAndOnlyTheirOwnRegulation) {
  double dos = dosarCuSolicitant("Informare");
  lant(dos, {"F_CU_01"});
  form->PregatesteActNou(randDosar(dos));
  std::vector<std::string> cerute;
  // The chooser is replaced so the test decides each answer. JURIDIC is cancelled and must leave
  // its memo empty. The other two fill their memo and return a regulation.
  form->SeteazaAlegatorText([&](std::string_view regim, std::string& text, std::string& actReg) {
    cerute.emplace_back(regim);
    if (regim == "JURIDIC") return false;  // cancelled
    text = "Text " + std::string(regim);
    actReg = "HCL " + std::string(regim);
    return true;
  });
  executa([&] {
    // The old regulation text must be overwritten by the Economic regime's answer.
    w<QLineEdit>("ActRegEconomic")->setText("vechi");
    form->PageControl1->setCurrentWidget(form->Pagina("CertificatTab"));
    w<QToolButton>("LupaJuridic")->click();
    w<QToolButton>("LupaEconomic")->click();
    EXPECT_EQ(QApplication::focusWidget(), form->Control("Economic"));
    form->PageControl1->setCurrentWidget(form->Pagina("DetaliiCertTab"));
    w<QToolButton>("LupaRetele")->click();
  });
  // The chooser is called with the regime's key (ECONOM for the Economic button), not with the
  // control's name.
  EXPECT_EQ(cerute, (std::vector<std::string>{"JURIDIC", "ECONOM", "RETELE"}));
  const auto& st = form->Editor().Stare();
  EXPECT_EQ(st["Juridic"].text, "");
  EXPECT_EQ(st["Economic"].text, "Text ECONOM");
  EXPECT_EQ(st["ActRegEconomic"].text, "HCL ECONOM");
  EXPECT_EQ(st["Retele"].text, "Text RETELE");
  // RETELE returns a regulation too, but it must not land in another regime's regulation field, so
  // ActRegTehnic stays empty.
  EXPECT_EQ(st["ActRegTehnic"].text, "");
}

TEST_F(TAddActTest, AProblemBelowTheVisiblePartOfAPageIsScrolledIntoView) {
  double dos = dosarCuSolicitant("Lucrari prin notificare");
  lant(dos, {"F_NOT_01", "F_NOT_02"});
  form->PregatesteActNou(randDosar(dos));
  // A dossier with F_NOT_01 and F_NOT_02 in its chain opens a new F_NOT_03.
  ASSERT_EQ(form->Editor().Stare().TipAct, "F_NOT_03");
  w<QLineEdit>("SupImob")->setText("250");
  w<QLineEdit>("CNPSol")->setText("2850315121234");
  executa([&] {
    form->PageControl1->setCurrentWidget(form->Pagina("NotificareTab"));
    QWidget* clarificari = form->Control("NotClar");
    QScrollArea* derulare = nullptr;
    // The nearest QScrollArea above the memo is the one whose viewport must show it.
    for (QWidget* p = clarificari->parentWidget(); p && !derulare; p = p->parentWidget()) {
      derulare = qobject_cast<QScrollArea*>(p);
    }
    ASSERT_NE(derulare, nullptr);
    // Scrolled to the top first, so the memo lies below the visible part and the save has to
    // scroll it into view.
    derulare->verticalScrollBar()->setValue(0);
    form->SaveBut->click();  // the clarifications are missing
    ASSERT_EQ(balon.probleme.size(), 1u);
    EXPECT_EQ(balon.probleme[0].mesaj, "Completati clarificarile solicitate sau motivarea actului.");
    // The memo's rectangle is mapped into viewport coordinates; it counts as shown only if the
    // whole rectangle lies inside the viewport.
    const QRect vazut(clarificari->mapTo(derulare->viewport(), QPoint(0, 0)), clarificari->size());
    EXPECT_TRUE(derulare->viewport()->rect().contains(vazut))
        << "the memo lies at " << vazut.top() << ".." << vazut.bottom() << " of a viewport "
        << derulare->viewport()->height() << " high";
  });
}

// A clerk types a street with a Cyrillic "С" (as a Russian keyboard layout gives it) and "m²": the
// save stops at the street on its page, the balloon names the field by its label and each
// character with its code, and nothing is written; with the Latin letter the act is saved.
TEST_F(TAddActTest, ACharacterTheTablesLackStopsTheSaveAtItsFieldNamedByItsLabel) {
  actNouValid();
  auto* strada = w<QLineEdit>("StrImob");
  EXPECT_TRUE(executa([&] {
    form->PageControl1->setCurrentWidget(form->Pagina("TabSheet1"));
    strada->setFocus();
    // The first letter is a Cyrillic С (U+0421), not the Latin C; together with the superscript
    // two, both characters must be named in the balloon in the order they appear.
    TasteazaLitere(strada, QStringLiteral("Сasa Verde, 20 m²"));
    // The page is changed away from the street before the save, so the check itself must bring
    // TabSheet1 back.
    form->PageControl1->setCurrentWidget(form->Pagina("Solicitant"));
    form->SaveBut->click();
    ASSERT_EQ(balon.probleme.size(), 1u);
    EXPECT_EQ(balon.probleme[0].control, strada);
    EXPECT_EQ(balon.probleme[0].mesaj,
              "Campul \"Strada\" contine caractere care nu pot fi pastrate in baza de date: \"С\" "
              "(U+0421), \"²\" (U+00B2). Inlocuiti-le cu litere, cifre sau semne obisnuite si "
              "salvati din nou.");
    EXPECT_EQ(paginaCurenta(), "TabSheet1");
    EXPECT_EQ(QApplication::focusWidget(), strada);
    EXPECT_EQ(randuri("Acte.dbf"), 0u);
    EXPECT_TRUE(mesaje.apeluri.empty()) << "no message box, the balloon only";

    strada->clear();
    TasteazaLitere(strada, QStringLiteral("Casa Verde, 20 mp"));
    form->SaveBut->click();
  }));
  EXPECT_EQ(coloanaAct(form->IdActSalvat(), "STRIMOB"), "Casa Verde, 20 mp");
}

// The program's own message box and balloon, not the recorders.
TEST_F(TAddActTest, TheRealBalloonAndMessageBoxShowTheProblems) {
  BalonProblema adevarat;
  // With no animation the balloon is up as soon as the save returns, so it can be read at once.
  adevarat.Hint1().AnimationType = zav::widgets::TBalloonAnimationType::batNone;
  MesajeTErori cutie;
  // This dialog uses the real balloon and message box instead of the fixture's recorders; it runs
  // through its own Executa.
  TAddAct dialog(s.servicii, cutie, adevarat);
  double dos = dosarCuSolicitant("Informare");
  dialog.PregatesteActNou(randDosar(dos));
  QString textCutie;
  // A zero timer runs once the dialog's event loop has started inside Executa below.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.SaveBut->click();  // the surface is missing
    auto* balloon = adevarat.Hint1().lastBalloon();
    EXPECT_NE(balloon, nullptr);
    if (balloon) {
      EXPECT_EQ(balloon->titleText(), "Problema !");
      EXPECT_EQ(balloon->messageText(), "Suprafata terenului trebuie sa fie mai mare decat 0!");
      balloon->close();
    }
    qobject_cast<QLineEdit*>(dialog.Control("SupImob"))->setText("12,5");
    // The modal error box runs its own event loop, and this nested timer fires inside it; it reads
    // the box's text and closes it with BE4, which lets the second save return.
    QTimer::singleShot(0, [&] {
      auto* erori = qobject_cast<TErori*>(QApplication::activeModalWidget());
      ASSERT_NE(erori, nullptr);
      textCutie = erori->EroText->text();
      erori->BE4->click();
    });
    TDBFOperatie altCalculator(date(), true);
    zav::test::WriterWait asteptareScurta;  // the other writer holds on until the refusal
    dialog.SaveBut->click();
    // Rejecting the dialog ends Executa with false, since the act could not be saved.
    dialog.reject();
  });
  EXPECT_FALSE(dialog.Executa("Adaugare act - Informare"));
  EXPECT_FALSE(textCutie.isEmpty());
}

}  // namespace
