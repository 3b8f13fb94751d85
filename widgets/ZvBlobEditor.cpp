/*
 * Shows a field's text in a modal memo dialog and writes it back to the dataset on OK. The static
 * edit builds the dialog on the stack, parented to the grid, and fills the memo from the source's
 * current row. After exec returns it stores the text in the field. resizeEvent lays out the dialog
 * by hand, with the buttons at the bottom right and the memo above them.
 */
#include "ZvBlobEditor.h"

#include <QPushButton>

#include "Query.h"
#include "TZvDBGrid.h"
#include "ZvDataSource.h"
#include "ZvTextEdit.h"

namespace zav::widgets {

ZvBlobEditor::ZvBlobEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      memo_(new ZvTextEdit(this)),
      ok_(new QPushButton(QStringLiteral("&OK"), this)),
      cancel_(new QPushButton(QStringLiteral("&Cancel"), this)) {
  memo_->setObjectName(QStringLiteral("Memo"));
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 300);
}

void ZvBlobEditor::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int buttonWidth = ok_->sizeHint().width();
  const int buttonHeight = ok_->sizeHint().height();
  // Example with an 80 x 24 button hint in a 420 x 300 dialog: the buttons sit at top 271, OK at x
  // 250 and Cancel at x 335, and the memo is 410 x 251 from (5, 5).
  const int buttonTop = height() - buttonHeight - 5;
  ok_->setGeometry(width() - 2 * buttonWidth - 10, buttonTop, buttonWidth, buttonHeight);
  cancel_->setGeometry(width() - buttonWidth - 5, buttonTop, buttonWidth, buttonHeight);
  memo_->setGeometry(5, 5, width() - 10, buttonTop - 15 - 5);
}

void ZvBlobEditor::edit(TZvDBGrid& grid, ZvDataSource& source, int field, bool writable) {
  ZvBlobEditor editor(&grid);
  editor.setWindowTitle(source.fieldInfo(field).name);
  editor.memo_->setPlainText(source.displayText(source.currentRow(), field));
  // A read-only grid, column or dataset keeps its text: OK stays disabled.
  editor.ok_->setEnabled(writable);
  if (editor.exec() != QDialog::Accepted || !writable || !source.DataSet()) return;
  db::Query& dataset = *source.DataSet();
  // Only a browsing dataset is switched to edit; one that is already editing or inserting keeps
  // its state.
  if (dataset.state() == db::DatasetState::Browse) dataset.edit();
  dataset.field(field).setValue(db::Value(editor.memo_->toPlainText().toStdString()));
}

}  // namespace zav::widgets
