#pragma once
// A text box with a limit keeps of a paste only what fits, without a word: the registry's windows
// say it in the balloon at the box, so that a name or an address cut short is not stored unseen.

#include <QString>

class QComboBox;
class QLineEdit;

namespace zav::registry {

class IBalonProblema;

/// What the balloon says when only the first `pastrate` characters of a paste fit a box that
/// holds at most `limita`.
QString MesajLipireTaiata(int pastrate, int limita);

/// Says in the balloon at `camp` when a paste (Ctrl+V, Shift+Insert, the box's menu, the middle
/// button, a drop) does not fit its limit; the box keeps what fits, as before.
void BalonLaLipireTaiata(QLineEdit* camp, IBalonProblema& balon);
/// The same for the text of an editable box, whose keys reach its text through the box.
void BalonLaLipireTaiata(QComboBox* caseta, IBalonProblema& balon);

}  // namespace zav::registry
