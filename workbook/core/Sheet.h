#pragma once
// A sheet section of a workbook stream, from its BOF to its EOF: the common part of worksheets,
// chart sheets and sheets the engine keeps as raw records. It remembers the page-setup and
// window records among its records and offers them as properties.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FormulaArrange.h"
#include "RecordLists.h"
#include "SmallRecords.h"
#include "WorkbookGlobals.h"

namespace zav::xls {

class TSheet : public TBaseSection {
 public:
  explicit TSheet(TWorkbookGlobals& globals) : globals_(&globals) {}
  TSheet(const TSheet&) = delete;
  TSheet& operator=(const TSheet&) = delete;

  void Clear() override;
  /// Reads the section after its BOF up to and including its EOF.
  virtual void LoadFromStream(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof) = 0;
  virtual void SaveToStream(TXlsStream& stream) = 0;
  virtual void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) = 0;
  virtual int64_t TotalSize() = 0;
  virtual int64_t TotalRangeSize(const TXlsCellRange& range) = 0;
  /// A deep copy: same class, copies of all records and parts.
  virtual std::unique_ptr<TSheet> Clone() const = 0;

  /// Rows (columns) of this sheet inserted as copies, or deleted; nothing for other sheets.
  virtual void InsertAndCopyRowsAndCols(int firstRow, int lastRow, int firstCol, int lastCol, int destRow,
                                        int destCol, int rowCount, int colCount, const TSheetInfo& sheetInfo,
                                        bool onlyFormulas) {}
  virtual void DeleteRowsAndCols(int row, int rowCount, int col, int colCount, const TSheetInfo& sheetInfo) {}
  /// References to another sheet whose rows or columns changed.
  virtual void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) {}
  /// References after sheets were inserted, copied or deleted.
  virtual void ArrangeInsertSheets(const TSheetChange& change) {}
  /// The last row and column of the used area (-1 when none), for checking an insertion.
  virtual int LastUsedRow() const { return -1; }
  virtual int LastUsedColumn() const { return -1; }

  std::u16string CodeName() const;
  void SetCodeName(std::u16string_view name);
  /// Finds the remembered records again in the sheet's lists.
  virtual void FixSpecialRecords() = 0;

  bool ShowGridLines() const { return !window2_ || window2_->ShowGridLines(); }
  void SetShowGridLines(bool on);
  bool ShowHeadings() const { return !window2_ || window2_->ShowHeadings(); }
  void SetShowHeadings(bool on);
  bool Selected() const { return window2_ && window2_->Selected(); }
  void SetSelected(bool on);
  std::u16string HeaderText() const { return header_ ? header_->Text() : std::u16string(); }
  void SetHeaderText(std::u16string_view text);
  std::u16string FooterText() const { return footer_ ? footer_->Text() : std::u16string(); }
  void SetFooterText(std::u16string_view text);
  bool PrintGridLines() const { return !printGridLines_ || printGridLines_->Value(); }
  void SetPrintGridLines(bool on);
  /// Margins in inches: 0 left, 1 right, 2 top, 3 bottom, 4 header, 5 footer.
  double Margin(int side) const;
  void SetMargin(int side, double inches);
  int Zoom() const { return scl_ ? scl_->Zoom() : 100; }
  void SetZoom(int zoom);
  bool RefModeR1C1() const { return refMode_ && refMode_->IsR1C1(); }
  void SetRefModeR1C1(bool on);
  bool FitToPage() const { return wsBool_ && wsBool_->FitToPage(); }
  void SetFitToPage(bool on);
  bool OutlineSummaryRowsBelow() const { return !wsBool_ || wsBool_->OutlineSummaryRowsBelow(); }
  void SetOutlineSummaryRowsBelow(bool on);
  bool OutlineSummaryColsRight() const { return !wsBool_ || wsBool_->OutlineSummaryColsRight(); }
  void SetOutlineSummaryColsRight(bool on);
  bool OutlineAutomaticStyles() const { return wsBool_ && wsBool_->OutlineAutomaticStyles(); }
  void SetOutlineAutomaticStyles(bool on);

  /// Page setup fields (SETUP); without the record: options 0, scale 100, fit 1 and 1,
  /// copies 1, paper size 1, resolutions 600.
  int PrintOptions() const { return setup_ ? setup_->Options() : 0; }
  void SetPrintOptions(int options);
  int PrintScale() const { return setup_ ? setup_->Scale() : 100; }
  int PrintFitWidth() const { return setup_ ? setup_->FitWidth() : 1; }
  void SetPrintFitWidth(int pages);
  int PrintFitHeight() const { return setup_ ? setup_->FitHeight() : 1; }
  void SetPrintFitHeight(int pages);
  int PrintCopies() const { return setup_ ? setup_->Copies() : 1; }
  int PrintPaperSize() const { return setup_ ? setup_->PaperSize() : 1; }
  int PrintXResolution() const { return setup_ ? setup_->HResolution() : 600; }
  int PrintYResolution() const { return setup_ ? setup_->VResolution() : 600; }
  /// These take 0..65,535, else the index message naming the property.
  void SetPrintScale(int value);
  void SetPrintCopies(int value);
  void SetPrintPaperSize(int value);
  void SetPrintXResolution(int value);
  void SetPrintYResolution(int value);
  std::vector<uint8_t> PrinterDriverSettings() const;
  void SetPrinterDriverSettings(const std::vector<uint8_t>& settings);

 protected:
  /// The list that receives records made on demand.
  virtual TBaseRecordList& SpecialRecords() = 0;
  /// The list that holds WINDOW2 and the window records after it.
  virtual TBaseRecordList& WindowRecords() { return SpecialRecords(); }
  /// Remembers the records of the kinds offered as properties found in the lists.
  void Remember(const std::vector<TBaseRecordList*>& lists);
  /// Inserts a record right after the last record of one of the ids, or at the end.
  void InsertAfterLast(std::unique_ptr<TBaseRecord> record, std::initializer_list<uint16_t> ids);
  void SetSetupWord(const char* property, int value, void (TSetupRecord::*set)(int));
  /// The size of a record list whose records may have changed size.
  static void Resize(TBaseRecordList& list, TBaseRecord* record, const std::function<void()>& change);
  void CopyCodeName(const TSheet& other);

  TWorkbookGlobals* globals_;
  TWindow2Record* window2_ = nullptr;
  TPageHeaderRecord* header_ = nullptr;
  TPageFooterRecord* footer_ = nullptr;
  TPrintGridLinesRecord* printGridLines_ = nullptr;
  TMarginRecord* margins_[4] = {};
  TSetupRecord* setup_ = nullptr;
  TWsBoolRecord* wsBool_ = nullptr;
  TSCLRecord* scl_ = nullptr;
  TGutsRecord* guts_ = nullptr;
  TPaneRecord* pane_ = nullptr;
  TRefModeRecord* refMode_ = nullptr;
  std::unique_ptr<TCodeNameRecord> codeName_;
};

/// A chart sheet or another sheet the engine keeps as its records: all records between BOF and
/// EOF in one list (an embedded chart's substream included), written back as they were read.
class TRecordSheet : public TSheet {
 public:
  using TSheet::TSheet;
  void Clear() override;
  void LoadFromStream(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof) override;
  void SaveToStream(TXlsStream& stream) override;
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange&) override { SaveToStream(stream); }
  int64_t TotalSize() override;
  int64_t TotalRangeSize(const TXlsCellRange&) override { return TotalSize(); }
  void FixSpecialRecords() override { Remember({&records_}); }

 protected:
  TBaseRecordList& SpecialRecords() override { return records_; }
  void CopyTo(TRecordSheet& copy) const;
  TBaseRecordList records_;
};

/// A chart sheet: its chart formulas (AI records) move with rows, columns and sheets.
class TXlsChart : public TRecordSheet {
 public:
  using TRecordSheet::TRecordSheet;
  std::unique_ptr<TSheet> Clone() const override;
  void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) override;
  void ArrangeInsertSheets(const TSheetChange& change) override;
};

/// A sheet of another kind (a macro sheet, a dialog), kept as read.
class TXlsUnsupportedSheet : public TRecordSheet {
 public:
  using TRecordSheet::TRecordSheet;
  std::unique_ptr<TSheet> Clone() const override;
};

}  // namespace zav::xls
