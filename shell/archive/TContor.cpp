/*
 * Builds a frameless, always-on-top progress dialog and runs long work under it. Lucreaza shows
 * the dialog through Arata, passes the work and a progress callback to RuleazaInFundal, and hides
 * the dialog through Ascunde whether the work returns or throws. Arata and Ascunde share
 * formaActiva_. Arata records the active window and disables it with a wait cursor, but only when
 * the dialog was hidden. Ascunde re-enables that same window and then forgets it.
 */
#include "TContor.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "LucruInFundal.h"
#include "TGradientPanel.h"
#include "TZvProgressBar.h"

namespace zav::shell {

TContor::TContor(QWidget* parent) : QDialog(parent) {
  setObjectName("Contor");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  Panel = new widgets::TGradientPanel(this);
  Panel->setObjectName("Panel");
  Panel->setColorFrom(widgets::clWhite);
  Panel->setColorTo(5212754);
  Panel->setColorCount(32);
  Panel->setDirection(widgets::TGradientDirection::HCenterToEdges);
  exterior->addWidget(Panel);
  auto* interior = new QVBoxLayout(Panel);
  interior->setContentsMargins(10, 4, 10, 10);  // the caption in the dark band at the top
  Descr = new QLabel(Panel);
  Descr->setObjectName("Descr");
  QFont font = Descr->font();
  font.setBold(true);
  Descr->setFont(font);
  QPalette alb = Descr->palette();
  alb.setColor(QPalette::WindowText, Qt::white);
  Descr->setPalette(alb);
  Bar = new widgets::TZvProgressBar(Panel);
  Bar->setObjectName("Bar");
  widgets::applyProgramLook(*Bar);
  Bar->setMinimumHeight(20);
  interior->addWidget(Descr);
  interior->addWidget(Bar);
  resize(360, 90);
}

void TContor::Lucreaza(const QString& descriere,
                       const std::function<void(const ProgresArhiva&)>& lucru,
                       const QString& descriereLaProgres) {
  Descr->setText(descriere);
  Arata();
  try {
    // The caption is compared before it is set, so it changes once, at the first report. The
    // maximum is set before the position, so each position is placed against the current maximum.
    RuleazaInFundal(lucru, [this, &descriereLaProgres](int pozitie, int maxim) {
      if (!descriereLaProgres.isEmpty() && Descr->text() != descriereLaProgres) {
        Descr->setText(descriereLaProgres);
      }
      Bar->setMaximum(maxim);
      Bar->setPosition(pozitie);
    });
  } catch (...) {
    // Hiding before rethrowing re-enables the form that Arata disabled, so a failed job does not
    // leave the program locked.
    Ascunde();
    throw;
  }
  Ascunde();
}

void TContor::Arata() {
  Bar->setPosition(0);
  // Events are processed before the early return, so a repeated Arata still paints the reset bar.
  QCoreApplication::processEvents();
  // A second Arata while visible only resets the bar, so formaActiva_ keeps the form saved by the
  // first show.
  if (isVisible()) return;
  formaActiva_ = QApplication::activeWindow();
  if (formaActiva_ && formaActiva_ != this) {
    formaActiva_->setEnabled(false);
    formaActiva_->setCursor(Qt::WaitCursor);
  }
  show();
  QCoreApplication::processEvents();
}

void TContor::Ascunde() {
  if (!isVisible()) return;
  hide();
  QCoreApplication::processEvents();
  if (formaActiva_ && formaActiva_ != this) {
    formaActiva_->setEnabled(true);
    formaActiva_->unsetCursor();
    // Focus is given back only to a form still on screen.
    if (formaActiva_->isVisible()) formaActiva_->setFocus();
  }
  QCoreApplication::processEvents();
  // Clearing the pointer makes the next first show record the window that is active at that time.
  formaActiva_ = nullptr;
}

}  // namespace zav::shell
