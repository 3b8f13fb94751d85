/*
 * Offers a sheet's page-setup and window settings as properties over non-owning pointers into the
 * sheet's record lists, and loads, saves and copies sheets kept as one flat record list. The
 * pointers are valid only after FixSpecialRecords runs Remember over freshly filled or copied
 * lists. Getters fall back to fixed defaults when a record is absent. Most setters then do
 * nothing, but the header, footer, margin, zoom and printer-settings setters create the record and
 * insert it after related records.
 */
#include "Sheet.h"

#include "ChartFormulas.h"
#include "LabelRecords.h"
#include "RecordLoader.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace Id {
// The margin ids run consecutively from LeftMargin to BottomMargin, so an id minus LeftMargin
// gives the margins_ index; for example, 0x0028 gives 2.
constexpr uint16_t Header = 0x0014, Footer = 0x0015, PrintGridLines = 0x002B, LeftMargin = 0x0026,
                   BottomMargin = 0x0029, Pls = 0x004D, Guts = 0x0080, WsBool = 0x0081, Scl = 0x00A0,
                   Setup = 0x00A1, Pane = 0x0041, RefMode = 0x000F, Window2 = 0x023E, CodeName = 0x01BA,
                   DefaultRowHeight = 0x0225, VCenter = 0x0084;
}  // namespace Id

// The records pointed to belong to the lists that the base Clear empties, so every pointer is
// nulled to avoid dangling.
void TSheet::Clear() {
  TBaseSection::Clear();
  window2_ = nullptr;
  header_ = nullptr;
  footer_ = nullptr;
  printGridLines_ = nullptr;
  for (auto*& margin : margins_) margin = nullptr;
  setup_ = nullptr;
  wsBool_ = nullptr;
  scl_ = nullptr;
  guts_ = nullptr;
  pane_ = nullptr;
  refMode_ = nullptr;
  codeName_.reset();
}

// Resets first so an absent kind reads as its default. A repeated kind keeps the last one found,
// and a matching id whose class differs leaves null. The separately held code name is untouched.
void TSheet::Remember(const std::vector<TBaseRecordList*>& lists) {
  window2_ = nullptr;
  header_ = nullptr;
  footer_ = nullptr;
  printGridLines_ = nullptr;
  for (auto*& margin : margins_) margin = nullptr;
  setup_ = nullptr;
  wsBool_ = nullptr;
  scl_ = nullptr;
  guts_ = nullptr;
  pane_ = nullptr;
  refMode_ = nullptr;
  for (TBaseRecordList* list : lists) {
    for (int i = 0; i < list->Count(); ++i) {
      TBaseRecord* record = list->Get(i);
      if (!record) continue;
      switch (record->Id()) {
        case Id::Window2: window2_ = dynamic_cast<TWindow2Record*>(record); break;
        case Id::Header: header_ = dynamic_cast<TPageHeaderRecord*>(record); break;
        case Id::Footer: footer_ = dynamic_cast<TPageFooterRecord*>(record); break;
        case Id::PrintGridLines: printGridLines_ = dynamic_cast<TPrintGridLinesRecord*>(record); break;
        case Id::Setup: setup_ = dynamic_cast<TSetupRecord*>(record); break;
        case Id::WsBool: wsBool_ = dynamic_cast<TWsBoolRecord*>(record); break;
        case Id::Scl: scl_ = dynamic_cast<TSCLRecord*>(record); break;
        case Id::Guts: guts_ = dynamic_cast<TGutsRecord*>(record); break;
        case Id::Pane: pane_ = dynamic_cast<TPaneRecord*>(record); break;
        case Id::RefMode: refMode_ = dynamic_cast<TRefModeRecord*>(record); break;
        default:
          if (record->Id() >= Id::LeftMargin && record->Id() <= Id::BottomMargin)
            margins_[record->Id() - Id::LeftMargin] = dynamic_cast<TMarginRecord*>(record);
          break;
      }
    }
  }
}

// Running the edit inside ChangeRecord lets the list account for the record's new size; a record
// not in the list is edited directly.
void TSheet::Resize(TBaseRecordList& list, TBaseRecord* record, const std::function<void()>& change) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Get(i) == record) {
      list.ChangeRecord(i, [&change](TBaseRecord&) { change(); });
      return;
    }
  }
  change();
}

// Scans backwards, so the first hit is the last record with any of the ids. Ids {WsBool, Guts}
// over [X, Guts, WsBool, Y] insert at 3; no match appends.
void TSheet::InsertAfterLast(std::unique_ptr<TBaseRecord> record, std::initializer_list<uint16_t> ids) {
  TBaseRecordList& list = SpecialRecords();
  int at = list.Count();
  for (int i = list.Count() - 1; i >= 0; --i) {
    const TBaseRecord* existing = list.Get(i);
    if (existing && std::find(ids.begin(), ids.end(), existing->Id()) != ids.end()) {
      at = i + 1;
      break;
    }
  }
  list.Insert(at, std::move(record));
}

// Empty when absent; SetCodeName treats empty as removal, so the two round-trip.
std::u16string TSheet::CodeName() const { return codeName_ ? codeName_->Value() : std::u16string(); }

void TSheet::SetCodeName(std::u16string_view name) {
  if (name.empty()) codeName_.reset();
  else codeName_ = TCodeNameRecord::Create(name);
}

void TSheet::CopyCodeName(const TSheet& other) {
  if (other.codeName_) codeName_ = TCodeNameRecord::Create(other.codeName_->Value());
}

void TSheet::SetShowGridLines(bool on) {
  if (window2_) window2_->SetShowGridLines(on);
}
void TSheet::SetShowHeadings(bool on) {
  if (window2_) window2_->SetShowHeadings(on);
}
void TSheet::SetSelected(bool on) {
  if (window2_) window2_->SetSelected(on);
}

void TSheet::SetHeaderText(std::u16string_view text) {
  if (!header_) {
    // A record with no data reads as empty text, and the pointer is taken before ownership moves
    // into the list.
    auto created = std::make_unique<TPageHeaderRecord>(Id::Header, std::vector<uint8_t>());
    header_ = created.get();
    InsertAfterLast(std::move(created), {Id::WsBool, Id::Guts, Id::DefaultRowHeight});
  }
  Resize(SpecialRecords(), header_, [&] { header_->SetText(text); });
}

void TSheet::SetFooterText(std::u16string_view text) {
  if (!footer_) {
    auto created = std::make_unique<TPageFooterRecord>(Id::Footer, std::vector<uint8_t>());
    footer_ = created.get();
    InsertAfterLast(std::move(created), {Id::Header, Id::WsBool});
  }
  Resize(SpecialRecords(), footer_, [&] { footer_->SetText(text); });
}

void TSheet::SetPrintGridLines(bool on) {
  if (printGridLines_) printGridLines_->SetValue(on);
}

double TSheet::Margin(int side) const {
  static constexpr double kDefaults[4] = {0.7480314960629921, 0.7480314960629921, 0.984251968503937,
                                          0.984251968503937};
  if (side >= 0 && side < 4) return margins_[side] ? margins_[side]->Value() : kDefaults[side];
  // Sides 4 and 5 come from SETUP, not from margin records; without SETUP both read 0.5.
  if (!setup_) return 0.5;
  return side == 4 ? setup_->HeaderMargin() : setup_->FooterMargin();
}

void TSheet::SetMargin(int side, double inches) {
  // Header and footer margins are only written into an existing SETUP, which is never created
  // here.
  if (side >= 4) {
    if (!setup_) return;
    if (side == 4) setup_->SetHeaderMargin(inches);
    else setup_->SetFooterMargin(inches);
    return;
  }
  if (side < 0) return;
  if (!margins_[side]) {
    // A missing margin record gets eight zero bytes and id LeftMargin + side, then goes after the
    // last margin, VCENTER or DEFAULTROWHEIGHT record.
    auto created = std::make_unique<TMarginRecord>(static_cast<uint16_t>(Id::LeftMargin + side), std::vector<uint8_t>(8, 0));
    margins_[side] = created.get();
    InsertAfterLast(std::move(created), {0x0026, 0x0027, 0x0028, 0x0029, Id::VCenter, Id::DefaultRowHeight});
  }
  margins_[side]->SetValue(inches);
}

void TSheet::SetZoom(int zoom) {
  // SCL is inserted right after the last WINDOW2 in the window list, and without WINDOW2 the zoom
  // is dropped. CreateFromData already stores the zoom.
  if (!scl_) {
    TBaseRecordList& list = WindowRecords();
    int at = -1;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Get(i) && list.Get(i)->Id() == Id::Window2) at = i + 1;
    if (at < 0) return;
    auto created = TSCLRecord::CreateFromData(zoom);
    scl_ = created.get();
    list.Insert(at, std::move(created));
    return;
  }
  scl_->SetZoom(zoom);
}

void TSheet::SetRefModeR1C1(bool on) {
  if (refMode_) refMode_->SetR1C1(on);
}
void TSheet::SetFitToPage(bool on) {
  if (wsBool_) wsBool_->SetFitToPage(on);
}
void TSheet::SetOutlineSummaryRowsBelow(bool on) {
  if (wsBool_) wsBool_->SetOutlineSummaryRowsBelow(on);
}
void TSheet::SetOutlineSummaryColsRight(bool on) {
  if (wsBool_) wsBool_->SetOutlineSummaryColsRight(on);
}
void TSheet::SetOutlineAutomaticStyles(bool on) {
  if (wsBool_) wsBool_->SetOutlineAutomaticStyles(on);
}

void TSheet::SetPrintOptions(int options) {
  if (setup_) setup_->SetOptions(options);
}
void TSheet::SetPrintFitWidth(int pages) {
  if (setup_) setup_->SetFitWidth(pages);
}
void TSheet::SetPrintFitHeight(int pages) {
  if (setup_) setup_->SetFitHeight(pages);
}

void TSheet::SetSetupWord(const char* property, int value, void (TSetupRecord::*set)(int)) {
  // Checked before the SETUP test, so an out-of-range value raises even without SETUP, while an
  // in-range one is then ignored.
  if (value < 0 || value > 65535)
    RaiseXls(XlsMessage::IndexOutOfRange, {static_cast<long long>(value), std::string(property), 0LL, 65535LL});
  if (setup_) (setup_->*set)(value);
}

void TSheet::SetPrintScale(int value) { SetSetupWord("PrintScale", value, &TSetupRecord::SetScale); }
void TSheet::SetPrintCopies(int value) { SetSetupWord("PrintCopies", value, &TSetupRecord::SetCopies); }
void TSheet::SetPrintPaperSize(int value) { SetSetupWord("PrintPaperSize", value, &TSetupRecord::SetPaperSize); }
void TSheet::SetPrintXResolution(int value) {
  SetSetupWord("PrintXResolution", value, &TSetupRecord::SetHResolution);
}
void TSheet::SetPrintYResolution(int value) {
  SetSetupWord("PrintYResolution", value, &TSetupRecord::SetVResolution);
}

std::vector<uint8_t> TSheet::PrinterDriverSettings() const {
  // The const_cast only reaches SpecialRecords, which has no const overload; the list is only
  // read.
  const TBaseRecordList& list = const_cast<TSheet*>(this)->SpecialRecords();
  for (int i = 0; i < list.Count(); ++i)
    if (const auto* pls = dynamic_cast<const TPlsRecord*>(list.Get(i))) return pls->Settings();
  return {};
}

// A new PLS replaces the old one in its place (or follows SETUP); empty settings remove it.
void TSheet::SetPrinterDriverSettings(const std::vector<uint8_t>& settings) {
  TBaseRecordList& list = SpecialRecords();
  int at = -1;
  // Deleting downwards removes every PLS and leaves at as the lowest deleted index. PLS at 3 and 7
  // gives at 7, then 3, so the new record takes the first one's place.
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (list.Get(i) && list.Get(i)->Id() == Id::Pls) {
      list.Delete(i);
      at = i;
    }
  }
  if (settings.empty()) return;
  // The two leading zero bytes match the kind word that TPlsRecord::SetSettings writes at offset
  // 0.
  std::vector<uint8_t> data(2, 0);
  data.insert(data.end(), settings.begin(), settings.end());
  // Settings beyond one record continue in CONTINUE records.
  std::vector<uint8_t> first(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(data.size(), 8224)));
  auto record = std::make_unique<TPlsRecord>(Id::Pls, std::move(first));
  // Each CONTINUE takes the next slice of at most 8224 bytes. 10000 settings bytes make 10002,
  // split as 8224 in the PLS and 1778 in one CONTINUE.
  for (size_t start = 8224; start < data.size(); start += 8224) {
    const size_t end = std::min(start + 8224, data.size());
    record->AppendContinue(std::make_unique<TContinueRecord>(
        RecordId::Continue, std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(start),
                                                 data.begin() + static_cast<std::ptrdiff_t>(end))));
  }
  if (at >= 0) list.Insert(at, std::move(record));
  else InsertAfterLast(std::move(record), {Id::Setup});
  // Clears SETUP option bit 0x04, as TSetupRecord::SetPrinterWord does; empty settings have
  // already returned before this.
  if (setup_) setup_->SetOptions(setup_->Options() & ~0x04);
}

// ---- Sheets kept as records ----

void TRecordSheet::Clear() {
  TSheet::Clear();
  records_.Clear();
}

void TRecordSheet::LoadFromStream(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof) {
  Clear();
  TakeBof(std::move(bof));
  int depth = 0;  // embedded substreams, each from its own BOF to its EOF
  TRecordHeader header;
  // Every record goes into records_ except the final EOF, a top-level CODENAME, and records
  // derived from TIgnoreRecord or with id 0x0200, which are dropped.
  while (ReadRecordHeader(stream, header)) {
    auto record = LoadRecord(stream, header);
    if (auto* label = dynamic_cast<TLabelSSTRecord*>(record.get())) label->AttachToSST(&globals_->Sst());
    // Nested BOF/EOF pairs stay in records_, keeping embedded substreams whole. After the taken
    // BOF, reading BOF, EOF, EOF stores the nested pair at depths 1 and 0 and ends at the second
    // EOF.
    if (record->Id() == RecordId::Bof) {
      ++depth;
    } else if (record->Id() == RecordId::Eof) {
      if (depth == 0) {
        eof_ = std::move(record);
        FixSpecialRecords();
        return;
      }
      --depth;
    } else if (depth == 0 && record->Id() == Id::CodeName) {
      // Held apart from records_ so SaveToStream writes it after all other records, just before
      // EOF.
      codeName_.reset(static_cast<TCodeNameRecord*>(record.release()));
      continue;
    } else if (dynamic_cast<TIgnoreRecord*>(record.get()) || record->Id() == 0x0200) {
      continue;
    }
    records_.Add(std::move(record));
  }
  // Reached when the stream ends before the sheet's own EOF.
  RaiseXls(XlsMessage::InvalidRecords);
}

int64_t TRecordSheet::TotalSize() {
  RequireFrame();
  return FrameSize() + records_.TotalSize() + (codeName_ ? codeName_->TotalSize() : 0);
}

void TRecordSheet::SaveToStream(TXlsStream& stream) {
  RequireFrame();
  SaveBof(stream);
  records_.SaveToStream(stream);
  if (codeName_) codeName_->SaveToStream(stream);
  SaveEof(stream);
}

void TRecordSheet::CopyTo(TRecordSheet& copy) const {
  copy.bof_.reset(static_cast<TBOFRecord*>(TBaseRecord::CopyTo(bof_.get()).release()));
  copy.eof_ = TBaseRecord::CopyTo(eof_.get());
  copy.records_.CopyFrom(records_);
  copy.CopyCodeName(*this);
  // Runs last so the copy's pointers aim at its own records, not the source's.
  copy.FixSpecialRecords();
}

std::unique_ptr<TSheet> TXlsChart::Clone() const {
  auto copy = std::make_unique<TXlsChart>(*globals_);
  CopyTo(*copy);
  return copy;
}

void TXlsChart::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount, const TSheetInfo& sheetInfo) {
  // Packs the shift into one TArrangeChange applied to the formulas of every record.
  TArrangeChange change;
  change.RowPos = rowPos;
  change.RowCount = rowCount;
  change.ColPos = colPos;
  change.ColCount = colCount;
  for (int i = 0; i < records_.Count(); ++i) ArrangeChartFormula(*records_.Get(i), sheetInfo, change);
}

void TXlsChart::ArrangeInsertSheets(const TSheetChange& change) {
  for (int i = 0; i < records_.Count(); ++i) ArrangeChartFormulaSheets(*records_.Get(i), change);
}

std::unique_ptr<TSheet> TXlsUnsupportedSheet::Clone() const {
  auto copy = std::make_unique<TXlsUnsupportedSheet>(*globals_);
  CopyTo(*copy);
  return copy;
}

}  // namespace zav::xls
