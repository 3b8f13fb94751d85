#pragma once
// The program's own modal message box: a coloured band with the title and the kind's icon, the
// text, and a band of up to four buttons; its result is the button pressed.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "IMesaje.h"

class QLabel;
class QScrollArea;
class QPushButton;

namespace zav::widgets {
class TGradientPanel;
}

namespace zav::registry {

class TErori : public QDialog {
  Q_OBJECT
 public:
  explicit TErori(QWidget* parent = nullptr);

  /// Fills the box, shows it modally and returns the button pressed: 6 yes, 7 no, 2 cancel,
  /// 1 OK. With no button asked for, nothing is shown and 2 is returned. The error kind beeps.
  int Mesaj(const QString& title, const QString& text, std::uint16_t buttons, std::uint8_t kind);

  /// Fills the box and places the buttons without showing it; returns how many are shown.
  int Pregateste(const QString& title, const QString& text, std::uint16_t buttons,
                 std::uint8_t kind);

  /// Replaces the system beep given for errors (tests count beeps).
  void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

  widgets::TGradientPanel* GradientPanel1;
  QLabel* Label1;
  QLabel* Image1;
  QLabel* EroText;
  widgets::TGradientPanel* GradientPanel2;
  QPushButton* BE1;
  QPushButton* BE2;
  QPushButton* BE3;
  QPushButton* BE4;

 public slots:
  /// Esc and the window's close button answer "cancel".
  void reject() override;

 private:
  void applyKind(std::uint8_t kind);
  void fitText();
  int placeButtons(std::uint16_t buttons);

  std::function<void()> beep_;
  QScrollArea* textDerulat_;
};

/// The message box the program shows: one TErori, created at first use and reused.
class MesajeTErori : public IMesaje {
 public:
  MesajeTErori();
  ~MesajeTErori() override;
  int Mesaj(const QString& titlu, const QString& text, std::uint16_t butoane,
            std::uint8_t tip) override;

 private:
  std::unique_ptr<TErori> erori_;
};

}  // namespace zav::registry
