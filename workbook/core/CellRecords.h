#pragma once
// The cells that hold a value of their own: BLANK, BOOLERR, NUMBER and RK, the RK number
// encoding, and MULBLANK and MULRK, which are split into single cells when loaded. Runs of RK
// and of BLANK cells are joined back into MULRK and MULBLANK records when saved.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "RowColRecords.h"

namespace zav::xls {

/// The number an RK value stands for.
double DecodeRK(uint32_t rk);
/// The RK value of a number, when one decodes to exactly the same number.
std::optional<uint32_t> EncodeRK(double value);

/// BLANK: a formatted cell without a value.
class TBlankRecord : public TCellRecord {
 public:
  TBlankRecord(uint16_t id, TRecordBytes data);
  static std::unique_ptr<TBlankRecord> Create(int row, int column, int xf);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TBlankRecord>(*this); }

  bool CanJoinNext(const TCellRecord* next, int maxColumn) const override;
  void SaveFirstMul(TXlsStream& stream, int joinedSize) const override;
  void SaveMidMul(TXlsStream& stream) const override;
  void SaveLastMul(TXlsStream& stream) const override;
  int64_t SizeFirstMul() const override { return 10; }
  int64_t SizeMidMul() const override { return 2; }
  int64_t SizeLastMul() const override { return 4; }
};

/// BOOLERR: a boolean, or an error code (the value byte when the is-error byte is 1).
class TBoolErrRecord : public TCellRecord {
 public:
  TBoolErrRecord(uint16_t id, TRecordBytes data);
  static std::unique_ptr<TBoolErrRecord> Create(int row, int column, int xf);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TBoolErrRecord>(*this); }

  /// A boolean, or the error (an unknown code reads as #NULL!).
  XlsVariant GetValue() const override;
  /// A boolean, an error, or the exact text of an error ("#N/A"); anything else raises "Invalid
  /// cell value" or, for another text, "Invalid cell error code".
  void SetValue(const XlsVariant& value) override;
};

/// NUMBER: an IEEE double.
class TNumberRecord : public TCellRecord {
 public:
  TNumberRecord(uint16_t id, TRecordBytes data);
  static std::unique_ptr<TNumberRecord> Create(int row, int column, int xf);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TNumberRecord>(*this); }
  XlsVariant GetValue() const override { return GetDoubleAt(6); }
  void SetValue(const XlsVariant& value) override;
};

/// RK: a number in the 32-bit RK form.
class TRKRecord : public TCellRecord {
 public:
  TRKRecord(uint16_t id, TRecordBytes data);
  static std::unique_ptr<TRKRecord> Create(int row, int column, int xf, uint32_t rk = 0);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TRKRecord>(*this); }
  XlsVariant GetValue() const override { return DecodeRK(RK()); }
  /// A number that has no RK form raises "Invalid cell value".
  void SetValue(const XlsVariant& value) override;
  uint32_t RK() const { return GetCardinalAt(6); }

  bool CanJoinNext(const TCellRecord* next, int maxColumn) const override;
  void SaveFirstMul(TXlsStream& stream, int joinedSize) const override;
  void SaveMidMul(TXlsStream& stream) const override;
  void SaveLastMul(TXlsStream& stream) const override;
  int64_t SizeFirstMul() const override { return 14; }
  int64_t SizeMidMul() const override { return 6; }
  int64_t SizeLastMul() const override { return 8; }
};

/// MULBLANK and MULRK as read: row, first column, items, last column. They live only while a
/// sheet loads: each item becomes a cell of its own.
class TMultipleValueRecord : public TBaseRecord {
 public:
  TMultipleValueRecord(uint16_t id, std::vector<uint8_t> data, size_t itemSize);
  int Row() const { return GetWordAt(0); }
  /// True when every item has been extracted.
  bool Eof() const;
  /// The cell of the next item.
  virtual std::unique_ptr<TCellRecord> ExtractOneRecord() = 0;

 protected:
  size_t ItemOffset() const { return 4 + index_ * itemSize_; }
  int ItemColumn() const { return GetWordAt(2) + static_cast<int>(index_); }
  void Advance() { ++index_; }

 private:
  size_t itemSize_;
  size_t index_ = 0;
};

class TMulBlankRecord : public TMultipleValueRecord {
 public:
  TMulBlankRecord(uint16_t id, std::vector<uint8_t> data) : TMultipleValueRecord(id, std::move(data), 2) {}
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TMulBlankRecord>(*this); }
  std::unique_ptr<TCellRecord> ExtractOneRecord() override;
};

class TMulRKRecord : public TMultipleValueRecord {
 public:
  TMulRKRecord(uint16_t id, std::vector<uint8_t> data) : TMultipleValueRecord(id, std::move(data), 6) {}
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TMulRKRecord>(*this); }
  std::unique_ptr<TCellRecord> ExtractOneRecord() override;
};

}  // namespace zav::xls
