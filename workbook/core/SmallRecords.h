#pragma once
// Records whose whole behaviour is a few field accessors: BOF, window and print settings,
// margins, zoom, workbook options and the like. Each refuses data too short for its fields.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseRecord.h"

namespace zav::xls {

// Declares a record class's constructor from its data and its copy.
#define ZAV_XLS_RECORD(Class)                                                                \
 public:                                                                                           \
  Class(uint16_t id, std::vector<uint8_t> data);                                                   \
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<Class>(*this); }

/// BOF: version 0x0600 only ("Template file is saved with an invalid Excel version" otherwise).
class TBOFRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TBOFRecord)
  static constexpr int Globals = 0x0005;
  static constexpr int Worksheet = 0x0010;
  static constexpr int Chart = 0x0020;
  int BOFType() const { return GetWordAt(2); }
};

class TEOFRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TEOFRecord>(*this); }
};

/// OBJ: the kind of drawing object when the first subrecord is its common data.
class TObjRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TObjRecord)
  int FirstSubrecord() const { return firstSubrecord_; }
  int ObjType() const { return objType_; }

 private:
  int firstSubrecord_ = 0;
  int objType_ = 0;
};

/// TXO: the text box of a drawing object.
class TTXORecord : public TBaseRecord {
  ZAV_XLS_RECORD(TTXORecord)
  /// 18 zero bytes with options left aligned, top aligned, text locked.
  static std::unique_ptr<TTXORecord> CreateEmpty();
};

/// SST as read: the strings themselves go to the shared string table.
class TSSTRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TSSTRecord)
  uint32_t UniqueCount() const { return GetCardinalAt(4); }
};

/// BOUNDSHEET: a sheet's stream offset, options and name.
class TBoundSheetRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TBoundSheetRecord)
  static std::unique_ptr<TBoundSheetRecord> CreateNew(int options, std::u16string_view name);
  std::u16string GetSheetName() const;
  /// Rebuilds the data with the new name (the size changes).
  void SetSheetName(std::u16string_view name);
  int GetOptions() const { return GetWordAt(4); }
  void SetOptions(int options) { SetWordAt(4, static_cast<uint16_t>(options)); }
  void SetOffset(uint32_t offset) { SetCardinalAt(0, offset); }
  /// 0 visible, 1 hidden, 2 very hidden.
  int Visibility() const;
  void SetVisibility(int visibility);
};

/// CODENAME: the code name of a sheet or of the workbook.
class TCodeNameRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TCodeNameRecord)
  static std::unique_ptr<TCodeNameRecord> Create(std::u16string_view name);
  std::u16string Value() const;
};

/// OBPROJ: its presence marks a workbook with a macro project.
class TObProjRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TObProjRecord>(*this); }
};

/// Records kept as they are; their content is read elsewhere.
class TCellMergingRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TCellMergingRecord>(*this); }
};
class TDValRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TDValRecord>(*this); }
};

/// GUTS: outline gutter sizes and levels.
class TGutsRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TGutsRecord)
  void SetRowLevel(int level);
  void SetColLevel(int level);
  int RowLevel() const { return GetWordAt(4); }
  int ColLevel() const { return GetWordAt(6); }
  /// Asks for the gutters to be recalculated before saving.
  bool Recalc = false;
};

/// PANE: split positions, first visible row and column, active pane.
class TPaneRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TPaneRecord)
  int XSplit() const { return GetWordAt(0); }
  int YSplit() const { return GetWordAt(2); }
  int FirstRow() const { return GetWordAt(4); }
  int FirstColumn() const { return GetWordAt(6); }
  int ActivePane() const { return GetByte(8); }
  void SetXSplit(int v) { SetWordAt(0, static_cast<uint16_t>(v)); }
  void SetYSplit(int v) { SetWordAt(2, static_cast<uint16_t>(v)); }
  void SetFirstRow(int v) { SetWordAt(4, static_cast<uint16_t>(v)); }
  void SetFirstColumn(int v) { SetWordAt(6, static_cast<uint16_t>(v)); }
  void SetActivePane(int v) { SetByte(8, static_cast<uint8_t>(v)); }
  /// Points the active pane at one that exists for the current splits.
  void FixActivePane();
};

/// WINDOW1: the workbook window; the active sheet.
class TWindow1Record : public TBaseRecord {
  ZAV_XLS_RECORD(TWindow1Record)
  int ActiveSheet() const { return GetWordAt(10); }
  void SetActiveSheet(int sheet);
  void SetFirstSheetVisible(int sheet) { SetWordAt(12, static_cast<uint16_t>(sheet)); }
};

/// WINDOW2: a sheet's window options.
class TWindow2Record : public TBaseRecord {
 public:
  TWindow2Record(uint16_t id, std::vector<uint8_t> data);
  /// A copy is never the selected sheet.
  std::unique_ptr<TBaseRecord> DoCopyTo() const override;
  bool Selected() const { return Flag(0x0200); }
  void SetSelected(bool on) { SetFlag(0x0600, on); }
  bool ShowGridLines() const { return Flag(0x0002); }
  void SetShowGridLines(bool on) { SetFlag(0x0002, on); }
  bool ShowHeadings() const { return Flag(0x0004); }
  void SetShowHeadings(bool on) { SetFlag(0x0004, on); }
  bool FrozenPanes() const { return Flag(0x0008); }
  void SetFrozenPanes(bool on) { SetFlag(0x0008, on); }
  bool FrozenNoSplit() const { return Flag(0x0100); }
  void SetFrozenNoSplit(bool on) { SetFlag(0x0100, on); }
  int FirstVisibleRow() const { return GetWordAt(2); }
  void SetFirstVisibleRow(int row) { SetWordAt(2, static_cast<uint16_t>(row)); }

 private:
  bool Flag(uint16_t mask) const { return (GetWordAt(0) & mask) != 0; }
  void SetFlag(uint16_t mask, bool on);
};

/// DIMENSIONS: the used area of a sheet.
class TDimensionsRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TDimensionsRecord)
  uint32_t FirstRow() const { return GetCardinalAt(0); }
  uint32_t LastRowPlusOne() const { return GetCardinalAt(4); }
  int FirstColumn() const { return GetWordAt(8); }
  int LastColumnPlusOne() const { return GetWordAt(10); }
  void SetFirstRow(uint32_t v) { SetCardinalAt(0, v); }
  void SetLastRowPlusOne(uint32_t v) { SetCardinalAt(4, v); }
  void SetFirstColumn(int v) { SetWordAt(8, static_cast<uint16_t>(v)); }
  void SetLastColumnPlusOne(int v) { SetWordAt(10, static_cast<uint16_t>(v)); }
};

/// DEFCOLWIDTH and STANDARDWIDTH: a width word.
class TDefColWidthRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TDefColWidthRecord)
  int Width() const { return GetWordAt(0); }
  void SetWidth(int width) { SetWordAt(0, static_cast<uint16_t>(width)); }
};
class TStandardWidthRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TStandardWidthRecord)
  int Width() const { return GetWordAt(0); }
  void SetWidth(int width) { SetWordAt(0, static_cast<uint16_t>(width)); }
};

/// DEFAULTROWHEIGHT: options and default height in twips.
class TDefRowHeightRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TDefRowHeightRecord)
  int Options() const { return GetWordAt(0); }
  int Height() const { return GetWordAt(2); }
  void SetHeight(int height) { SetWordAt(2, static_cast<uint16_t>(height)); }
};

/// HEADER and FOOTER: the page text (empty when the record has no data).
class TPageHeaderFooterRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TPageHeaderFooterRecord)
  std::u16string Text() const;
  void SetText(std::u16string_view text);
};
class TPageHeaderRecord : public TPageHeaderFooterRecord {
 public:
  using TPageHeaderFooterRecord::TPageHeaderFooterRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TPageHeaderRecord>(*this); }
};
class TPageFooterRecord : public TPageHeaderFooterRecord {
 public:
  using TPageHeaderFooterRecord::TPageHeaderFooterRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TPageFooterRecord>(*this); }
};

/// A record whose first word is an option; the classes below say which value means what.
class TWordFlagRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TWordFlagRecord)
 protected:
  bool WordIs(uint16_t value) const { return GetWordAt(0) == value; }
  void SetWord0(uint16_t value) { SetWordAt(0, value); }
};

/// PRINTGRIDLINES: true when the word is 1.
class TPrintGridLinesRecord : public TWordFlagRecord {
 public:
  using TWordFlagRecord::TWordFlagRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TPrintGridLinesRecord>(*this); }
  bool Value() const { return WordIs(1); }
  void SetValue(bool on) { SetWord0(on ? 1 : 0); }
};

/// REFMODE: R1C1 references when the word is not 1.
class TRefModeRecord : public TWordFlagRecord {
 public:
  using TWordFlagRecord::TWordFlagRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TRefModeRecord>(*this); }
  bool IsR1C1() const { return !WordIs(1); }
  void SetR1C1(bool on) { SetWord0(on ? 0 : 1); }
};

/// 1904: the 1904 date system when the word is 1.
class T1904Record : public TWordFlagRecord {
 public:
  using TWordFlagRecord::TWordFlagRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<T1904Record>(*this); }
  bool Is1904() const { return WordIs(1); }
  void Set1904(bool on) { SetWord0(on ? 1 : 0); }
};

/// PRECISION: precision as displayed when the word is 0.
class TPrecisionRecord : public TWordFlagRecord {
 public:
  using TWordFlagRecord::TWordFlagRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TPrecisionRecord>(*this); }
  bool PrecisionAsDisplayed() const { return WordIs(0); }
  void SetPrecisionAsDisplayed(bool on) { SetWord0(on ? 0 : 1); }
};

/// BOOKBOOL: external link values are saved when the word is not 1.
class TBookBoolRecord : public TWordFlagRecord {
 public:
  using TWordFlagRecord::TWordFlagRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TBookBoolRecord>(*this); }
  bool SaveExternalLinkValues() const { return !WordIs(1); }
  void SetSaveExternalLinkValues(bool on) { SetWord0(on ? 0 : 1); }
};

/// LEFTMARGIN ... BOTTOMMARGIN: a margin in inches.
class TMarginRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TMarginRecord)
  double Value() const { return GetDoubleAt(0); }
  void SetValue(double inches) { SetDoubleAt(0, inches); }
};

/// SETUP: page setup. While options bit 2 says the printer fields are not valid, they read as
/// their defaults; setting one of them makes them valid.
class TSetupRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TSetupRecord)
  int PaperSize() const { return PrinterFieldsValid() ? GetWordAt(0) : 0; }
  int Scale() const { return PrinterFieldsValid() ? GetWordAt(2) : 100; }
  int HResolution() const { return PrinterFieldsValid() ? GetWordAt(12) : 100; }
  int VResolution() const { return GetWordAt(14); }
  int Copies() const { return PrinterFieldsValid() ? GetWordAt(32) : 1; }
  void SetPaperSize(int v) { SetPrinterWord(0, v); }
  void SetScale(int v) { SetPrinterWord(2, v); }
  void SetHResolution(int v) { SetPrinterWord(12, v); }
  void SetVResolution(int v) { SetPrinterWord(14, v); }
  void SetCopies(int v) { SetPrinterWord(32, v); }
  int FitWidth() const { return GetWordAt(6); }
  int FitHeight() const { return GetWordAt(8); }
  void SetFitWidth(int v) { SetWordAt(6, static_cast<uint16_t>(v)); }
  void SetFitHeight(int v) { SetWordAt(8, static_cast<uint16_t>(v)); }
  double HeaderMargin() const { return GetDoubleAt(16); }
  double FooterMargin() const { return GetDoubleAt(24); }
  void SetHeaderMargin(double v) { SetDoubleAt(16, v); }
  void SetFooterMargin(double v) { SetDoubleAt(24, v); }
  int Options() const { return GetWordAt(10); }
  /// Stores the low 8 bits only.
  void SetOptions(int options) { SetWordAt(10, static_cast<uint16_t>(options & 0xFF)); }

 private:
  bool PrinterFieldsValid() const { return (Options() & 0x04) == 0; }
  void SetPrinterWord(size_t offset, int value);
};

/// PLS: printer driver settings, a word and the bytes after it.
class TPlsRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TPlsRecord)
  int Kind() const { return GetWordAt(0); }
  std::vector<uint8_t> Settings() const { return {Data().begin() + 2, Data().end()}; }
  void SetSettings(int kind, const std::vector<uint8_t>& settings);
};

/// WSBOOL: sheet options; each setter changes only its own bit.
class TWsBoolRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TWsBoolRecord)
  bool FitToPage() const { return Bit(0x0100); }
  void SetFitToPage(bool on) { SetBit(0x0100, on); }
  bool OutlineSummaryColsRight() const { return Bit(0x0080); }
  void SetOutlineSummaryColsRight(bool on) { SetBit(0x0080, on); }
  bool OutlineSummaryRowsBelow() const { return Bit(0x0040); }
  void SetOutlineSummaryRowsBelow(bool on) { SetBit(0x0040, on); }
  bool OutlineAutomaticStyles() const { return Bit(0x0020); }
  void SetOutlineAutomaticStyles(bool on) { SetBit(0x0020, on); }

 private:
  bool Bit(uint16_t mask) const { return (GetWordAt(0) & mask) != 0; }
  void SetBit(uint16_t mask, bool on);
};

/// SCL: the zoom as a fraction.
class TSCLRecord : public TBaseRecord {
  ZAV_XLS_RECORD(TSCLRecord)
  static std::unique_ptr<TSCLRecord> CreateFromData(int zoom);
  /// Percent, rounded half to even; 100 when the denominator is 0.
  int Zoom() const;
  /// Clamped to 10..400.
  void SetZoom(int zoom);
};

#undef ZAV_XLS_RECORD

}  // namespace zav::xls
