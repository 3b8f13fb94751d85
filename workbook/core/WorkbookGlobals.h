#pragma once
// The first section of a workbook stream, what all sheets share: strings, fonts, formats, cell
// formats, styles, palette, the list of sheets, defined names, references, the drawing group and
// the workbook's options. Records the engine does not interpret are kept in file order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseRecord.h"
#include "Drawing.h"
#include "FormatRecords.h"
#include "RecordLists.h"
#include "References.h"
#include "SheetNameList.h"
#include "SheetRecordLists.h"
#include "SmallRecords.h"
#include "Sst.h"

namespace zav::xls {

class TPaletteRecord;

/// A section of the stream: its BOF and EOF records (owned).
class TBaseSection {
 public:
  virtual ~TBaseSection() = default;
  virtual void Clear();
  TBOFRecord* Bof() const { return bof_.get(); }
  bool Loaded() const { return bof_ && eof_; }

 protected:
  /// BOF and EOF sizes.
  int64_t FrameSize() const;
  /// Raises "A section of the workbook is not loaded" without BOF or EOF.
  void RequireFrame() const;
  void TakeBof(std::unique_ptr<TBaseRecord> bof);
  void SaveBof(TXlsStream& stream) const { bof_->SaveToStream(stream); }
  void SaveEof(TXlsStream& stream) const { eof_->SaveToStream(stream); }

  std::unique_ptr<TBOFRecord> bof_;
  std::unique_ptr<TBaseRecord> eof_;
};

/// The sheets' BOUNDSHEET records, in order, with their names kept unique.
class TBoundSheetList {
 public:
  int Count() const { return records_.Count(); }
  TBoundSheetRecord& Sheet(int index) const;
  void Add(std::unique_ptr<TBoundSheetRecord> record);
  /// A new sheet at position, named uniquely from name; returns the name used.
  std::u16string Insert(int position, std::u16string_view name, int options);
  void Delete(int position);
  void Clear();
  void CopyFrom(const TBoundSheetList& other);
  std::u16string Name(int index) const { return Sheet(index).GetSheetName(); }
  /// Renames a sheet (the name cleaned first); a name another sheet has raises "Sheet name
  /// already exists: %s".
  void Rename(int index, std::u16string_view name);
  int64_t TotalSize() const { return records_.TotalSize(); }
  void SaveToStream(TXlsStream& stream) const { records_.SaveToStream(stream); }
  /// Writes only the record of one sheet; an index outside the list raises "Sheet number "%d"
  /// invalid. Must be between %d and %d".
  void SaveOneToStream(TXlsStream& stream, int index) const;

 private:
  TSheetNameList names_;
  TBoundSheetRecordList records_;
};

class TWorkbookGlobals : public TBaseSection {
 public:
  TWorkbookGlobals();
  TWorkbookGlobals(const TWorkbookGlobals&) = delete;
  TWorkbookGlobals& operator=(const TWorkbookGlobals&) = delete;

  void Clear() override;
  /// Reads the section after its BOF up to and including its EOF.
  void LoadFromStream(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof);
  void SaveToStream(TXlsStream& stream);
  /// The section with only one sheet's BOUNDSHEET and no drawing group.
  void SaveRangeToStream(TXlsStream& stream, int sheet);
  int64_t TotalSize();
  int64_t TotalRangeSize(int sheet);
  /// After the section and its sheets were written with SaveToStream: gives the sheets the
  /// offsets at which they were written, and writes their BOUNDSHEET records again in place.
  void WriteSheetOffsets(TXlsStream& stream, const std::vector<uint32_t>& offsets);

  TSST& Sst() { return sst_; }
  TReferences& References() { return references_; }
  TBoundSheetList& BoundSheets() { return boundSheets_; }
  TNameRecordList& Names() { return names_; }
  TDrawingGroup& DrawingGroup() { return drawingGroup_; }
  TXFRecordList& XF() { return xf_; }
  TFontRecordList& Fonts() { return fonts_; }
  TFormatRecordList& Formats() { return formats_; }
  TBaseRecordList& MiscRecords() { return misc_; }
  bool HasMacros() const { return hasMacros_; }
  const std::u16string& CodeName() const { return codeName_; }

  int SheetCount() const { return boundSheets_.Count(); }
  std::u16string GetSheetName(int sheet) const { return boundSheets_.Name(sheet); }
  void SetSheetName(int sheet, std::u16string_view name) { boundSheets_.Rename(sheet, name); }
  /// 0 visible, 1 hidden, 2 very hidden.
  int GetSheetVisible(int sheet) const { return boundSheets_.Sheet(sheet).Visibility(); }
  void SetSheetVisible(int sheet, int visibility) { boundSheets_.Sheet(sheet).SetVisibility(visibility); }
  void SetSheetOffset(int sheet, uint32_t offset) { boundSheets_.Sheet(sheet).SetOffset(offset); }

  /// The active tab of WINDOW1, 0 without one.
  int ActiveSheet() const;
  void SetActiveSheet(int sheet);
  void SetFirstSheetVisible(int sheet);

  bool GetIs1904() const;
  void SetIs1904(bool on);
  bool GetPrecisionAsDisplayed() const;
  void SetPrecisionAsDisplayed(bool on);
  bool GetSaveExternalLinkValues() const;
  void SetSaveExternalLinkValues(bool on);
  /// Palette colour i (0..55): the PALETTE record's or the default one.
  uint32_t GetColorPalette(int index) const;
  /// Sets a palette colour, creating a PALETTE record after the last XF or STYLE when needed.
  void SetColorPalette(int index, uint32_t color);

  /// count new sheets at position, named uniquely from name, with the options word.
  void InsertSheets(int position, int count, std::u16string_view name, int options);
  /// Deletes the sheets' records and the names local to them; a workbook with macros raises
  /// "Can't delete a sheet on a file containing macros". Returns the map of name indexes
  /// (old 1-based index to new, 0 for a dropped name).
  std::vector<int> DeleteSheets(int position, int count);
  /// Moves the references of every name for rows or columns changed on a sheet.
  void ArrangeInsertRange(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos, int colCount);
  /// Defines a name for an area of a sheet (local to localSheet, or global for -1); an invalid
  /// name raises "Invalid named range: "%s"". A name of the same sheet and text is replaced.
  void AddNamedRange(std::u16string_view name, int localSheet, int sheet, const TXlsCellRange& area);

 private:
  /// Files a record read inside the section.
  void File(std::unique_ptr<TBaseRecord> record);
  void PlaceEmptyLists();
  int64_t Size(int onlySheet);
  void Write(TXlsStream& stream, int onlySheet);

  TSST sst_;
  TReferences references_;
  TBoundSheetList boundSheets_;
  TBaseRecordList misc_;
  TNameRecordList names_;
  TDrawingGroup drawingGroup_;
  TXFRecordList xf_;
  TFontRecordList fonts_;
  TFormatRecordList formats_;
  TWindow1Record* window1_ = nullptr;
  T1904Record* rec1904_ = nullptr;
  TBookBoolRecord* bookBool_ = nullptr;
  TPrecisionRecord* precision_ = nullptr;
  TPaletteRecord* palette_ = nullptr;
  int paletteIndex_ = 0;
  uint64_t sheetRecordsAt_ = 0;  // where the last Write put the BOUNDSHEET records
  bool hasMacros_ = false;
  std::u16string codeName_;
};

}  // namespace zav::xls
