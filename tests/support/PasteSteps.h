#pragma once
// Pasting into a text box the two ways a clerk does: Ctrl+V, and the Paste entry of the box's
// own context menu.

#include <QAction>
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

/// Clicks the Paste entry of a one-line box's context menu (Qt's own text: tests load no
/// translation), with what the clipboard holds.
inline bool PasteByMenu(QLineEdit* box) {
  std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->text().startsWith(QStringLiteral("&Paste")) && action->isEnabled()) {
      action->trigger();
      return true;
    }
  }
  return false;
}

}  // namespace zav::test
