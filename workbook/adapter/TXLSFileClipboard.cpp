// The file object and the clipboard: a copied range goes as tab-separated text and as a small
// workbook of the globals and the range; a paste takes the workbook when there is one (each
// cell with its format matched to this workbook's), else the text.

#include <climits>

#include "DelimitedText.h"
#include "FormatRecords.h"
#include "Ole2Storage.h"
#include "Ole2Stream.h"
#include "TXLSAdapter.h"
#include "TXLSFile.h"
#include "WorkSheet.h"
#include "WorkbookFile.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

std::vector<uint8_t> RangeWorkbook(TWorkbook& book, int sheet, const TXlsCellRange& range) {
  TXlsMemoryStream target;
  TOle2Storage storage("", &target, true, TOle2Mode::Create);
  {
    TOle2Stream stream(storage, Utf8ToWide(MessageText(XlsMessage::WorkbookStreamName)));
    book.SaveRangeToStream(stream, sheet, range);
  }
  storage.Close();
  return target.Bytes();
}

}  // namespace

void TXLSFile::CopyUsedRangeToClipboard() { CopyToClipboard({1, 1, MaxRow(), MaxCol()}); }

void TXLSFile::CopyToClipboard(const TXlsRange& range) {
  if (!adapter_ || !Ws()) return;
  TXlsMemoryStream text;
  SaveAsTextDelimited(*this, text, '\t', range);
  const std::u16string plain = Utf8ToWide(std::string(text.Bytes().begin(), text.Bytes().end()));
  const TXlsCellRange cells{range.FirstCol - 1, range.FirstRow - 1, range.LastCol - 1, range.LastRow - 1};
  if (cells.Left < 0 || cells.Top < 0 || cells.Left > cells.Right || cells.Top > cells.Bottom) {
    adapter_->Clipboard().Put(nullptr, plain);
    return;
  }
  const std::vector<uint8_t> workbook = RangeWorkbook(Book(), Sheet0(), cells);
  adapter_->Clipboard().Put(&workbook, plain);
}

void TXLSFile::PasteFromClipboard(int row, int col) {
  Row0(row);
  Col0(col);
  if (!adapter_ || !Ws()) return;
  IXlsClipboard& clipboard = adapter_->Clipboard();
  if (const auto bytes = clipboard.Biff8()) {
    TWorkbook source;
    TXlsStorageList kept;
    TXlsMemoryStream stream(*bytes);
    LoadWorkbookStream(stream, source, kept);
    TWorkSheet* sheet = source.WorkSheet(0);
    if (!sheet) return;
    // The cells keep their places relative to the first row and column that hold any; the
    // whole block must fit in the sheet before its first cell is set.
    TCellList& cells = sheet->CellList();
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (int r = 0; r < cells.Count(); ++r)
      if (TCellRecordList* list = cells.Row(r))
        for (int i = 0; i < list->Count(); ++i) {
          top = std::min(top, r);
          left = std::min(left, list->Cell(i)->Column());
          bottom = std::max(bottom, r);
          right = std::max(right, list->Cell(i)->Column());
        }
    if (bottom >= 0) {
      Row0(row + bottom - top);
      Col0(col + right - left);
    }
    TWorkbookGlobals& globals = source.Globals();
    for (int r = 0; r < cells.Count(); ++r) {
      TCellRecordList* list = cells.Row(r);
      if (!list) continue;
      for (int i = 0; i < list->Count(); ++i) {
        const int c = list->Cell(i)->Column();
        const TXlsCellValue value = cells.GetValue(r, c);
        const int xf = AddFormat(globals.XF().XF(value.XF >= 0 && value.XF < globals.XF().Count() ? value.XF : 0)
                                     ->FillFormat(globals.Fonts(), globals.Formats()));
        SetCellValueX(row + r - top, col + c - left, {value.Value, xf, false});
      }
    }
    return;
  }
  if (const auto text = clipboard.Text()) {
    const std::string utf8 = WideToUtf8(*text);
    TXlsMemoryStream stream(std::vector<uint8_t>(utf8.begin(), utf8.end()));
    LoadFromTextDelim(stream, *this, '\t', row, col, {});
  }
}

}  // namespace zav::xls
