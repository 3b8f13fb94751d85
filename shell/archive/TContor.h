#pragma once
// The progress window that long operations show while they work: a caption and a bar over a
// gradient panel, on top of everything, disabling the form that was active.

#include <QDialog>
#include <QPointer>
#include <functional>

#include "ArhivaZa4.h"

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

  /// Shows the window captioned `descriere`, runs `lucru` on a worker thread while the bar
  /// follows its progress and the windows repaint, and hides the window again, also when the
  /// work fails (the failure is then thrown again). When `descriereLaProgres` is given, the
  /// caption changes to it at the first progress reported (a copy, then the packing).
  void Lucreaza(const QString& descriere, const std::function<void(const ProgresArhiva&)>& lucru,
                const QString& descriereLaProgres = {});

  widgets::TGradientPanel* Panel;
  QLabel* Descr;
  widgets::TZvProgressBar* Bar;

 private:
  QPointer<QWidget> formaActiva_;
};

}  // namespace zav::shell
