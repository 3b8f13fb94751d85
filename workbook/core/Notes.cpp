/*
 * Keeps a sheet's NOTE records sorted by row, then column. Each note stores the object id of a
 * comment shape in TDrawing, and the note's text lives in that shape, not in the record. Adding,
 * deleting, removing rows or columns, and copying ranges keep the list and the drawing's shapes in
 * step. Write serves both saving and measuring: a null stream only adds up sizes.
 */
#include "Notes.h"

#include <algorithm>

#include "Drawing.h"
#include "ExcelString.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr uint16_t kNote = 0x001C;

bool Before(const TNoteRecord& a, const TNoteRecord& b) {
  // Notes are ordered by row first; column only breaks ties.
  return a.Row() != b.Row() ? a.Row() < b.Row() : a.Column() < b.Column();
}

}  // namespace

TNoteRecord::TNoteRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRowColRecord(id, std::move(data)) {
  // 8 bytes hold the row, column, options and object id.
  RequireSize(8);
}

std::unique_ptr<TNoteRecord> TNoteRecord::Create(int row, int column, int objId, std::u16string_view author) {
  // The options word is left 0.
  std::vector<uint8_t> data(8, 0);
  SetWord(data.data(), 0, static_cast<uint16_t>(row));
  SetWord(data.data(), 2, static_cast<uint16_t>(column));
  SetWord(data.data(), 6, static_cast<uint16_t>(objId));
  // The author follows the 8 fixed bytes as a string with a 2-byte length; a single 0 byte is
  // appended after it.
  const auto name = TExcelString(2, false, std::u16string(author)).ToBytes();
  data.insert(data.end(), name.begin(), name.end());
  data.push_back(0);
  return std::make_unique<TNoteRecord>(kNote, std::move(data));
}

std::u16string TNoteRecord::Author() const {
  // 11 bytes are the 8 fixed ones plus the author's 2-byte length and option byte; a shorter
  // record gives no author.
  if (DataSize() < 11) return {};
  return GetStringAt(8, 2);
}

void TNoteList::Insert(std::unique_ptr<TNoteRecord> note) {
  // upper_bound puts a note after any already at the same cell, so loaded duplicates keep their
  // arrival order.
  const auto at = std::upper_bound(notes_.begin(), notes_.end(), note,
                                   [](const auto& a, const auto& b) { return Before(*a, *b); });
  notes_.insert(at, std::move(note));
}

void TNoteList::SortNotes() {
  std::stable_sort(notes_.begin(), notes_.end(), [](const auto& a, const auto& b) { return Before(*a, *b); });
}

void TNoteList::AddRecord(std::unique_ptr<TNoteRecord> note) { Insert(std::move(note)); }

void TNoteList::CopyFrom(const TNoteList& other) {
  // Copies are appended without clearing or sorting, and they keep the object ids of the other
  // list's notes.
  for (const auto& note : other.notes_) notes_.push_back(std::make_unique<TNoteRecord>(*note));
}

std::vector<TNoteRecord*> TNoteList::GetRowNotes(int row) const {
  std::vector<TNoteRecord*> found;
  // The list order makes the result run by column.
  for (const auto& note : notes_)
    if (note->Row() == row) found.push_back(note.get());
  return found;
}

TNoteRecord* TNoteList::Find(int row, int column) const {
  for (const auto& note : notes_)
    if (note->Row() == row && note->Column() == column) return note.get();
  return nullptr;
}

TNoteRecord& TNoteList::Add(int row, int column, std::u16string_view text, TDrawing& drawing) {
  if (row < 0 || row > kMaxRow)
    RaiseXls(XlsMessage::IndexOutOfRange, {static_cast<long long>(row), std::string("Row"), 0LL, static_cast<long long>(kMaxRow)});
  if (column < 0 || column > kMaxColumn)
    RaiseXls(XlsMessage::IndexOutOfRange,
             {static_cast<long long>(column), std::string("Column"), 0LL, static_cast<long long>(kMaxColumn)});
  // Any note already on the cell goes first, with its box, so Add leaves one note there.
  Delete(row, column, drawing);
  const int objId = drawing.AddComment(row, column, text);
  // A note made here has an empty author.
  auto note = TNoteRecord::Create(row, column, objId, u"");
  // The reference stays valid after the move, because the unique_ptr keeps the record where it is.
  TNoteRecord& added = *note;
  Insert(std::move(note));
  return added;
}

void TNoteList::Delete(int row, int column, TDrawing& drawing) {
  for (size_t i = 0; i < notes_.size(); ++i) {
    if (notes_[i]->Row() != row || notes_[i]->Column() != column) continue;
    // The box is deleted only if the drawing has a shape for the id.
    if (TEscherContainer* box = drawing.ShapeOfObject(notes_[i]->ObjId())) drawing.DeleteShape(*box);
    notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(i));
    // Only the first note on the cell is removed.
    return;
  }
}

std::u16string TNoteList::GetText(const TNoteRecord& note, const TDrawing& drawing) const {
  return drawing.CommentText(note.ObjId());
}

void TNoteList::SetText(TNoteRecord& note, std::u16string_view text, TDrawing& drawing) {
  drawing.SetCommentText(note.ObjId(), text);
}

void TNoteList::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo,
                                   TDrawing& drawing) {
  // Walking backwards lets erasing at i leave the notes still to visit unshifted.
  for (size_t i = notes_.size(); i-- > 0;) {
    TNoteRecord& note = *notes_[i];
    // A negative count deletes -count rows from rowPos: rowPos 5 and rowCount -3 drop notes in
    // rows 5 to 7.
    const bool deletedRow = rowCount < 0 && note.Row() >= rowPos && note.Row() < rowPos - rowCount;
    const bool deletedColumn = colCount < 0 && note.Column() >= colPos && note.Column() < colPos - colCount;
    if (deletedRow || deletedColumn) {
      if (TEscherContainer* box = drawing.ShapeOfObject(note.ObjId())) drawing.DeleteShape(*box);
      notes_.erase(notes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    note.ArrangeInsert(rowPos, rowCount, sheetInfo, colCount, colPos);
  }
}

void TNoteList::InsertAndCopyRange(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                                   int destCol, int colCount, TDrawing& drawing) {
  std::vector<std::unique_ptr<TNoteRecord>> copies;
  auto copyNote = [&](const TNoteRecord& note, int rowOffset, int colOffset) {
    auto copy = std::make_unique<TNoteRecord>(note);
    copy->ArrangeCopy(rowOffset, colOffset);
    // Without a shape, the copy keeps the original's object id.
    if (drawing.ShapeOfObject(note.ObjId())) copy->SetObjId(drawing.CopyObject(note.ObjId(), rowOffset, colOffset));
    copies.push_back(std::move(copy));
  };
  for (const auto& note : notes_) {
    if (note->Row() >= firstRow && note->Row() <= lastRow)
      for (int copy = 0; copy < rowCount; ++copy) copyNote(*note, destRow + copy * (lastRow - firstRow + 1) - firstRow, 0);
    // A note inside both the row range and the column range is copied by both loops.
    if (note->Column() >= firstCol && note->Column() <= lastCol)
      for (int copy = 0; copy < colCount; ++copy) copyNote(*note, 0, destCol + copy * (lastCol - firstCol + 1) - firstCol);
  }
  // Copies are appended only after the loop, so notes_ does not grow while it is walked; SortNotes
  // then restores the row and column order.
  for (auto& copy : copies) notes_.push_back(std::move(copy));
  SortNotes();
}

int64_t TNoteList::Write(TXlsStream* stream, const TXlsCellRange& range) const {
  int64_t size = 0;
  for (const auto& note : notes_) {
    // A note outside the range is neither written nor counted.
    if (!range.HasRow(note->Row()) || !range.HasColumn(note->Column())) continue;
    if (stream) note->SaveToStream(*stream);
    size += note->TotalSize();
  }
  return size;
}

}  // namespace zav::xls
