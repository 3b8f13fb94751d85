/*
 * Paste and drop accept only data that holds text; insertFromMimeData checks canInsertFromMimeData
 * first and ignores anything else.
 */
#include "ZvTextEdit.h"

#include <QMimeData>

namespace zav::widgets {

bool ZvTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void ZvTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!canInsertFromMimeData(source)) return;
  insertPlainText(source->text());
}

}  // namespace zav::widgets
