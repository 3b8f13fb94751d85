#pragma once
// Pasting into a text box the two ways a clerk does: Ctrl+V, and the Paste entry of the box's
// own context menu.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace zav::test {

/// Ctrl+V in the box.
inline void PasteByKeys(QPlainTextEdit* box) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

/// Clicks the Paste entry of the box's context menu. The menu is made while `before` holds the
/// clipboard (so the entry is enabled), then `meanwhile` runs, as when the program that copied
/// closes while the menu is open. False when the menu had no enabled Paste entry (a read-only
/// box, or nothing to paste when it was made).
template <typename Before, typename Meanwhile>
bool PasteByMenu(QPlainTextEdit* box, Before before, Meanwhile meanwhile) {
  before();
  std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QStringLiteral("edit-paste")) paste = action;
  }
  meanwhile();
  if (paste == nullptr || !paste->isEnabled()) return false;
  paste->trigger();
  return true;
}

/// Opens a one-line box's context menu as a right click does and clicks its Paste entry (Qt's own
/// text: tests load no translation), with what the clipboard holds. False when the menu had no
/// enabled Paste entry.
inline bool PasteByMenu(QLineEdit* box) {
  const QPoint at = box->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
  QApplication::sendEvent(box, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return false;
  bool pasted = false;
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("&Paste")) && action->isEnabled()) {
      action->trigger();
      pasted = true;
    }
  }
  menu->close();
  return pasted;
}

}  // namespace zav::test
