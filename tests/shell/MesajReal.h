#pragma once
// Answers the program's real message box, as a person would: it waits until the box is shown,
// notes its title, text and the buttons it offers, then presses a key on it.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <vector>

#include "TErori.h"

namespace zav::test {

class RaspunsMesajReal {
 public:
  struct Vazut {
    QString titlu;
    QString text;
    QStringList butoane;
  };

  /// Keys pressed on the boxes in turn; Enter presses the first button offered.
  explicit RaspunsMesajReal(std::deque<int> taste) : taste_(std::move(taste)) {
    QObject::connect(&ceas_, &QTimer::timeout, [this] { priveste(); });
    ceas_.start(25);
  }

  std::vector<Vazut> vazute;

 private:
  void priveste() {
    for (QWidget* fereastra : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<registry::TErori*>(fereastra);
      if (!box || !box->isVisible() || box == ultimul_) continue;
      Vazut vazut{box->Label1->text(), box->EroText->text(), {}};
      for (QPushButton* b : {box->BE1, box->BE2, box->BE3, box->BE4})
        if (b->isVisible()) vazut.butoane << b->text();
      vazute.push_back(vazut);
      ultimul_ = box;
      const int tasta = taste_.empty() ? Qt::Key_Escape : taste_.front();
      if (!taste_.empty()) taste_.pop_front();
      QTest::keyClick(box, static_cast<Qt::Key>(tasta));
      ultimul_ = nullptr;
    }
  }

  std::deque<int> taste_;
  QTimer ceas_;
  registry::TErori* ultimul_ = nullptr;
};

}  // namespace zav::test
