#pragma once
// An editable box that offers the values written before: as the clerk types, the entries that
// begin with his text (in any letter case) are offered in a list under the box. The text stays
// the clerk's: typing, Tab, Enter, Esc or a click elsewhere keep it as typed, and an entry takes
// its place only when the clerk chooses it. The list takes nothing from the box's habits: Enter
// and Tab move on, Esc closes the window and a click elsewhere lands where it falls, also while
// the list shows.

#include <QObject>

class QComboBox;
class QModelIndex;
class QMouseEvent;

namespace zav::registry {

/// The behaviour above, given to an editable box; owned by it. Says when an entry was chosen.
class AlegereIstoric : public QObject {
  Q_OBJECT
 public:
  explicit AlegereIstoric(QComboBox* caseta);

  /// The one given to the box; nullptr for a box without it.
  static AlegereIstoric* A(const QComboBox* caseta);

 signals:
  /// The clerk chose the entry: a click or Enter in the box's own list, a click in the list
  /// offered as he types or Enter or Tab on the entry he moved to there with the arrows, or the
  /// arrows in the closed box.
  void ales(int index);

 protected:
  bool eventFilter(QObject* obiect, QEvent* event) override;

 private:
  /// The entry of the offered list becomes the box's text and is announced as chosen.
  void alege(const QModelIndex& intrare);
  /// The offered list is left without a choice: an entry the arrows put in the box gives the
  /// typed text back.
  void renunta();
  /// The click beside the list, which closed it, goes on to the field it fell on.
  void treceClicul(const QMouseEvent& clic);

  QComboBox* caseta_;
};

}  // namespace zav::registry
