/*
 * Collects a suggestion for the program's maker and sends it as one HTTP request. Execute fills
 * the contact fields from the machine settings and shows the dialog modally. MemoButClick checks
 * the fields with VerificaSugestie, builds the query, shows TContor's progress panel while
 * TrimiteCerere runs, and then closes the dialog. After the dialog closes, Execute reads
 * `incercat_` and `trimis_` to choose between saying nothing, reporting a failure, or saving the
 * contact fields and confirming.
 */
#include "TSugestii.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CerereSugestie.h"
#include "CampuriText.h"
#include "IMesaje.h"
#include "ServerWeb.h"
#include "ServiciiProgram.h"
#include "TContor.h"
#include "TZvProgressBar.h"
#include "ValidationBalloon.h"

namespace zav::shell {

using namespace registry;

namespace {

// The settings store and the request builder work with std::string, and the widgets use QString;
// these two helpers convert between them.
QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

// The object name and the maximum length are set here, so a field cannot accept more characters
// than the limit given, for example 10 for the telephone.
QLineEdit* editNou(QWidget* parinte, const char* nume, int lungime) {
  auto* e = new QLineEdit(parinte);
  e->setObjectName(nume);
  e->setMaxLength(lungime);
  return e;
}

}  // namespace

// The server starts as the installation's web address; SeteazaServer can replace it, for example
// in tests.
TSugestii::TSugestii(ServiciiProgram& servicii, IMesaje& mesaje, IBalonProblema& balon,
                     SursaLocalitate localitate, TContor& contor, QWidget* parent)
    : QDialog(parent),
      servicii_(servicii),
      mesaje_(mesaje),
      balon_(balon),
      localitate_(std::move(localitate)),
      contor_(contor),
      server_(AdresaServerWeb()) {
  setObjectName("Sugestii");
  construiesteControale();
}

void TSugestii::SeteazaServer(const QString& adresa, OptiuniHttp optiuni) {
  server_ = adresa;
  optiuni_ = optiuni;
}

void TSugestii::construiesteControale() {
  auto* layout = new QVBoxLayout(this);
  auto* campuri = new QGridLayout;
  nume = editNou(this, "nume", 60);
  comuna = editNou(this, "comuna", 60);
  ScrieCuMajuscule(comuna);
  telefon_fax = editNou(this, "telefon_fax", 10);
  ScrieCuMajuscule(telefon_fax);
  mail = editNou(this, "mail", 60);
  campuri->addWidget(new QLabel("Numele dvs.", this), 0, 0);
  campuri->addWidget(nume, 0, 1, 1, 2);
  campuri->addWidget(new QLabel("Localitate / Judet", this), 1, 0);
  campuri->addWidget(comuna, 1, 1, 1, 2);
  campuri->addWidget(new QLabel("Telefon", this), 2, 0);
  campuri->addWidget(telefon_fax, 2, 1);
  auto* exemplu = new QLabel("exemplu. 0722222777", this);
  exemplu->setStyleSheet("color: gray;");
  campuri->addWidget(exemplu, 2, 2);
  campuri->addWidget(new QLabel("Email", this), 3, 0);
  campuri->addWidget(mail, 3, 1, 1, 2);
  layout->addLayout(campuri);
  EtichetaSugestie = new QLabel(this);
  layout->addWidget(EtichetaSugestie);
  produs = new widgets::ZvTextEdit(this);
  produs->setObjectName("produs");
  produs->setTabChangesFocus(true);
  // Caps the text at kLungimeMaximaSugestie. setPlainText raises textChanged again, but that
  // second call returns at once because the text is now at the limit. The cursor is moved to the
  // end because setPlainText resets it.
  connect(produs, &widgets::ZvTextEdit::textChanged, this, [this] {
    const QString text = produs->toPlainText();
    if (text.size() <= kLungimeMaximaSugestie) return;
    produs->setPlainText(text.left(kLungimeMaximaSugestie));
    produs->moveCursor(QTextCursor::End);
  });
  layout->addWidget(produs, 1);
  auto* butoane = new QHBoxLayout;
  MemoBut = new QPushButton("&Trimite sugestia", this);
  MemoBut->setObjectName("MemoBut");
  CloseBut = new QPushButton("&Renunt", this);
  CloseBut->setObjectName("CloseBut");
  // No button becomes default when it gets focus, so Enter is left to keyPressEvent.
  for (QPushButton* b : {MemoBut, CloseBut}) {
    b->setAutoDefault(false);
    b->setMinimumHeight(30);
    butoane->addWidget(b);
  }
  layout->addLayout(butoane);
  connect(MemoBut, &QPushButton::clicked, this, &TSugestii::MemoButClick);
  // Renunt leaves `incercat_` false, so Execute returns false without showing any message.
  connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
  resize(480, 400);
}

bool TSugestii::Execute() {
  // Both flags are reset on every showing, so an earlier outcome cannot be reported again.
  incercat_ = false;
  trimis_ = false;
  setWindowTitle("Trimitere sugestie");
  EtichetaSugestie->setText("Sugestia dvs.");
  telefon_fax->setText(q(servicii_.CitesteSetareMasina("Telefon_fax", "")));
  mail->setText(q(servicii_.CitesteSetareMasina("Mail", "")));
  nume->setText(q(servicii_.CitesteSetareMasina("SugestieNume", "")));
  comuna->setText(q(servicii_.CitesteSetareMasina("SugestieComuna", "")));
  // The locality comes from localitate_ only when the saved value is blank. For example,
  // Localitate "Deva" and Judet "Hunedoara" give "Deva / Hunedoara".
  if (comuna->text().trimmed().isEmpty()) {
    const LocalitateAutoritate autoritate = localitate_();
    comuna->setText(autoritate.Localitate + " / " + autoritate.Judet);
  }
  nume->setFocus();
  // exec blocks until MemoButClick accepts the dialog or the dialog is rejected.
  exec();
  if (!incercat_) return false;
  if (trimis_) {
    // The fields are saved only after a successful send. If writing the settings throws, only a
    // warning is shown, and the confirmation still follows.
    try {
      servicii_.ScrieSetariMasina({{"SugestieNume", s(nume->text())},
                                   {"SugestieComuna", s(comuna->text())},
                                   {"telefon_fax", s(telefon_fax->text())},
                                   {"mail", s(mail->text())}});
    } catch (const std::exception& e) {
      servicii_.Avertizeaza(e.what());
    }
    // Only the text is cleared, so the next suggestion starts empty while the contact fields are
    // kept.
    produs->clear();
    mesaje_.Mesaj("Transmitere Sugestie",
                  "Mesajul a fost transmis!\rRaspunsul il veti primi in curand in emailul dvs. sau "
                  "la telefon.\rVa multumim!",
                  ButonOK, TipInformatie);
  } else {
    mesaje_.Mesaj("Transmitere Sugestie",
                  "Mesajul nu poate fi transmis!\rVerificati daca aveti internet sau daca nu ati "
                  "restrictionat accesul la internet al programului!",
                  ButonOK, TipEroare);
  }
  return trimis_;
}

void TSugestii::MemoButClick() {
  DateSugestie date{s(nume->text()), s(comuna->text()), s(telefon_fax->text()), s(mail->text()),
                    s(produs->toPlainText())};
  const std::optional<ProblemaSugestie> problema = VerificaSugestie(date);
  // The name and the telephone are written back from `date` after VerificaSugestie has seen it.
  // The form then shows these values even when a problem is reported.
  nume->setText(q(date.nume));
  telefon_fax->setText(q(date.telefon));
  if (problema) {
    QWidget* campuri[] = {nume, telefon_fax, mail, produs};
    // `camp` indexes the fields in the order nume, telefon_fax, mail, produs. The balloon points
    // at the field in question, and the dialog stays open.
    balon_.ArataProblema(campuri[static_cast<int>(problema->camp)], problema->mesaj);
    return;
  }
  std::string interogare;
  try {
    // When building the query throws, nothing is sent and `incercat_` stays false, so Execute
    // later shows no message of its own.
    interogare = InterogareSugestie(date);
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Transmitere Sugestie", "\r" + q(e.what()), ButonOK, TipEroare);
    return;
  }
  contor_.Descr->setText("Transmit mesajul...");
  contor_.Arata();
  // The bar has two steps: position 1 before the request and position 2 after it.
  contor_.Bar->setMaximum(2);
  contor_.Bar->setPosition(1);
  // `incercat_` is set before sending, so a false result from TrimiteCerere makes Execute show the
  // failure message.
  incercat_ = true;
  trimis_ = TrimiteCerere(server_ + "/sugestii.php?" + q(interogare), servicii_.Foldere().TempDir, optiuni_);
  contor_.Bar->setPosition(2);
  // Processing events lets the full bar paint before the panel is hidden.
  QCoreApplication::processEvents();
  contor_.Ascunde();
  // The dialog closes whatever the outcome; Execute reports the result.
  accept();
}

void TSugestii::keyPressEvent(QKeyEvent* event) {
  if (!registry::EnterLaUrmatorul(this, event)) QDialog::keyPressEvent(event);
}

}  // namespace zav::shell
