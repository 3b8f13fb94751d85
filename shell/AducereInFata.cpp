#include "AducereInFata.h"

#include <QApplication>
#include <QWindow>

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

/// Raises and activates a window once it is shown again. The window manager maps a minimised
/// window back in its own time; an activation asked before that is not always carried out, and
/// the program would come back with no window taking the keys.
class ActivareLaRevenire : public QObject {
 public:
  explicit ActivareLaRevenire(QWidget* fereastra) : QObject(fereastra), fereastra_(fereastra) {
    fereastra->windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* obiect, QEvent* eveniment) override {
    if (eveniment->type() == QEvent::Expose && fereastra_->windowHandle()->isExposed()) {
      fereastra_->raise();
      fereastra_->activateWindow();
      deleteLater();
    }
    return QObject::eventFilter(obiect, eveniment);
  }

 private:
  QWidget* fereastra_;
};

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
  if (deLucru->isMinimized() && deLucru->windowHandle()) new ActivareLaRevenire(deLucru);
  scoateDinMinimizare(deLucru);
  deLucru->raise();
  deLucru->activateWindow();
}

}  // namespace zav::shell
