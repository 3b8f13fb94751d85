/*
 * TNetF is the "BackUp" window for the online account: logging in, confirming the emailed code,
 * changing the password, and uploading, listing, deleting and restoring stored copies. It stacks
 * five panels and shows them in the combinations ShowPanels is given, plus a progress panel. Each
 * exchange with the server goes through SesiuneBackup inside schimba, which disables the panels
 * while the session pumps events. The visibility of SendPassB, CheckCodB and EroTxt doubles as
 * state: wrong password, unconfirmed code, expired account. The list of stored copies is a table
 * the session writes into the temporary folder; it is read through a query, and a row is deleted
 * from it after the server agrees.
 */
#include "TNetF.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "CodareCont.h"
#include "CopiiStocate.h"
#include "FisierDeLucru.h"
#include "MesajeServer.h"
#include "Connection.h"
#include "CampuriText.h"
#include "IMesaje.h"
#include "PrelucrareText.h"
#include "ProgramGridLook.h"
#include "Query.h"
#include "ServiciiProgram.h"
#include "TableFiles.h"
#include "TEditPassF.h"
#include "TForm6.h"
#include "TGradientPanel.h"
#include "TNumericF.h"
#include "TZvDBColumn.h"
#include "TZvDBGrid.h"
#include "TZvProgressBar.h"
#include "ValidationBalloon.h"
#include "VerificariCampuri.h"
#include "ZvDataSource.h"

namespace zav::shell {

using namespace registry;
namespace fs = std::filesystem;

namespace {

// Title of the error boxes for failed exchanges and list errors.
constexpr const char* kTransmitereDate = "Transmitere date";
constexpr const char* kSalvareNestocata = "Serverul nu a pastrat salvarea trimisa!";
// Longest remark sent with an upload, counted in QString characters after cleaning.
constexpr int kLungimeObservatii = 120;

// Conversions and cleaning between the widgets' QString and the std::string used by the session
// and text helpers.
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }
QString curatat(const QString& text) { return q(CurataText(s(text))); }

/// A date-time as days since 30.12.1899 (the server's numbering), the fraction the time.
double zileDin1899(const QDateTime& moment) {
  static const QDate zero(1899, 12, 30);
  return static_cast<double>(zero.daysTo(moment.date())) +
         static_cast<double>(moment.time().msecsSinceStartOfDay()) / 86400000.0;
}

// Inverse of zileDin1899, rounded to the millisecond; for example, 45000.5 is midday of day 45000.
QDateTime dinZile(double zile) {
  static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  return zero.addMSecs(static_cast<qint64>(std::llround(zile * 86400000.0)));
}

// Auto-default is off so Enter, handled by keyPressEvent, never clicks whichever button has focus.
QPushButton* butonNou(QWidget* parinte, const char* nume, const QString& text) {
  auto* b = new QPushButton(text, parinte);
  b->setObjectName(nume);
  b->setAutoDefault(false);
  b->setMinimumHeight(30);
  return b;
}

}  // namespace

// The configuration is taken once here; each Execute builds its session from this copy.
TNetF::TNetF(DependenteTNetF dependente, QWidget* parent)
    : QDialog(parent), d_(dependente), configurare_(ConfigurareBackup::Implicita()) {
  setObjectName("NetF");
  setWindowTitle("BackUp");
  construiesteControale();
  // Returns whether the operator confirmed; the text is filled either way, and the caller discards
  // it on cancel.
  CereObservatii = [this](QString& text) {
    QInputDialog intrebare(this);
    intrebare.setWindowTitle("Transmitere salvare");
    intrebare.setLabelText("Observatii");
    intrebare.setOkButtonText("&OK");
    intrebare.setCancelButtonText("&Renunt");
    intrebare.resize(420, intrebare.sizeHint().height());
    const bool ok = intrebare.exec() == QDialog::Accepted;
    text = intrebare.textValue();
    return ok;
  };
}

// The list's query and connection are released before the widgets that show them.
TNetF::~TNetF() { inchideLista(); }

// Needs the dialog's layout to exist already, so construiesteControale creates it before the first
// panel.
QWidget* TNetF::panouNou(const char* nume) {
  auto* panou = new QWidget(this);
  panou->setObjectName(nume);
  layout()->addWidget(panou);
  return panou;
}

void TNetF::construiesteControale() {
  // A fixed-size constraint makes adjustSize shrink or grow the window to the panels that are
  // visible.
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Panel2 = panouNou("Panel2");
  auto* login = new QGridLayout(Panel2);
  Email = new QLineEdit(Panel2);
  Email->setObjectName("Email");
  Email->setMaxLength(100);
  Pass = new QLineEdit(Panel2);
  Pass->setObjectName("Pass");
  Pass->setMaxLength(40);
  Pass->setEchoMode(QLineEdit::Password);
  Pass->setStyleSheet("lineedit-password-character: 88;");
  ScrieCuMajuscule(Pass);
  MemoCheck = new QCheckBox("Memoreaza-mi datele", Panel2);
  MemoCheck->setObjectName("MemoCheck");
  LoginB = butonNou(Panel2, "LoginB", "Conectare la cont");
  SendPassB = butonNou(Panel2, "SendPassB", "Trimte-mi parola pe email !");
  SendPassB->hide();
  Panel2->setMinimumWidth(440);
  login->addWidget(new QLabel("Email:", Panel2), 0, 0);
  login->addWidget(Email, 0, 1);
  login->addWidget(new QLabel("Parola:", Panel2), 1, 0);
  login->addWidget(Pass, 1, 1);
  login->addWidget(MemoCheck, 2, 1);
  login->addWidget(LoginB, 3, 0, 1, 2);
  login->addWidget(SendPassB, 4, 0, 1, 2);

  Panel1 = panouNou("Panel1");
  auto* cod = new QGridLayout(Panel1);
  auto* textCod = new QLabel("V-am trimis pe E-mail un cod de verificare!", Panel1);
  textCod->setStyleSheet("font-weight: bold;");
  CodConf = new widgets::TNumericF(Panel1);
  CodConf->setObjectName("CodConf");
  CodConf->setMaskInt(8);
  CodConf->setMaskZec(0);
  BalonLaNumarRefuzat(CodConf, d_.balon);
  CheckCodB = butonNou(Panel1, "CheckCodB", "Verifica Codul din e-mail");
  cod->addWidget(textCod, 0, 0, 1, 2);
  cod->addWidget(new QLabel("Cod:", Panel1), 1, 0);
  cod->addWidget(CodConf, 1, 1);
  cod->addWidget(CheckCodB, 2, 0, 1, 2);

  Panel4 = panouNou("Panel4");
  auto* cont = new QGridLayout(Panel4);
  EmailL = new QLabel(Panel4);
  EmailL->setObjectName("EmailL");
  EmailL->setStyleSheet("font-weight: bold;");
  DataInL = new QLabel(Panel4);
  DataInL->setObjectName("DataInL");
  DataExpL = new QLabel(Panel4);
  DataExpL->setObjectName("DataExpL");
  PassChangeB = butonNou(Panel4, "PassChangeB", "Schimba Parola");
  PassChangeB->setMinimumWidth(150);
  EroTxt = new QLabel(
      "Contul dvs. a expirat! Salvarile pe server nu mai pot fi facute sau folosite pana la "
      "prelungirea contului.",
      Panel4);
  EroTxt->setObjectName("EroTxt");
  EroTxt->setWordWrap(true);
  EroTxt->setStyleSheet("color: red; font-weight: bold;");
  EroTxt->hide();
  cont->addWidget(new QLabel("Cont:", Panel4), 0, 0);
  cont->addWidget(EmailL, 0, 1);
  cont->addWidget(new QLabel("Creat la:", Panel4), 1, 0);
  cont->addWidget(DataInL, 1, 1);
  cont->addWidget(new QLabel("Valabil pana la:", Panel4), 2, 0);
  cont->addWidget(DataExpL, 2, 1);
  cont->addWidget(PassChangeB, 0, 2, 3, 1);
  cont->addWidget(EroTxt, 3, 0, 1, 3);

  Panel5 = panouNou("Panel5");
  auto* salvari = new QVBoxLayout(Panel5);
  SaveBut = butonNou(Panel5, "SaveBut", "Salveaza o copie a datelor");
  LoadBut = butonNou(Panel5, "LoadBut", "Incarca o salvare anterioara");
  salvari->addWidget(SaveBut);
  salvari->addWidget(LoadBut);

  Panel6 = panouNou("Panel6");
  auto* lista = new QVBoxLayout(Panel6);
  sursa_ = new widgets::ZvDataSource(this);
  Grid = new widgets::TZvDBGrid(Panel6);
  Grid->setObjectName("Grid");
  widgets::applyProgramLook(*Grid, {}, false);
  Grid->addColumn("DATA", "Data", 80).setAlignment(widgets::TAlignment::taCenter);
  Grid->addColumn("ORA", "Ora", 70).setAlignment(widgets::TAlignment::taCenter);
  Grid->addColumn("OBS", "Observatii", 300);
  Grid->setDataSource(sursa_);
  Grid->setMinimumSize(500, 220);
  lista->addWidget(Grid);
  auto* butoaneLista = new QHBoxLayout;
  LoadSB = butonNou(Panel6, "LoadSB", "Incarca datele in program");
  DelSB = butonNou(Panel6, "DelSB", "Sterge salvarea");
  BackBut = butonNou(Panel6, "BackBut", "Inapoi");
  for (QPushButton* b : {LoadSB, DelSB, BackBut}) {
    b->setMinimumWidth(180);
    butoaneLista->addWidget(b);
  }
  lista->addLayout(butoaneLista);

  // The progress panel is added after the five others, so it sits at the bottom and is left out of
  // ShowPanels' mask.
  Panel3 = new widgets::TGradientPanel(this);
  Panel3->setObjectName("Panel3");
  layout->addWidget(Panel3);
  auto* progres = new QVBoxLayout(Panel3);
  Descr = new QLabel(Panel3);
  Descr->setObjectName("Descr");
  Descr->setStyleSheet("font-weight: bold;");
  Bar = new widgets::TZvProgressBar(Panel3);
  Bar->setObjectName("Bar");
  Bar->setMinimumHeight(18);
  progres->addWidget(Descr);
  progres->addWidget(Bar);
  Panel3->hide();

  connect(LoginB, &QPushButton::clicked, this, &TNetF::LoginBClick);
  connect(SendPassB, &QPushButton::clicked, this, &TNetF::SendPassBClick);
  connect(CheckCodB, &QPushButton::clicked, this, &TNetF::CheckCodBClick);
  connect(PassChangeB, &QPushButton::clicked, this, &TNetF::PassChangeBClick);
  connect(SaveBut, &QPushButton::clicked, this, &TNetF::SaveButClick);
  connect(LoadBut, &QPushButton::clicked, this, &TNetF::LoadButClick);
  connect(BackBut, &QPushButton::clicked, this, &TNetF::BackButClick);
  connect(DelSB, &QPushButton::clicked, this, &TNetF::DelSBClick);
  connect(LoadSB, &QPushButton::clicked, this, &TNetF::LoadSBClick);
}

// Character i of the mask shows panel i in the order Panel2, Panel1, Panel4, Panel5, Panel6. A
// short mask hides the rest and characters past the fifth are ignored. For example, "00110" shows
// the account and save/load panels, and the sixth character of "011000" has no effect.
void TNetF::ShowPanels(const QString& masca) {
  QWidget* panouri[] = {Panel2, Panel1, Panel4, Panel5, Panel6};
  for (int i = 0; i < 5; ++i) {
    panouri[i]->setVisible(i < masca.size() && masca[i] == '1');
    QCoreApplication::processEvents();
  }
  // After the resize the window is re-centred on its screen's available area.
  adjustSize();
  if (QScreen* ecran = screen()) {
    const QRect zona = ecran->availableGeometry();
    move(zona.center() - QPoint(width() / 2, height() / 2));
  }
}

// Each showing gets a fresh session. A non-empty `fisier` is an archive to upload as soon as the
// login succeeds. The result is true only when a restore replaced the data.
bool TNetF::Execute(const fs::path& fisier) {
  const auto& foldere = d_.servicii.Foldere();
  sesiune_ = std::make_unique<SesiuneBackup>(configurare_, foldere.TempDir);
  sesiune_->Descriere = [this](const QString& text) { Descr->setText(text); };
  sesiune_->Bara = [this](std::int64_t pozitie, std::int64_t maxim) {
    // The bar counts in ints; a long transfer is shown in kilobytes.
    const int impartitor = maxim > 0x7FFFFFFF ? 1024 : 1;
    // For example, a 3 GiB maximum (3221225472) is above the int limit and becomes 3145728
    // kilobytes.
    Bar->setMaximum(static_cast<int>(maxim / impartitor));
    Bar->setPosition(static_cast<int>(pozitie / impartitor));
  };
  fisierDeTrimis_ = fisier;
  inlocuit_ = false;
  ShowPanels("1");
  // Stored credentials are used only when MEMOPASS is "DA"; otherwise both edits start empty.
  const bool memorat = d_.servicii.CitesteSetare("CONST", "MEMOPASS", "") == "DA";
  MemoCheck->setChecked(memorat);
  Email->setText(memorat ? q(DecodeazaCifre(d_.servicii.CitesteLocalSet("CONST", "EM", ""))) : QString());
  Pass->setText(memorat ? q(DecodeazaCifre(d_.servicii.CitesteLocalSet("CONST", "PS", ""))) : QString());
  SendPassB->hide();
  Email->setFocus();
  exec();
  // After the window closes, the list is released and the list table the session downloaded is
  // removed before the session goes.
  inchideLista();
  db::removeTableFiles(sesiune_->FisierStoc());
  sesiune_.reset();
  return inlocuit_;
}

// Shows an error box with one OK button.
void TNetF::eroare(const QString& titlu, const QString& text) {
  d_.mesaje.Mesaj(titlu, text, ButonOK, TipEroare);
}

// Runs one exchange with every panel disabled, so nothing else can be clicked while the session
// pumps events. Any exception is shown as an error, followed by the note from `notaLaEsec` when
// one is given. The result is empty on failure, and the panels are enabled again in both cases.
std::optional<RaspunsServer> TNetF::schimba(const std::function<RaspunsServer()>& operatie,
                                            const std::function<QString()>& notaLaEsec) {
  QWidget* panouri[] = {Panel2, Panel1, Panel4, Panel5, Panel6};
  for (QWidget* p : panouri) p->setEnabled(false);
  Descr->setText("Verific conexiunea...");
  Bar->setPosition(0);
  Panel3->show();
  adjustSize();
  std::optional<RaspunsServer> raspuns;
  try {
    raspuns = operatie();
  } catch (const std::exception& e) {
    // The note is asked for only after the failure, so it can read the session's state as the
    // exchange left it.
    eroare(kTransmitereDate, "\r" + q(e.what()) + (notaLaEsec ? notaLaEsec() : QString()));
  }
  Panel3->hide();
  for (QWidget* p : panouri) p->setEnabled(true);
  adjustSize();
  return raspuns;
}

// Every message box from the server is shown first. A wrong password only reveals SendPassB and
// leaves the account fields as they were. Otherwise the code, dates and server time the reply
// carries are applied.
void TNetF::aplicaRaspuns(const RaspunsServer& raspuns) {
  for (const std::string& caseta : CaseteMesaje(raspuns.mesaje)) {
    d_.mesaje.Mesaj("Mesaj de la Server", "\r" + q(caseta), ButonOK, TipInformatie);
  }
  if (raspuns.parolaIncorecta) {
    SendPassB->show();
    return;
  }
  // A reply without the key leaves CheckCodB as it was; the login and the code check read its
  // visibility afterwards.
  if (raspuns.codNeconfirmat) CheckCodB->setHidden(!*raspuns.codNeconfirmat);
  if (raspuns.dataIn) DataInL->setText(q(*raspuns.dataIn));
  if (raspuns.dataExp) DataExpL->setText(q(*raspuns.dataExp));
  // Without the server's time, the local clock is used for the expiry check.
  oraServer_ = raspuns.oraServer.value_or(zileDin1899(QDateTime::currentDateTime()));
}

// Shows the wrong-password error and returns true when the reply reports one.
bool TNetF::parolaRefuzata(const RaspunsServer& raspuns) {
  if (raspuns.parolaIncorecta) eroare("Conectare la server", "\rParola este incorecta!");
  return raspuns.parolaIncorecta;
}

// An expiry date that is missing or not in dd.MM.yyyy is taken as not expired. Whole days are
// compared. For example, with expiry on day 45000, a server time of 45000.9 is still valid, while
// 45001.0 is expired.
bool TNetF::contExpirat() const {
  const QDate expira = QDate::fromString(DataExpL->text().trimmed(), "dd.MM.yyyy");
  if (!expira.isValid()) return false;
  return std::floor(oraServer_) > static_cast<double>(QDate(1899, 12, 30).daysTo(expira));
}

void TNetF::memoreazaCont() {
  // Unchecked only records MEMOPASS as "NU"; the stored EM and PS entries are not removed here,
  // and Execute ignores them while MEMOPASS is not "DA".
  if (!MemoCheck->isChecked()) {
    d_.servicii.ScrieSetare("CONST", "MEMOPASS", "NU");
    return;
  }
  // The scrambled values are written before MEMOPASS becomes "DA", so "DA" is never recorded ahead
  // of them.
  d_.servicii.ScrieLocalSet("CONST", "EM", CodeazaCifre(s(Email->text())));
  d_.servicii.ScrieLocalSet("CONST", "PS", CodeazaCifre(s(Pass->text())));
  // The scrambled account is readable by its owner only.
  std::error_code ignorat;
  fs::permissions(d_.servicii.Foldere().ProgDir / "Local.set",
                  fs::perms::owner_read | fs::perms::owner_write, ignorat);
  d_.servicii.ScrieSetare("CONST", "MEMOPASS", "DA");
}

void TNetF::LoginBClick() {
  try {
    // Clears a stop left by an earlier close or reject, so that stop does not make this login fail
    // at once.
    sesiune_->ReiaDupaOprire();
    Email->setText(curatat(Email->text()));
    if (!VerificaEmail(s(Email->text()))) {
      d_.balon.ArataProblema(Email, "Email incorect!!");
      return;
    }
    Pass->setText(curatat(Pass->text()));
    if (Pass->text().isEmpty()) {
      d_.balon.ArataProblema(Pass, "Lipseste parola!!");
      return;
    }
    memoreazaCont();
    // The session logs in with the cleaned edits and "<locality>/<county>" of the administration.
    const LocalitateAutoritate autoritate = d_.localitate();
    sesiune_->Cont = {s(Email->text()), s(Pass->text()),
                      s(autoritate.Localitate + "/" + autoritate.Judet)};
    std::optional<RaspunsServer> raspuns = schimba([this] { return sesiune_->Info(); });
    if (!raspuns) return;
    // These are reset only after a completed exchange, so aplicaRaspuns sets them afresh from this
    // reply.
    CodConf->setText("0");
    SendPassB->hide();
    EroTxt->hide();
    aplicaRaspuns(*raspuns);
    // A visible SendPassB means aplicaRaspuns met a wrong password.
    if (!SendPassB->isHidden()) {
      eroare("Conectare la server", "\rParola este incorecta!");
      return;
    }
    EmailL->setText(Email->text());
    // An unconfirmed code shows the login and code panels, and waits for CheckCodBClick.
    if (!CheckCodB->isHidden()) {
      ShowPanels("011000");
      return;
    }
    ShowPanels("001100");
    // An expired account shows the red text, which SaveButClick, DelSBClick and LoadSBClick then
    // check before acting.
    if (contExpirat()) {
      EroTxt->show();
      adjustSize();
    } else if (!fisierDeTrimis_.empty()) {
      SaveButClick();
    }
  } catch (const std::exception& e) {
    eroare("Conectare la server", "\r" + q(e.what()));
  }
}

void TNetF::CheckCodBClick() {
  // Six characters at most reach the server, which VerificaCod sends as six digits; "1234567" is
  // refused here.
  if (CodConf->text().size() >= 7) {
    d_.balon.ArataProblema(CodConf, "Cod incorect!");
    return;
  }
  const long cod = std::lround(CodConf->GetValue());
  std::optional<RaspunsServer> raspuns = schimba([this, cod] { return sesiune_->VerificaCod(cod); });
  if (!raspuns) return;
  aplicaRaspuns(*raspuns);
  if (!CheckCodB->isHidden()) {
    eroare("Verificare Cod", "\rCodul introdus este incorect!");
  } else {
    ShowPanels("00110");
  }
}

// Hidden before the exchange; aplicaRaspuns shows it again if the password is still reported
// wrong.
void TNetF::SendPassBClick() {
  SendPassB->hide();
  std::optional<RaspunsServer> raspuns = schimba([this] { return sesiune_->ParolaPeEmail(); });
  if (raspuns) aplicaRaspuns(*raspuns);
}

void TNetF::PassChangeBClick() {
  if (!d_.editPass.Execute()) return;
  const std::string parolaNoua = s(d_.editPass.PassN->text());
  // A command that reached the server may have been carried out even though its reply broke.
  auto poateSchimbata = [this] {
    return sesiune_->ComandaPoateFiPrimita()
               ? QString("\rNu se stie daca parola a fost schimbata pe server!\rSe foloseste in continuare parola veche.")
               : QString();
  };
  std::optional<RaspunsServer> raspuns =
      schimba([this, &parolaNoua] { return sesiune_->SchimbaParola(parolaNoua); }, poateSchimbata);
  if (!raspuns) return;
  aplicaRaspuns(*raspuns);
  if (parolaRefuzata(*raspuns)) return;
  // A refusal of the new password is told apart from a wrong current password, which
  // parolaRefuzata has already handled.
  if (raspuns->parolaRefuzata) {
    eroare("Schimbare parola", "\rServerul a refuzat noua parola!\rSe foloseste in continuare parola veche.");
    return;
  }
  // From now on the window logs in with the new password; remembered, it is stored too.
  Pass->setText(q(sesiune_->Cont.parola));
  try {
    if (MemoCheck->isChecked()) memoreazaCont();
  } catch (const std::exception& e) {
    eroare("Schimbare parola", "\r" + q(e.what()));
  }
}

// Fetches the list of stored copies and reads it. The table files are removed whether reading
// succeeds or throws, so each call starts without an earlier list.
std::optional<std::vector<CopieStocata>> TNetF::copiiStocate() {
  std::optional<RaspunsServer> raspuns = schimba([this] { return sesiune_->ListaSalvari(); });
  if (!raspuns) return std::nullopt;
  aplicaRaspuns(*raspuns);
  if (parolaRefuzata(*raspuns)) return std::nullopt;
  const fs::path stoc = sesiune_->FisierStoc();
  std::vector<CopieStocata> copii;
  try {
    copii = CitesteCopiiStocate(stoc);
  } catch (...) {
    db::removeTableFiles(stoc);
    throw;
  }
  db::removeTableFiles(stoc);
  return copii;
}

// Uploads either the archive given to Execute or a newly made one, under the name "Srv" in the
// temporary folder. Returns false on a failure already reported or not reportable, and throws when
// the server did not keep the copy.
bool TNetF::trimiteSalvarea() {
  // The shown list's table is about to be replaced by copiiStocate, so its query is closed first.
  inchideLista();
  const fs::path arhiva = d_.servicii.Foldere().TempDir / "Srv";
  std::error_code ec;
  // A leftover "Srv" that cannot be removed stops the upload, since the new archive could not take
  // its place.
  fs::remove(arhiva, ec);
  if (ec) return false;
  // A given archive is sent with this fixed remark; otherwise the operator is asked, and a
  // cancelled or empty remark becomes "***".
  std::string observatii = "Salvare la inchiderea programului.";
  if (fisierDeTrimis_.empty()) {
    QString text;
    if (!CereObservatii(text)) text.clear();
    // A remark pasted over several lines is one line to the server, as the box showed it.
    text = curatat(TextPeUnRand(text));
    if (text.isEmpty()) text = "***";
    observatii = s(text.left(kLungimeObservatii));
  } else {
    VerificaMarimeSalvare(fisierDeTrimis_);
  }
  // The protocol has no key that confirms an upload: the copy is stored when the list after the
  // upload holds it and the list before did not. The first list comes before the archive is
  // made, since a list replaces the files of the temporary folder.
  const std::optional<std::vector<CopieStocata>> inainte = copiiStocate();
  if (!inainte) return false;
  FisierDeLucru arhivaStearsa(arhiva);
  if (fisierDeTrimis_.empty()) {
    if (!d_.form6.MakeArchive(arhiva)) return false;
    VerificaMarimeSalvare(arhiva);
  } else {
    fs::copy_file(fisierDeTrimis_, arhiva, ec);
    if (ec) return false;
  }
  std::optional<RaspunsServer> raspuns =
      schimba([this, &arhiva, &observatii] { return sesiune_->TrimiteSalvare(arhiva, observatii); });
  if (!raspuns) return false;
  aplicaRaspuns(*raspuns);
  if (parolaRefuzata(*raspuns)) return false;
  const std::optional<std::vector<CopieStocata>> dupa = copiiStocate();
  if (!dupa) return false;
  // ContineCopieNoua compares the lists before and after, together with the remark sent.
  if (!ContineCopieNoua(*inainte, *dupa, observatii)) throw EroareBackup(kSalvareNestocata);
  Descr->setText("Terminat.");
  return true;
}

// A failure is reported twice: first the exception's text, if any, then that the save was not
// made.
void TNetF::SaveButClick() {
  if (!EroTxt->isHidden()) {
    eroare("Salvare pe server", "\rContul dvs a expirat!\rCititi mesajul scris cu rosu!");
    return;
  }
  bool reusit = false;
  try {
    reusit = trimiteSalvarea();
  } catch (const std::exception& e) {
    eroare("Salvare pe server", "\r" + q(e.what()));
  }
  if (!reusit) {
    eroare("Salvare pe server", "\rSalvarea nu s-a facut!");
    return;
  }
  // An upload asked for by Execute closes the window on success, with Execute still returning
  // false.
  if (!fisierDeTrimis_.empty()) accept();
}

// Opens the list table the session downloaded. DATA and ORA are calculated from the DATAORA day
// number and stay blank when it is null. The delete and load buttons are enabled only when the
// list has rows.
void TNetF::deschideLista() {
  inchideLista();
  const fs::path stoc = sesiune_->FisierStoc();
  conexiune_ = std::make_unique<db::Connection>(stoc.parent_path());
  s1_ = std::make_unique<db::Query>(*conexiune_);
  s1_->setSqlLines({"SELECT IDSTOC, DATAORA, OBS", "FROM \"" + stoc.string() + "\""});
  s1_->addCalculatedField({"DATA", db::FieldType::Char, 10, 0});
  s1_->addCalculatedField({"ORA", db::FieldType::Char, 8, 0});
  s1_->setCalculateFields([](db::CalculatedRow& rand) {
    const db::Value dataOra = rand.value("DATAORA");
    if (dataOra.isNull()) return;
    const QDateTime moment = dinZile(dataOra.asNumber());
    rand.setValue("DATA", s(moment.toString("dd.MM.yyyy")));
    rand.setValue("ORA", s(moment.toString("HH:mm:ss")));
  });
  s1_->open();
  sursa_->setDataSet(s1_.get());
  DelSB->setEnabled(!s1_->isEmpty());
  LoadSB->setEnabled(!s1_->isEmpty());
}

// The grid is detached before the query goes, and the query before the connection it was built on.
void TNetF::inchideLista() {
  sursa_->setDataSet(nullptr);
  s1_.reset();
  conexiune_.reset();
}

// The current row's IDSTOC, or empty when no list is open or it has no rows.
QString TNetF::idSelectat() const {
  if (!s1_ || s1_->isEmpty()) return {};
  return q(s1_->fieldByName("IDSTOC").asString());
}

// The list table comes from ListaSalvari. When it cannot be opened, the window returns to the
// account and save/load panels.
void TNetF::LoadButClick() {
  std::optional<RaspunsServer> raspuns = schimba([this] { return sesiune_->ListaSalvari(); });
  if (!raspuns) return;
  aplicaRaspuns(*raspuns);
  if (parolaRefuzata(*raspuns)) return;
  try {
    ShowPanels("00101");
    deschideLista();
  } catch (const std::exception& e) {
    ShowPanels("00110");
    eroare(kTransmitereDate, "\r" + q(e.what()));
  }
}

// Drops the list and its files and returns to the account and save/load panels.
void TNetF::BackButClick() {
  inchideLista();
  db::removeTableFiles(sesiune_->FisierStoc());
  ShowPanels("00110");
}

void TNetF::DelSBClick() {
  const QString id = idSelectat();
  if (id.isEmpty()) return;
  // The list's row is removed by the value it holds, bound, never by the server's text spliced
  // into the statement.
  const db::Value idRand = s1_->fieldByName("IDSTOC").value();
  // The row's value is taken before the expiry check, and is used only after the server agrees to
  // the delete.
  if (!EroTxt->isHidden()) {
    eroare("Stergere Salvare", "\rContul dvs a expirat!\rCititi textul scris cu rosu!");
    return;
  }
  if (d_.mesaje.Mesaj("Stergere Salvare", "\rDoriti sa stergeti salvarea selectata?",
                      ButonDa | ButonNu, TipAtentie) != RezultatDa) {
    return;
  }
  std::optional<RaspunsServer> raspuns = schimba([this, &id] { return sesiune_->StergeSalvare(s(id)); });
  if (!raspuns) return;
  aplicaRaspuns(*raspuns);
  // A refused delete keeps the row: the copy is still on the server.
  if (parolaRefuzata(*raspuns)) return;
  if (raspuns->stergereRefuzata) {
    eroare("Stergere Salvare", "\rServerul a refuzat stergerea!\rSalvarea nu a fost stearsa.");
    return;
  }
  try {
    // The local row is deleted with the list closed, then the list is reopened and positioned on
    // its last row.
    inchideLista();
    const fs::path stoc = sesiune_->FisierStoc();
    db::Connection conexiune(stoc.parent_path());
    db::Query stergere(conexiune);
    stergere.setSqlLines({"DELETE FROM \"" + stoc.string() + "\"", "WHERE IDSTOC=:IDSTOC"});
    stergere.params().set("IDSTOC", idRand);
    stergere.execSql();
    deschideLista();
    s1_->last();
  } catch (const std::exception& e) {
    eroare("Stergere Salvare", "\r" + q(e.what()));
  }
}

// Restores a stored copy chosen from the list. The id is checked before any question, and the data
// are replaced only after the operator confirms and the server sends the file.
void TNetF::LoadSBClick() {
  const QString id = idSelectat();
  if (id.isEmpty()) return;
  if (!EroTxt->isHidden()) {
    eroare("Incarcare date", "\rContul dvs a expirat!\rCititi textul scris cu rosu!");
    return;
  }
  // The id comes from the server's list and goes into the command: it names nothing here.
  if (!SesiuneBackup::IdValid(s(id))) {
    eroare("Incarcare date", "\r" + q(kIdSalvareInvalid) + "\rDatele nu au fost inlocuite.");
    return;
  }
  if (d_.mesaje.Mesaj("Incarcare date", "\rDoriti sa inlocuim datele cu cele din Salvarea selectata?",
                      ButonDa | ButonNu, TipAtentie) != RezultatDa) {
    return;
  }
  std::optional<RaspunsServer> raspuns = schimba([this, &id] { return sesiune_->DescarcaSalvare(s(id)); });
  if (!raspuns) return;
  aplicaRaspuns(*raspuns);
  if (parolaRefuzata(*raspuns)) return;
  // The list and its table files are released before the restore.
  inchideLista();
  db::removeTableFiles(sesiune_->FisierStoc());
  try {
    // What is restored is the file the server sent, never a path made of the id.
    FisierDeLucru arhiva(sesiune_->ArhivaDescarcata(*raspuns));
    // A restore that returns false, or throws, leaves the data as they were and returns to the
    // account panels.
    if (d_.form6.Restore(arhiva.Cale())) {
      // The data were replaced: the program ends and the operator starts it again.
      inlocuit_ = true;
      accept();
      return;
    }
  } catch (const std::exception& e) {
    eroare("Incarcare date", "\r" + q(e.what()));
  }
  ShowPanels("00110");
}

// Keys that EnterLaUrmatorul does not take keep QDialog's handling.
void TNetF::keyPressEvent(QKeyEvent* event) {
  if (!registry::EnterLaUrmatorul(this, event)) QDialog::keyPressEvent(event);
}

// Closing stops an exchange under way, including one whose waiting pumped this event.
void TNetF::closeEvent(QCloseEvent* event) {
  if (sesiune_) sesiune_->Opreste();
  QDialog::closeEvent(event);
}

// Escape and other rejects stop the exchange the same way before the dialog closes.
void TNetF::reject() {
  if (sesiune_) sesiune_->Opreste();
  QDialog::reject();
}

}  // namespace zav::shell
