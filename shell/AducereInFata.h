#pragma once
// The running program brought back when the clerk starts it a second time: every window of it
// that was minimised comes back, and the window the clerk was working in (the active modal
// window, else the one last active) comes on top and takes the clicks. Bringing back the main
// window alone would leave it under a minimised modal window whose turn it is, its buttons
// doing nothing.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace zav::shell {

class AducereInFata : public QObject {
  Q_OBJECT
 public:
  /// `principala` names the window to bring when no other was active (the main window, or the
  /// splash while the program starts). Watches which window is active from now on.
  explicit AducereInFata(std::function<QWidget*()> principala, QObject* parent = nullptr);

 public slots:
  void Adu();

 private:
  /// The window the clerk was working in.
  QWidget* fereastraDeLucru() const;

  std::function<QWidget*()> principala_;
  QPointer<QWidget> ultimaActiva_;
};

}  // namespace zav::shell
