/*
 * Keeps a drawing object's OBJ record with the chart records read after it, and a text box's TXO
 * record with its chain of CONTINUE records. TMsObj saves and sizes the OBJ first and then each
 * chart record, so TotalSize matches what SaveToStream writes. TTXO reads its text from the first
 * CONTINUE after the TXO. Setting the text builds a new TXO with a new chain of character records
 * and a closing runs record, and swaps it in only once the chain is complete.
 */
#include "ClientData.h"

#include <algorithm>

#include "RecordReader.h"
#include "SmallRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr uint16_t kObj = 0x005D;
constexpr size_t kMaxContinueData = 8224;

std::vector<uint8_t> Hex(std::initializer_list<int> bytes) {
  std::vector<uint8_t> data;
  for (int b : bytes) data.push_back(static_cast<uint8_t>(b));
  return data;
}

// The picture and comment templates: common object data, then the subrecords of each kind.
std::vector<uint8_t> PictureTemplate() {
  auto data = Hex({0x15, 0x00, 0x12, 0x00, 0x08, 0x00, 0x01, 0x00, 0x11, 0x60});
  data.insert(data.end(), 12, 0);
  const auto tail = Hex({0x07, 0x00, 0x02, 0x00, 0xFF, 0xFF, 0x08, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
  data.insert(data.end(), tail.begin(), tail.end());
  return data;
}

std::vector<uint8_t> CommentTemplate() {
  auto data = Hex({0x15, 0x00, 0x12, 0x00, 0x19, 0x00, 0x01, 0x00, 0x11, 0x40});
  data.insert(data.end(), 12, 0);
  const auto tail = Hex({0x0D, 0x00, 0x16, 0x00, 0x00, 0x12, 0x23, 0x8C, 0x6C, 0x50, 0x8B, 0x4D, 0xA8,
                         0xC5, 0x7B, 0x64, 0xFF, 0xA8, 0xC5, 0xA3, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00});
  data.insert(data.end(), tail.begin(), tail.end());
  return data;
}

// True when a subrecord of the object says it is an embedded OLE object.
bool HoldsOleObject(const TBaseRecord& obj) {
  const auto& data = obj.Data();
  // Each subrecord is a type word and a size word followed by that many bytes, so the walk steps 4
  // plus the size: a subrecord of size 18 at 0 puts the next at 22. Type 0 ends the walk with
  // false, and so does a header that would run past the data.
  for (size_t at = 0; at + 4 <= data.size();) {
    const uint16_t type = GetWord(data.data(), at);
    if (type == 0x0000) break;
    if (type == 0x0009) return true;
    if (type == 0x0013) break;  // list box data runs to the end with a size of its own
    at += 4 + GetWord(data.data(), at + 2);
  }
  return false;
}

}  // namespace

TMsObj::TMsObj(std::unique_ptr<TBaseRecord> obj) : obj_(std::move(obj)) {}

std::unique_ptr<TMsObj> TMsObj::Copy() const {
  // The OLE check runs before anything is built, so a refused copy creates no object.
  if (HoldsOleObject(*obj_)) RaiseXls(XlsMessage::CantCopyOleObjects);
  auto copy = std::make_unique<TMsObj>(TBaseRecord::CopyTo(obj_.get()));
  for (const auto& record : chart_) copy->chart_.push_back(TBaseRecord::CopyTo(record.get()));
  return copy;
}

std::unique_ptr<TMsObj> TMsObj::CreateEmptyImg() {
  return std::make_unique<TMsObj>(std::make_unique<TObjRecord>(kObj, PictureTemplate()));
}

std::unique_ptr<TMsObj> TMsObj::CreateEmptyNote() {
  return std::make_unique<TMsObj>(std::make_unique<TObjRecord>(kObj, CommentTemplate()));
}

int TMsObj::ObjType() const {
  // The word at 4 is read only when the data opens with subrecord 0x15 and is at least 8 bytes
  // long; otherwise the type is 0, which matches none of the ObjType values.
  if (obj_->DataSize() < 8 || obj_->GetWordAt(0) != 0x15) return 0;
  return obj_->GetWordAt(4);
}

int TMsObj::ObjId() const { return obj_->DataSize() >= 8 ? obj_->GetWordAt(6) : 0; }

void TMsObj::SetObjId(int id) {
  // Records shorter than 8 bytes keep their data unchanged, and the id is cut to 16 bits.
  if (obj_->DataSize() >= 8) obj_->SetWordAt(6, static_cast<uint16_t>(id));
}

void TMsObj::SaveToStream(TXlsStream& stream) const {
  obj_->SaveToStream(stream);
  for (const auto& record : chart_) record->SaveToStream(stream);
}

int64_t TMsObj::TotalSize() const {
  int64_t size = obj_->TotalSize();
  for (const auto& record : chart_) size += record->TotalSize();
  return size;
}

TTXO::TTXO(std::unique_ptr<TBaseRecord> txo) : txo_(std::move(txo)) {}

std::unique_ptr<TTXO> TTXO::Copy() const { return std::make_unique<TTXO>(TBaseRecord::CopyTo(txo_.get())); }

std::unique_ptr<TTXO> TTXO::CreateEmpty() { return std::make_unique<TTXO>(TTXORecord::CreateEmpty()); }

std::u16string TTXO::GetText() const {
  const TBaseRecord* characters = txo_->Continue();
  // Nothing is read unless the TXO reaches its count word at 10 and a first CONTINUE holds at
  // least its option byte. Bit 0 of that byte says whether the characters are two bytes wide, and
  // the cursor starts at 1, just past it.
  if (txo_->DataSize() < 12 || !characters || characters->DataSize() == 0) return {};
  const uint16_t count = txo_->GetWordAt(10);
  TRecordCursor cursor{characters, 1};
  bool wide = false;
  std::u16string text;
  ReadStr(cursor, count, (characters->Data()[0] & 0x01) != 0, wide, text);
  return text;
}

void TTXO::SetText(std::u16string_view text) {
  // The character count is stored in a 16-bit word, so longer text is refused before anything is
  // changed.
  if (text.size() > 0xFFFF) RaiseXls(XlsMessage::InvalidStringRecord);
  std::vector<uint8_t> data(txo_->Data());
  data.resize(std::max<size_t>(data.size(), 18), 0);
  SetWord(data.data(), 10, static_cast<uint16_t>(text.size()));
  // The word at 12 gets 16, the byte size of the runs record added below, or 0 when no runs are
  // written.
  SetWord(data.data(), 12, static_cast<uint16_t>(text.empty() ? 0 : 16));
  auto rebuilt = std::make_unique<TTXORecord>(txo_->Id(), std::move(data));
  if (!text.empty()) {
    // The characters, in records that each begin with the option byte of what they hold.
    const bool wide = IsWide(text);
    const size_t width = wide ? 2 : 1;
    TBaseRecord* tail = rebuilt.get();
    for (size_t next = 0; next < text.size();) {
      std::vector<uint8_t> piece{static_cast<uint8_t>(wide ? 1 : 0)};
      // Each record holds at most kMaxContinueData bytes, one of them the option byte: that is
      // 8223 narrow or 4111 wide characters. So 10000 narrow characters take two records, with
      // 8223 and 1777.
      const size_t count = std::min(text.size() - next, (kMaxContinueData - 1) / width);
      for (size_t i = 0; i < count; ++i, ++next) {
        piece.push_back(static_cast<uint8_t>(text[next]));
        if (wide) piece.push_back(static_cast<uint8_t>(text[next] >> 8));
      }
      auto record = std::make_unique<TContinueRecord>(RecordId::Continue, std::move(piece));
      TBaseRecord* added = record.get();
      tail->AddContinue(std::move(record));
      tail = added;
    }
    // Two runs: the default font from the first character, and the closing run after the last.
    std::vector<uint8_t> runs(16, 0);
    SetWord(runs.data(), 8, static_cast<uint16_t>(text.size()));
    tail->AddContinue(std::make_unique<TContinueRecord>(RecordId::Continue, std::move(runs)));
  }
  // The old TXO is replaced only here, after the whole chain has been built.
  txo_ = std::move(rebuilt);
}

}  // namespace zav::xls
