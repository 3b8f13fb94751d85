#pragma once
// The act editor's own kinds of control: a memo with a length limit whose lines end in CR LF for
// the act, a list of check boxes in columns, a framed group of radio items, and the magnifier
// glyph of the buttons that offer earlier texts. Its dates are the program's date box.

#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <string>
#include <vector>

#include "ZvTextEdit.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace zav::registry {

/// A memo whose text keeps within `limita` characters, a line end counting as two (0: no limit).
/// Tab moves the focus on.
class MemoText : public widgets::ZvTextEdit {
  Q_OBJECT
 public:
  explicit MemoText(QWidget* parent = nullptr);
  void SeteazaLimita(int limita) { limita_ = limita; }

  /// The text with CR LF line ends, as the act keeps it.
  std::string TextAct() const;
  /// Shows a text whose lines end in CR LF (or LF).
  void SeteazaTextAct(const std::string& text);

 signals:
  /// Only the beginning of a paste fit the limit; `mesaj` says how much was kept.
  void lipireTaiata(const QString& mesaj);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  /// Characters the text would have with `adaugat` in place of the selection.
  int lungimeDupa(const QString& adaugat) const;
  int limita_ = 0;
};

/// A check box per entry, in `coloane` columns filled top to bottom.
class ListaBifata : public QFrame {
  Q_OBJECT
 public:
  ListaBifata(const std::vector<std::string>& intrari, int coloane, QWidget* parent = nullptr);

  std::vector<bool> Bife() const;
  void SeteazaBife(const std::vector<bool>& bife);
  QCheckBox* Intrare(int i) const { return casute_[static_cast<std::size_t>(i)]; }

 signals:
  void schimbat();

 private:
  std::vector<QCheckBox*> casute_;
};

/// A framed group of radio items; the chosen item's number, -1 for none.
class GrupRadio : public QGroupBox {
  Q_OBJECT
 public:
  GrupRadio(const QString& titlu, const std::vector<std::string>& intrari, QWidget* parent = nullptr);

  int Index() const;
  void SeteazaIndex(int index);
  QRadioButton* Intrare(int i) const { return butoane_[static_cast<std::size_t>(i)]; }

 signals:
  void schimbat();

 private:
  QButtonGroup* grup_;
  std::vector<QRadioButton*> butoane_;
};

/// Tab reaches the group's checked button, or each of its buttons while none is checked; the
/// arrows move among them. Qt settles this only when a button of the group takes the focus, so a
/// check the program made would leave the Tab stop on a button that is not checked.
void TabLaButonulBifat(const QButtonGroup& grup);

struct DescriereControl;
/// The widget of a control of the act editor's table, with its limits and entries.
QWidget* CreeazaControlAct(const DescriereControl& d, QWidget* parinte);

/// The 16 x 16 magnifier of the buttons that offer earlier texts.
QIcon GlifLupa();

}  // namespace zav::registry
