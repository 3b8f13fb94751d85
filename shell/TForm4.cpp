/*
 * The administration dialog shows the authority's identity, the operator, the server and backup
 * folders and the administrator password, read and written through ServiciiProgram. LoadSettings
 * fills the controls and keeps a snapshot of them in incarcate_. On "&Memoreaza", SaveButClick
 * cleans and checks the texts, and SaveSettings writes only the entries that differ from that
 * snapshot, then loads everything again. The folder and password buttons each write their own
 * setting at once through protejat, which turns a thrown std::exception into an error message and
 * a false result. Changing or removing the server closes the dialog and then runs the callback
 * given to SeteazaInchideProgramul.
 */
#include "TForm4.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "Autentificare.h"
#include "CaleStocabila.h"
#include "EroareRegistru.h"
#include "Connection.h"
#include "CampuriText.h"
#include "DateAutoritate.h"
#include "DialoguriFisiere.h"
#include "IMesaje.h"
#include "Judete.h"
#include "ListWheel.h"
#include "PathLabel.h"
#include "PrelucrareText.h"
#include "SecventaPornire.h"
#include "ServiciiProgram.h"
#include "TNumericF.h"
#include "TextStocabil.h"
#include "ValidationBalloon.h"
#include "VerificariCampuri.h"

namespace zav::shell {

void TForm4::keyPressEvent(QKeyEvent* event) {
  // The dialog's own key handling, such as Escape or the default button, runs only when
  // EnterLaUrmatorul returns false for the event.
  if (!registry::EnterLaUrmatorul(this, event)) QDialog::keyPressEvent(event);
}

using namespace registry;
namespace fs = std::filesystem;

namespace {

std::string s(const QString& text) { return text.toStdString(); }
QString q(const std::string& text) { return QString::fromStdString(text); }

// Returns the edit's text through CurataText, so "  Primaria   \"X\"  Y" becomes "Primaria X Y".
QString curatat(const QLineEdit* edit) { return q(CurataText(s(edit->text()))); }

// Any EroareRegistru from VerificaCaleInSetari means the settings cannot keep this path. Other
// exceptions are not caught here and reach the caller.
bool poateFiPastrata(const QString& cale) {
  try {
    VerificaCaleInSetari(s(cale), "");
    return true;
  } catch (const EroareRegistru&) {
    return false;
  }
}

// Keeps at least one character, so "/" survives alone, while "C:/Date//" becomes "C:/Date".
QString faraSeparatorFinal(QString folder) {
  while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\'))) folder.chop(1);
  return folder;
}

// Takes the first index whose file does not exist yet. If "_0" is taken and "_1" is free, the name
// ends in "_1.tmp". The loop has no upper bound.
QString numeTestScriere(const QString& folder) {
  for (int n = 0;; ++n) {
    QString nume = folder + "/.zav4_test_scriere_" + QString::number(n) + ".tmp";
    if (!QFileInfo::exists(nume)) return nume;
  }
}

// Every name from NumeTabele must exist in the folder as "<name>.dbf". A std::exception thrown
// while connecting or checking counts as a missing table.
bool toateTabelele(const QString& folder) {
  try {
    db::Connection conexiune(s(folder));
    for (const std::string& nume : NumeTabele()) {
      if (!conexiune.tableExists(nume + ".dbf")) return false;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The four services are held by reference and must outlive the dialog. The controls are built
// here, but no setting is read until LoadSettings runs.
TForm4::TForm4(ServiciiProgram& servicii, IMesaje& mesaje, IBalonProblema& balon,
               IDialoguriFisiere& dialoguri, QWidget* parent)
    : QDialog(parent), servicii_(servicii), mesaje_(mesaje), balon_(balon), dialoguri_(dialoguri) {
  setObjectName("Form4");
  setWindowTitle("Administrare program");
  construiesteControale();
}

TForm4::~TForm4() = default;

void TForm4::construiesteControale() {
  auto* layout = new QVBoxLayout(this);
  auto* formular = new QFormLayout;
  // Each edit gets an object name equal to its member's name, and forced capitals when requested.
  auto edit = [this](const char* nume, bool majuscule) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nume);
    if (majuscule) ScrieCuMajuscule(e);
    return e;
  };
  UnitateE = edit("UnitateE", true);
  JudetC = new QComboBox(this);
  JudetC->setObjectName("JudetC");
  JudetC->addItems(JudeteLista());
  widgets::wheelOnlyWhenFocused(JudetC);
  Localit = edit("Localit", true);
  PrimarE = edit("PrimarE", true);
  SecretarE = edit("SecretarE", true);
  Adresa = edit("Adresa", false);
  OperatorE = edit("OperatorE", true);
  // The fiscal code field accepts up to nine integer digits and no decimals. It starts at "0",
  // which the save path treats as no code.
  CodFiscalE = new widgets::TNumericF(this);
  CodFiscalE->setObjectName("CodFiscalE");
  CodFiscalE->setMaskInt(9);
  CodFiscalE->setMaskZec(0);
  CodFiscalE->setText("0");
  registry::BalonLaNumarRefuzat(CodFiscalE, balon_);
  Telefon = edit("Telefon", true);
  Email = edit("Email", false);
  // The settings' texts in the order of the form, with the labels that name them in a refusal.
  campuriText_ = {{UnitateE, "Denumirea unitatii"}, {Localit, "Localitatea"},
                  {PrimarE, "Primar"},                {SecretarE, "Secretar general"},
                  {Adresa, "Adresa"},                 {OperatorE, "Operator"},
                  {CodFiscalE, "Cod Fiscal"},         {Telefon, "Telefon"},
                  {Email, "E-mail"}};
  // The county combo is placed right after the unit name row but is not part of campuriText_, so
  // the check on texts the settings cannot keep never looks at it.
  for (const CampText& camp : campuriText_) {
    formular->addRow(camp.eticheta, camp.edit);
    if (camp.edit == UnitateE) formular->addRow("Judetul", JudetC);
  }
  layout->addLayout(formular);

  // Builds a row with a caption, a path label and the "Modifica" and "Sterge" buttons, and hands
  // the created widgets back through the reference parameters.
  auto rand = [this, layout](const char* eticheta, QLabel*& valoare, const char* numeValoare,
                             QPushButton*& modifica, const char* numeModifica,
                             QPushButton*& sterge, const char* numeSterge) {
    auto* r = new QHBoxLayout;
    r->addWidget(new QLabel(eticheta, this));
    valoare = new widgets::PathLabel(" -   ", this);
    valoare->setObjectName(numeValoare);
    r->addWidget(valoare, 1);
    modifica = new QPushButton("Modifica", this);
    modifica->setObjectName(numeModifica);
    sterge = new QPushButton("Sterge", this);
    sterge->setObjectName(numeSterge);
    r->addWidget(modifica);
    r->addWidget(sterge);
    layout->addLayout(r);
  };
  rand("Cale Server :", CaleServer, "CaleServer", ModiCaleB, "ModiCaleB", DelCaleB, "DelCaleB");
  rand("Cale Salvari :", CaleSalvari, "CaleSalvari", ModiSaveB, "ModiSaveB", DelSaveB, "DelSaveB");

  auto* parola = new QFormLayout;
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName("Edit2");
  // Both password fields are masked and limited to 32 characters.
  for (QLineEdit* e : {Edit1, Edit2}) {
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(32);
  }
  parola->addRow("Parola noua", Edit1);
  parola->addRow("Inca odata", Edit2);
  layout->addLayout(parola);
  MemoPassB = new QPushButton("&Schimba parola", this);
  MemoPassB->setObjectName("MemoPassB");
  layout->addWidget(MemoPassB, 0, Qt::AlignRight);

  auto* butoane = new QHBoxLayout;
  SaveBut = new QPushButton("&Memoreaza", this);
  SaveBut->setObjectName("SaveBut");
  CloseBut = new QPushButton("&Renunt", this);
  CloseBut->setObjectName("CloseBut");
  butoane->addStretch();
  butoane->addWidget(SaveBut);
  butoane->addWidget(CloseBut);
  layout->addLayout(butoane);

  connect(SaveBut, &QPushButton::clicked, this, &TForm4::SaveButClick);
  // "&Renunt" rejects the dialog, which makes Execute reload the stored settings over any edits.
  connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(ModiCaleB, &QPushButton::clicked, this, &TForm4::ModiCaleBClick);
  connect(DelCaleB, &QPushButton::clicked, this, &TForm4::DelCaleBClick);
  connect(ModiSaveB, &QPushButton::clicked, this, &TForm4::ModiSaveBClick);
  connect(DelSaveB, &QPushButton::clicked, this, &TForm4::DelSaveBClick);
  connect(MemoPassB, &QPushButton::clicked, this, &TForm4::MemoPass);
}

// The flag and the password fields are reset on every showing, so neither a previous acceptance
// nor a previously typed password carries over. exec blocks until the dialog closes.
bool TForm4::Execute() {
  acceptat_ = false;
  Edit1->clear();
  Edit2->clear();
  UnitateE->setFocus();
  exec();
  // "&Memoreaza" stored the settings before it closed the form; abandoned edits go.
  if (!acceptat_) LoadSettings();
  return acceptat_;
}

// With a home folder of "/home/u", this gives "/home/u/Salvari_Date".
QString TForm4::CaleSalvariImplicita() { return QDir::homePath() + "/Salvari_Date"; }

// Returns the raw, uncleaned locality text and the county as the combo shows it.
LocalitateAutoritate TForm4::LocalitateSiJudet() const {
  return {Localit->text(), JudetC->currentText()};
}

// Fills every control from the stored settings, then snapshots them for SaveSettings.
void TForm4::LoadSettings() {
  QString caleSalvari = q(servicii_.CitesteSetareMasina("CALESALVARI", ""));
  // Only an empty setting triggers the default folder. A stored "-" (backups turned off) is shown
  // as it is.
  if (caleSalvari.isEmpty()) {
    QString implicita = CaleSalvariImplicita();
    if (QDir().mkpath(implicita)) {
      caleSalvari = implicita;
      // A home folder whose name the settings file cannot keep is shown, and stored only once
      // the clerk chooses a folder it can keep.
      if (poateFiPastrata(implicita)) servicii_.ScrieSetareMasina("CALESALVARI", s(implicita));
    } else {
      // The default folder could not be created, so no backup path is shown.
      caleSalvari = "-";
    }
  }
  CaleSalvari->setText(caleSalvari);
  QString server = q(servicii_.CitesteSetareMasina("SERVER", ""));
  CaleServer->setText(server.isEmpty() ? QStringLiteral("-") : server);
  UnitateE->setText(q(servicii_.CitesteSetare("CONST", "UNITATE", "")));
  Localit->setText(q(servicii_.CitesteSetare("CONST", "LOCALIT", "")));
  // The county is selected by the index JudetulUnitatii returns, not by its text.
  JudetC->setCurrentIndex(JudetulUnitatii(servicii_));
  PrimarE->setText(q(servicii_.CitesteSetare("CONST", "PRIMAR", "")));
  SecretarE->setText(q(servicii_.CitesteSetare("CONST", "SECRETAR", "")));
  // The field holds only a number of at most nine digits; anything else stored shows as none.
  const QString codFiscal = q(servicii_.CitesteSetare("CONST", "CODFISCAL", "0")).trimmed();
  static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,9}$"));
  // Anything that is not one to nine digits, or that the field refuses, is shown as "0". For
  // example, "RO123" or "1234567890" both show "0".
  CodFiscalE->setText(cifre.match(codFiscal).hasMatch() && CodFiscalE->IsValid(codFiscal)
                          ? codFiscal
                          : QStringLiteral("0"));
  Adresa->setText(q(servicii_.CitesteSetare("CONST", "ADRESA", "")));
  Telefon->setText(q(servicii_.CitesteSetare("CONST", "TELEFON", "")));
  Email->setText(q(servicii_.CitesteSetare("CONST", "EMAIL", "")));
  // Only the operator is read with CitesteSetareLocala, matching the only entry that setariAratate
  // marks true.
  OperatorE->setText(q(servicii_.CitesteSetareLocala("CONST", "OPERATOR", "")));
  // The snapshot is taken from the filled controls, through the same conversions the save path
  // applies. An untouched field therefore compares equal and is not rewritten.
  incarcate_ = setariAratate();
}

// The order of the entries is fixed. SaveSettings compares the current list with the snapshot
// position by position, so both lists must come from this method. Only the unit and locality are
// cleaned here.
std::vector<SetareNoua> TForm4::setariAratate() const {
  const auto date = [](const char* cheie, std::string valoare) {
    return SetareNoua{false, "CONST", cheie, std::move(valoare)};
  };
  return {
      date("UNITATE", CurataText(s(UnitateE->text()))),
      date("LOCALIT", CurataText(s(Localit->text()))),
      date("JUDET", TextNumarFix4(static_cast<NumarFix4>(JudetC->currentIndex()) * 10000)),
      date("PRIMAR", s(PrimarE->text())),
      date("SECRETAR", s(SecretarE->text())),
      date("CODFISCAL", s(CodFiscalE->text())),
      date("ADRESA", s(Adresa->text())),
      date("TELEFON", s(Telefon->text())),
      date("EMAIL", s(Email->text())),
      SetareNoua{true, "CONST", "OPERATOR", s(OperatorE->text())},
  };
}

// For example, when only Telefon changed, only TELEFON is written. If the snapshot is shorter, as
// before any LoadSettings, every entry past its end counts as changed.
void TForm4::SaveSettings() {
  // Only what the administrator changed since the settings were loaded: another computer may
  // have stored the others meanwhile.
  std::vector<SetareNoua> schimbate;
  const std::vector<SetareNoua> aratate = setariAratate();
  for (std::size_t i = 0; i < aratate.size(); ++i) {
    if (i >= incarcate_.size() || aratate[i].valoare != incarcate_[i].valoare) {
      schimbate.push_back(aratate[i]);
    }
  }
  // If ScrieSetari throws, LoadSettings is not reached, and the administrator's texts stay in the
  // controls.
  if (!schimbate.empty()) servicii_.ScrieSetari(schimbate);
  // Reloading also refreshes incarcate_, so a second save writes only newer changes.
  LoadSettings();
}

void TForm4::SaveButClick() {
  // The cleaned texts are written back into the edits first, so the checks below and the stored
  // values see the same text. The numeric fiscal code is not cleaned.
  for (QLineEdit* e : {UnitateE, Localit, PrimarE, SecretarE, Adresa, Telefon, Email, OperatorE}) {
    e->setText(curatat(e));
  }
  // A fiscal code of 0 means none and skips the control digit check. The first failing check shows
  // its balloon at that field and stops the save.
  if (CodFiscalE->GetValue() > 0 && !VerificaCUI(s(CodFiscalE->text()))) {
    balon_.ArataProblema(CodFiscalE, "Cod Fiscal incorect!");
    return;
  }
  if (UnitateE->text().isEmpty()) {
    balon_.ArataProblema(UnitateE, "Lipseste denumirea Unitatii!");
    return;
  }
  if (Localit->text().isEmpty()) {
    balon_.ArataProblema(Localit, "Lipseste Localitatea!");
    return;
  }
  // An empty e-mail address is allowed; only a typed one is checked.
  if (!Email->text().isEmpty() && !VerificaEmail(s(Email->text()))) {
    balon_.ArataProblema(Email, "E-mail incorect!");
    return;
  }
  // Last, a text the settings file cannot keep, at its field and named by its label.
  for (const CampText& camp : campuriText_) {
    const std::string mesaj = MesajSetareNestocabila(camp.eticheta, s(camp.edit->text()));
    if (!mesaj.empty()) {
      balon_.ArataProblema(camp.edit, q(mesaj));
      return;
    }
  }
  // Stored before the form closes: a failure leaves every setting as it was and the clerk's
  // texts in the form, to try again or abandon.
  if (!protejat("Administrare program", [this] { SaveSettings(); })) return;
  // The flag is set only after a successful store, so Execute will not reload over the stored
  // values.
  acceptat_ = true;
  accept();
}

// Only std::exception is caught. Its text is shown as an error with a single OK button.
bool TForm4::protejat(const QString& titlu, const std::function<void()>& lucru) {
  try {
    lucru();
    return true;
  } catch (const std::exception& e) {
    mesaje_.Mesaj(titlu, q(e.what()), ButonOK, TipEroare);
    return false;
  }
}

bool TForm4::folderRefuzat(const QString& folder, const QString& titlu) {
  // Returns true when VerificaCaleInSetari throws; protejat has already shown the reason.
  return !protejat(titlu, [&] { VerificaCaleInSetari(s(folder), "Folderul nu a fost ales"); });
}

// The dialog is rejected before the callback runs. Without a callback, only the dialog closes.
void TForm4::inchideProgramul() {
  reject();
  if (inchideProgramul_) inchideProgramul_();
}

// The steps are: choose a folder, strip trailing separators, check the name, refuse the program's
// own data folders, check for every table, store SERVER, then end the program so the next start
// uses the new server.
void TForm4::ModiCaleBClick() {
  QString folder = dialoguri_.AlegeFolder(this, "Indicati baza de date din retea");
  // An empty result means the folder dialog was cancelled.
  if (folder.isEmpty()) return;
  folder = faraSeparatorFinal(folder);
  if (folderRefuzat(folder, "Conectare server")) return;
  const auto& foldere = servicii_.Foldere();
  // The comparison ignores case, so "c:/date" matches a data folder "C:/DATE".
  if (folder.toUpper() == q(foldere.DataDir.string()).toUpper() ||
      folder.toUpper() == q(foldere.LocalDataDir.string()).toUpper()) {
    mesaje_.Mesaj("Selectare Cale salvari", "Nu puteti salva aici!", ButonOK, TipEroare);
    return;
  }
  if (!toateTabelele(folder)) {
    mesaje_.Mesaj("Conectare server",
                  "Baza de date " + folder + "\r" + "NU este corecta!" + "\r" + "Verificati ce-ati ales!",
                  ButonOK, TipEroare);
    return;
  }
  if (!protejat("Conectare server", [&] { servicii_.ScrieSetareMasina("SERVER", s(folder)); })) return;
  CaleServer->setText(folder);
  mesaje_.Mesaj("Conectat la server", "Conectarea la server a reusit!\rPorniti programul din nou !",
                ButonOK, TipInformatie);
  inchideProgramul();
}

void TForm4::DelCaleBClick() {
  // No server is shown as "-"; a server folder's name may be as short as "/srv/z".
  const QString aratat = CaleServer->text().trimmed();
  if (aratat.isEmpty() || aratat == QStringLiteral("-")) {
    balon_.ArataProblema(CaleServer, "Nu aveti ce sterge.");
    return;
  }
  if (mesaje_.Mesaj("Stergere cale server", "Doriti sa va deconectati de la server?",
                    ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  if (!protejat("Stergere cale server", [this] { servicii_.ScrieSetareMasina("SERVER", ""); })) return;
  // The label now shows "  -", which trims to "-", so a second click reports that there is nothing
  // to delete.
  CaleServer->setText("  -");
  mesaje_.Mesaj("Deconectat de la server", "Sunteti deconectat de la server!\rPorniti programul din nou !",
                ButonOK, TipInformatie);
  inchideProgramul();
}

// An automatic backup folder can be chosen only when DataDir and LocalDataDir are the same path.
void TForm4::ModiSaveBClick() {
  const auto& foldere = servicii_.Foldere();
  if (foldere.DataDir != foldere.LocalDataDir) {
    mesaje_.Mesaj("Salvare Automata", "Numai Serverul poate salva automat!", ButonOK, TipEroare);
    return;
  }
  QString folder = dialoguri_.AlegeFolder(this, "Indicati calea salvarilor automate");
  if (folder.isEmpty()) return;
  folder = faraSeparatorFinal(folder);
  if (folderRefuzat(folder, "Stabilire cale salvari")) return;
  // The write test uses a name of ours that does not exist yet, so no file of the user's is
  // ever truncated or deleted.
  QFile test(numeTestScriere(folder));
  // NewOnly makes the open fail if a file of that name appeared meanwhile, so no existing file is
  // opened for writing.
  if (!test.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    mesaje_.Mesaj("Stabilire cale salvari",
                  "Nu pot scrie in " + folder + " !" + "\r" + "Alegeti alta cale, unde sa pot scrie!",
                  ButonOK, TipEroare);
    return;
  }
  // The test file is closed and removed right away; only the success of creating it matters.
  test.close();
  test.remove();
  if (!protejat("Stabilire cale salvari", [&] { servicii_.ScrieSetareMasina("CALESALVARI", s(folder)); })) {
    return;
  }
  CaleSalvari->setText(folder);
  mesaje_.Mesaj("Salvari automate", "Calea pentru Salvari Automate este acum \r" + folder + ".",
                ButonOK, TipInformatie);
}

// A label that trims to fewer than two characters, such as "-" or an empty one, counts as backups
// already turned off.
void TForm4::DelSaveBClick() {
  if (CaleSalvari->text().trimmed().size() < 2) {
    balon_.ArataProblema(CaleSalvari, "Salvarea automata este deja dezactivata.");
    return;
  }
  if (mesaje_.Mesaj("Stergere cale salvari", "Doriti sa dezactivati salvarea automata?",
                    ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  // "-" is stored rather than an empty text, because LoadSettings replaces only an empty setting
  // with the default folder.
  if (!protejat("Stergere cale salvari", [this] { servicii_.ScrieSetareMasina("CALESALVARI", "-"); })) {
    return;
  }
  CaleSalvari->setText("-");
  mesaje_.Mesaj("Salvare Automata", "Salvarea automata a fost dezactivata!", ButonOK, TipInformatie);
}

// The two fields must match. A non-empty password is checked, then stored encoded by ParolaCodata
// under INIT/WIN. Two empty fields instead offer to store an empty password.
void TForm4::MemoPass() {
  if (Edit1->text() != Edit2->text()) {
    QApplication::beep();
    mesaje_.Mesaj("Eroare la completare", "Nu ati scris parola noua la fel in cele doua casute !",
                  ButonOK, TipEroare);
    return;
  }
  if (!Edit1->text().isEmpty()) {
    const std::string refuz = MesajParolaNestocabila(s(Edit1->text()));
    if (!refuz.empty()) {
      mesaje_.Mesaj("Eroare la completare", q(refuz), ButonOK, TipEroare);
      return;
    }
    if (!protejat("Schimbare parola",
                  [this] { servicii_.ScrieSetare("INIT", "WIN", ParolaCodata(Edit1->text())); })) {
      return;
    }
    mesaje_.Mesaj("Confirmare", "Parola a fost schimbata cu succes!", ButonOK, TipInformatie);
    // The fields are cleared only after the new password was stored.
    Edit1->clear();
    Edit2->clear();
    return;
  }
  if (mesaje_.Mesaj("Eroare la completare",
                    "ATENTIE !\r\nDoriti sa dezactivati parola de administrator?",
                    ButonDa | ButonNu, TipAtentie) == RezultatDa) {
    protejat("Schimbare parola", [this] { servicii_.ScrieSetare("INIT", "WIN", ""); });
  }
}

// Asks only when the unit name is blank after trimming. Answering yes shows the whole dialog
// through Execute.
void TForm4::CheckUnitName(const QString& captionAdministrare) {
  if (!UnitateE->text().trimmed().isEmpty()) return;
  if (mesaje_.Mesaj("Atentionare",
                    "Nu ati completat denumirea unitatii la " + captionAdministrare + "!" + "\r" +
                        "Doriti sa o completati acum?",
                    ButonDa | ButonNu, TipAtentie) == RezultatDa) {
    Execute();
  }
}

QString TForm4::PrimariaName() const {
  // Built from the locality text as typed, uncleaned, through NumePrimarie.
  return QString::fromStdString(NumePrimarie(Localit->text().toStdString()));
}

}  // namespace zav::shell
