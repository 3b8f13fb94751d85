#pragma once
// Things of a worksheet that stand on ranges of cells: merged cells (MERGEDCELLS) and
// conditional formats (CONDFMT with its CF records). Both keep a list of ranges, written a
// fixed number per record, and move with rows and columns.

#include <cstdint>
#include <memory>
#include <vector>

#include "BaseRecord.h"
#include "RecordLists.h"

namespace zav::xls {

/// A range of cells as stored in these records.
struct TRangeValue {
  uint16_t FirstRow = 0, LastRow = 0, FirstCol = 0, LastCol = 0;
  bool Contains(int row, int col) const { return row >= FirstRow && row <= LastRow && col >= FirstCol && col <= LastCol; }
  bool Overlaps(const TRangeValue& other) const {
    return FirstRow <= other.LastRow && other.FirstRow <= LastRow && FirstCol <= other.LastCol &&
           other.FirstCol <= LastCol;
  }
  bool Inside(const TXlsCellRange& range) const {
    return FirstRow >= range.Top && LastRow <= range.Bottom && FirstCol >= range.Left && LastCol <= range.Right;
  }
  friend bool operator==(const TRangeValue&, const TRangeValue&) = default;
};

/// A list of ranges written in records of at most (8,221 - header) / 8 ranges each.
class TRangeEntry {
 public:
  virtual ~TRangeEntry() = default;
  virtual std::unique_ptr<TRangeEntry> Copy() const = 0;
  /// Reads the entry from its first record (and, for a conditional format, its CF records).
  virtual void LoadFromStream(TXlsStream& stream, const TBaseRecord& first) = 0;

  void SaveToStream(TXlsStream& stream) const { Write(&stream, TXlsCellRange::WholeSheet()); }
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const { Write(&stream, range); }
  int64_t TotalSize() const { return Write(nullptr, TXlsCellRange::WholeSheet()); }
  int64_t TotalRangeSize(const TXlsCellRange& range) const { return Write(nullptr, range); }

  /// Ranges move with rows (columns) inserted or deleted (negative counts) at a position; a range
  /// whose cells are all deleted goes.
  virtual void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo);
  /// Copies of the ranges inside the copied rows (columns), count times, at the destinations.
  void InsertAndCopyRowsOrCols(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                               int destCol, int colCount);
  /// Moves every range by the offsets.
  virtual void ArrangeCopy(int rowOffset, int colOffset);

  std::vector<TRangeValue>& Ranges() { return ranges_; }
  const std::vector<TRangeValue>& Ranges() const { return ranges_; }

 protected:
  /// Bytes before the range count in each record.
  virtual size_t HeaderSize() const = 0;
  virtual uint16_t RecordId() const = 0;
  /// The header of a record holding the given ranges.
  virtual void WriteHeader(uint8_t* header, const std::vector<TRangeValue>& ranges) const {}
  /// What follows each record (a conditional format's CF records).
  virtual int64_t WriteFollowers(TXlsStream* stream) const { return 0; }
  /// Reads count ranges at offset of a record.
  void ReadRanges(const TBaseRecord& record, size_t offset, int count);
  virtual bool KeepsRange(const TRangeValue& range) const { return true; }

  std::vector<TRangeValue> ranges_;

 private:
  int64_t Write(TXlsStream* stream, const TXlsCellRange& range) const;
};

/// MERGEDCELLS: ranges only.
class TMergedCells : public TRangeEntry {
 public:
  std::unique_ptr<TRangeEntry> Copy() const override { return std::make_unique<TMergedCells>(*this); }
  void LoadFromStream(TXlsStream& stream, const TBaseRecord& first) override;

 protected:
  size_t HeaderSize() const override { return 0; }
  uint16_t RecordId() const override { return 0x00E5; }
  /// A merge of a single cell means nothing and goes.
  bool KeepsRange(const TRangeValue& range) const override;
};

/// CONDFMT: CF count, options, bounding range, the ranges; then its CF records.
class TCondFmt : public TRangeEntry {
 public:
  TCondFmt() = default;
  TCondFmt(const TCondFmt& other);
  std::unique_ptr<TRangeEntry> Copy() const override { return std::make_unique<TCondFmt>(*this); }
  /// Reads the header and ranges, then as many CF records as the header says: a short read
  /// raises "Error reading Excel records. File invalid", another record "Invalid conditional
  /// format record".
  void LoadFromStream(TXlsStream& stream, const TBaseRecord& first) override;
  /// Also moves the references in the CF formulas.
  void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) override;
  const std::vector<std::unique_ptr<TBaseRecord>>& Conditions() const { return conditions_; }

 protected:
  size_t HeaderSize() const override { return 12; }
  uint16_t RecordId() const override { return 0x01B0; }
  void WriteHeader(uint8_t* header, const std::vector<TRangeValue>& ranges) const override;
  int64_t WriteFollowers(TXlsStream* stream) const override;

 private:
  uint16_t options_ = 0;
  std::vector<std::unique_ptr<TBaseRecord>> conditions_;
};

/// The range entries of a worksheet in file order, and its merged cells across them.
class TRangeList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  TRangeEntry& Entry(int index) const { return *entries_.at(index); }
  void Add(std::unique_ptr<TRangeEntry> entry) { entries_.push_back(std::move(entry)); }
  void Clear() { entries_.clear(); }
  void CopyFrom(const TRangeList& other);

  /// The merged range holding the cell, or the cell itself.
  TRangeValue MergedRangeOf(int row, int col) const;
  int MergedCount() const;
  TRangeValue MergedRange(int index) const;
  /// The number of merged ranges lying inside a range.
  int MergedCountInside(const TXlsCellRange& range) const;
  /// Merges the cells after removing the merges they overlap; a single cell or a range outside
  /// the sheet is refused silently.
  void Merge(int firstRow, int firstCol, int lastRow, int lastCol);
  /// Removes exactly that merge.
  void Unmerge(int firstRow, int firstCol, int lastRow, int lastCol);

  void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo);
  void InsertAndCopyRowsOrCols(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                               int destCol, int colCount);

  void SaveToStream(TXlsStream& stream) const;
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const;
  int64_t TotalSize() const;
  int64_t TotalRangeSize(const TXlsCellRange& range) const;

 private:
  std::vector<std::unique_ptr<TRangeEntry>> entries_;
};

}  // namespace zav::xls
