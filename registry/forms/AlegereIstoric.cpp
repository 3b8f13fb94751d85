#include "AlegereIstoric.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWindow>

namespace zav::registry {

AlegereIstoric::AlegereIstoric(QComboBox* caseta) : QObject(caseta), caseta_(caseta) {
  setObjectName(QStringLiteral("AlegereIstoric"));
  QCompleter* completare = caseta->completer();
  // Offered in a list, not written into the box ahead of the clerk's typing.
  completare->setCompletionMode(QCompleter::PopupCompletion);
  completare->setCaseSensitivity(Qt::CaseInsensitive);
  completare->setFilterMode(Qt::MatchStartsWith);
  // Installed after the completer's own filter, so it sees the list's keys and clicks first. The
  // click that closes the list is handed on here, the same on every windowing system.
  completare->popup()->installEventFilter(this);
  completare->popup()->setAttribute(Qt::WA_NoMouseReplay);
  // Leaving the box would look its text up among the entries, letter case aside, write the entry
  // over what was typed and announce it as chosen.
  disconnect(caseta->lineEdit(), &QLineEdit::editingFinished, caseta, nullptr);
  connect(caseta, &QComboBox::activated, this, &AlegereIstoric::ales);
}

AlegereIstoric* AlegereIstoric::A(const QComboBox* caseta) {
  return caseta->findChild<AlegereIstoric*>(QStringLiteral("AlegereIstoric"),
                                            Qt::FindDirectChildrenOnly);
}

bool AlegereIstoric::eventFilter(QObject* obiect, QEvent* event) {
  // Only the clerk's keys and clicks: the list also sees events while the box is destroyed.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress) return false;
  const QCompleter* completare = caseta_->completer();
  if (completare == nullptr || obiect != completare->popup() || !completare->popup()->isVisible()) {
    return false;
  }
  QAbstractItemView* lista = completare->popup();
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* clic = static_cast<QMouseEvent*>(event);
    // A press on the list's own entries reaches its viewport; one here fell beside the list.
    if (lista->rect().contains(clic->position().toPoint())) return false;
    renunta();
    lista->hide();
    treceClicul(*clic);
    return true;
  }
  const auto* tasta = static_cast<QKeyEvent*>(event);
  switch (tasta->key()) {
    case Qt::Key_Escape: renunta(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      if (lista->currentIndex().isValid()) alege(lista->currentIndex());
      break;
    default: return false;
  }
  lista->hide();
  // The key then does what it does in the box without the list: Enter and Tab move on, Esc
  // closes the window.
  QKeyEvent acelasi(QEvent::KeyPress, tasta->key(), tasta->modifiers(), tasta->text());
  QCoreApplication::sendEvent(caseta_, &acelasi);
  return true;
}

void AlegereIstoric::alege(const QModelIndex& intrare) {
  const auto* potriviri =
      qobject_cast<QAbstractProxyModel*>(caseta_->completer()->completionModel());
  if (!potriviri) return;
  const int index = potriviri->mapToSource(intrare).row();
  if (index < 0) return;
  caseta_->setCurrentIndex(index);
  caseta_->setEditText(caseta_->itemText(index));  // also when it was the current entry already
  emit ales(index);
}

void AlegereIstoric::renunta() {
  if (!caseta_->completer()->popup()->currentIndex().isValid()) return;
  caseta_->lineEdit()->setText(caseta_->completer()->completionPrefix());
}

void AlegereIstoric::treceClicul(const QMouseEvent& clic) {
  QWidget* fereastra = caseta_->window();
  const QPoint global = clic.globalPosition().toPoint();
  const QPoint loc = fereastra->mapFromGlobal(global);
  QWidget* tinta = fereastra->childAt(loc);
  if (tinta == nullptr || fereastra->windowHandle() == nullptr) return;
  // The focus goes where the click fell: Qt gives it to a press that comes from the windowing
  // system, not to one handed on.
  for (QWidget* w = tinta; w != nullptr && w != fereastra; w = w->parentWidget()) {
    if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
      w->setFocus(Qt::MouseFocusReason);
      break;
    }
  }
  // The press itself follows, to the window, which gives it to the widget under it; the button's
  // release then comes from the windowing system as usual.
  QCoreApplication::postEvent(fereastra->windowHandle(),
                              new QMouseEvent(QEvent::MouseButtonPress, QPointF(loc), QPointF(loc),
                                              QPointF(global), clic.button(), clic.buttons(),
                                              clic.modifiers()));
}

}  // namespace zav::registry
