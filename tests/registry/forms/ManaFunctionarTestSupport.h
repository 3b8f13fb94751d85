#pragma once
// A clerk's keyboard and mouse on a window: every key and click enters through the window, as the
// windowing system hands it over, so that a list open over the window gets it first.

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

namespace zav::registry::test {

/// The window the keyboard writes into: the list open over the window, else the window itself.
inline QWindow* FereastraTastaturii(QWidget* fereastra) {
  if (QWidget* lista = QApplication::activePopupWidget()) return lista->window()->windowHandle();
  return fereastra->window()->windowHandle();
}

/// One key pressed and let go.
inline void Apasa(QWidget* fereastra, Qt::Key tasta, Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QTest::keyClick(FereastraTastaturii(fereastra), tasta, mod);
}

/// Types the text one key at a time (letters, digits, blanks and the signs of a keyboard).
inline void Scrie(QWidget* fereastra, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(FereastraTastaturii(fereastra), *c);
}

/// Scrolls the pages that hold the field until it shows, as the clerk scrolls to it; the field.
inline QWidget* InVedere(QWidget* camp) {
  for (QWidget* p = camp->parentWidget(); p; p = p->parentWidget()) {
    if (auto* derulare = qobject_cast<QScrollArea*>(p)) {
      derulare->widget()->layout()->activate();
      derulare->ensureWidgetVisible(camp);
    }
  }
  return camp;
}

/// A click of the left button on the point of `tinta` (by default the middle of the part of it
/// that shows), given to the window it stands in.
inline void Clic(QWidget* tinta, QPoint punct = {-1, -1}) {
  if (punct == QPoint(-1, -1)) {
    const QRect vazut = tinta->visibleRegion().boundingRect();
    punct = vazut.isEmpty() ? tinta->rect().center() : vazut.center();
  }
  QWidget* fereastra = tinta->window();
  ASSERT_NE(fereastra->windowHandle(), nullptr) << "the window is not shown";
  const QPoint inFereastra = tinta->mapTo(fereastra, punct);
  // Pressed and let go a moment later: what the press set going is done before the release.
  QTest::mousePress(fereastra->windowHandle(), Qt::LeftButton, Qt::NoModifier, inFereastra);
  QCoreApplication::processEvents();
  QTest::mouseRelease(fereastra->windowHandle(), Qt::LeftButton, Qt::NoModifier, inFereastra);
  QCoreApplication::processEvents();
}

/// A click on the entry of the list that shows `text`.
inline void ClicPeIntrare(QAbstractItemView* lista, const QString& text) {
  const QModelIndexList gasite =
      lista->model()->match(lista->model()->index(0, 0), Qt::DisplayRole, text, 1,
                            Qt::MatchFixedString | Qt::MatchCaseSensitive);
  ASSERT_EQ(gasite.size(), 1) << "the list does not show " << text.toStdString();
  Clic(lista->viewport(), lista->visualRect(gasite[0]).center());
}

}  // namespace zav::registry::test
