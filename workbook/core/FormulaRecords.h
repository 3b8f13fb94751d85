#pragma once
// Records that carry formula tokens: FORMULA (with its ARRAY or TABLE), NAME, SHRFMLA.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "FormulaArrange.h"
#include "FormulaDecoder.h"
#include "RowColRecords.h"

namespace zav::xls {

/// ARRAY: the formula shared by a block of cells entered as an array formula.
class TArrayRecord : public TBaseRecord {
 public:
  TArrayRecord(uint16_t id, std::vector<uint8_t> data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TArrayRecord>(*this); }
  std::span<const uint8_t> Tokens() const;
  std::span<const uint8_t> Extra() const;
};

/// TABLE: a data table's range and input cells. Loading asks for it to be recalculated.
class TTableRecord : public TBaseRecord {
 public:
  TTableRecord(uint16_t id, std::vector<uint8_t> data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TTableRecord>(*this); }
  bool TwoInputs() const { return (GetWordAt(6) & 0x08) != 0; }
  /// Moves rows at or after rowPos by rowCount and columns at or after colPos by colCount,
  /// capped at the last row and column.
  void MoveCells(int rowPos, int rowCount, int colPos, int colCount);
  int RowInputRow() const { return GetWordAt(8); }
  int RowInputColumn() const { return GetWordAt(10); }
  int ColInputRow() const { return GetWordAt(12); }
  int ColInputColumn() const { return GetWordAt(14); }
};

/// FORMULA: a cell with its tokens and cached result; owns the ARRAY or TABLE that follows it
/// and, when the result is a text, writes that text in a STRING record after itself.
class TFormulaRecord : public TCellRecord {
 public:
  TFormulaRecord(uint16_t id, TRecordBytes data);
  TFormulaRecord(const TFormulaRecord& other);
  /// A formula cell with the given tokens (length word not included), the array constants that
  /// follow them, and cached value, marked to be calculated again, since nothing here works its
  /// result out.
  static std::unique_ptr<TFormulaRecord> CreateFromData(int row, int column, int xf, std::span<const uint8_t> tokens,
                                                        const XlsVariant& value, std::span<const uint8_t> extra = {});
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TFormulaRecord>(*this); }
  TFormulaRecord* AsFormula() override { return this; }
  const TFormulaRecord* AsFormula() const override { return this; }

  XlsVariant GetValue() const override { return value_; }
  /// The cached result as the cell shows it until the formula is calculated again; the
  /// record's result bytes follow it (an empty value is stored as 0).
  void SetCachedValue(const XlsVariant& value);
  /// Takes the text of the STRING record that follows the formula as its result; result bytes
  /// that already say "text" are kept as read, so a file comes back byte for byte.
  void SetStringResult(std::u16string text);
  /// True when the cached result is a text, written in a STRING record.
  bool HasStringResult() const { return std::holds_alternative<std::u16string>(value_); }

  /// Sets the option that makes the programs reading the file calculate the formula instead of
  /// showing its cached result.
  void MarkForRecalculation();

  std::span<const uint8_t> Tokens() const;
  std::span<const uint8_t> Extra() const;
  /// The formula text, "=" first.
  std::u16string FormulaText(const TFormulaContext& context) const;

  /// True when the formula only points at a shared or array formula; key = row | column << 16
  /// of the cell it names.
  bool IsExp(uint32_t& key) const;
  /// Replaces the pointer by the shared formula's tokens made absolute for this cell.
  void MixShared(const TBaseRecord& sharedFormula);

  /// Moves the cell, the references of its tokens and its data table for inserted or deleted
  /// rows and columns.
  void ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos) override;
  /// For a copied formula: relative references, the data table and the cell move by the offsets.
  void ArrangeCopy(int rowOffset, int colOffset) override;
  /// Moves the 3-D references and name tokens for a change of sheets.
  void ArrangeInsertSheets(const TSheetChange& change);

  void AttachArray(std::unique_ptr<TBaseRecord> array);
  void AttachTable(std::unique_ptr<TBaseRecord> table);
  const TArrayRecord* Array() const { return array_.get(); }
  const TTableRecord* Table() const { return table_.get(); }

  /// The FORMULA record, then its ARRAY, then its TABLE, then the STRING of a text result.
  void SaveToStream(TXlsStream& stream) const override;
  int64_t TotalSize() const override;
  int64_t TotalSizeNoHeaders() const override;

 private:
  void ReadCachedValue();
  std::unique_ptr<TBaseRecord> StringResultRecord() const;
  XlsVariant value_;
  std::unique_ptr<TArrayRecord> array_;
  std::unique_ptr<TTableRecord> table_;
};

/// SHRFMLA: a formula shared by a block of cells, found by the key of its first cell.
class TShrFmlaRecord : public TBaseRecord {
 public:
  TShrFmlaRecord(uint16_t id, std::vector<uint8_t> data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TShrFmlaRecord>(*this); }
  /// row | column << 16 of the first cell.
  uint32_t Key() const { return key_; }
  /// The key of the formula the shared formula was read after.
  void SetKey(uint32_t key) { key_ = key; }
  std::span<const uint8_t> Tokens() const;

 private:
  uint32_t key_;
};

/// NAME: a defined name with its formula.
class TNameRecord : public TBaseRecord {
 public:
  TNameRecord(uint16_t id, std::vector<uint8_t> data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TNameRecord>(*this); }

  /// The name; built-in names read as their published texts (Print_Area, ...).
  std::u16string Name() const;
  /// The sheet a local name belongs to (0-based), -1 for a global name.
  int SheetIndex() const { return GetWordAt(8) - 1; }
  std::span<const uint8_t> Tokens() const;
  std::span<const uint8_t> Extra() const;

  /// For a formula that is one 3-D reference or area: its rows, columns and EXTERNSHEET index;
  /// -1 for any other formula.
  int FirstRow() const;
  int LastRow() const;
  int FirstColumn() const;
  int LastColumn() const;
  int ExternSheet() const;
  /// Set a coordinate of a name that is one 3-D reference or area; a reference is widened into
  /// an area first. Other formulas are left unchanged. A name in a list is changed through
  /// TNameRecordList::SetNameCoordinate, which follows the change of size.
  void SetFirstRow(int row) { SetCoordinate(0, row); }
  void SetLastRow(int row) { SetCoordinate(1, row); }
  void SetFirstColumn(int column) { SetCoordinate(2, column); }
  void SetLastColumn(int column) { SetCoordinate(3, column); }

  /// Moves the references of the formula for inserted or deleted rows and columns.
  void ArrangeInsert(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colCount, int colPos);
  /// A name local to a sheet at or after position moves by count; global names stay.
  void ArrangeSheets(int position, int count);
  /// Moves the 3-D references and name tokens for a change of sheets.
  void ArrangeInsertSheets(const TSheetChange& change);
  /// Makes the name local to a sheet (-1: global).
  void SetSheetIndex(int sheet) { SetWordAt(8, static_cast<uint16_t>(sheet + 1)); }

 private:
  size_t TokensOffset() const;
  bool SingleArea(int& externSheet, int& r1, int& r2, int& c1, int& c2) const;
  void SetCoordinate(int which, int value);
};

}  // namespace zav::xls
