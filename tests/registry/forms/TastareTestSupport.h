#pragma once
// Typing any character into a control as a keyboard layout gives it (a Cyrillic letter, "²"): one
// key event per character, carrying its text, which QTest's key clicks cannot do beyond Latin-1.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace zav::registry::test {

inline void TasteazaLitere(QWidget* camp, const QString& text) {
  for (QChar litera : text) {
    QKeyEvent apasat(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(litera));
    QApplication::sendEvent(camp, &apasat);
  }
}

}  // namespace zav::registry::test
