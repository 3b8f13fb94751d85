#pragma once
// Small behaviours the registry's forms give their text boxes.

class QComboBox;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QString;
class QWidget;

namespace zav::widgets {
class TNumericF;
}

namespace zav::registry {

class IBalonProblema;

/// A key or a paste the numeric box refuses is explained in the balloon at the box: how a number
/// is typed there.
void BalonLaNumarRefuzat(widgets::TNumericF* numar, IBalonProblema& balon);

/// Whether `text` holds a line break or a tab, which a one-line box shows as a blank.
bool AreMaiMulteRanduri(const QString& text);
/// `text` on one line: each run of line breaks and tabs becomes a blank, at either end it goes.
QString TextPeUnRand(QString text);

/// The letters a text box keeps.
enum class Litere { CaTastate, Mari, Mici };

/// A one-line box of a dossier or an act: a line break or a tab pasted into it becomes the blank
/// the box shows it as (at either end of the text it goes), so that the table keeps the text on
/// one line, as the clerk saw it; the letters as `litere` says.
void TextPeOLinie(QLineEdit* camp, Litere litere = Litere::CaTastate);

/// Keeps the box's text in upper case as the operator types or pastes.
void ScrieCuMajuscule(QLineEdit* camp);

/// True for Enter pressed on one of the dialog's entry fields: the dialog then moves the focus
/// to the next control in tab order instead of pressing a button.
bool EnterDeTrecere(const QDialog& dialog, const QKeyEvent* tasta);

/// Enter (outside a button or a multi-line text) moves the focus to the next control of `forma`;
/// true when it did, so the caller's key handler stops there.
bool EnterLaUrmatorul(QWidget* forma, QKeyEvent* event);

/// Lets Enter in an editable box reach its dialog, which moves on, also when the box's text stands
/// selected (reached by Enter or Tab): Qt would take that Enter as accepting the text's completion
/// and keep the focus in the box. The text stays as it is.
void EnterTreceDinCaseta(QComboBox* caseta);

}  // namespace zav::registry
