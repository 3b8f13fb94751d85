#pragma once
// "Start...": the splash window that runs the start-up sequence one timer interval after it is
// shown, then the main window for the whole run, then the clean-up.

#include <QDialog>
#include <QTimer>
#include <functional>

#include "SecventaPornire.h"

class QLabel;

namespace zav::widgets {
class TZvProgressBar;
}

namespace zav::shell {

class TForm1 : public QDialog, public IAfisarePornire {
  Q_OBJECT
 public:
  /// `lucru` runs after the sequence succeeded: it shows the main window and returns when the
  /// run is over.
  TForm1(SecventaPornire& secventa, registry::IMesaje& mesaje, QWidget* parent = nullptr);

  /// What runs once the data folder is chosen, and the run itself after the sequence.
  void SeteazaPasi(std::function<void()> dupaAlegereaDatelor, std::function<void()> lucru);

  void Stare(const QString& text) override;
  void Progres(int pozitie, int maxim) override;
  void Proceseaza() override;
  void Lucreaza(const std::function<void(const ProgresArhiva&)>& lucru) override;

  /// The start-up sequence, the run and the clean-up; ends the application.
  void Timer1Timer();

  /// The splash has no close control: Esc and the window manager's close do nothing.
  void reject() override {}

  QLabel* Image1;
  QLabel* Ver1;
  QLabel* Label5;
  widgets::TZvProgressBar* Bar1;
  QTimer Timer1;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  SecventaPornire& secventa_;
  registry::IMesaje& mesaje_;
  std::function<void()> dupaAlegereaDatelor_;
  std::function<void()> lucru_;
};

}  // namespace zav::shell
