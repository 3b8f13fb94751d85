/*
 * Implements the BIFF8 record: a 16-bit id, up to 65,535 data bytes, and an owned, singly linked
 * chain of CONTINUE records. Saving writes a 4-byte header (the id, then the data size) before the
 * data of each link. The size methods walk the same chain, so for this base class TotalSize
 * matches what SaveToStream writes. The field accessors check bounds against this record's own
 * data only, not the chain.
 */
#include "BaseRecord.h"

#include "RecordLists.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

void WriteChecked(TXlsStream& stream, const void* bytes, size_t count) {
  // A zero count skips the call, so empty data never reaches the stream; any write that comes back
  // short raises.
  if (count > 0 && stream.Write(bytes, count) != count) RaiseXls(XlsMessage::ErrorWritingOutput);
}

TBaseRecord::TBaseRecord(uint16_t id, TRecordBytes data) : id_(id), data_(std::move(data)) {
  // The header's size field has 16 bits, so data of 65,536 bytes or more could not be written and
  // is refused here.
  if (data_.size() > 0xFFFF) RaiseInvalid();
}

// The CONTINUE chain is copied, written, sized and freed in loops rather than by recursion, so
// that a record with a very long chain cannot exhaust the stack.
TBaseRecord::TBaseRecord(const TBaseRecord& other) : id_(other.id_), data_(other.data_) {
  std::unique_ptr<TBaseRecord>* tail = &continue_;
  for (const TBaseRecord* next = other.continue_.get(); next; next = next->continue_.get()) {
    *tail = std::make_unique<TContinueRecord>(next->id_, next->data_);
    // tail always points at the empty slot where the next copy goes, so the copy keeps the
    // source's order.
    tail = &(*tail)->continue_;
  }
}

TBaseRecord::~TBaseRecord() {
  // Each link is detached before its owner is freed, so the chain is freed one node per loop turn
  // and never through nested destructor calls.
  std::unique_ptr<TBaseRecord> next = std::move(continue_);
  while (next) next = std::move(next->continue_);
}

std::unique_ptr<TBaseRecord> TBaseRecord::CopyTo(const TBaseRecord* record) {
  return record ? record->DoCopyTo() : nullptr;
}

std::unique_ptr<TBaseRecord> TBaseRecord::DoCopyTo() const { return std::make_unique<TBaseRecord>(*this); }

void TBaseRecord::SaveToStream(TXlsStream& stream) const {
  uint8_t header[4];
  SetWord(header, 0, id_);
  // DataSize narrows to 16 bits; the constructor and SetData keep the data within that range.
  SetWord(header, 2, DataSize());
  WriteChecked(stream, header, sizeof header);
  WriteChecked(stream, data_.data(), data_.size());
  for (const TBaseRecord* next = continue_.get(); next; next = next->continue_.get()) {
    SetWord(header, 0, next->id_);
    SetWord(header, 2, next->DataSize());
    WriteChecked(stream, header, sizeof header);
    WriteChecked(stream, next->data_.data(), next->data_.size());
  }
}

int64_t TBaseRecord::TotalSize() const {
  int64_t size = static_cast<int64_t>(data_.size()) + 4;
  // For example, 10 data bytes plus one CONTINUE link of 20 bytes gives 10 + 4 + 20 + 4 = 38.
  for (const TBaseRecord* next = continue_.get(); next; next = next->continue_.get()) size += next->DataSize() + 4;
  return size;
}

int64_t TBaseRecord::TotalSizeNoHeaders() const {
  int64_t size = static_cast<int64_t>(data_.size());
  for (const TBaseRecord* next = continue_.get(); next; next = next->continue_.get()) size += next->DataSize();
  return size;
}

void TBaseRecord::SetData(TRecordBytes data) {
  if (data.size() > 0xFFFF) RaiseInvalid();
  data_ = std::move(data);
}

void TBaseRecord::AddContinue(std::unique_ptr<TBaseRecord> next) {
  // Only this record's own slot is checked; AppendContinue is the way to extend an existing chain.
  if (continue_) RaiseXls(XlsMessage::MoreThanOneContinue);
  continue_ = std::move(next);
}

void TBaseRecord::AppendContinue(std::unique_ptr<TBaseRecord> next) {
  TBaseRecord* tail = this;
  while (tail->continue_) tail = tail->continue_.get();
  tail->continue_ = std::move(next);
}

void TBaseRecord::RaiseInvalid() const { RaiseXls(XlsMessage::InvalidRecord, {static_cast<long long>(id_)}); }

std::u16string TBaseRecord::GetStringAt(size_t offset, int strLenLength) const {
  // At least the length field and one more byte must exist before parsing. A parse error from the
  // helper is turned into this record's invalid-record error, which names its id.
  if (DataSize() < offset + strLenLength + 1) RaiseInvalid();
  size_t position = offset;
  try {
    return ReadStrFromBuffer(strLenLength, data_.data(), data_.size(), position);
  } catch (const EExcelException&) {
    RaiseInvalid();
  }
}

uint8_t TBaseRecord::GetByte(size_t offset) const {
  RequireSize(offset + 1);
  return data_[offset];
}
double TBaseRecord::GetDoubleAt(size_t offset) const {
  RequireSize(offset + 8);
  return GetDouble(data_.data(), offset);
}
void TBaseRecord::SetByte(size_t offset, uint8_t value) {
  RequireSize(offset + 1);
  data_[offset] = value;
}
void TBaseRecord::SetDoubleAt(size_t offset, double value) {
  RequireSize(offset + 8);
  SetDouble(data_.data(), offset, value);
}

void TSubListRecord::SaveToStream(TXlsStream& stream) const {
  if (list_) list_->SaveToStream(stream);
}

}  // namespace zav::xls
