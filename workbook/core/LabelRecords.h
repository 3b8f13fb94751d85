#pragma once
// Text cells: LABELSST (a cell pointing at a shared string), LABEL (a cell holding its own
// text, only read) and STRING (the text result of a formula, written by the formula itself).

#include <memory>
#include <string>
#include <vector>

#include "RowColRecords.h"
#include "Sst.h"

namespace zav::xls {

/// LABELSST: row, column, XF, then the string's index in the saved table (u32 at 6).
class TLabelSSTRecord : public TCellRecord {
 public:
  /// A record read from a file; it is bound to the table by AttachToSST.
  TLabelSSTRecord(uint16_t id, TRecordBytes data);
  /// A new empty text cell bound to the table.
  static std::unique_ptr<TLabelSSTRecord> CreateFromData(int row, int column, int xf, TSST* sst);
  /// A copy shares the table entry and counts one more use of it.
  TLabelSSTRecord(const TLabelSSTRecord& other);
  ~TLabelSSTRecord() override;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TLabelSSTRecord>(*this); }

  /// Binds a loaded record to the table (still in file order): an index outside it raises
  /// "Error reading Excel records. File invalid".
  void AttachToSST(TSST* sst);

  XlsVariant GetValue() const override;
  void SetValue(const XlsVariant& value) override;
  void SetText(std::u16string_view text);
  void SetRichText(std::u16string_view text, const std::vector<TXlsRichRun>& runs);
  std::u16string Text() const;
  std::vector<TXlsRichRun> RichRuns() const;

  /// Writes the record with the saved index of its entry (the table is saved first).
  void SaveToStream(TXlsStream& stream) const override;

  int64_t Position() const { return position_; }

 private:
  TSST* sst_ = nullptr;
  int64_t position_ = -1;
};

/// LABEL: a text cell holding its own string (2-byte count at 6). Only read.
class TLabelRecord : public TCellRecord {
 public:
  TLabelRecord(uint16_t id, TRecordBytes data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TLabelRecord>(*this); }
  XlsVariant GetValue() const override;
};

/// STRING: the text result of the formula before it. Never written from a list: the formula
/// writes its own.
class TStringRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TStringRecord>(*this); }
  void SaveToStream(TXlsStream&) const override {}
  int64_t TotalSize() const override { return 0; }
  std::u16string Value() const;
};

/// A STRING record holding text, continued in CONTINUE records when it does not fit in one.
std::unique_ptr<TBaseRecord> MakeStringRecord(std::u16string_view text);

}  // namespace zav::xls
