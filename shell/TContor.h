#pragma once
// The progress window that long operations show while they work: a caption and a bar over a
// gradient panel, on top of everything, disabling the form that was active.

#include <QDialog>
#include <QPointer>

class QLabel;

namespace zav::widgets {
class TGradientPanel;
class TZvProgressBar;
}  // namespace zav::widgets

namespace zav::shell {

class TContor : public QDialog {
  Q_OBJECT
 public:
  explicit TContor(QWidget* parent = nullptr);

  /// Resets the bar and shows the window; the first show disables the active form.
  void Arata();
  /// Hides the window and enables the form disabled by the first show.
  void Ascunde();

  widgets::TGradientPanel* Panel;
  QLabel* Descr;
  widgets::TZvProgressBar* Bar;

 private:
  QPointer<QWidget> formaActiva_;
};

}  // namespace zav::shell
