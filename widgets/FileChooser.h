#pragma once
// What every file chooser of the program has: a size at which its columns (name, size, type,
// date) are not cut, modification dates written as the program writes dates ("dd.MM.yyyy HH:mm")
// and file sizes in the program's language, not in the system's locale, which may be English.

class QFileDialog;

namespace zav::widgets {

/// Sizes the chooser and its file list and gives its date and size columns the program's format. Call it
/// before the chooser is shown.
void prepareFileChooser(QFileDialog& dialog);

}  // namespace zav::widgets
