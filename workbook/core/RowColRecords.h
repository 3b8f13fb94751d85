#pragma once
// Records whose data begins with a row and a column: the base of cell records and ROW records.

#include <cstdint>
#include <memory>

#include "BaseRecord.h"
#include "XlsCellValue.h"

namespace zav::xls {

class TFormulaRecord;

constexpr int kMaxRow = 65535;
constexpr int kMaxColumn = 255;

/// Tells which sheet an EXTERNSHEET index of a 3-D reference stands for (-1 when none), and
/// finds or adds the index that stands for a sheet of this workbook.
class TExternSheetResolver {
 public:
  virtual ~TExternSheetResolver() = default;
  virtual int SheetOf(int externSheet) const = 0;
  virtual int ExternSheetOf(int sheet) { return -1; }
};

/// Which sheet a row or column change happens on, and which sheet's records are being moved.
/// Negative values mean none. References resolves the sheets of 3-D references.
struct TSheetInfo {
  int InsSheet = -1;
  int FormulaSheet = -1;
  const TExternSheetResolver* References = nullptr;
};

/// A record with Row (u16 at 0) and Column (u16 at 2); shorter data is refused.
class TBaseRowColRecord : public TBaseRecord {
 public:
  TBaseRowColRecord(uint16_t id, TRecordBytes data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TBaseRowColRecord>(*this); }

  int Row() const { return GetWordAt(0); }
  int Column() const { return GetWordAt(2); }
  void SetRow(int row) { SetWordAt(0, static_cast<uint16_t>(row)); }
  void SetColumn(int column) { SetWordAt(2, static_cast<uint16_t>(column)); }

  /// Moves the record for rows or columns inserted (positive counts) on its own sheet; a result
  /// past row 65535 or column 255 raises "Too many entries".
  virtual void ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos);
  /// Adds the offsets to row and column (used on copies made for copying rows and columns).
  virtual void ArrangeCopy(int rowOffset, int colOffset);
};

/// A cell: row, column and XF index (u16 at 4). The hooks below let a run of cells be written
/// as one joined record (MULRK, MULBLANK); a plain cell writes itself alone.
class TCellRecord : public TBaseRowColRecord {
 public:
  TCellRecord(uint16_t id, TRecordBytes data);
  /// A cell record of dataSize zero bytes with row, column and XF set.
  static TRecordBytes MakeCellData(int row, int column, int xf, size_t dataSize);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TCellRecord>(*this); }

  int XF() const { return GetWordAt(4); }
  void SetXF(int xf) { SetWordAt(4, static_cast<uint16_t>(xf)); }

  /// The cell itself when it is a formula, else null; the cell lists ask this of every cell
  /// they take in or give up, where a cast would cost more than the rest of the work.
  virtual TFormulaRecord* AsFormula() { return nullptr; }
  virtual const TFormulaRecord* AsFormula() const { return nullptr; }

  virtual XlsVariant GetValue() const { return {}; }
  virtual void SetValue(const XlsVariant&) {}
  virtual bool CanJoinNext(const TCellRecord* next, int maxColumn) const { return false; }
  /// The first cell of a joined run writes the joined record's header (joinedSize data bytes).
  virtual void SaveFirstMul(TXlsStream& stream, int joinedSize) const { SaveToStream(stream); }
  virtual void SaveMidMul(TXlsStream&) const {}
  virtual void SaveLastMul(TXlsStream&) const {}
  virtual int64_t SizeFirstMul() const { return TotalSize(); }
  virtual int64_t SizeMidMul() const { return TotalSize(); }
  virtual int64_t SizeLastMul() const { return TotalSize(); }
};

/// ROW: the height, column span, options and format of a row (16 data bytes).
class TRowRecord : public TBaseRowColRecord {
 public:
  TRowRecord(uint16_t id, TRecordBytes data);
  /// A standard ROW record: height 255 twips, options 0x0100, XF 15.
  static std::unique_ptr<TRowRecord> CreateStandard(int row);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TRowRecord>(*this); }

  int Height() const { return GetWordAt(6); }
  void SetHeight(int height) { SetWordAt(6, static_cast<uint16_t>(height)); }
  int FirstColumn() const { return GetWordAt(2); }
  void SetFirstColumn(int column) { SetWordAt(2, static_cast<uint16_t>(column)); }
  int LastColumnPlusOne() const { return GetWordAt(4); }
  void SetLastColumnPlusOne(int column) { SetWordAt(4, static_cast<uint16_t>(column)); }
  int Options() const { return GetWordAt(12); }
  void SetOptions(int options) { SetWordAt(12, static_cast<uint16_t>(options)); }
  int OutlineLevel() const { return Options() & 0x07; }
  bool Hidden() const { return (Options() & 0x20) != 0; }
  void SetHidden(bool hidden) { SetOptions(hidden ? Options() | 0x20 : Options() & ~0x20); }
  /// Without the "height set by hand" bit the height follows the content.
  bool AutoHeight() const { return (Options() & 0x40) == 0; }
  void SetAutoHeight(bool automatic) { SetOptions(automatic ? Options() & ~0x40 : Options() | 0x40); }
  /// 15 unless the row is formatted, else the low 12 bits of the XF word.
  int GetXF() const;
  void SetXF(int xf);
  /// False only for a row with the options of a standard one (0x00, 0x01).
  bool IsModified() const;
  /// Writes the record clipped to the columns left..right.
  void SaveRangeToStream(TXlsStream& stream, int left, int right) const;
};

}  // namespace zav::xls
