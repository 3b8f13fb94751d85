/*
 * Builds the splash: a picture with the title and version drawn over it, a status line and a
 * progress bar in a column that fixes the window's size. Showing it centres it and starts a
 * one-second single-shot timer, whose handler runs the start-up sequence, then the run given to
 * SeteazaPasi, then the clean-up, and ends the application. Its IAfisarePornire methods are how
 * the sequence reports progress, and Lucreaza passes long work to RuleazaInFundal. SeteazaPasi
 * must be called before the timer fires; otherwise no run takes place.
 */
#include "TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "IMesaje.h"
#include "LucruInFundal.h"
#include "TZvProgressBar.h"

namespace zav::shell {

using namespace registry;

TForm1::TForm1(SecventaPornire& secventa, IMesaje& mesaje, QWidget* parent)
    : QDialog(parent), secventa_(secventa), mesaje_(mesaje) {
  setObjectName("Form1");
  setWindowTitle("Start...");
  // No border icons: window managers keep a close button on any titled window, so the splash
  // has no title bar of its own (its caption stays the window's name).
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // The wait cursor stays until the sequence succeeds; on failure the application exits with it
  // still set.
  setCursor(Qt::WaitCursor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap(":/zav4/splash.png"));
  layout->addWidget(Image1);
  // The title and the version are children of the picture, placed at fixed offsets over it rather
  // than in the layout.
  auto* titlu = new QLabel("ZAVOTA IV", Image1);
  titlu->setStyleSheet("color: white; font-size: 22pt; font-weight: bold;");
  titlu->move(16, 10);
  Ver1 = new QLabel(QStringLiteral("ver. ") + kVersiune, Image1);
  Ver1->setObjectName("Ver1");
  Ver1->setStyleSheet("color: white; font-weight: bold;");
  Ver1->move(20, 50);
  Label5 = new QLabel("Incarcare date", this);
  Label5->setObjectName("Label5");
  Label5->setContentsMargins(8, 0, 8, 0);
  layout->addWidget(Label5);
  Bar1 = new widgets::TZvProgressBar(this);
  Bar1->setObjectName("Bar1");
  widgets::applyProgramLook(*Bar1);
  Bar1->setMaximum(100);
  Bar1->setFixedHeight(18);
  layout->addWidget(Bar1);
  layout->setSpacing(4);
  // The window takes the layout's size hint, so it always matches the picture plus the status line
  // and bar.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Timer1.setSingleShot(true);
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::SeteazaPasi(std::function<void()> dupaAlegereaDatelor, std::function<void()> lucru) {
  dupaAlegereaDatelor_ = std::move(dupaAlegereaDatelor);
  lucru_ = std::move(lucru);
}

void TForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window's centre is moved onto the centre of the screen's usable area.
  if (QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
  // Paints the splash before the timer starts the sequence, which keeps the GUI thread busy.
  QCoreApplication::processEvents();
  Timer1.start();
}

// Together with the empty reject(), this leaves QApplication::exit as the only way the splash
// ends.
void TForm1::closeEvent(QCloseEvent* event) { event->ignore(); }

void TForm1::Stare(const QString& text) {
  Label5->setText(text);
  // Repaints at once, because the sequence runs on the GUI thread and the event loop may not
  // regain control between steps.
  Label5->repaint();
}

void TForm1::Progres(int pozitie, int maxim) {
  Bar1->setMaximum(maxim);
  Bar1->setPosition(pozitie);
}

void TForm1::Proceseaza() { QCoreApplication::processEvents(); }

void TForm1::Lucreaza(const std::function<void(const ProgresArhiva&)>& lucru) {
  // The work runs through RuleazaInFundal instead of in place, as the base class would run it.
  RuleazaInFundal(lucru, [this](int pozitie, int maxim) { Progres(pozitie, maxim); });
}

void TForm1::Timer1Timer() {
  Timer1.stop();
  try {
    // False means the sequence has already shown its message, so the exit code is 0. An exception
    // gets a message here and exit code 1.
    if (!secventa_.Ruleaza(dupaAlegereaDatelor_)) {
      QApplication::exit(0);
      return;
    }
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Start...", QString::fromStdString(e.what()), ButonOK, TipEroare);
    QApplication::exit(1);
    return;
  }
  unsetCursor();
  hide();
  try {
    // An exception from the run is only shown: the clean-up still runs and the exit code stays 0.
    if (lucru_) lucru_();
  } catch (const std::exception& e) {
    mesaje_.Mesaj("ZAVOTA IV", QString::fromStdString(e.what()), ButonOK, TipEroare);
  }
  secventa_.Curata();
  QApplication::exit(0);
}

}  // namespace zav::shell
