#pragma once
// FONT, FORMAT, XF and STYLE records, and the workbook's lists of them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseRecord.h"
#include "RecordLists.h"
#include "XlsFormat.h"

namespace zav::xls {

/// FONT: height, options, colour, weight, escapement, underline, family, charset, name.
class TFontRecord : public TBaseRecord {
 public:
  TFontRecord(uint16_t id, std::vector<uint8_t> data);
  static std::unique_ptr<TFontRecord> CreateFromXlsFont(const TXlsFont& font);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TFontRecord>(*this); }
  TXlsFont FillFont() const;
};

/// FORMAT: a number format string with its index.
class TFormatRecord : public TBaseRecord {
 public:
  TFormatRecord(uint16_t id, std::vector<uint8_t> data);
  static std::unique_ptr<TFormatRecord> Create(int index, std::u16string_view format);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TFormatRecord>(*this); }
  int FormatIndex() const { return GetWordAt(0); }
  std::u16string FormatString() const;
};

/// STYLE: a named or built-in cell style pointing at a style XF.
class TStyleRecord : public TBaseRecord {
 public:
  TStyleRecord(uint16_t id, std::vector<uint8_t> data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TStyleRecord>(*this); }
  int XF() const { return GetWordAt(0) & 0x0FFF; }
  bool IsBuiltIn() const { return (GetWordAt(0) & 0x8000) != 0; }
};

class TFontRecordList;
class TFormatRecordList;

/// XF: a cell or style format of 20 bytes.
class TXFRecord : public TBaseRecord {
 public:
  TXFRecord(uint16_t id, std::vector<uint8_t> data);
  /// Builds an XF from a format; its font and number format are found or added.
  static std::unique_ptr<TXFRecord> CreateFromFormat(const TXlsFormat& format, TFontRecordList& fonts,
                                                     TFormatRecordList& formats);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TXFRecord>(*this); }
  /// The format of this XF; the format list sorts itself for the lookup.
  TXlsFormat FillFormat(const TFontRecordList& fonts, TFormatRecordList& formats) const;
  int FontIndex() const { return GetWordAt(0); }
  int FormatIndex() const { return GetWordAt(2); }
  /// Sets 1 in used at every palette position (0-based) this XF draws with.
  void MarkUsedColors(std::vector<uint8_t>& used) const;
};

/// Font list: font index 4 does not exist, so list position p >= 4 is font index p + 1.
class TFontRecordList : public TBaseRecordList {
 public:
  TFontRecord* Font(int position) const { return static_cast<TFontRecord*>(Get(position)); }
  /// The font index of an equal FONT record, or of a new one appended.
  int AddFont(const TXlsFont& font);
  /// The font of a font index; an index outside the list reads as font 0.
  TXlsFont FontByIndex(int fontIndex) const;
  static int PositionToIndex(int position) { return position >= 4 ? position + 1 : position; }
  static int IndexToPosition(int fontIndex) { return fontIndex > 4 ? fontIndex - 1 : fontIndex; }
};

/// Number formats, searched by index over a list sorted on demand.
class TFormatRecordList : public TBaseRecordList {
 public:
  TFormatRecord* Format(int position) const { return static_cast<TFormatRecord*>(Get(position)); }
  /// The format string of an index: the FORMAT record's, else the built-in one, else empty.
  std::u16string FormatString(int index);
  /// The index of the FORMAT record with exactly this string, or -1.
  int FindFormat(std::u16string_view format) const;
  /// The index for a string: an existing FORMAT record's, else a new record's with the first
  /// free index from 164 on.
  int AddFormat(std::u16string_view format);

 protected:
  void Changed() override { sorted_ = false; }

 private:
  void Sort();
  bool sorted_ = true;
};

/// The built-in number format strings (index 0..49), in the program's regional settings.
std::u16string BuiltInFormat(int index);

class TXFRecordList : public TBaseRecordList {
 public:
  TXFRecord* XF(int position) const { return static_cast<TXFRecord*>(Get(position)); }
  /// The position of an XF with the same data bytes, or -1.
  int FindFormat(const TXFRecord& xf) const;
  /// 1 at every palette colour (0-based position) that some XF uses.
  std::vector<uint8_t> GetUsedColors(int paletteSize) const;
};

}  // namespace zav::xls
