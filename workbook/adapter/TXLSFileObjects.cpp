// The file object's named ranges, comments, pictures and hyperlinks.

#include "ClientData.h"
#include "EscherPictures.h"
#include "TXLSFile.h"
#include "WorkSheet.h"
#include "XlsArguments.h"
#include "XlsMessages.h"

namespace zav::xls {

namespace {

// Raises the out-of-range error with the index, the property's name and the allowed first and last
// values. Because it never returns, the caller's next line runs only for an index that passed.
// With an empty list the bounds come out reversed, for example 1..0 or 0..-1.
[[noreturn]] void RaiseIndex(int index, const char* property, int first, int last) {
  RaiseXls(XlsMessage::IndexOutOfRange, {static_cast<long long>(index), std::string(property),
                                         static_cast<long long>(first), static_cast<long long>(last)});
}

// Names are numbered 1..Count for callers, and index 1 is list position 0. An index of 0, or one
// above Count, raises before the list is read.
TNameRecord& NameAt(TWorkbook& book, int index) {
  TNameRecordList& names = book.Globals().Names();
  if (index < 1 || index > names.Count()) RaiseIndex(index, "Name", 1, names.Count());
  return *names.Name(index - 1);
}

// Turns a 0-based coordinate into a 1-based one, and turns any negative into -1. For example 4
// gives 5, while -1 and -3 both give -1.
int OneBasedOrNone(int value) { return value >= 0 ? value + 1 : -1; }

// A Dib picture is reported as Bmp. Every blip type not listed becomes Unknown.
XlsImageType ImageTypeOf(TBlipType type) {
  switch (type) {
    case TBlipType::Emf: return XlsImageType::Emf;
    case TBlipType::Wmf: return XlsImageType::Wmf;
    case TBlipType::Jpeg: return XlsImageType::Jpeg;
    case TBlipType::Png: return XlsImageType::Png;
    case TBlipType::Dib: return XlsImageType::Bmp;
    default: return XlsImageType::Unknown;
  }
}

// This is the reverse of ImageTypeOf: Bmp is stored as Dib, and any other image type becomes
// TBlipType::Unknown.
TBlipType BlipTypeOf(XlsImageType type) {
  switch (type) {
    case XlsImageType::Emf: return TBlipType::Emf;
    case XlsImageType::Wmf: return TBlipType::Wmf;
    case XlsImageType::Jpeg: return TBlipType::Jpeg;
    case XlsImageType::Png: return TBlipType::Png;
    case XlsImageType::Bmp: return TBlipType::Dib;
    default: return TBlipType::Unknown;
  }
}

// The eight fields are copied one by one, in the same order, so both anchors share the 0-based
// corners and the in-cell offsets.
TXlsImageAnchor ToImageAnchor(const TDrawingAnchor& a) {
  return {a.Col1, a.Dx1, a.Row1, a.Dy1, a.Col2, a.Dx2, a.Row2, a.Dy2};
}

TDrawingAnchor ToDrawingAnchor(const TXlsImageAnchor& a) {
  return {a.Col1, a.Dx1, a.Row1, a.Dy1, a.Col2, a.Dx2, a.Row2, a.Dy2};
}

// The link type travels as an int on this side and is cast back to THLinkType in ToProperties.
TXlsHyperLink ToHyperLink(const THLinkProperties& p) {
  return {static_cast<int>(p.LinkType), p.Description, p.TargetFrame, p.TextMark, p.Text, p.Hint};
}

THLinkProperties ToProperties(const TXlsHyperLink& link) {
  return {static_cast<THLinkType>(link.LinkType), link.Description, link.TargetFrame, link.Text, link.TextMark,
          link.Hint};
}

/// The 0-based cells of a 1-based range, every row and column checked first.
TXlsCellRange ToCells(const TXlsRange& range) {
  // Each end is reduced by 1 in long long, so a value such as INT_MIN cannot overflow before it is
  // checked. All four ends are checked before the range is built.
  for (const int row : {range.FirstRow, range.LastRow}) CheckRow(static_cast<long long>(row) - 1);
  for (const int col : {range.FirstCol, range.LastCol}) CheckColumn(static_cast<long long>(col) - 1);
  return {range.FirstCol - 1, range.FirstRow - 1, range.LastCol - 1, range.LastRow - 1};
}

// Adds 1 to each side and reorders them from Left, Top, Right, Bottom into rows first. For example
// Left 0, Top 2, Right 1, Bottom 3 gives {3, 1, 4, 2}.
TXlsRange ToRange(const TXlsCellRange& cells) { return {cells.Top + 1, cells.Left + 1, cells.Bottom + 1, cells.Right + 1}; }

}  // namespace

// ---- Named ranges ----

int TXLSFile::NamedRangeCount() { return Book().Globals().Names().Count(); }

std::u16string TXLSFile::GetRangeName(int index) { return NameAt(Book(), index).Name(); }

// Each corner getter raises for a bad index and answers -1 when the name has no such coordinate.
int TXLSFile::GetRangeR1(int index) { return OneBasedOrNone(NameAt(Book(), index).FirstRow()); }
int TXLSFile::GetRangeC1(int index) { return OneBasedOrNone(NameAt(Book(), index).FirstColumn()); }
int TXLSFile::GetRangeR2(int index) { return OneBasedOrNone(NameAt(Book(), index).LastRow()); }
int TXLSFile::GetRangeC2(int index) { return OneBasedOrNone(NameAt(Book(), index).LastColumn()); }

namespace {

// which: 0 first row, 1 last row, 2 first column, 3 last column; the value is 1-based.
void SetNameCoordinate(TWorkbook& book, int index, int which, int value) {
  // NameAt is called only for its check, so a bad index raises before the value is looked at.
  NameAt(book, index);
  // Values 0 and 1 of which are rows, and 2 and 3 are columns. For example SetRangeC1(2, 5) checks
  // column 4, then stores 4 at list position 1.
  if (which < 2) CheckRow(static_cast<long long>(value) - 1);
  else CheckColumn(static_cast<long long>(value) - 1);
  book.Globals().Names().SetNameCoordinate(index - 1, which, value - 1);
}

// The corners of a picture inside the sheet, and the offsets inside their cells (1/1024 of the
// cell's width, 1/256 of its height).
void CheckAnchor(const TXlsImageAnchor& anchor) {
  // The corners are checked as they stand, with no -1, because this anchor is already 0-based.
  for (const int col : {anchor.Col1, anchor.Col2}) CheckColumn(col);
  for (const int row : {anchor.Row1, anchor.Row2}) CheckRow(row);
  CheckProperty(anchor.Dx1, "Dx1", 0, 1023);
  CheckProperty(anchor.Dx2, "Dx2", 0, 1023);
  CheckProperty(anchor.Dy1, "Dy1", 0, 255);
  CheckProperty(anchor.Dy2, "Dy2", 0, 255);
}

}  // namespace

void TXLSFile::SetRangeR1(int index, int value) { SetNameCoordinate(Book(), index, 0, value); }
void TXLSFile::SetRangeR2(int index, int value) { SetNameCoordinate(Book(), index, 1, value); }
void TXLSFile::SetRangeC1(int index, int value) { SetNameCoordinate(Book(), index, 2, value); }
void TXLSFile::SetRangeC2(int index, int value) { SetNameCoordinate(Book(), index, 3, value); }

int TXLSFile::GetRangeSheet(int index) {
  // A negative ExternSheet answers -1. Otherwise the reference is mapped to its 0-based sheet,
  // which is returned 1-based, or -1 if that sheet is negative.
  const int externSheet = NameAt(Book(), index).ExternSheet();
  if (externSheet < 0) return -1;
  return OneBasedOrNone(Book().Globals().References().SheetOf(externSheet));
}

void TXLSFile::AddNamedRange(const std::u16string& name, int sheet, const TXlsRange& range) {
  TWorkbook& book = Book();
  // The sheet number is 1-based and checked against the workbook's sheet count. The corners go
  // through Col0 and Row0 before the name is stored with sheet - 1.
  if (sheet < 1 || sheet > book.SheetCount())
    RaiseXls(XlsMessage::InvalidSheetNumber,
             {static_cast<long long>(sheet), 1LL, static_cast<long long>(book.SheetCount())});
  const TXlsCellRange cells{Col0(range.FirstCol), Row0(range.FirstRow), Col0(range.LastCol), Row0(range.LastRow)};
  book.Globals().AddNamedRange(name, -1, sheet - 1, cells);
}

void TXLSFile::SelectNamedRangeColumns(int index) {
  // Only the columns are kept. They go into rangeFirstCol_ and rangeLastCol_, which
  // FirstRangeColumn and RangeColumnCount read, and a negative column is clamped to 0. For example
  // columns 2..4 give FirstRangeColumn 3 and RangeColumnCount 3.
  TNameRecord& name = NameAt(Book(), index);
  rangeFirstCol_ = std::max(0, name.FirstColumn());
  rangeLastCol_ = std::max(0, name.LastColumn());
}

int TXLSFile::FirstRangeColumn() { return rangeFirstCol_ + 1; }

int TXLSFile::RangeColumnCount() { return rangeLastCol_ - rangeFirstCol_ + 1; }

// ---- Comments ----

int TXLSFile::CommentsCount(int row) {
  TWorkSheet* sheet = Ws();
  // Comments are counted per 1-based row. The answer is 0 when the active sheet is not a
  // worksheet.
  return sheet ? static_cast<int>(sheet->Notes().GetRowNotes(row - 1).size()) : 0;
}

std::u16string TXLSFile::GetCommentText(int row, int index) {
  TWorkSheet* sheet = Ws();
  if (!sheet) return {};
  const std::vector<TNoteRecord*> notes = sheet->Notes().GetRowNotes(row - 1);
  // Comment indexes are 0-based within the row, unlike names and hyperlinks. A bad index gives an
  // empty string rather than an error.
  if (index < 0 || index >= static_cast<int>(notes.size())) return {};
  return sheet->Notes().GetText(*notes[static_cast<size_t>(index)], sheet->Drawing());
}

int TXLSFile::GetCommentColumn(int row, int index) {
  TWorkSheet* sheet = Ws();
  if (!sheet) return 1;
  const std::vector<TNoteRecord*> notes = sheet->Notes().GetRowNotes(row - 1);
  // A bad index, or a sheet that is not a worksheet, answers column 1.
  if (index < 0 || index >= static_cast<int>(notes.size())) return 1;
  return notes[static_cast<size_t>(index)]->Column() + 1;
}

void TXLSFile::SetCommentByIndex(int row, int index, const std::u16string& text) {
  // The row is converted by Row0 before the worksheet is looked up. The 0-based index must be
  // below the row's note count, so with no notes the reported bounds are 0..-1. The work is then
  // passed to SetComment with the note's 1-based column.
  const int row0 = Row0(row);
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  const std::vector<TNoteRecord*> notes = sheet->Notes().GetRowNotes(row0);
  const int count = static_cast<int>(notes.size());
  if (index < 0 || index >= count) RaiseIndex(index, "CommentIndex", 0, count - 1);
  SetComment(row, notes[static_cast<size_t>(index)]->Column() + 1, text);
}

void TXLSFile::SetComment(int row, int col, const std::u16string& text) {
  const int row0 = Row0(row), col0 = Col0(col);
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  TNoteRecord* note = sheet->Notes().Find(row0, col0);
  // Empty text deletes the note if there is one and does nothing otherwise. Non-empty text
  // replaces the text of an existing note. A missing note is added only after the workbook's
  // drawing group has been ensured.
  if (text.empty()) {
    if (note) sheet->Notes().Delete(row0, col0, sheet->Drawing());
  } else if (note) {
    sheet->Notes().SetText(*note, text, sheet->Drawing());
  } else {
    Book().Globals().DrawingGroup().EnsureDgg();
    sheet->Notes().Add(row0, col0, text, sheet->Drawing());
  }
}

std::u16string TXLSFile::GetComment(int row, int col) {
  TWorkSheet* sheet = Ws();
  if (!sheet) return {};
  // The row and column are not checked here; a missing note gives an empty string.
  const TNoteRecord* note = sheet->Notes().Find(row - 1, col - 1);
  return note ? sheet->Notes().GetText(*note, sheet->Drawing()) : std::u16string();
}

// ---- Pictures, by the row their anchor starts in ----

void TXLSFile::RefreshPictures() {
  // The map is rebuilt from scratch. The key is the 1-based first row of each picture's anchor,
  // and the value is the picture's position in the drawing's picture list. For example, pictures
  // anchored at 0-based rows 2, 5 and 2 put positions 0 and 2 under row 3 and position 1 under row
  // 6.
  rowPictures_.Clear();
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  const std::vector<TEscherContainer*> pictures = sheet->Drawing().Objects(ObjType::Picture);
  for (size_t i = 0; i < pictures.size(); ++i)
    rowPictures_.Add(sheet->Drawing().Anchor(*pictures[i]).Row1 + 1, static_cast<int>(i));
}

std::vector<int> TXLSFile::PicturesOfRow(int row) {
  TWorkSheet* sheet = Ws();
  if (!sheet) return {};
  const int count = static_cast<int>(sheet->Drawing().Objects(ObjType::Picture).size());
  // A row of 0 or less means every picture: it returns positions 0..count-1 without touching
  // rowPictures_.
  if (row <= 0) {
    std::vector<int> all(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) all[static_cast<size_t>(i)] = i;
    return all;
  }
  // The map is rebuilt on each call, so the answer follows the current anchors.
  RefreshPictures();
  return rowPictures_.GetRow(row);
}

TEscherContainer* TXLSFile::PictureShape(int row, int index) {
  const std::vector<int> indexes = PicturesOfRow(row);
  // The index is 0-based within the row's list. With no worksheet that list is empty, so the call
  // raises before Ws() is used on the next line.
  if (index < 0 || index >= static_cast<int>(indexes.size()))
    RaiseIndex(index, "ImageIndex", 0, static_cast<int>(indexes.size()) - 1);
  return Ws()->Drawing().Objects(ObjType::Picture)[static_cast<size_t>(indexes[static_cast<size_t>(index)])];
}

int TXLSFile::PicturesCount(int row) { return static_cast<int>(PicturesOfRow(row).size()); }

std::u16string TXLSFile::GetPicture(int row, int index) {
  // The pictures carry no names of their own here; they are told apart by their place.
  PictureShape(row, index);
  return {};
}

std::vector<uint8_t> TXLSFile::GetPicture(int row, int index, XlsImageType& type, TXlsImageAnchor& anchor) {
  // The outputs are reset first, so they stay Unknown and empty when there is no worksheet or
  // PictureShape raises.
  type = XlsImageType::Unknown;
  anchor = {};
  if (!Ws()) return {};
  TEscherContainer* shape = PictureShape(row, index);
  TBlipType blip = TBlipType::Unknown;
  std::vector<uint8_t> data = Ws()->Drawing().PictureOf(*shape, blip);
  type = ImageTypeOf(blip);
  anchor = ToImageAnchor(Ws()->Drawing().Anchor(*shape));
  return data;
}

TXlsImageProperties TXLSFile::GetImageProperties(int row, int index) {
  if (!Ws()) return {};
  return {ToImageAnchor(Ws()->Drawing().Anchor(*PictureShape(row, index))), {}};
}

TXlsImageAnchor TXLSFile::GetPictureAnchor(int row, int index) { return GetImageProperties(row, index).Anchor; }

void TXLSFile::SetPictureAnchor(int row, int index, const TXlsImageAnchor& anchor) {
  // The anchor is checked before the worksheet lookup, so a bad anchor raises on any kind of
  // sheet. The map is cleared after the change because the picture's first row may have moved.
  CheckAnchor(anchor);
  if (!Ws()) return;
  Ws()->Drawing().SetAnchor(*PictureShape(row, index), ToDrawingAnchor(anchor));
  rowPictures_.Clear();
}

void TXLSFile::DeleteImage(int row, int index) {
  if (!Ws()) return;
  Ws()->Drawing().DeleteShape(*PictureShape(row, index));
  rowPictures_.Clear();
}

// Clearing a picture removes it, exactly as DeleteImage does.
void TXLSFile::ClearImage(int row, int index) { DeleteImage(row, index); }

void TXLSFile::AddImage(const std::vector<uint8_t>& data, XlsImageType type, const TXlsImageProperties& properties) {
  // The order is: check the anchor, then ensure the workbook's drawing group, then add the picture
  // to the sheet's drawing.
  CheckAnchor(properties.Anchor);
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  Book().Globals().DrawingGroup().EnsureDgg();
  sheet->Drawing().AddPicture(data, BlipTypeOf(type), ToDrawingAnchor(properties.Anchor));
  rowPictures_.Clear();
}

// ---- Hyperlinks, 1..count ----

namespace {

THLinkRecord& LinkAt(TWorkSheet& sheet, int index) {
  // Hyperlinks are numbered 1..Count, and index 1 is list position 0.
  if (index < 1 || index > sheet.HLinks().Count()) RaiseIndex(index, "HyperLinkIndex", 1, sheet.HLinks().Count());
  return *sheet.HLinks().GetItems(index - 1);
}

}  // namespace

int TXLSFile::HyperLinkCount() {
  TWorkSheet* sheet = Ws();
  return sheet ? sheet->HLinks().Count() : 0;
}

void TXLSFile::SetHyperLink(int index, const TXlsHyperLink& link) {
  // With no worksheet, the hyperlink setters do nothing and the getters return empty values.
  if (TWorkSheet* sheet = Ws()) LinkAt(*sheet, index).SetProperties(ToProperties(link));
}

TXlsHyperLink TXLSFile::GetHyperLink(int index) {
  TWorkSheet* sheet = Ws();
  return sheet ? ToHyperLink(LinkAt(*sheet, index).GetProperties()) : TXlsHyperLink{};
}

TXlsRange TXLSFile::GetHyperLinkCellRange(int index) {
  TWorkSheet* sheet = Ws();
  return sheet ? ToRange(LinkAt(*sheet, index).GetCellRange()) : TXlsRange{};
}

void TXLSFile::SetHyperLinkCellRange(int index, const TXlsRange& range) {
  if (TWorkSheet* sheet = Ws()) LinkAt(*sheet, index).SetCellRange(ToCells(range));
}

void TXLSFile::AddHyperLink(const TXlsHyperLink& link, const TXlsRange& range) {
  TWorkSheet* sheet = Ws();
  if (!sheet) return;
  // ToCells checks the range before the record is made, so a refused range adds no link.
  std::unique_ptr<THLinkRecord> record = THLinkRecord::CreateNew(ToCells(range));
  record->SetProperties(ToProperties(link));
  sheet->HLinks().Add(std::move(record));
}

void TXLSFile::DeleteHyperLink(int index) {
  if (TWorkSheet* sheet = Ws()) {
    // LinkAt is called only to raise for a bad index before position index - 1 is deleted.
    LinkAt(*sheet, index);
    sheet->HLinks().Delete(index - 1);
  }
}

}  // namespace zav::xls
