#include "Sst.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ExcelString.h"
#include "RecordReader.h"
#include "SstOrder.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Entry layout: reference count u32, saved stream position u32, saved offset in its record u16,
// saved index u32, then the string: count u16, option byte, [run count u16], [far-east size u32],
// characters, runs, far-east data. Only the string part takes part in comparisons.
constexpr size_t kRefCount = 0;
constexpr size_t kStreamPosition = 4;
constexpr size_t kRecordOffset = 8;
constexpr size_t kSavedIndex = 10;
constexpr size_t kHeaderSize = 14;

constexpr size_t kRecordBufferSize = 8228;  // 4 header bytes and 8,224 data bytes
constexpr size_t kMinRoomForEntry = 32;

struct EntryView {
  uint16_t count;
  uint8_t options;
  uint16_t runs;
  uint32_t farEast;
  size_t characters;  // offset of the characters
  bool sixteenBit() const { return options & StringOption::SixteenBit; }
  size_t characterBytes() const { return size_t{count} * (sixteenBit() ? 2 : 1); }
};

// The layout of the entry at offset, whose bytes start at `entry`.
EntryView View(const uint8_t* entry, uint32_t offset) {
  EntryView view{};
  size_t p = kHeaderSize;
  view.count = GetWord(entry, p);
  view.options = entry[p + 2];
  p += 3;
  if (view.options & StringOption::Rich) {
    view.runs = GetWord(entry, p);
    p += 2;
  }
  if (view.options & StringOption::FarEast) {
    view.farEast = GetCardinal(entry, p);
    p += 4;
  }
  view.characters = offset + p;
  return view;
}

// How many of the first count little-endian 16-bit characters fit in one byte each.
size_t NarrowRun(const uint8_t* words, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (words[2 * k + 1] != 0) return k;
  return count;
}

// The record being filled while the table is written.
class RecordWriter {
 public:
  RecordWriter(TXlsStream* stream) : stream_(stream), buffer_(kRecordBufferSize, 0) {
    SetWord(buffer_.data(), 0, RecordId::Sst);
    start_ = stream ? stream->Position() : 0;
  }
  size_t Room() const { return kRecordBufferSize - position_; }
  size_t Position() const { return position_; }
  uint64_t Start() const { return start_; }
  uint8_t* At(size_t position) { return buffer_.data() + position; }
  // Without a stream only the positions are kept: the bytes themselves would go nowhere.
  void Put(const uint8_t* bytes, size_t count) {
    if (count == 0) return;
    if (stream_) std::memcpy(buffer_.data() + position_, bytes, count);
    position_ += count;
  }
  /// The low bytes of count little-endian 16-bit characters.
  void PutLowBytes(const uint8_t* words, size_t count) {
    if (stream_) {
      uint8_t* out = buffer_.data() + position_;
      for (size_t k = 0; k < count; ++k) out[k] = words[2 * k];
    }
    position_ += count;
  }
  void PutByte(uint8_t value) { buffer_[position_++] = value; }
  void PutWord(uint16_t value) {
    SetWord(buffer_.data(), position_, value);
    position_ += 2;
  }
  void PutCardinal(uint32_t value) {
    SetCardinal(buffer_.data(), position_, value);
    position_ += 4;
  }
  /// Writes the record and starts a CONTINUE.
  void Close() {
    SetWord(buffer_.data(), 2, static_cast<uint16_t>(position_ - 4));
    if (stream_) {
      WriteChecked(*stream_, buffer_.data(), position_);
      start_ = stream_->Position();
    }
    written_ += position_;
    SetWord(buffer_.data(), 0, RecordId::Continue);
    SetWord(buffer_.data(), 4, 0);
    position_ = 4;
  }
  int64_t Written() const { return static_cast<int64_t>(written_); }

 private:
  TXlsStream* stream_;
  std::vector<uint8_t> buffer_;
  size_t position_ = 4;
  uint64_t start_ = 0;
  uint64_t written_ = 0;
};

}  // namespace

TSST::TSST() = default;

size_t TSST::HashOf(uint32_t offset) const { return HashOf(offset, EntrySize(offset)); }

size_t TSST::HashOf(uint32_t offset, size_t entrySize) const {
  const uint8_t* bytes = bytes_.At(offset) + kHeaderSize;
  return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes), entrySize - kHeaderSize));
}

uint32_t TSST::FindEqual(size_t hash, uint32_t offset, size_t size) const {
  const uint8_t* text = bytes_.At(offset) + kHeaderSize;
  return index_.Find(hash, [&](uint32_t listed) {
    return EntrySize(listed) == size && std::memcmp(bytes_.At(listed) + kHeaderSize, text, size - kHeaderSize) == 0;
  });
}

uint32_t TSST::AppendEntry(uint16_t count, uint8_t options, std::u16string_view text,
                           const std::vector<uint8_t>& runs, const std::vector<uint8_t>& farEast, size_t& size) {
  const bool sixteenBit = options & StringOption::SixteenBit;
  size = kHeaderSize + 3 + size_t{count} * (sixteenBit ? 2 : 1);
  if (options & StringOption::Rich) size += 2 + runs.size();
  if (options & StringOption::FarEast) size += 4 + farEast.size();
  const uint32_t offset = bytes_.Allocate(size);
  std::memset(bytes_.At(offset), 0, kHeaderSize);  // every other byte is written below
  uint8_t* p = bytes_.At(offset) + kHeaderSize;
  SetWord(p, 0, count);
  p[2] = options;
  p += 3;
  if (options & StringOption::Rich) {
    SetWord(p, 0, static_cast<uint16_t>(runs.size() / 4));
    p += 2;
  }
  if (options & StringOption::FarEast) {
    SetCardinal(p, 0, static_cast<uint32_t>(farEast.size()));
    p += 4;
  }
  // Two plain loops rather than one that asks the width at every character: every text of a
  // report passes here.
  if (sixteenBit) {
    for (size_t i = 0; i < text.size(); ++i) SetWord(p, 2 * i, text[i]);
    p += 2 * text.size();
  } else {
    for (size_t i = 0; i < text.size(); ++i) p[i] = static_cast<uint8_t>(text[i]);
    p += text.size();
  }
  if ((options & StringOption::Rich) && !runs.empty()) {
    std::memcpy(p, runs.data(), runs.size());
    p += runs.size();
  }
  if ((options & StringOption::FarEast) && !farEast.empty()) std::memcpy(p, farEast.data(), farEast.size());
  return offset;
}

uint32_t TSST::AppendEntry(const TExcelString& text) {
  size_t size = 0;
  return AppendEntry(text.Len(), text.OptionFlags(), text.Value(), text.RichRuns(), text.FarEastData(), size);
}

size_t TSST::EntrySize(uint32_t offset) const {
  const EntryView view = View(bytes_.At(offset), offset);
  return view.characters - offset + view.characterBytes() + size_t{4} * view.runs + view.farEast;
}

uint32_t TSST::AddString(std::u16string_view text, const std::vector<TXlsRichRun>& runs) {
  if (text.size() > kMaxCellTextLength) RaiseXls(XlsMessage::InvalidStringRecord);
  uint8_t options = IsWide(text) ? StringOption::SixteenBit : 0;
  std::vector<uint8_t> runBytes;
  if (!runs.empty()) {
    options |= StringOption::Rich;
    runBytes.resize(runs.size() * 4);
    for (size_t i = 0; i < runs.size(); ++i) {
      SetWord(runBytes.data(), 4 * i, runs[i].FirstChar);
      SetWord(runBytes.data(), 4 * i + 2, runs[i].Font);
    }
  }
  size_t size = 0;
  const uint32_t offset = AppendEntry(static_cast<uint16_t>(text.size()), options, text, runBytes, {}, size);
  const size_t hash = HashOf(offset, size);
  if (const uint32_t existing = FindEqual(hash, offset, size); existing != TSstIndex::kNone) {
    bytes_.FreeFrom(offset);  // the new bytes are dropped
    AddRef(existing);
    return existing;
  }
  index_.Insert(hash, offset);
  list_.push_back(offset);
  sorted_ = false;
  SetCardinal(bytes_.At(offset), kRefCount, 1);
  return offset;
}

void TSST::Load(const TBaseRecord& sstRecord) {
  if (sstRecord.DataSize() < 8) sstRecord.RaiseInvalid();
  const uint32_t unique = sstRecord.GetCardinalAt(4);
  TRecordCursor cursor{&sstRecord, 8};
  for (uint32_t i = 0; i < unique; ++i) {
    if (!HasBytes(cursor, 1)) RaiseXls(XlsMessage::ErrorReadingRecord);
    const uint32_t offset = AppendEntry(TExcelString::CreateFromData(2, cursor));
    list_.push_back(offset);
    // An equal text already read stays the one found.
    const size_t size = EntrySize(offset);
    const size_t hash = HashOf(offset, size);
    if (FindEqual(hash, offset, size) == TSstIndex::kNone) index_.Insert(hash, offset);
  }
  sorted_ = false;
}

void TSST::Sort() {
  if (sorted_) return;
  std::vector<TSstSortItem> items(list_.size());
  for (size_t i = 0; i < list_.size(); ++i)
    items[i] = {bytes_.At(list_[i]) + kHeaderSize, static_cast<uint32_t>(EntrySize(list_[i]) - kHeaderSize), list_[i]};
  SortSstItems(items);
  for (size_t i = 0; i < list_.size(); ++i) list_[i] = items[i].offset;
  sorted_ = true;
}

void TSST::ClearUnused() {
  const auto unused = [this](uint32_t offset) {
    if (RefCount(offset) > 0) return false;
    // Only this entry leaves the index, not an equal one read from the same file.
    index_.Erase(HashOf(offset), offset);
    return true;
  };
  list_.erase(std::remove_if(list_.begin(), list_.end(), unused), list_.end());
}

uint32_t TSST::RefCount(uint32_t offset) const { return GetCardinal(bytes_.At(offset), kRefCount); }
void TSST::AddRef(uint32_t offset) { IncCardinal(bytes_.At(offset), kRefCount, 1); }
void TSST::Release(uint32_t offset) {
  if (counting_ && RefCount(offset) > 0) IncCardinal(bytes_.At(offset), kRefCount, -1);
}
uint32_t TSST::SavedIndex(uint32_t offset) const { return GetCardinal(bytes_.At(offset), kSavedIndex); }

std::u16string TSST::Text(uint32_t offset) const {
  const EntryView view = View(bytes_.At(offset), offset);
  std::u16string text(view.count, u'\0');
  for (size_t i = 0; i < view.count; ++i)
    text[i] = view.sixteenBit() ? static_cast<char16_t>(GetWord(bytes_.At(view.characters), 2 * i))
                                : static_cast<char16_t>(bytes_.At(view.characters)[i]);
  return text;
}

std::vector<TXlsRichRun> TSST::RichText(uint32_t offset) const {
  const EntryView view = View(bytes_.At(offset), offset);
  std::vector<TXlsRichRun> runs(view.runs);
  const size_t start = view.characters + view.characterBytes();
  for (size_t i = 0; i < runs.size(); ++i)
    runs[i] = {GetWord(bytes_.At(start), 4 * i), GetWord(bytes_.At(start), 4 * i + 2)};
  return runs;
}

// The table's order is not the order its entries lie in, and the entries are read in it long
// after they were written: each is asked for a few places before it is needed, so that the reads
// from memory go on together rather than one after another.
void TSST::PrefetchAhead(size_t position) const {
  constexpr size_t kAhead = 8;
  if (position + kAhead < list_.size()) __builtin_prefetch(bytes_.At(list_[position + kAhead]));
}

// One routine writes the table and computes its size, so both always agree.
int64_t TSST::WriteTable(TXlsStream* stream) {
  Sort();
  uint32_t totalRefs = 0;
  for (int i = 0; i < Count(); ++i) {
    PrefetchAhead(static_cast<size_t>(i));
    if (RefCount(list_[i]) == 0) RaiseXls(XlsMessage::LogicalError);
    SetCardinal(bytes_.At(list_[i]), kSavedIndex, static_cast<uint32_t>(i));
    totalRefs += RefCount(list_[i]);
  }
  RecordWriter record(stream);
  record.PutCardinal(totalRefs);
  record.PutCardinal(static_cast<uint32_t>(Count()));

  for (size_t i = 0; i < list_.size(); ++i) {
    const uint32_t offset = list_[i];
    PrefetchAhead(i);
    if (record.Room() < kMinRoomForEntry) record.Close();
    const EntryView view = View(bytes_.At(offset), offset);
    SetCardinal(bytes_.At(offset), kStreamPosition, static_cast<uint32_t>(record.Start() + record.Position()));
    SetWord(bytes_.At(offset), kRecordOffset, static_cast<uint16_t>(record.Position()));
    record.PutWord(view.count);
    size_t optionAt = record.Position();
    record.PutByte(view.options);
    if (view.options & StringOption::Rich) record.PutWord(view.runs);
    if (view.options & StringOption::FarEast) record.PutCardinal(view.farEast);

    // Characters, in segments that each choose their own width.
    size_t next = 0;
    while (true) {
      const size_t left = view.count - next;
      const size_t room = record.Room();
      const size_t wideCount = std::min(left, room / 2);
      size_t byteCount = std::min(left, room);
      if (view.sixteenBit()) byteCount = NarrowRun(bytes_.At(view.characters) + 2 * next, byteCount);
      uint8_t* option = record.At(optionAt);
      // Only a stored 16-bit entry can hold a character above 0xFF, so only it may need a wide
      // segment, and its characters are stored as the segment writes them.
      if (byteCount < wideCount) {
        *option |= StringOption::SixteenBit;
        record.Put(bytes_.At(view.characters) + 2 * next, 2 * wideCount);
        next += wideCount;
      } else {
        *option &= static_cast<uint8_t>(~StringOption::SixteenBit);
        if (view.sixteenBit())
          record.PutLowBytes(bytes_.At(view.characters) + 2 * next, byteCount);
        else
          record.Put(bytes_.At(view.characters) + next, byteCount);
        next += byteCount;
      }
      if (next >= view.count) break;
      record.Close();
      optionAt = record.Position();
      record.PutByte(0);
    }

    // Runs and far-east data, in chunks of whole 4-byte units.
    const size_t tailStart = view.characters + view.characterBytes();
    const size_t tailSize = size_t{4} * view.runs + view.farEast;
    size_t written = 0;
    while (written < tailSize) {
      size_t chunk = std::min(tailSize - written, record.Room() / 4 * 4);
      record.Put(bytes_.At(tailStart) + written, chunk);
      written += chunk;
      if (written < tailSize) record.Close();
    }
  }
  record.Close();

  // EXTSST: where every n-th string starts.
  const uint16_t perBucket = static_cast<uint16_t>(std::max(Count() / 128 + 1, 8));
  const int buckets = Count() == 0 ? 0 : (Count() - 1) / perBucket + 1;
  std::vector<uint8_t> ext(4 + 2 + 8 * static_cast<size_t>(buckets), 0);
  SetWord(ext.data(), 0, RecordId::ExtSst);
  SetWord(ext.data(), 2, static_cast<uint16_t>(2 + 8 * buckets));
  SetWord(ext.data(), 4, perBucket);
  for (int b = 0; b < buckets; ++b) {
    const uint32_t offset = list_[static_cast<size_t>(b) * perBucket];
    SetCardinal(ext.data(), 6 + 8 * b, GetCardinal(bytes_.At(offset), kStreamPosition));
    SetWord(ext.data(), 10 + 8 * b, GetWord(bytes_.At(offset), kRecordOffset));
  }
  if (stream) WriteChecked(*stream, ext.data(), ext.size());
  return record.Written() + static_cast<int64_t>(ext.size());
}

void TSST::SaveToStream(TXlsStream& stream) { WriteTable(&stream); }

int64_t TSST::TotalSize() { return WriteTable(nullptr); }

}  // namespace zav::xls
