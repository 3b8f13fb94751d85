/*
 * Converts between the program's font and cell-format descriptions and the BIFF FONT, FORMAT and
 * XF records, and keeps the lists these records live in. Building an XF first adds its font and
 * its number-format string to their own lists, which deduplicate, and stores the indexes they
 * return; reading an XF resolves those indexes through the same lists. A number-format index with
 * no FORMAT record falls back to a built-in table. Colours are stored as palette position plus 7.
 */
#include "FormatRecords.h"

#include <algorithm>
#include <array>

#include "ExcelString.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Palette colours are stored as file index = palette position (from 1) + 7.
constexpr int kColorOffset = 7;

int FileColor(int colorIndex) { return colorIndex + kColorOffset; }
// Unlike FileColor, the result is clamped to 8..64 because XF colour fields are 7 bits; ColorIndex
// 60 gives 67, which is stored as 64.
int HeldColor(int colorIndex) { return std::clamp(colorIndex + kColorOffset, 8, 64); }

// Bits extracts and Put inserts a field of width bits at shift; Put masks first, so Put(0x13, 4,
// 4) keeps 3 and yields 0x30.
uint32_t Bits(uint32_t value, int shift, int width) { return (value >> shift) & ((1u << width) - 1); }
uint32_t Put(uint32_t value, int shift, int width) { return (value & ((1u << width) - 1)) << shift; }

}  // namespace

TFontRecord::TFontRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  // Reads the name, which has a 1-byte count at offset 14, once when the record is built; the
  // value is dropped.
  GetStringAt(14, 1);
}

std::unique_ptr<TFontRecord> TFontRecord::CreateFromXlsFont(const TXlsFont& font) {
  std::vector<uint8_t> data(14, 0);
  SetWord(data.data(), 0, font.Size20);
  // Italic and strike-out are the only option bits written; bold goes into the weight at offset 6,
  // and super- or subscript goes into offset 8.
  SetWord(data.data(), 2, static_cast<uint16_t>((font.Has(XlsFontStyle::Italic) ? 2 : 0) +
                                                (font.Has(XlsFontStyle::StrikeOut) ? 8 : 0)));
  SetWord(data.data(), 4, static_cast<uint16_t>(FileColor(font.ColorIndex)));
  SetWord(data.data(), 6, font.Has(XlsFontStyle::Bold) ? 700 : 400);
  // Superscript wins when both are set; FillFont reads 2 back as superscript and 1 as subscript.
  SetWord(data.data(), 8, font.Has(XlsFontStyle::Superscript) ? 2 : font.Has(XlsFontStyle::Subscript) ? 1 : 0);
  static constexpr uint8_t kUnderline[] = {0, 1, 2, 0x21, 0x22};
  data[10] = kUnderline[static_cast<int>(font.Underline)];
  data[11] = font.Family;
  data[12] = font.CharSet;
  // The count is 1 byte, so a name over 255 characters raises through the TExcelString
  // constructor.
  const auto name = TExcelString(1, false, font.Name).ToBytes();
  data.insert(data.end(), name.begin(), name.end());
  return std::make_unique<TFontRecord>(RecordId::Font, std::move(data));
}

TXlsFont TFontRecord::FillFont() const {
  TXlsFont font;
  font.Size20 = GetWordAt(0);
  const int options = GetWordAt(2);
  font.Style = 0;
  if (options & 0x02) font.Style |= static_cast<uint8_t>(XlsFontStyle::Italic);
  if (options & 0x08) font.Style |= static_cast<uint8_t>(XlsFontStyle::StrikeOut);
  // Any weight of 700 or more counts as bold, so a weight of 800 becomes 700 once the font is
  // written again.
  if (GetWordAt(6) >= 700) font.Style |= static_cast<uint8_t>(XlsFontStyle::Bold);
  const int escapement = GetWordAt(8);
  if (escapement == 2) font.Style |= static_cast<uint8_t>(XlsFontStyle::Superscript);
  if (escapement == 1) font.Style |= static_cast<uint8_t>(XlsFontStyle::Subscript);
  // No clamp is applied here; file colour 8 becomes ColorIndex 1.
  font.ColorIndex = GetWordAt(4) - kColorOffset;
  switch (GetByte(10)) {
    case 1: font.Underline = XlsUnderline::Single; break;
    case 2: font.Underline = XlsUnderline::Double; break;
    case 0x21: font.Underline = XlsUnderline::SingleAccounting; break;
    case 0x22: font.Underline = XlsUnderline::DoubleAccounting; break;
    default: font.Underline = XlsUnderline::None; break;
  }
  font.Family = GetByte(11);
  font.CharSet = GetByte(12);
  font.Name = GetStringAt(14, 1);
  return font;
}

TFormatRecord::TFormatRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  GetStringAt(2, 2);
}

std::unique_ptr<TFormatRecord> TFormatRecord::Create(int index, std::u16string_view format) {
  std::vector<uint8_t> data(2, 0);
  SetWord(data.data(), 0, static_cast<uint16_t>(index));
  const auto text = TExcelString(2, false, std::u16string(format)).ToBytes();
  data.insert(data.end(), text.begin(), text.end());
  return std::make_unique<TFormatRecord>(RecordId::Format, std::move(data));
}

std::u16string TFormatRecord::FormatString() const { return GetStringAt(2, 2); }

TStyleRecord::TStyleRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) {
  RequireSize(4);
}

TXFRecord::TXFRecord(uint16_t id, std::vector<uint8_t> data) : TBaseRecord(id, std::move(data)) { RequireSize(20); }

std::unique_ptr<TXFRecord> TXFRecord::CreateFromFormat(const TXlsFormat& format, TFontRecordList& fonts,
                                                       TFormatRecordList& formats) {
  std::vector<uint8_t> data(20, 0);
  // Because fonts and strings are deduplicated first, equal formats produce equal XF bytes, which
  // TXFRecordList::FindFormat compares.
  SetWord(data.data(), 0, static_cast<uint16_t>(fonts.AddFont(format.Font)));
  // An empty string uses number format 0 and adds no record.
  SetWord(data.data(), 2, static_cast<uint16_t>(format.Format.empty() ? 0 : formats.AddFormat(format.Format)));
  // The parent style XF keeps 12 bits above the locked and hidden bits; any higher bits are
  // dropped.
  SetWord(data.data(), 4, static_cast<uint16_t>((format.Locked ? 1 : 0) | (format.Hidden ? 2 : 0) |
                                                ((format.ParentStyleXF & 0x0FFF) << 4)));
  data[6] = static_cast<uint8_t>((format.HAlign & 7) | (format.Wrap ? 8 : 0) | ((format.VAlign & 7) << 4));
  data[7] = format.Rotation;
  // Indent has 4 bits, so values above 15 are capped at 15 rather than wrapped.
  data[8] = static_cast<uint8_t>(std::min<int>(format.Indent, 15) | (format.ShrinkToFit ? 0x10 : 0));
  data[9] = 0xFC;
  // Bits 0-15 hold the four 4-bit border styles, bits 16-29 the left and right colours, and bits
  // 30-31 the diagonal flags.
  const uint32_t borders = Put(format.Left.Style, 0, 4) | Put(format.Right.Style, 4, 4) | Put(format.Top.Style, 8, 4) |
                           Put(format.Bottom.Style, 12, 4) | Put(HeldColor(format.Left.ColorIndex), 16, 7) |
                           Put(HeldColor(format.Right.ColorIndex), 23, 7) |
                           Put(static_cast<uint32_t>(format.Diagonals), 30, 2);
  SetCardinal(data.data(), 10, borders);
  // FillPattern is stored minus one, so 0 and 1 both store 0, and FillFormat reads either back as
  // 1.
  const uint8_t pattern = format.FillPattern > 0 ? format.FillPattern - 1 : 0;
  const uint32_t more = Put(HeldColor(format.Top.ColorIndex), 0, 7) | Put(HeldColor(format.Bottom.ColorIndex), 7, 7) |
                        Put(HeldColor(format.Diagonal.ColorIndex), 14, 7) | Put(format.Diagonal.Style, 21, 4) |
                        Put(pattern, 26, 6);
  SetCardinal(data.data(), 14, more);
  SetWord(data.data(), 18, static_cast<uint16_t>(Put(HeldColor(format.FillForeground), 0, 7) |
                                                 Put(HeldColor(format.FillBackground), 7, 7)));
  return std::make_unique<TXFRecord>(RecordId::Xf, std::move(data));
}

TXlsFormat TXFRecord::FillFormat(const TFontRecordList& fonts, TFormatRecordList& formats) const {
  TXlsFormat format;
  format.Font = fonts.FontByIndex(FontIndex());
  format.Format = formats.FormatString(FormatIndex());
  const int protection = GetWordAt(4);
  format.Locked = protection & 1;
  format.Hidden = protection & 2;
  format.ParentStyleXF = protection >> 4;
  const uint8_t alignment = GetByte(6);
  format.HAlign = alignment & 7;
  format.Wrap = alignment & 8;
  format.VAlign = (alignment >> 4) & 7;
  format.Rotation = GetByte(7);
  format.Indent = GetByte(8) & 0x0F;
  format.ShrinkToFit = GetByte(8) & 0x10;
  const uint32_t borders = GetCardinalAt(10);
  const uint32_t more = GetCardinalAt(14);
  const int colors = GetWordAt(18);
  format.Left = {static_cast<uint8_t>(Bits(borders, 0, 4)), static_cast<int>(Bits(borders, 16, 7)) - kColorOffset};
  format.Right = {static_cast<uint8_t>(Bits(borders, 4, 4)), static_cast<int>(Bits(borders, 23, 7)) - kColorOffset};
  format.Top = {static_cast<uint8_t>(Bits(borders, 8, 4)), static_cast<int>(Bits(more, 0, 7)) - kColorOffset};
  format.Bottom = {static_cast<uint8_t>(Bits(borders, 12, 4)), static_cast<int>(Bits(more, 7, 7)) - kColorOffset};
  format.Diagonals = static_cast<XlsDiagonal>(Bits(borders, 30, 2));
  format.Diagonal = {static_cast<uint8_t>(Bits(more, 21, 4)), static_cast<int>(Bits(more, 14, 7)) - kColorOffset};
  format.FillPattern = static_cast<uint8_t>(Bits(more, 26, 6) + 1);
  format.FillForeground = static_cast<int>(Bits(colors, 0, 7)) - kColorOffset;
  format.FillBackground = static_cast<int>(Bits(colors, 7, 7)) - kColorOffset;
  return format;
}

void TXFRecord::MarkUsedColors(std::vector<uint8_t>& used) const {
  auto mark = [&used](uint32_t fileIndex) {
    // File colour 8, which is palette position 1, lands in used[0]; indexes outside the vector are
    // ignored.
    const int position = static_cast<int>(fileIndex) - 8;
    if (position >= 0 && position < static_cast<int>(used.size())) used[position] = 1;
  };
  const uint32_t borders = GetCardinalAt(10);
  const uint32_t more = GetCardinalAt(14);
  const int colors = GetWordAt(18);
  // A border colour counts only when its style is non-zero; the diagonal colour needs both a
  // direction and a style.
  if (Bits(borders, 0, 4)) mark(Bits(borders, 16, 7));
  if (Bits(borders, 4, 4)) mark(Bits(borders, 23, 7));
  if (Bits(borders, 8, 4)) mark(Bits(more, 0, 7));
  if (Bits(borders, 12, 4)) mark(Bits(more, 7, 7));
  if (Bits(borders, 30, 2) && Bits(more, 21, 4)) mark(Bits(more, 14, 7));
  // A stored pattern of 0 uses neither fill colour, 1 uses only the foreground, and higher
  // patterns use both.
  const uint32_t pattern = Bits(more, 26, 6);
  if (pattern != 0) mark(Bits(colors, 0, 7));
  if (pattern > 1) mark(Bits(colors, 7, 7));
}

int TFontRecordList::AddFont(const TXlsFont& font) {
  auto record = TFontRecord::CreateFromXlsFont(font);
  // Duplicates are found by comparing the whole encoded record, so fonts that differ in any
  // written field stay separate.
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->Data() == record->Data()) return PositionToIndex(i);
  return PositionToIndex(Add(std::move(record)));
}

TXlsFont TFontRecordList::FontByIndex(int fontIndex) const {
  int position = IndexToPosition(fontIndex);
  // An out-of-range index falls back to the first font, and an empty list gives a default
  // TXlsFont.
  if (position < 0 || position >= Count()) position = 0;
  if (Count() == 0) return {};
  return Font(position)->FillFont();
}

std::u16string BuiltInFormat(int index) {
  // Formats 14 and 22 follow the program's regional settings: "dd.MM.yyyy" with "." and ":";
  // so does 47, minutes, seconds and tenths, with the program's "." before the tenths. Format 12
  // is a fraction after the whole part, as every program that reads the file shows it.
  static const std::array<const char16_t*, 50> kFormats = {
      u"",         u"0",          u"0.00",          u"#,##0",           u"#,##0.00", u"", u"", u"", u"",
      u"0%",       u"0.00%",      u"0.00E+00",      u"# ?/?",           u"# ?\?/??", u"dd.mm.YYYY",
      u"DD-MMM-YY", u"DD-MMM",    u"MMM-YY",        u"h:mm AM/PM",      u"h:mm:ss AM/PM", u"hh:mm",
      u"hh:mm:ss", u"dd.mm.YYYY hh:mm", u"",       u"",                u"", u"", u"", u"", u"", u"", u"", u"",
      u"", u"", u"", u"",
      u"#,##0 _$;-#,##0 _$", u"#,##0 _$;[Red]-#,##0 _$", u"#,##0.00 _$;-#,##0.00 _$",
      u"#,##0.00 _$;[Red]-#,##0.00 _$", u"", u"", u"", u"", u"mm:ss", u"[h]:mm:ss", u"mm:ss.0", u"##0.0E+0", u"@"};
  return index >= 0 && index < static_cast<int>(kFormats.size()) ? kFormats[index] : u"";
}

void TFormatRecordList::Sort() {
  // The sort is stable, so records that share an index keep their file order and lower_bound finds
  // the first of them.
  std::stable_sort(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
    return static_cast<TFormatRecord*>(a.get())->FormatIndex() < static_cast<TFormatRecord*>(b.get())->FormatIndex();
  });
  sorted_ = true;
}

std::u16string TFormatRecordList::FormatString(int index) {
  if (!sorted_) Sort();
  const auto it = std::lower_bound(records_.begin(), records_.end(), index, [](const auto& record, int value) {
    return static_cast<TFormatRecord*>(record.get())->FormatIndex() < value;
  });
  if (it != records_.end() && static_cast<TFormatRecord*>(it->get())->FormatIndex() == index)
    return static_cast<TFormatRecord*>(it->get())->FormatString();
  // An index with no FORMAT record uses the built-in table, which gives an empty string for
  // unlisted slots and for indexes past 49.
  return BuiltInFormat(index);
}

int TFormatRecordList::FindFormat(std::u16string_view format) const {
  for (int i = 0; i < Count(); ++i)
    if (Format(i)->FormatString() == format) return Format(i)->FormatIndex();
  return -1;
}

int TFormatRecordList::AddFormat(std::u16string_view format) {
  if (const int found = FindFormat(format); found >= 0) return found;
  // New custom formats start at 164 and go one past the highest index present; with 164 and 170 in
  // the list, the next is 171.
  int index = 164;
  for (int i = 0; i < Count(); ++i) index = std::max(index, Format(i)->FormatIndex() + 1);
  Add(TFormatRecord::Create(index, format));
  return index;
}

int TXFRecordList::FindFormat(const TXFRecord& xf) const {
  for (int i = 0; i < Count(); ++i)
    if (XF(i)->Data() == xf.Data()) return i;
  return -1;
}

std::vector<uint8_t> TXFRecordList::GetUsedColors(int paletteSize) const {
  // A negative palette size yields an empty vector; an entry becomes 1 when any XF uses that
  // colour.
  std::vector<uint8_t> used(std::max(paletteSize, 0), 0);
  for (int i = 0; i < Count(); ++i) XF(i)->MarkUsedColors(used);
  return used;
}

}  // namespace zav::xls
