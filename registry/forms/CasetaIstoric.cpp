#include "CasetaIstoric.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace zav::registry {

AlegereIstoric::AlegereIstoric(QComboBox* caseta) : QObject(caseta), caseta_(caseta) {
  setObjectName(QStringLiteral("AlegereIstoric"));
  QCompleter* completare = caseta->completer();
  // Offered in a list, not written into the box ahead of the clerk's typing.
  completare->setCompletionMode(QCompleter::PopupCompletion);
  completare->setCaseSensitivity(Qt::CaseInsensitive);
  completare->setFilterMode(Qt::MatchStartsWith);
  // Installed after the completer's own filter, so it sees the list's keys first.
  completare->popup()->installEventFilter(this);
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
    // A press on the list's own items reaches its viewport; one here fell beside the list.
    if (!lista->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) renunta();
    return false;
  }
  const auto* tasta = static_cast<QKeyEvent*>(event);
  switch (tasta->key()) {
    case Qt::Key_Escape:
      renunta();
      lista->hide();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      const QModelIndex intrare = lista->currentIndex();
      lista->hide();
      if (intrare.isValid()) alege(intrare);
      // The key then does what it does in the box without the list: Enter and Tab move on.
      QKeyEvent acelasi(QEvent::KeyPress, tasta->key(), tasta->modifiers(), tasta->text());
      QCoreApplication::sendEvent(caseta_, &acelasi);
      return true;
    }
    default: return false;
  }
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

}  // namespace zav::registry
