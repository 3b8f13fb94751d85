/*
 * Reads, keeps and writes the globals section of a workbook stream. LoadFromStream takes the BOF
 * and then hands each record to File. File either moves the record into a typed part (sheet list,
 * names, XF, fonts, formats, references, drawing group, shared strings) or keeps it in file order
 * in misc_. Where each XF, FONT and FORMAT list began, a placeholder stands in misc_. Raw pointers
 * such as window1_ point at records that misc_ owns, and Clear resets them with it. Size and Write
 * walk the same parts in the same order, and WriteSheetOffsets later rewrites the BOUNDSHEET
 * records at the position Write noted.
 */
#include "WorkbookGlobals.h"

#include <algorithm>

#include "PaletteRecord.h"
#include "RecordLoader.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

namespace Id {
constexpr uint16_t ExternSheet = 0x0017, Name = 0x0018, ExternName = 0x0023, ExternName2 = 0x0223, Window1 = 0x003D,
                   Rec1904 = 0x0022, Precision = 0x000E, BoundSheet = 0x0085, Country = 0x008C, ObProj = 0x00D3,
                   BookBool = 0x00DA, DrawingGroup = 0x00EB, SupBook = 0x01AE, CodeName = 0x01BA;
}  // namespace Id

// Hands ownership over as the derived type without a check, so the caller must pass a record of
// that type, as File does by its record id.
template <class T>
std::unique_ptr<T> Take(std::unique_ptr<TBaseRecord> record) {
  return std::unique_ptr<T>(static_cast<T*>(record.release()));
}

// A defined name's text: letters, digits, "_", "\\", "?" and letters beyond ASCII; not a cell
// reference (A1, AB12) and not R or r.
bool ValidName(std::u16string_view name) {
  if (name.empty() || name.size() > 254 || name == u"R" || name == u"r") return false;
  // A single character below 13 is accepted before the character check, which would refuse it.
  if (name.size() == 1 && name[0] < 13) return true;  // a built-in name
  for (char16_t c : name) {
    const bool refused = c <= 47 || (c >= 58 && c <= 62) || c == 64 || c == 91 || c == 93 || c == 123 || c == 125 ||
                         c == 126 || c == 160 || (c >= 127 && c <= 191 && c != 181);
    if (refused) return false;
  }
  auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (name[0] < 65) return false;
  // A first character at or above 65 that is not an ASCII letter, such as a letter beyond ASCII,
  // cannot begin a cell reference, so no further test is needed.
  if (!letter(name[0])) return true;
  auto allDigits = [&](size_t from) {
    return from < name.size() && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from), name.end(), digit);
  };
  // A letter followed by a non-letter is refused only when the rest is all digits: A1 is refused,
  // A_1 is accepted.
  if (name.size() >= 2 && !letter(name[1])) return !allDigits(1);
  // Two letters and then all digits is refused: AB12 is refused, ABC is accepted. A two-letter
  // name such as AB falls through and is accepted.
  if (name.size() >= 3) return !allDigits(2);
  return true;
}

// Builds the bytes of a NAME record: a 15-byte header, then the characters (one byte each, or low
// and high byte when wide), then an 11-byte tail holding externSheet and the area.
std::unique_ptr<TNameRecord> MakeName(std::u16string_view name, int localSheet, int externSheet,
                                      const TXlsCellRange& area) {
  const bool builtIn = name.size() == 1 && name[0] < 13;
  const bool wide = IsWide(name);
  std::vector<uint8_t> data(15, 0);
  SetWord(data.data(), 0, builtIn ? 0x0020 : 0);
  data[3] = static_cast<uint8_t>(name.size());
  // The word at offset 4 is 11, the same as the number of bytes appended after the name.
  SetWord(data.data(), 4, 11);
  // A global name (localSheet -1) is stored as 0, and a sheet's own name as its 0-based index plus
  // 1.
  SetWord(data.data(), 8, static_cast<uint16_t>(localSheet + 1));
  data[14] = wide ? 1 : 0;
  for (char16_t c : name) {
    data.push_back(static_cast<uint8_t>(c));
    if (wide) data.push_back(static_cast<uint8_t>(c >> 8));
  }
  const size_t at = data.size();
  data.resize(at + 11, 0);
  data[at] = 0x3B;
  // Rows and columns are cast to 16 bits, so values outside that range wrap.
  SetWord(data.data(), at + 1, static_cast<uint16_t>(externSheet));
  SetWord(data.data(), at + 3, static_cast<uint16_t>(area.Top));
  SetWord(data.data(), at + 5, static_cast<uint16_t>(area.Bottom));
  SetWord(data.data(), at + 7, static_cast<uint16_t>(area.Left));
  SetWord(data.data(), at + 9, static_cast<uint16_t>(area.Right));
  return std::make_unique<TNameRecord>(Id::Name, std::move(data));
}

}  // namespace

// ---- Sections ----

void TBaseSection::Clear() {
  bof_.reset();
  eof_.reset();
}

int64_t TBaseSection::FrameSize() const {
  return (bof_ ? bof_->TotalSize() : 0) + (eof_ ? eof_->TotalSize() : 0);
}

void TBaseSection::RequireFrame() const {
  if (!Loaded()) RaiseXls(XlsMessage::SectionNotLoaded);
}

void TBaseSection::TakeBof(std::unique_ptr<TBaseRecord> bof) {
  auto* typed = dynamic_cast<TBOFRecord*>(bof.get());
  if (!typed) RaiseXls(XlsMessage::InvalidRecords);
  // The record is released only after the type check, so the same object moves into bof_ as a
  // TBOFRecord.
  bof.release();
  bof_.reset(typed);
}

// ---- Sheet list ----

TBoundSheetRecord& TBoundSheetList::Sheet(int index) const {
  if (index < 0 || index >= Count())
    RaiseXls(XlsMessage::InvalidSheetNumber,
             {static_cast<long long>(index), 0LL, static_cast<long long>(Count() - 1)});
  return *records_.Sheet(index);
}

void TBoundSheetList::Add(std::unique_ptr<TBoundSheetRecord> record) {
  // The name is read before the record is moved, because record is empty afterwards.
  names_.Add(record->GetSheetName());
  records_.Add(std::move(record));
}

std::u16string TBoundSheetList::Insert(int position, std::u16string_view name, int options) {
  // The returned name can differ from the one asked for, since it is cleaned and then made unique
  // against the other sheets.
  const std::u16string unique = names_.AddUnique(TSheetNameList::CleanName(name));
  records_.Insert(position, TBoundSheetRecord::CreateNew(options, unique));
  return unique;
}

void TBoundSheetList::Delete(int position) {
  // The name is taken from the record, so it must be removed from the name list before the record
  // is deleted.
  names_.Delete(Name(position));
  records_.Delete(position);
}

void TBoundSheetList::Clear() {
  names_ = TSheetNameList();
  records_.Clear();
}

void TBoundSheetList::CopyFrom(const TBoundSheetList& other) {
  Clear();
  for (int i = 0; i < other.Count(); ++i)
    Add(std::unique_ptr<TBoundSheetRecord>(static_cast<TBoundSheetRecord*>(other.Sheet(i).DoCopyTo().release())));
}

void TBoundSheetList::Rename(int index, std::u16string_view name) {
  const std::u16string clean = TSheetNameList::CleanName(name);
  names_.Rename(Name(index), clean);
  records_.RenameSheet(index, clean);
}

void TBoundSheetList::SaveOneToStream(TXlsStream& stream, int index) const { Sheet(index).SaveToStream(stream); }

// ---- Globals ----

TWorkbookGlobals::TWorkbookGlobals() {
  // The references ask for the sheet count through this callback. It captures this, which is one
  // reason the class cannot be copied.
  references_.SetSheetCounter([this] { return SheetCount(); });
}

void TWorkbookGlobals::Clear() {
  TBaseSection::Clear();
  misc_.Clear();  // placeholders first: they point at the lists below
  boundSheets_.Clear();
  names_.Clear();
  drawingGroup_.Clear();
  xf_.Clear();
  fonts_.Clear();
  formats_.Clear();
  references_.Clear();
  window1_ = nullptr;
  rec1904_ = nullptr;
  bookBool_ = nullptr;
  precision_ = nullptr;
  palette_ = nullptr;
  paletteIndex_ = 0;
  hasMacros_ = false;
  codeName_.clear();
}

void TWorkbookGlobals::LoadFromStream(TXlsStream& stream, std::unique_ptr<TBaseRecord> bof) {
  // Everything from a previous load is dropped before the new BOF is taken.
  Clear();
  TakeBof(std::move(bof));
  TRecordHeader header;
  while (ReadRecordHeader(stream, header)) {
    auto record = LoadRecord(stream, header);
    if (record->Id() == RecordId::Eof) {
      eof_ = std::move(record);
      // The drawing group is finished and the empty lists are placed only once EOF is seen.
      drawingGroup_.FinishLoad();
      PlaceEmptyLists();
      return;
    }
    File(std::move(record));
  }
  // The stream ended without an EOF for this section.
  RaiseXls(XlsMessage::InvalidRecords);
}

void TWorkbookGlobals::File(std::unique_ptr<TBaseRecord> record) {
  const uint16_t id = record->Id();
  // The whole list of XF, FONT or FORMAT records is written where its first record stood.
  auto placeholder = [this](TBaseRecordList& list) {
    if (list.Count() == 0) misc_.Add(std::make_unique<TSubListRecord>(&list));
  };
  // A second BOF inside the globals section is refused.
  if (id == RecordId::Bof) RaiseXls(XlsMessage::InvalidRecords);
  // Ignored records are neither kept nor written again.
  if (dynamic_cast<TIgnoreRecord*>(record.get())) return;
  switch (id) {
    case Id::BoundSheet: boundSheets_.Add(Take<TBoundSheetRecord>(std::move(record))); return;
    case Id::Name: names_.Add(std::move(record)); return;
    case RecordId::Xf:
      placeholder(xf_);
      xf_.Add(std::move(record));
      // A PALETTE created later goes after the last XF or STYLE read. For example, if misc_ holds
      // 2 entries after an XF, the index is 2.
      paletteIndex_ = misc_.Count();
      return;
    case RecordId::Font:
      placeholder(fonts_);
      fonts_.Add(std::move(record));
      return;
    case RecordId::Format:
      placeholder(formats_);
      formats_.Add(std::move(record));
      return;
    // Shared strings, EXTERNSHEET entries and drawing-group records are absorbed into their parts;
    // the records themselves are not kept.
    case RecordId::Sst: sst_.Load(*record); return;
    case Id::SupBook: references_.AddSupBook(Take<TSupBookRecord>(std::move(record))); return;
    case Id::ExternName:
    case Id::ExternName2: references_.AddExternName(std::move(record)); return;
    case Id::ExternSheet: references_.AddExternSheet(*record); return;
    case Id::DrawingGroup: drawingGroup_.AddRecord(*record); return;
    // These records stay in misc_ through the fall-through below, so the pointer remains valid
    // until Clear.
    case Id::Window1: window1_ = static_cast<TWindow1Record*>(record.get()); break;
    case Id::Rec1904: rec1904_ = static_cast<T1904Record*>(record.get()); break;
    case Id::BookBool: bookBool_ = static_cast<TBookBoolRecord*>(record.get()); break;
    case Id::Precision: precision_ = static_cast<TPrecisionRecord*>(record.get()); break;
    case RecordId::Palette: palette_ = static_cast<TPaletteRecord*>(record.get()); break;
    case Id::ObProj: hasMacros_ = true; break;
    case Id::CodeName: codeName_ = static_cast<TCodeNameRecord*>(record.get())->Value(); break;
    default: break;
  }
  misc_.Add(std::move(record));
  // This is set after the add, so the index points past the STYLE. For example, with 3 entries it
  // becomes 3.
  if (id == RecordId::Style) paletteIndex_ = misc_.Count();
}

// A FONT, FORMAT or XF list the file had no record of still gets its place, before the XF
// records (or at the end), so that records added to it later are written.
void TWorkbookGlobals::PlaceEmptyLists() {
  int xfPlace = misc_.Count();
  for (int i = 0; i < misc_.Count(); ++i) {
    const auto* place = dynamic_cast<const TSubListRecord*>(misc_.Get(i));
    // Only one XF placeholder can exist, because File adds one only while the list is empty.
    if (place && place->List() == &xf_) xfPlace = i;
  }
  auto place = [this](int at, TBaseRecordList* list) {
    misc_.Insert(at, std::make_unique<TSubListRecord>(list));
    if (at <= paletteIndex_) ++paletteIndex_;  // the palette's place moves with the records
  };
  for (TBaseRecordList* list : {static_cast<TBaseRecordList*>(&fonts_), static_cast<TBaseRecordList*>(&formats_)}) {
    // Inserting at xfPlace++ puts fonts, then formats, before the XF list. For example, with the
    // XF placeholder at 3, fonts go to 3, formats to 4, and XF moves to 5.
    if (list->Count() == 0) place(xfPlace++, list);
  }
  // With no XF records at all, the XF placeholder goes after the fonts and formats, or at the end.
  if (xf_.Count() == 0) place(xfPlace, &xf_);
}

int64_t TWorkbookGlobals::Size(int onlySheet) {
  // A section without BOF or EOF cannot be measured.
  RequireFrame();
  int64_t size = FrameSize() + misc_.TotalSize() + xf_.TotalSize() + fonts_.TotalSize() + formats_.TotalSize() +
                 references_.TotalSize() + names_.TotalSize() + sst_.TotalSize();
  // Counts only one BOUNDSHEET and no drawing group when onlySheet is 0 or more, exactly as Write
  // writes them.
  size += onlySheet < 0 ? boundSheets_.TotalSize() : boundSheets_.Sheet(onlySheet).TotalSize();
  if (onlySheet < 0) size += drawingGroup_.TotalSize();
  return size;
}

// BOF, the kept records (with the XF, FONT and FORMAT lists in their places), the sheets, the
// references, the names, the drawing group, the shared strings, EOF: the parts Size counts.
void TWorkbookGlobals::Write(TXlsStream& stream, int onlySheet) {
  RequireFrame();
  SaveBof(stream);
  misc_.SaveToStream(stream);
  // WriteSheetOffsets returns to this position to rewrite the BOUNDSHEET records once the sheets'
  // offsets are known.
  sheetRecordsAt_ = stream.Position();
  if (onlySheet < 0) boundSheets_.SaveToStream(stream);
  else boundSheets_.SaveOneToStream(stream, onlySheet);
  references_.SaveToStream(stream);
  names_.SaveToStream(stream);
  if (onlySheet < 0) drawingGroup_.SaveToStream(stream);
  sst_.SaveToStream(stream);
  SaveEof(stream);
}

void TWorkbookGlobals::SaveToStream(TXlsStream& stream) { Write(stream, -1); }
void TWorkbookGlobals::SaveRangeToStream(TXlsStream& stream, int sheet) { Write(stream, sheet); }
int64_t TWorkbookGlobals::TotalSize() { return Size(-1); }
int64_t TWorkbookGlobals::TotalRangeSize(int sheet) { return Size(sheet); }

void TWorkbookGlobals::WriteSheetOffsets(TXlsStream& stream, const std::vector<uint32_t>& offsets) {
  // at raises std::out_of_range if fewer offsets than sheets are given.
  for (int i = 0; i < SheetCount(); ++i) SetSheetOffset(i, offsets.at(static_cast<size_t>(i)));
  const uint64_t end = stream.Position();
  // The records are written over their first copy, and then the stream returns to its end so later
  // writes continue there.
  stream.Seek(sheetRecordsAt_);
  boundSheets_.SaveToStream(stream);
  stream.Seek(end);
}

// Without a WINDOW1 record the active sheet reads as 0, and the setters below do nothing.
int TWorkbookGlobals::ActiveSheet() const { return window1_ ? window1_->ActiveSheet() : 0; }

void TWorkbookGlobals::SetActiveSheet(int sheet) {
  if (window1_) window1_->SetActiveSheet(sheet);
}

void TWorkbookGlobals::SetFirstSheetVisible(int sheet) {
  if (window1_) window1_->SetFirstSheetVisible(sheet);
}

bool TWorkbookGlobals::GetIs1904() const { return rec1904_ && rec1904_->Is1904(); }
void TWorkbookGlobals::SetIs1904(bool on) {
  if (rec1904_) rec1904_->Set1904(on);
}
bool TWorkbookGlobals::GetPrecisionAsDisplayed() const { return precision_ && precision_->PrecisionAsDisplayed(); }
void TWorkbookGlobals::SetPrecisionAsDisplayed(bool on) {
  if (precision_) precision_->SetPrecisionAsDisplayed(on);
}
bool TWorkbookGlobals::GetSaveExternalLinkValues() const { return bookBool_ && bookBool_->SaveExternalLinkValues(); }
void TWorkbookGlobals::SetSaveExternalLinkValues(bool on) {
  if (bookBool_) bookBool_->SetSaveExternalLinkValues(on);
}

uint32_t TWorkbookGlobals::GetColorPalette(int index) const {
  // Without a PALETTE record the default colour for the index is returned.
  return palette_ ? palette_->Color(index) : TPaletteRecord::DefaultColor(index);
}

void TWorkbookGlobals::SetColorPalette(int index, uint32_t color) {
  if (!palette_) {
    auto created = TPaletteRecord::CreateStandard();
    palette_ = created.get();
    // The index is clamped because deletions from misc_, such as the COUNTRY removal in
    // AddNamedRange, can leave it past the end. misc_ owns the new record, and palette_ only
    // points at it.
    misc_.Insert(std::clamp(paletteIndex_, 0, misc_.Count()), std::move(created));
  }
  palette_->SetColor(index, color);
}

void TWorkbookGlobals::InsertSheets(int position, int count, std::u16string_view name, int options) {
  // Each new sheet goes one place after the last, so the count sheets keep their order, each named
  // uniquely from the same name.
  for (int i = 0; i < count; ++i) boundSheets_.Insert(position + i, name, options);
  references_.InsertSheets(position, count);
  // Every name's sheet references are shifted for the inserted sheets.
  for (int i = 0; i < names_.Count(); ++i) names_.Name(i)->ArrangeSheets(position, count);
}

std::vector<int> TWorkbookGlobals::DeleteSheets(int position, int count) {
  // Raises before anything is changed.
  if (hasMacros_) RaiseXls(XlsMessage::CantDeleteSheetWithMacros);
  // The count is limited to the sheets that exist from position on. For example, with 5 sheets,
  // position 3 and count 10, 2 are deleted; a negative count deletes none.
  const int deleted = std::clamp(count, 0, std::max(SheetCount() - position, 0));
  // Deleting at the same position each time works because later sheets move down into it.
  for (int i = 0; i < deleted; ++i) boundSheets_.Delete(position);
  references_.DeleteSheets(position, deleted);
  return names_.DeleteSheets(position, deleted);
}

void TWorkbookGlobals::ArrangeInsertRange(int rowPos, int rowCount, const TSheetInfo& sheetInfo, int colPos,
                                          int colCount) {
  names_.ArrangeInsert(rowPos, rowCount, sheetInfo, colCount, colPos);
}

void TWorkbookGlobals::AddNamedRange(std::u16string_view name, int localSheet, int sheet, const TXlsCellRange& area) {
  if (!ValidName(name)) RaiseXls(XlsMessage::InvalidNamedRange, {WideToUtf8(name)});
  // AddSheet supplies the EXTERNSHEET index that the name's area refers to.
  auto record = MakeName(name, localSheet, references_.AddSheet(sheet), area);
  if (name.size() == 1 && name[0] < 13) {
    // The search runs from the end, and only the last COUNTRY record found is removed.
    for (int i = misc_.Count() - 1; i >= 0; --i) {
      if (misc_.Get(i) && misc_.Get(i)->Id() == Id::Country) {
        misc_.Delete(i);
        break;
      }
    }
  }
  const std::u16string upper = WideUpperCase98(record->Name());
  for (int i = 0; i < names_.Count(); ++i) {
    TNameRecord* existing = names_.Name(i);
    // Matching ignores case and needs the same local sheet. Replacing in place keeps the name's
    // index, which formulas refer to as index plus 1.
    if (existing->SheetIndex() == localSheet && WideUpperCase98(existing->Name()) == upper) {
      names_.Set(i, std::move(record));
      return;
    }
  }
  names_.Add(std::move(record));
}

}  // namespace zav::xls
