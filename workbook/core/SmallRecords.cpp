/*
 * Implements small fixed-layout records as views over their raw data. Most constructors check a
 * minimum size or read a string once; getters read words at fixed offsets, and setters write words
 * or rebuild the data. Factory functions build new records from zero-filled buffers. Some setters
 * also touch neighbouring fields, such as SETUP clearing an option bit and WINDOW1 writing two
 * more words.
 */
#include "SmallRecords.h"

#include <algorithm>

#include "ExcelString.h"
#include "RecordReader.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

std::vector<uint8_t> Zeros(size_t size) { return std::vector<uint8_t>(size, 0); }

}  // namespace

TBOFRecord::TBOFRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(4);
  if (GetWordAt(0) != 0x0600) RaiseXls(XlsMessage::InvalidTemplateVersion);
}

TObjRecord::TObjRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(2);
  firstSubrecord_ = GetWordAt(0);
  // The type word at offset 4 is read only when the first subrecord word is 0x15.
  if (firstSubrecord_ == 0x15) objType_ = GetWordAt(4);
}

TTXORecord::TTXORecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {}

std::unique_ptr<TTXORecord> TTXORecord::CreateEmpty() {
  auto data = Zeros(18);
  SetWord(data.data(), 0, 0x0212);
  return std::make_unique<TTXORecord>(0x01B6, std::move(data));
}

TSSTRecord::TSSTRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) { RequireSize(8); }

TBoundSheetRecord::TBoundSheetRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  // Reads the name once at construction, in the same layout GetSheetName uses.
  GetStringAt(6, 1);
}

std::unique_ptr<TBoundSheetRecord> TBoundSheetRecord::CreateNew(int options, std::u16string_view name) {
  // Starts from eight zero bytes; SetSheetName then replaces everything after the first six.
  auto record = std::make_unique<TBoundSheetRecord>(0x0085, std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0});
  record->SetOptions(options);
  record->SetSheetName(name);
  return record;
}

std::u16string TBoundSheetRecord::GetSheetName() const { return GetStringAt(6, 1); }

void TBoundSheetRecord::SetSheetName(std::u16string_view name) {
  const auto bytes = TExcelString(1, false, std::u16string(name)).ToBytes();
  // Keeps the six bytes before the name and appends the newly encoded name, so the record's size
  // follows the name's length.
  std::vector<uint8_t> data(Data().begin(), Data().begin() + 6);
  data.insert(data.end(), bytes.begin(), bytes.end());
  SetData(std::move(data));
}

int TBoundSheetRecord::Visibility() const {
  const int bits = GetOptions() & 0x03;
  // Option bits values 1 and 2 pass through, while 0 and 3 both read as 0.
  return bits == 1 || bits == 2 ? bits : 0;
}

// Only the low two bits change; other option bits are kept.
void TBoundSheetRecord::SetVisibility(int visibility) { SetOptions((GetOptions() & ~0x03) | (visibility & 0x03)); }

TCodeNameRecord::TCodeNameRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  GetStringAt(0, 2);
}

std::unique_ptr<TCodeNameRecord> TCodeNameRecord::Create(std::u16string_view name) {
  return std::make_unique<TCodeNameRecord>(0x01BA, TExcelString(2, false, std::u16string(name)).ToBytes());
}

std::u16string TCodeNameRecord::Value() const { return GetStringAt(0, 2); }

TGutsRecord::TGutsRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) { RequireSize(8); }

namespace {
// Gutter width and level count for an outline of n levels.
std::pair<int, int> Gutter(int n) {
  // Levels below 1 clear the gutter. Level n gives width (n + 1) * 12 + 17 and count n + 1; for
  // example, 2 gives 53 and 3, and from 7 upward the result is 113 and 8.
  if (n <= 0) return {0, 0};
  if (n >= 8) return {113, 8};
  return {(n + 1) * 12 + 17, n + 1};
}
}  // namespace

void TGutsRecord::SetRowLevel(int level) {
  const auto [width, count] = Gutter(level);
  SetWordAt(0, static_cast<uint16_t>(width));
  SetWordAt(4, static_cast<uint16_t>(count));
}

void TGutsRecord::SetColLevel(int level) {
  const auto [width, count] = Gutter(level);
  SetWordAt(2, static_cast<uint16_t>(width));
  SetWordAt(6, static_cast<uint16_t>(count));
}

TPaneRecord::TPaneRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) { RequireSize(9); }

void TPaneRecord::FixActivePane() {
  // Pane 0 is kept only when both splits are set. Otherwise it becomes 2 with only y, 1 with only
  // x, and 3 with neither. Pane 1 needs x and pane 2 needs y, each falling back to 3.
  const bool x = XSplit() != 0, y = YSplit() != 0;
  switch (ActivePane()) {
    case 0:
      if (!x && y) SetActivePane(2);
      else if (!x && !y) SetActivePane(3);
      else if (x && !y) SetActivePane(1);
      break;
    case 1:
      if (!x) SetActivePane(3);
      break;
    case 2:
      if (!y) SetActivePane(3);
      break;
    default:
      break;
  }
}

TWindow1Record::TWindow1Record(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(16);
}

void TWindow1Record::SetActiveSheet(int sheet) {
  // Besides the sheet index at offset 10, the words at 12 and 14 are set to 0 and 1.
  SetWordAt(10, static_cast<uint16_t>(sheet));
  SetWordAt(12, 0);
  SetWordAt(14, 1);
}

TWindow2Record::TWindow2Record(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(4);
}

std::unique_ptr<TBaseRecord> TWindow2Record::DoCopyTo() const {
  auto copy = std::make_unique<TWindow2Record>(*this);
  // Copies come out unselected, so a cloned sheet is not selected alongside its source.
  copy->SetSelected(false);
  return copy;
}

void TWindow2Record::SetFlag(uint16_t mask, bool on) {
  const uint16_t options = GetWordAt(0);
  SetWordAt(0, on ? (options | mask) : (options & ~mask));
}

TDimensionsRecord::TDimensionsRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(12);
}

TDefColWidthRecord::TDefColWidthRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(2);
}

TStandardWidthRecord::TStandardWidthRecord(uint16_t id, std::vector<uint8_t> data)
    : TBaseRecord(id, std::move(data)) {
  RequireSize(2);
}

TDefRowHeightRecord::TDefRowHeightRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(4);
}

TPageHeaderFooterRecord::TPageHeaderFooterRecord(uint16_t id, std::vector<uint8_t> data)
    : TBaseRecord(id, std::move(data)) {
  // Only a record with data has its string read here; an empty one is accepted and reads as empty
  // text.
  if (DataSize() > 0) GetStringAt(0, 2);
}

std::u16string TPageHeaderFooterRecord::Text() const { return DataSize() == 0 ? u"" : GetStringAt(0, 2); }

void TPageHeaderFooterRecord::SetText(std::u16string_view text) {
  SetData(TExcelString(2, false, std::u16string(text)).ToBytes());
}

TWordFlagRecord::TWordFlagRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(2);
}

TMarginRecord::TMarginRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(8);
}

TSetupRecord::TSetupRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(34);
}

void TSetupRecord::SetPrinterWord(size_t offset, int value) {
  SetWordAt(offset, static_cast<uint16_t>(value));
  // Every printer field written also clears option bit 0x04.
  SetWordAt(10, static_cast<uint16_t>(Options() & ~0x04));
}

TPlsRecord::TPlsRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) { RequireSize(2); }

void TPlsRecord::SetSettings(int kind, const std::vector<uint8_t>& settings) {
  // The data becomes a kind word followed by the settings, replacing the old data whatever its
  // size.
  std::vector<uint8_t> data(2 + settings.size());
  SetWord(data.data(), 0, static_cast<uint16_t>(kind));
  std::copy(settings.begin(), settings.end(), data.begin() + 2);
  SetData(std::move(data));
}

TWsBoolRecord::TWsBoolRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(2);
}

void TWsBoolRecord::SetBit(uint16_t mask, bool on) {
  const uint16_t options = GetWordAt(0);
  SetWordAt(0, on ? (options | mask) : (options & ~mask));
}

TSCLRecord::TSCLRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) { RequireSize(4); }

std::unique_ptr<TSCLRecord> TSCLRecord::CreateFromData(int zoom) {
  auto record = std::make_unique<TSCLRecord>(0x00A0, Zeros(4));
  record->SetZoom(zoom);
  return record;
}

int TSCLRecord::Zoom() const {
  // Reads the zoom as numerator / denominator percent, rounding halves to even; a zero denominator
  // reads 100. For example, 1/8 gives 12.5 and rounds to 12, while 3/8 gives 37.5 and rounds to
  // 38.
  const long numerator = GetWordAt(0), denominator = GetWordAt(2);
  if (denominator == 0) return 100;
  const long scaled = numerator * 100;
  long quotient = scaled / denominator;
  const long twiceRemainder = 2 * (scaled % denominator);
  if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 == 1)) ++quotient;
  return static_cast<int>(quotient);
}

void TSCLRecord::SetZoom(int zoom) {
  // Clamps to 10..400 and stores the value over a denominator of 100, so SetZoom(500) reads back
  // 400.
  SetWordAt(0, static_cast<uint16_t>(std::clamp(zoom, 10, 400)));
  SetWordAt(2, 100);
}

}  // namespace zav::xls
