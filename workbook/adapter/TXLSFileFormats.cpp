// The file object's formats: the palette, the fonts (index 4 does not exist), the cell formats
// (XF), and finding or adding a format or a font by its description.

#include "FormatRecords.h"
#include "TXLSFile.h"

namespace zav::xls {

namespace {

// A list position, the first one for an index outside the list.
int PositionIn(int count, int position) { return position >= 0 && position < count ? position : 0; }

}  // namespace

uint32_t TXLSFile::GetColorPalette(int index) { return Book().Globals().GetColorPalette(index % 128 - 1); }

void TXLSFile::SetColorPalette(int index, uint32_t color) { Book().Globals().SetColorPalette(index % 128 - 1, color); }

TXlsFont TXLSFile::GetFontList(int index) { return Book().Globals().Fonts().FontByIndex(index); }

void TXLSFile::SetFontList(int index, const TXlsFont& font) {
  if (index == 4) return;  // no font has index 4
  TFontRecordList& fonts = Book().Globals().Fonts();
  fonts.Set(PositionIn(fonts.Count(), TFontRecordList::IndexToPosition(index)), TFontRecord::CreateFromXlsFont(font));
}

TXlsFormat TXLSFile::GetFormatList(int index) {
  TWorkbookGlobals& globals = Book().Globals();
  return globals.XF().XF(PositionIn(globals.XF().Count(), index))->FillFormat(globals.Fonts(), globals.Formats());
}

void TXLSFile::SetFormatList(int index, const TXlsFormat& format) {
  TWorkbookGlobals& globals = Book().Globals();
  globals.XF().Set(PositionIn(globals.XF().Count(), index),
                   TXFRecord::CreateFromFormat(format, globals.Fonts(), globals.Formats()));
}

std::vector<uint8_t> TXLSFile::GetUsedPaletteColors() { return Book().Globals().XF().GetUsedColors(56); }

int TXLSFile::FontListCount() { return Book().Globals().Fonts().Count() + 1; }

int TXLSFile::FormatListCount() { return Book().Globals().XF().Count(); }

int TXLSFile::AddFormat(const TXlsFormat& format) {
  TWorkbookGlobals& globals = Book().Globals();
  std::unique_ptr<TXFRecord> xf = TXFRecord::CreateFromFormat(format, globals.Fonts(), globals.Formats());
  const int found = globals.XF().FindFormat(*xf);
  if (found >= 0) return found;
  return globals.XF().Add(std::move(xf));
}

int TXLSFile::AddFont(const TXlsFont& font) { return Book().Globals().Fonts().AddFont(font); }

}  // namespace zav::xls
