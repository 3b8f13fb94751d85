#pragma once
// One BIFF8 record of the workbook stream: its id, its data (owned) and the CONTINUE records
// that carry the rest of its data. Classes derived from it give typed access to the fields of
// records the engine understands; every other record is kept as it is and written back unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "XlsStream.h"
#include "XlsUtils.h"

namespace zav::xls {

class TBaseRecordList;

/// Record ids the loader and the writers need by name.
namespace RecordId {
constexpr uint16_t Formula = 0x0006;
constexpr uint16_t Eof = 0x000A;
constexpr uint16_t FilePass = 0x002F;
constexpr uint16_t Font = 0x0031;
constexpr uint16_t Continue = 0x003C;
constexpr uint16_t ColInfo = 0x007D;
constexpr uint16_t Palette = 0x0092;
constexpr uint16_t Sst = 0x00FC;
constexpr uint16_t LabelSst = 0x00FD;
constexpr uint16_t ExtSst = 0x00FF;
constexpr uint16_t Xf = 0x00E0;
constexpr uint16_t HLink = 0x01B8;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t String = 0x0207;
constexpr uint16_t Row = 0x0208;
constexpr uint16_t Array = 0x0221;
constexpr uint16_t Table = 0x0236;
constexpr uint16_t Style = 0x0293;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t ShrFmla = 0x04BC;
constexpr uint16_t ScreenTip = 0x0800;
constexpr uint16_t Bof = 0x0809;
}  // namespace RecordId

/// Writes bytes to a stream; a short write raises "Error writing output file".
void WriteChecked(TXlsStream& stream, const void* bytes, size_t count);

class TBaseRecord {
 public:
  /// Takes the data bytes; more than 65,535 bytes raise "Record with ID 0x%x is invalid".
  TBaseRecord(uint16_t id, TRecordBytes data);
  TBaseRecord(const TBaseRecord& other);
  TBaseRecord& operator=(const TBaseRecord&) = delete;
  virtual ~TBaseRecord();

  /// A deep copy of the record (same class, data and CONTINUE chain); null gives null.
  static std::unique_ptr<TBaseRecord> CopyTo(const TBaseRecord* record);
  virtual std::unique_ptr<TBaseRecord> DoCopyTo() const;

  /// Writes the header, the data and then the CONTINUE chain.
  virtual void SaveToStream(TXlsStream& stream) const;
  /// Bytes the record takes in the stream, headers of the CONTINUE chain included.
  virtual int64_t TotalSize() const;
  /// Data bytes of the record and its CONTINUE chain.
  virtual int64_t TotalSizeNoHeaders() const;

  uint16_t Id() const { return id_; }
  uint16_t DataSize() const { return static_cast<uint16_t>(data_.size()); }
  const TRecordBytes& Data() const { return data_; }
  /// Replaces the data (the owner adjusts its list's size cache).
  void SetData(TRecordBytes data);

  const TBaseRecord* Continue() const { return continue_.get(); }
  /// Attaches the record that continues this one; a second raises "Trying to add more than one
  /// CONTINUE record to the same record".
  void AddContinue(std::unique_ptr<TBaseRecord> next);
  /// Attaches a CONTINUE at the end of the chain.
  void AppendContinue(std::unique_ptr<TBaseRecord> next);

  /// Bounded field access: a field outside the data raises "Record with ID 0x%x is invalid".
  // The word and cardinal accessors are inline: cells read their row, column and format
  // through them many times over when a sheet is filled and saved.
  uint8_t GetByte(size_t offset) const;
  uint16_t GetWordAt(size_t offset) const {
    RequireSize(offset + 2);
    return GetWord(data_.data(), offset);
  }
  uint32_t GetCardinalAt(size_t offset) const {
    RequireSize(offset + 4);
    return GetCardinal(data_.data(), offset);
  }
  double GetDoubleAt(size_t offset) const;
  /// The whole string at offset, whose length takes strLenLength bytes (1 or 2); a string that
  /// runs past the data raises "Record with ID 0x%x is invalid".
  std::u16string GetStringAt(size_t offset, int strLenLength) const;
  void SetByte(size_t offset, uint8_t value);
  void SetWordAt(size_t offset, uint16_t value) {
    RequireSize(offset + 2);
    SetWord(data_.data(), offset, value);
  }
  void SetCardinalAt(size_t offset, uint32_t value) {
    RequireSize(offset + 4);
    SetCardinal(data_.data(), offset, value);
  }
  void SetDoubleAt(size_t offset, double value);
  /// Raises "Record with ID 0x%x is invalid" unless the data holds at least size bytes.
  void RequireSize(size_t size) const {
    if (data_.size() < size) RaiseInvalid();
  }
  [[noreturn]] void RaiseInvalid() const;

 protected:
  uint8_t* MutableData() { return data_.data(); }

 private:
  uint16_t id_;
  TRecordBytes data_;
  std::unique_ptr<TBaseRecord> continue_;
};

/// CONTINUE: further data of the record before it.
class TContinueRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TContinueRecord>(*this); }
};

/// A record read and dropped: the engine rebuilds it or does not keep it.
class TIgnoreRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TIgnoreRecord>(*this); }
  void SaveToStream(TXlsStream&) const override {}
  int64_t TotalSize() const override { return 0; }
};

/// Stands in a record list for a whole sub-list (not owned), which it saves in its place. Its
/// size is counted by the sub-list's owner.
class TSubListRecord : public TBaseRecord {
 public:
  explicit TSubListRecord(const TBaseRecordList* list) : TBaseRecord(0, {}), list_(list) {}
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TSubListRecord>(*this); }
  void SaveToStream(TXlsStream& stream) const override;
  int64_t TotalSize() const override { return 0; }
  const TBaseRecordList* List() const { return list_; }

 private:
  const TBaseRecordList* list_;
};

}  // namespace zav::xls
