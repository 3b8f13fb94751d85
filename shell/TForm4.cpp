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
#include "Connection.h"
#include "CampuriText.h"
#include "DateAutoritate.h"
#include "DialoguriFisiere.h"
#include "IMesaje.h"
#include "Judete.h"
#include "ListWheel.h"
#include "PrelucrareText.h"
#include "SecventaPornire.h"
#include "ServiciiProgram.h"
#include "TNumericF.h"
#include "ValidationBalloon.h"
#include "VerificariCampuri.h"

namespace zav::shell {

void TForm4::keyPressEvent(QKeyEvent* event) {
  if (!registry::EnterLaUrmatorul(this, event)) QDialog::keyPressEvent(event);
}

using namespace registry;
namespace fs = std::filesystem;

namespace {

std::string s(const QString& text) { return text.toStdString(); }
QString q(const std::string& text) { return QString::fromStdString(text); }

QString curatat(const QLineEdit* edit) { return q(CurataText(s(edit->text()))); }

QString faraSeparatorFinal(QString folder) {
  while (folder.size() > 1 && (folder.endsWith('/') || folder.endsWith('\\'))) folder.chop(1);
  return folder;
}

QString numeTestScriere(const QString& folder) {
  for (int n = 0;; ++n) {
    QString nume = folder + "/.zav4_test_scriere_" + QString::number(n) + ".tmp";
    if (!QFileInfo::exists(nume)) return nume;
  }
}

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

TForm4::TForm4(ServiciiProgram& servicii, IMesaje& mesaje, IBalonProblema& balon,
               IDialoguriFisiere& dialoguri, QWidget* parent)
    : QDialog(parent), servicii_(servicii), mesaje_(mesaje), balon_(balon), dialoguri_(dialoguri) {
  setObjectName("Form4");
  setWindowTitle("Administrare program");
  construiesteControale();
}

void TForm4::construiesteControale() {
  auto* layout = new QVBoxLayout(this);
  auto* formular = new QFormLayout;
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
  CodFiscalE = new widgets::TNumericF(this);
  CodFiscalE->setObjectName("CodFiscalE");
  CodFiscalE->setMaskInt(9);
  CodFiscalE->setMaskZec(0);
  CodFiscalE->setText("0");
  Telefon = edit("Telefon", true);
  Email = edit("Email", false);
  formular->addRow("Denumirea unitatii", UnitateE);
  formular->addRow("Judetul", JudetC);
  formular->addRow("Localitatea", Localit);
  formular->addRow("Primar", PrimarE);
  formular->addRow("Secretar general", SecretarE);
  formular->addRow("Adresa", Adresa);
  formular->addRow("Operator", OperatorE);
  formular->addRow("Cod Fiscal", CodFiscalE);
  formular->addRow("Telefon", Telefon);
  formular->addRow("E-mail", Email);
  layout->addLayout(formular);

  auto rand = [this, layout](const char* eticheta, QLabel*& valoare, const char* numeValoare,
                             QPushButton*& modifica, const char* numeModifica,
                             QPushButton*& sterge, const char* numeSterge) {
    auto* r = new QHBoxLayout;
    r->addWidget(new QLabel(eticheta, this));
    valoare = new QLabel(" -   ", this);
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
  connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(ModiCaleB, &QPushButton::clicked, this, &TForm4::ModiCaleBClick);
  connect(DelCaleB, &QPushButton::clicked, this, &TForm4::DelCaleBClick);
  connect(ModiSaveB, &QPushButton::clicked, this, &TForm4::ModiSaveBClick);
  connect(DelSaveB, &QPushButton::clicked, this, &TForm4::DelSaveBClick);
  connect(MemoPassB, &QPushButton::clicked, this, &TForm4::MemoPass);
}

bool TForm4::Execute() {
  acceptat_ = false;
  Edit1->clear();
  Edit2->clear();
  UnitateE->setFocus();
  exec();
  if (acceptat_) {
    SaveSettings();
  } else {
    LoadSettings();
  }
  return acceptat_;
}

QString TForm4::CaleSalvariImplicita() { return QDir::homePath() + "/Salvari_Date"; }

LocalitateAutoritate TForm4::LocalitateSiJudet() const {
  return {Localit->text(), JudetC->currentText()};
}

void TForm4::LoadSettings() {
  QString caleSalvari = q(servicii_.CitesteSetareMasina("CALESALVARI", ""));
  if (caleSalvari.isEmpty()) {
    QString implicita = CaleSalvariImplicita();
    if (QDir().mkpath(implicita)) {
      caleSalvari = implicita;
      servicii_.ScrieSetareMasina("CALESALVARI", s(implicita));
    } else {
      caleSalvari = "-";
    }
  }
  CaleSalvari->setText(caleSalvari);
  QString server = q(servicii_.CitesteSetareMasina("SERVER", ""));
  CaleServer->setText(server.isEmpty() ? QStringLiteral("-") : server);
  UnitateE->setText(q(servicii_.CitesteSetare("CONST", "UNITATE", "")));
  Localit->setText(q(servicii_.CitesteSetare("CONST", "LOCALIT", "")));
  JudetC->setCurrentIndex(JudetulUnitatii(servicii_));
  PrimarE->setText(q(servicii_.CitesteSetare("CONST", "PRIMAR", "")));
  SecretarE->setText(q(servicii_.CitesteSetare("CONST", "SECRETAR", "")));
  // The field holds only a number of at most nine digits; anything else stored shows as none.
  const QString codFiscal = q(servicii_.CitesteSetare("CONST", "CODFISCAL", "0")).trimmed();
  static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,9}$"));
  CodFiscalE->setText(cifre.match(codFiscal).hasMatch() && CodFiscalE->IsValid(codFiscal)
                          ? codFiscal
                          : QStringLiteral("0"));
  Adresa->setText(q(servicii_.CitesteSetare("CONST", "ADRESA", "")));
  Telefon->setText(q(servicii_.CitesteSetare("CONST", "TELEFON", "")));
  Email->setText(q(servicii_.CitesteSetare("CONST", "EMAIL", "")));
  OperatorE->setText(q(servicii_.CitesteSetareLocala("CONST", "OPERATOR", "")));
}

void TForm4::SaveSettings() {
  servicii_.ScrieSetare("CONST", "UNITATE", CurataText(s(UnitateE->text())));
  servicii_.ScrieSetare("CONST", "LOCALIT", CurataText(s(Localit->text())));
  servicii_.ScrieSetareNum("CONST", "JUDET", static_cast<NumarFix4>(JudetC->currentIndex()) * 10000);
  servicii_.ScrieSetare("CONST", "PRIMAR", s(PrimarE->text()));
  servicii_.ScrieSetare("CONST", "SECRETAR", s(SecretarE->text()));
  servicii_.ScrieSetare("CONST", "CODFISCAL", s(CodFiscalE->text()));
  servicii_.ScrieSetare("CONST", "ADRESA", s(Adresa->text()));
  servicii_.ScrieSetare("CONST", "TELEFON", s(Telefon->text()));
  servicii_.ScrieSetare("CONST", "EMAIL", s(Email->text()));
  servicii_.ScrieSetareLocala("CONST", "OPERATOR", s(OperatorE->text()));
}

void TForm4::SaveButClick() {
  for (QLineEdit* e : {UnitateE, Localit, PrimarE, SecretarE, Adresa, Telefon, Email, OperatorE}) {
    e->setText(curatat(e));
  }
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
  if (!Email->text().isEmpty() && !VerificaEmail(s(Email->text()))) {
    balon_.ArataProblema(Email, "E-mail incorect!");
    return;
  }
  acceptat_ = true;
  accept();
}

void TForm4::inchideProgramul() {
  reject();
  if (inchideProgramul_) inchideProgramul_();
}

void TForm4::ModiCaleBClick() {
  QString folder = dialoguri_.AlegeFolder(this, "Indicati baza de date din retea");
  if (folder.isEmpty()) return;
  folder = faraSeparatorFinal(folder);
  const auto& foldere = servicii_.Foldere();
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
  CaleServer->setText(folder);
  servicii_.ScrieSetareMasina("SERVER", s(folder));
  mesaje_.Mesaj("Conectat la server", "Conectarea la server a reusit!\rPorniti programul din nou !",
                ButonOK, TipInformatie);
  inchideProgramul();
}

void TForm4::DelCaleBClick() {
  if (CaleServer->text().size() < 7) {
    balon_.ArataProblema(CaleServer, "Nu aveti ce sterge.");
    return;
  }
  if (mesaje_.Mesaj("Stergere cale server", "Doriti sa va deconectati de la server?",
                    ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  CaleServer->setText("  -");
  servicii_.ScrieSetareMasina("SERVER", "");
  mesaje_.Mesaj("Deconectat de la server", "Sunteti deconectat de la server!\rPorniti programul din nou !",
                ButonOK, TipInformatie);
  inchideProgramul();
}

void TForm4::ModiSaveBClick() {
  const auto& foldere = servicii_.Foldere();
  if (foldere.DataDir != foldere.LocalDataDir) {
    mesaje_.Mesaj("Salvare Automata", "Numai Serverul poate salva automat!", ButonOK, TipEroare);
    return;
  }
  QString folder = dialoguri_.AlegeFolder(this, "Indicati calea salvarilor automate");
  if (folder.isEmpty()) return;
  folder = faraSeparatorFinal(folder);
  // The write test uses a name of ours that does not exist yet, so no file of the user's is
  // ever truncated or deleted.
  QFile test(numeTestScriere(folder));
  if (!test.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    mesaje_.Mesaj("Stabilire cale salvari",
                  "Nu pot scrie in " + folder + " !" + "\r" + "Alegeti alta cale, unde sa pot scrie!",
                  ButonOK, TipEroare);
    return;
  }
  test.close();
  test.remove();
  CaleSalvari->setText(folder);
  servicii_.ScrieSetareMasina("CALESALVARI", s(folder));
  mesaje_.Mesaj("Salvari automate", "Calea pentru Salvari Automate este acum \r" + folder + ".",
                ButonOK, TipInformatie);
}

void TForm4::DelSaveBClick() {
  if (CaleSalvari->text().trimmed().size() < 2) {
    balon_.ArataProblema(CaleSalvari, "Salvarea automata este deja dezactivata.");
    return;
  }
  if (mesaje_.Mesaj("Stergere cale salvari", "Doriti sa dezactivati salvarea automata?",
                    ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  CaleSalvari->setText("-");
  servicii_.ScrieSetareMasina("CALESALVARI", "-");
  mesaje_.Mesaj("Salvare Automata", "Salvarea automata a fost dezactivata!", ButonOK, TipInformatie);
}

void TForm4::MemoPass() {
  if (Edit1->text() != Edit2->text()) {
    QApplication::beep();
    mesaje_.Mesaj("Eroare la completare", "Nu ati scris parola noua la fel in cele doua casute !",
                  ButonOK, TipEroare);
    return;
  }
  if (!Edit1->text().isEmpty()) {
    servicii_.ScrieSetare("INIT", "WIN", ParolaCodata(Edit1->text()));
    mesaje_.Mesaj("Confirmare", "Parola a fost schimbata cu succes!", ButonOK, TipInformatie);
    Edit1->clear();
    Edit2->clear();
    return;
  }
  if (mesaje_.Mesaj("Eroare la completare",
                    "ATENTIE !\r\nDoriti sa dezactivati parola de administrator?",
                    ButonDa | ButonNu, TipAtentie) == RezultatDa) {
    servicii_.ScrieSetare("INIT", "WIN", "");
  }
}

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
  return QString::fromStdString(NumePrimarie(Localit->text().toStdString()));
}

}  // namespace zav::shell
