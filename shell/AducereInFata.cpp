#include "AducereInFata.h"

#include <QApplication>

namespace zav::shell {

namespace {

/// A window of the program that a clerk works in: not a popup, a tooltip or a balloon.
bool fereastraProgram(const QWidget* w) {
  const Qt::WindowType tip = w->windowType();
  return w->isWindow() && (tip == Qt::Window || tip == Qt::Dialog);
}

void scoateDinMinimizare(QWidget* w) {
  if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

}  // namespace

AducereInFata::AducereInFata(std::function<QWidget*()> principala, QObject* parent)
    : QObject(parent), principala_(std::move(principala)) {
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* acum) {
    if (acum && fereastraProgram(acum->window())) ultimaActiva_ = acum->window();
  });
}

QWidget* AducereInFata::fereastraDeLucru() const {
  if (QWidget* modala = QApplication::activeModalWidget()) return modala;
  if (ultimaActiva_ && ultimaActiva_->isVisible()) return ultimaActiva_;
  return principala_();
}

void AducereInFata::Adu() {
  QWidget* deLucru = fereastraDeLucru();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != deLucru && w->isVisible() && fereastraProgram(w)) scoateDinMinimizare(w);
  }
  if (!deLucru) return;
  scoateDinMinimizare(deLucru);
  deLucru->raise();
  deLucru->activateWindow();
}

}  // namespace zav::shell
