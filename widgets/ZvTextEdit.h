#pragma once
// The program's multi-line text box. It pastes and takes drops of text only: asked to paste
// what holds no text (an empty clipboard, which is the usual state on X11 once the program that
// copied has closed, or a picture), it does nothing, where a plain text edit of this Qt ends
// the whole program.

#include <QPlainTextEdit>

namespace zav::widgets {

class ZvTextEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ZvTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

 protected:
  /// True only for data that holds text.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  /// Inserts the data's text as plain text; data without text is ignored.
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace zav::widgets
