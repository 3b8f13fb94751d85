#pragma once
// Cell notes (NOTE records): the cell, options, the id of the drawing object whose text box
// holds the note's text, and the author. The notes of a sheet are kept in row and column order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RecordLists.h"
#include "RowColRecords.h"

namespace zav::xls {

class TDrawing;

/// NOTE: row, column, options, object id (u16 at 6), author.
class TNoteRecord : public TBaseRowColRecord {
 public:
  TNoteRecord(uint16_t id, std::vector<uint8_t> data);
  static std::unique_ptr<TNoteRecord> Create(int row, int column, int objId, std::u16string_view author);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TNoteRecord>(*this); }
  int ObjId() const { return GetWordAt(6); }
  void SetObjId(int id) { SetWordAt(6, static_cast<uint16_t>(id)); }
  std::u16string Author() const;
};

class TNoteList {
 public:
  int Count() const { return static_cast<int>(notes_.size()); }
  TNoteRecord& Item(int index) const { return *notes_.at(index); }
  /// A loaded note, at its place.
  void AddRecord(std::unique_ptr<TNoteRecord> note);
  void Clear() { notes_.clear(); }
  void CopyFrom(const TNoteList& other);
  /// The notes of a row, by column.
  std::vector<TNoteRecord*> GetRowNotes(int row) const;
  /// The note of a cell, or null.
  TNoteRecord* Find(int row, int column) const;

  /// A new note at (row, column) with its comment box in the drawing; a row outside 0..65535
  /// or a column outside 0..255 raise the index message naming "Row" or "Column".
  TNoteRecord& Add(int row, int column, std::u16string_view text, TDrawing& drawing);
  /// Removes the note of a cell and its comment box.
  void Delete(int row, int column, TDrawing& drawing);
  std::u16string GetText(const TNoteRecord& note, const TDrawing& drawing) const;
  void SetText(TNoteRecord& note, std::u16string_view text, TDrawing& drawing);

  /// Notes move with rows (columns) inserted or deleted; deleted ones lose their boxes.
  void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo,
                          TDrawing& drawing);
  /// Notes of the copied rows (columns) are copied, with copies of their boxes.
  void InsertAndCopyRange(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                          int destCol, int colCount, TDrawing& drawing);

  void SaveToStream(TXlsStream& stream) const { Write(&stream, TXlsCellRange::WholeSheet()); }
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const { Write(&stream, range); }
  int64_t TotalSize() const { return Write(nullptr, TXlsCellRange::WholeSheet()); }
  int64_t TotalRangeSize(const TXlsCellRange& range) const { return Write(nullptr, range); }

 private:
  int64_t Write(TXlsStream* stream, const TXlsCellRange& range) const;
  void Insert(std::unique_ptr<TNoteRecord> note);
  void SortNotes();

  std::vector<std::unique_ptr<TNoteRecord>> notes_;  // by row, then column
};

}  // namespace zav::xls
