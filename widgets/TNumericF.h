#pragma once
// A one-line, right-aligned edit for a non-negative number with limited integer and decimal
// digits. Every typed key is checked against the limits, and pasted or dropped text is checked
// the same way, so the text is always a number the limits allow. Romanians write decimals after a
// comma: "," typed or pasted is taken as the decimal separator, and the text keeps the separator.
// A key or a paste the box cannot take is refused with a beep and `refused`, which says how a
// number is typed here: a paste is taken whole or not at all; the zeros before a number pasted
// go, as they do when it is typed.
//
// A box for a code (a postal code) keeps every digit typed or pasted, a leading zero included.

#include <QLineEdit>

namespace zav::widgets {

class TNumericF : public QLineEdit {
  Q_OBJECT
 public:
  /// The decimal separator (the program works with '.').
  static constexpr QChar kSeparator = QLatin1Char('.');
  /// The decimal mark Romanians type, taken as the separator.
  static constexpr QChar kVirgula = QLatin1Char(',');

  explicit TNumericF(QWidget* parent = nullptr);

  /// The most integer digits (its absolute value counts); 0 with MaskZec 0 means no limit.
  int MaskInt() const { return maskInt_; }
  void setMaskInt(int value) { maskInt_ = value; }
  /// The most decimal digits; 0 forbids the separator.
  int MaskZec() const { return maskZec_; }
  void setMaskZec(int value) { maskZec_ = value; }
  /// A code keeps its digits as typed: no digit replaces a lone "0", a leading zero is kept, and
  /// Backspace may empty the box.
  bool keepsLeadingZeros() const { return keepLeadingZeros_; }
  void setKeepLeadingZeros(bool keep) { keepLeadingZeros_ = keep; }

  /// The text as a number, with "." or "," before its decimals; ".5" reads as 0.5, a text that
  /// is no number as 0.
  double GetValue() const;
  /// Whether `text` keeps within the digit limits (length and separator place only).
  bool IsValid(const QString& text) const;
  /// Whether `text` may stand in the box: digits, one separator, a leading "-" where allowed,
  /// within the limits.
  bool isAcceptable(const QString& text) const;
  /// How a number is typed in this box, as the clerk is told when a key or a paste is refused.
  QString howToType() const;

 signals:
  /// A key was swallowed with the system's beep.
  void beeped();
  /// A typed character or a paste was refused; `howToType` says how the number is typed.
  void refused(const QString& howToType);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct EditState {
    QString text;
    int caret = 0;
  };
  enum class KeyOutcome { Refused, Inserted, Applied, AppliedSilently };

  KeyOutcome filterKey(QChar key, EditState& state) const;
  KeyOutcome filterBackspace(EditState& state, bool hadSelection) const;
  /// Puts `pasted` in place of the selection, or refuses it whole.
  void pasteChecked(const QString& pasted);
  void beep();
  void refuse();

  int maskInt_ = 0;
  int maskZec_ = 0;
  bool keepLeadingZeros_ = false;
};

}  // namespace zav::widgets
