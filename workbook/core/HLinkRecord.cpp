/*
 * Reads and writes hyperlink records. Each record has a 32-byte fixed part (the cell-range words,
 * a class id, a version at 24 and option flags at 28), followed by counted strings and a moniker
 * that are present only when the flags say so. GetProperties walks the variable part with
 * LinkReader in the order description, frame, target, location. SetProperties writes it with
 * LinkWriter in that same order, so the two must stay in step. A link owns its screen tip record,
 * keeps the tip's cell range in step with its own, saves the tip right after itself and counts it
 * in its sizes. THLinkList copies, moves, drops and saves links as rows and columns are copied,
 * inserted or deleted.
 */
#include "HLinkRecord.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "CellSpan.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

using Guid = std::array<uint8_t, 16>;

// The class ids of the published hyperlink object and of the monikers it may hold.
constexpr Guid kStdLink = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11, 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr Guid kUrlMoniker = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11, 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr Guid kFileMoniker = {0x03, 0x03, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

namespace Flag {
// These are bits of the options cardinal at offset 28; each one says whether the matching part
// follows the fixed part.
constexpr uint32_t HasMoniker = 0x01, HasLocation = 0x08, HasDisplayName = 0x10,
                   HasGuid = 0x20, HasCreationTime = 0x40, HasFrameName = 0x80, MonikerSavedAsString = 0x100;
}  // namespace Flag

// The cell range sits at 0..7, the class id at 8..23, the version at 24 and the options at 28.
constexpr size_t kFixedSize = 32;  // cell range, class id, stream version, options

// A screen tip: its record id again, the link's cell range, then the text.
constexpr size_t kTipRangeAt = 2;
constexpr size_t kTipTextAt = 10;

// First row, last row, first column, last column: the order of a link and of its screen tip.
void WriteCellRange(TBaseRecord& record, size_t at, const TXlsCellRange& cells) {
  // These words are at offsets 0, 2, 4 and 6 from at; GetCellRange reads them back from the same
  // offsets.
  record.SetWordAt(at, static_cast<uint16_t>(cells.Top));
  record.SetWordAt(at + 2, static_cast<uint16_t>(cells.Bottom));
  record.SetWordAt(at + 4, static_cast<uint16_t>(cells.Left));
  record.SetWordAt(at + 6, static_cast<uint16_t>(cells.Right));
}

// Reads the parts of a link's data in order; any read past the end throws.
class LinkReader {
 public:
  explicit LinkReader(std::span<const uint8_t> data) : data_(data) {}
  const uint8_t* Take(size_t count) {
    // The constructor guarantees the data holds at least kFixedSize bytes, so data_.size() -
    // position_ cannot wrap. The exception thrown here is caught in GetProperties.
    if (count > data_.size() - position_) throw std::out_of_range("link");
    const uint8_t* bytes = data_.data() + position_;
    position_ += count;
    return bytes;
  }
  uint32_t Cardinal() { return GetCardinal(Take(4), 0); }
  uint16_t Word() { return GetWord(Take(2), 0); }
  Guid Class() {
    Guid guid;
    std::memcpy(guid.data(), Take(16), 16);
    return guid;
  }
  /// A count of characters (the final 0 included), then UTF-16.
  std::u16string CountedText() { return Utf16(Cardinal()); }
  // Reads exactly the given number of units, then drops trailing zeros. For example, "abc" stored
  // with a count of 4 comes back as "abc".
  std::u16string Utf16(size_t characters) {
    const uint8_t* bytes = Take(2 * characters);
    std::u16string text;
    for (size_t i = 0; i < characters; ++i) text += static_cast<char16_t>(GetWord(bytes, 2 * i));
    while (!text.empty() && text.back() == 0) text.pop_back();
    return text;
  }

 private:
  std::span<const uint8_t> data_;
  // Reading starts just past the fixed part.
  size_t position_ = kFixedSize;
};

class LinkWriter {
 public:
  std::vector<uint8_t> bytes;
  void Cardinal(uint32_t value) {
    const size_t at = bytes.size();
    bytes.resize(at + 4);
    SetCardinal(bytes.data(), at, value);
  }
  void Word(uint16_t value) {
    const size_t at = bytes.size();
    bytes.resize(at + 2);
    SetWord(bytes.data(), at, value);
  }
  void Class(const Guid& guid) { bytes.insert(bytes.end(), guid.begin(), guid.end()); }
  void Utf16(std::u16string_view text) {
    for (char16_t unit : text) Word(unit);
    Word(0);
  }
  void CountedText(std::u16string_view text) {
    // The count includes the terminating 0 that Utf16 writes, which is what
    // LinkReader::CountedText expects.
    Cardinal(static_cast<uint32_t>(text.size() + 1));
    Utf16(text);
  }
};

// A path with its leading "..\" parts counted apart.
std::pair<uint16_t, std::u16string> SplitUpLevels(std::u16string path) {
  uint16_t upLevels = 0;
  // For example, "..\..\a.xls" gives 2 up-levels and the path "a.xls"; GetProperties puts the
  // prefixes back when it reads.
  while (path.starts_with(u"..\\")) {
    path.erase(0, 3);
    ++upLevels;
  }
  return {upLevels, path};
}

}  // namespace

std::unique_ptr<TScreenTipRecord> TScreenTipRecord::Create(const TXlsCellRange& cells, std::u16string_view tip) {
  // The zero bytes leave room for the id and the cell range ahead of the text. The text is
  // appended low byte first and ends in a 0 word, and the range is filled in once the record
  // exists.
  std::vector<uint8_t> data(kTipTextAt, 0);
  SetWord(data.data(), 0, RecordId::ScreenTip);
  for (char16_t unit : tip) data.insert(data.end(), {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)});
  data.insert(data.end(), {0, 0});
  auto record = std::make_unique<TScreenTipRecord>(RecordId::ScreenTip, std::move(data));
  WriteCellRange(*record, kTipRangeAt, cells);
  return record;
}

std::u16string TScreenTipRecord::Tip() const {
  std::u16string tip;
  // Stops at the first 0 or at the end of the data, so a tip with no terminator still reads.
  for (size_t at = kTipTextAt; at + 1 < DataSize(); at += 2) {
    const char16_t unit = GetWordAt(at);
    if (unit == 0) break;
    tip += unit;
  }
  return tip;
}

THLinkRecord::THLinkRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  // LinkReader's starting position and SetProperties' copy of the first kFixedSize bytes both rely
  // on this size.
  RequireSize(kFixedSize);
}

THLinkRecord::THLinkRecord(const THLinkRecord& other)
    : TBaseRecord(other), screenTip_(TBaseRecord::CopyTo(other.screenTip_.get())) {}

std::unique_ptr<THLinkRecord> THLinkRecord::CreateNew(const TXlsCellRange& cells) {
  std::vector<uint8_t> data(kFixedSize, 0);
  // The options stay 0, so GetProperties reports a new link as CurrentWorkbook with every text
  // empty.
  std::copy(kStdLink.begin(), kStdLink.end(), data.begin() + 8);
  SetCardinal(data.data(), 24, 2);
  auto link = std::make_unique<THLinkRecord>(RecordId::HLink, std::move(data));
  link->SetCellRange(cells);
  return link;
}

void THLinkRecord::AttachScreenTip(std::unique_ptr<TBaseRecord> tip) {
  // A tip loaded as a plain record is rebuilt as a TScreenTipRecord from its id and data, so the
  // dynamic_cast in GetProperties finds Tip(). A null tip just removes the current one.
  if (tip && !dynamic_cast<TScreenTipRecord*>(tip.get()))
    tip = std::make_unique<TScreenTipRecord>(tip->Id(), tip->Data());
  screenTip_ = std::move(tip);
}

// The left column comes from offset 4, the top row from 0, the right column from 6 and the bottom
// row from 2.
TXlsCellRange THLinkRecord::GetCellRange() const { return {GetWordAt(4), GetWordAt(0), GetWordAt(6), GetWordAt(2)}; }

void THLinkRecord::SetCellRange(const TXlsCellRange& cells) {
  WriteCellRange(*this, 0, cells);
  // The tip's range is rewritten only when its data is long enough to hold one.
  if (screenTip_ && screenTip_->DataSize() >= kTipTextAt) WriteCellRange(*screenTip_, kTipRangeAt, cells);
}

THLinkProperties THLinkRecord::GetProperties() const {
  THLinkProperties properties;
  if (const auto* tip = dynamic_cast<const TScreenTipRecord*>(screenTip_.get())) properties.Hint = tip->Tip();
  const uint32_t flags = GetCardinalAt(28);
  properties.LinkType = THLinkType::CurrentWorkbook;
  LinkReader reader(std::span<const uint8_t>(Data().data(), Data().size()));
  try {
    if (flags & Flag::HasDisplayName) properties.Description = reader.CountedText();
    if (flags & Flag::HasFrameName) properties.TargetFrame = reader.CountedText();
    // A moniker saved as a string wins over a class id: the target is read as counted text with no
    // class before it.
    if ((flags & Flag::HasMoniker) && (flags & Flag::MonikerSavedAsString)) {
      properties.LinkType = THLinkType::UncPath;
      properties.Text = reader.CountedText();
    } else if (flags & Flag::HasMoniker) {
      const Guid moniker = reader.Class();
      if (moniker == kUrlMoniker) {
        properties.LinkType = THLinkType::Url;
        const uint32_t bytes = reader.Cardinal();
        // The stored count is in bytes and includes the terminating 0; halving it gives units, and
        // Utf16 then drops the 0.
        properties.Text = reader.Utf16(bytes / 2);
      } else if (moniker == kFileMoniker) {
        properties.LinkType = THLinkType::LocalFile;
        const uint16_t upLevels = reader.Word();
        const uint32_t ansiLength = reader.Cardinal();
        // The 8-bit path is widened one byte at a time and stops at its first 0.
        const uint8_t* ansi = reader.Take(ansiLength);
        std::u16string path;
        for (uint32_t i = 0; i < ansiLength && ansi[i] != 0; ++i) path += static_cast<char16_t>(ansi[i]);
        // Skips 24 bytes; SetProperties writes 2 + 2 + 20 bytes to fill the same space.
        reader.Take(2 + 2 + 16 + 4);  // end server, version, reserved
        const uint32_t unicodeSize = reader.Cardinal();
        // When a UTF-16 block is present, its path replaces the 8-bit one.
        if (unicodeSize > 0) {
          const uint32_t unicodeBytes = reader.Cardinal();
          reader.Word();  // key value
          path = reader.Utf16(unicodeBytes / 2);
        }
        // Each up-level goes back as a prefix, so 2 up-levels give "..\..\".
        for (uint16_t i = 0; i < upLevels; ++i) path.insert(0, u"..\\");
        properties.Text = path;
      }
    }
    if (flags & Flag::HasLocation) properties.TextMark = reader.CountedText();
  } catch (const std::out_of_range&) {
    // A link damaged past its options keeps what could be read.
  }
  return properties;
}

void THLinkRecord::SetProperties(const THLinkProperties& properties) {
  // The writer never writes a GUID or a creation time, so their flags are always cleared.
  uint32_t flags = GetCardinalAt(28) & ~(Flag::HasGuid | Flag::HasCreationTime);
  switch (properties.LinkType) {
    // 0x160 covers MonikerSavedAsString, HasCreationTime and HasGuid. Url sets HasMoniker with bit
    // 0x02, LocalFile sets only HasMoniker, and UncPath sets both together with
    // MonikerSavedAsString.
    case THLinkType::Url: flags = (flags | 0x03) & ~0x160u; break;
    case THLinkType::LocalFile: flags = (flags | 0x01) & ~0x160u; break;
    case THLinkType::UncPath: flags = (flags | 0x103) & ~0x60u; break;
    case THLinkType::CurrentWorkbook: flags &= ~0x163u; break;
  }
  // 0x14 is HasDisplayName together with bit 0x04; the two are set and cleared as a pair.
  flags = properties.Description.empty() ? flags & ~0x14u : flags | 0x14;
  flags = properties.TargetFrame.empty() ? flags & ~Flag::HasFrameName : flags | Flag::HasFrameName;
  flags = properties.TextMark.empty() ? flags & ~Flag::HasLocation : flags | Flag::HasLocation;

  LinkWriter writer;
  // The fixed part (range, class id, version) is kept from the current data; only the options are
  // replaced and everything after them is rebuilt.
  writer.bytes.assign(Data().begin(), Data().begin() + kFixedSize);
  SetCardinal(writer.bytes.data(), 28, flags);
  if (flags & Flag::HasDisplayName) writer.CountedText(properties.Description);
  if (flags & Flag::HasFrameName) writer.CountedText(properties.TargetFrame);
  if (properties.LinkType == THLinkType::UncPath) {
    writer.CountedText(properties.Text);
  } else if (properties.LinkType == THLinkType::Url) {
    writer.Class(kUrlMoniker);
    // The byte count includes the terminating 0, matching the halving in GetProperties.
    writer.Cardinal(static_cast<uint32_t>(2 * (properties.Text.size() + 1)));
    writer.Utf16(properties.Text);
  } else if (properties.LinkType == THLinkType::LocalFile) {
    const auto [upLevels, path] = SplitUpLevels(properties.Text);
    writer.Class(kFileMoniker);
    writer.Word(upLevels);
    // The 8-bit path is counted with its terminating 0.
    const std::string narrow = NarrowWithQuestionMark(path);
    writer.Cardinal(static_cast<uint32_t>(narrow.size() + 1));
    writer.bytes.insert(writer.bytes.end(), narrow.begin(), narrow.end());
    writer.bytes.push_back(0);
    // These two words plus the 20 zero bytes fill the 24 bytes that GetProperties skips.
    writer.Word(0xFFFF);
    writer.Word(0xDEAD);
    writer.bytes.insert(writer.bytes.end(), 20, 0);
    // The UTF-16 block is written only when IsWide(path) is true. Its size, 6 + 2n, covers the
    // byte-count cardinal, the key word and the text, with no terminating 0. For example, a 5-unit
    // path writes 16, 10 and then 3.
    if (IsWide(path)) {
      writer.Cardinal(static_cast<uint32_t>(6 + 2 * path.size()));
      writer.Cardinal(static_cast<uint32_t>(2 * path.size()));
      writer.Word(3);
      for (char16_t unit : path) writer.Word(unit);
    } else {
      writer.Cardinal(0);
    }
  }
  if (flags & Flag::HasLocation) writer.CountedText(properties.TextMark);
  SetData(std::move(writer.bytes));
  // The tip is rebuilt over the link's current range, or dropped when the hint is empty.
  if (properties.Hint.empty()) screenTip_.reset();
  else screenTip_ = TScreenTipRecord::Create(GetCellRange(), properties.Hint);
}

void THLinkRecord::SaveToStream(TXlsStream& stream) const {
  TBaseRecord::SaveToStream(stream);
  if (screenTip_) screenTip_->SaveToStream(stream);
}

int64_t THLinkRecord::TotalSize() const {
  return TBaseRecord::TotalSize() + (screenTip_ ? screenTip_->TotalSize() : 0);
}

int64_t THLinkRecord::TotalSizeNoHeaders() const {
  return TBaseRecord::TotalSizeNoHeaders() + (screenTip_ ? screenTip_->TotalSizeNoHeaders() : 0);
}

void THLinkList::CopyFrom(const THLinkList& other) {
  // The copies are appended; links already in this list stay.
  for (const auto& link : other.links_) links_.push_back(std::make_unique<THLinkRecord>(*link));
}

void THLinkList::InsertAndCopyRange(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                                    int destCol, int colCount) {
  std::vector<std::unique_ptr<THLinkRecord>> copies;
  for (const auto& link : links_) {
    const TXlsCellRange cells = link->GetCellRange();
    for (int copy = 0; copy < rowCount; ++copy) {
      // Only links wholly inside the source rows are copied. The cells do not change between
      // copies, so breaking here ends every copy of this link.
      if (cells.Top < firstRow || cells.Bottom > lastRow) break;
      // For example, with rows 2..4 copied to 10, copy 0 gets offset 8 (rows 10..12) and copy 1
      // gets offset 11 (rows 13..15).
      const int offset = destRow + copy * (lastRow - firstRow + 1) - firstRow;
      auto duplicate = std::make_unique<THLinkRecord>(*link);
      duplicate->SetCellRange({cells.Left, cells.Top + offset, cells.Right, cells.Bottom + offset});
      copies.push_back(std::move(duplicate));
    }
    // Column copies are made from the link's own cells, apart from the row copies.
    for (int copy = 0; copy < colCount; ++copy) {
      if (cells.Left < firstCol || cells.Right > lastCol) break;
      const int offset = destCol + copy * (lastCol - firstCol + 1) - firstCol;
      auto duplicate = std::make_unique<THLinkRecord>(*link);
      duplicate->SetCellRange({cells.Left + offset, cells.Top, cells.Right + offset, cells.Bottom});
      copies.push_back(std::move(duplicate));
    }
  }
  // The copies are added only after the loop, so the loop never visits them.
  for (auto& copy : copies) links_.push_back(std::move(copy));
}

void THLinkList::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount) {
  // Going backwards means that erasing a link does not shift the links still to be visited.
  for (size_t i = links_.size(); i-- > 0;) {
    TXlsCellRange cells = links_[i]->GetCellRange();
    bool kept = true;
    // A false result from MoveCellSpan drops the link.
    if (rowCount != 0) kept = MoveCellSpan(cells.Top, cells.Bottom, rowPos, rowCount, kMaxRow);
    if (kept && colCount != 0) kept = MoveCellSpan(cells.Left, cells.Right, colPos, colCount, kMaxColumn);
    if (kept) links_[i]->SetCellRange(cells);
    else links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void THLinkList::SaveToStream(TXlsStream& stream) const {
  for (const auto& link : links_) link->SaveToStream(stream);
}

int64_t THLinkList::TotalSize() const {
  int64_t size = 0;
  for (const auto& link : links_) size += link->TotalSize();
  return size;
}

namespace {

// Tests that the cells lie wholly inside the range on both axes.
bool Inside(const TXlsCellRange& cells, const TXlsCellRange& range) {
  return cells.Left >= range.Left && cells.Right <= range.Right && cells.Top >= range.Top &&
         cells.Bottom <= range.Bottom;
}

}  // namespace

// This uses the same test as TotalRangeSize, so the size counted matches what is written.
void THLinkList::SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const {
  for (const auto& link : links_)
    if (Inside(link->GetCellRange(), range)) link->SaveToStream(stream);
}

int64_t THLinkList::TotalRangeSize(const TXlsCellRange& range) const {
  int64_t size = 0;
  for (const auto& link : links_)
    if (Inside(link->GetCellRange(), range)) size += link->TotalSize();
  return size;
}

}  // namespace zav::xls
