// A range of cells written as comma, semicolon or tab separated text, and text read back into
// cells by the kind of each column.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "ExcelFileStub.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

// A sheet of cells in memory, with a number format per XF, recording how each cell was set.
class GridWorkbook : public test::TExcelFileStub {
 public:
  // Cells keyed by (row, column); the map's row-first order is what MaxRow relies on.
  std::map<std::pair<int, int>, TXlsCellValue> cells;
  std::map<int, std::u16string> formats;
  // Records which setter last wrote each cell, "value" or "string", so a test can tell which path
  // the loader took; Put leaves it untouched.
  std::map<std::pair<int, int>, std::string> how;

  TXlsCellValue GetCellValueX(int row, int col) override {
    const auto found = cells.find({row, col});
    // A cell never set reads as an empty value, which TextAt reports as "<empty>".
    return found == cells.end() ? TXlsCellValue{} : found->second;
  }
  void SetCellValue(int row, int col, const XlsVariant& value) override {
    cells[{row, col}].Value = value;
    how[{row, col}] = "value";
  }
  void SetCellString(int row, int col, const std::u16string& text) override {
    cells[{row, col}].Value = text;
    how[{row, col}] = "string";
  }
  TXlsFormat GetFormatList(int index) override {
    TXlsFormat format;
    // Indexing with operator[] adds an empty format for an XF that has none set.
    format.Format = formats[index];
    return format;
  }
  // The last key holds the largest row: cells at (4,4) and (3,5) give 4. An empty grid gives 0.
  int MaxRow() override { return cells.empty() ? 0 : cells.rbegin()->first.first; }
  int MaxCol() override {
    // The largest column can sit in any row, so every cell is scanned.
    int max = 0;
    for (const auto& [at, cell] : cells) max = std::max(max, at.second);
    return max;
  }
  void Put(int row, int col, XlsVariant value, int xf = -1) { cells[{row, col}] = TXlsCellValue{std::move(value), xf}; }
  std::string TextAt(int row, int col) {
    const XlsVariant value = GetCellValueX(row, col).Value;
    if (const auto* text = std::get_if<std::u16string>(&value)) return WideToUtf8(*text);
    return std::holds_alternative<std::monostate>(value) ? "<empty>" : "<other>";
  }
};

std::string Saved(GridWorkbook& workbook, char delimiter) {
  TXlsMemoryStream stream;
  // Writes the whole used area of the grid, and the stream's bytes are returned unchanged.
  SaveAsTextDelimitedAll(stream, workbook, delimiter);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

TEST(DelimitedText, FieldsShowTheirFormatAndAreQuotedWhenTheyMust) {
  GridWorkbook workbook;
  workbook.formats[20] = u"#,##0.00";
  workbook.Put(1, 1, u"a\"b");
  workbook.Put(1, 2, 1234.5, 20);
  workbook.Put(1, 3, u"două\nrânduri");
  workbook.Put(2, 1, u"x;y");
  workbook.Put(2, 3, true);
  // A field is quoted when it holds a double quote (doubled inside), a line break or the delimiter
  // itself: "1,234.50" is quoted only for the comma and "x;y" only for the semicolon. The missing
  // cell (2,2) leaves an empty field, and each row ends with CRLF.
  EXPECT_EQ(Saved(workbook, ','), "\"a\"\"b\",\"1,234.50\",\"două\nrânduri\"\r\nx;y,,TRUE\r\n");
  EXPECT_EQ(Saved(workbook, ';'), "\"a\"\"b\";1,234.50;\"două\nrânduri\"\r\n\"x;y\";;TRUE\r\n");
  EXPECT_EQ(Saved(workbook, '\t'), "\"a\"\"b\"\t1,234.50\t\"două\nrânduri\"\r\nx;y\t\tTRUE\r\n");
}

TEST(DelimitedText, ARangeWritesOnlyItsCells) {
  GridWorkbook workbook;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) workbook.Put(r, c, static_cast<double>(10 * r + c));
  TXlsMemoryStream stream;
  // The range covers rows and columns 2 to 3, so row 1 and column 1 are left out.
  SaveAsTextDelimited(workbook, stream, ',', TXlsRange{2, 2, 3, 3});
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), "22,23\r\n32,33\r\n");
}

// A stream that takes nothing, as a full disk does.
class FullStream : public TXlsMemoryStream {
 public:
  // Reports nothing written on every call, so the writer's check of the written count fails.
  size_t Write(const void*, size_t) override { return 0; }
};

TEST(DelimitedText, AShortWriteFails) {
  GridWorkbook workbook;
  workbook.Put(1, 1, u"a");
  FullStream stream;
  try {
    SaveAsTextDelimitedAll(stream, workbook, ',');
    FAIL() << "no failure";
  } catch (const EExcelException& e) {
    EXPECT_EQ(e.id(), XlsMessage::ErrorWritingOutput);
  }
}

void Load(GridWorkbook& workbook, const std::string& text, char delimiter, std::vector<XlsColumnKind> kinds = {},
          int firstRow = 1, int firstCol = 1) {
  // The text bytes go in unchanged; firstRow and firstCol say where the first field lands.
  TXlsMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  LoadFromTextDelim(stream, workbook, delimiter, firstRow, firstCol, kinds);
}

TEST(DelimitedText, ReadsQuotedFieldsLineBreaksAndKinds) {
  GridWorkbook workbook;
  // The leading UTF-8 byte-order mark is dropped, fields start at row 3, column 2, and the second
  // line ends with a bare LF.
  Load(workbook, "\xEF\xBB\xBF\"a\"\"b\",\"x,y\",007,skip\r\n\"două\r\nrânduri\",,z\n", ',',
       {XlsColumnKind::Convert, XlsColumnKind::Convert, XlsColumnKind::Text, XlsColumnKind::Skip}, 3, 2);
  EXPECT_EQ(workbook.TextAt(3, 2), "a\"b");
  // A quoted field in a Convert column goes in through SetCellString.
  EXPECT_EQ(workbook.how[std::pair(3, 2)], "string");
  EXPECT_EQ(workbook.TextAt(3, 3), "x,y");
  EXPECT_EQ(workbook.TextAt(3, 4), "007");
  // A Text column keeps "007" as text with its zeros, yet sets it through SetCellValue.
  EXPECT_EQ(workbook.how[std::pair(3, 4)], "value");
  // The Skip column writes no cell at all.
  EXPECT_EQ(workbook.cells.count(std::pair(3, 5)), 0u);
  EXPECT_EQ(workbook.TextAt(4, 2), "două\r\nrânduri");
  EXPECT_EQ(workbook.TextAt(4, 3), "<empty>");
  // An empty field still sets an empty value rather than leaving the cell out.
  EXPECT_EQ(workbook.how[std::pair(4, 3)], "value");
  EXPECT_EQ(workbook.TextAt(4, 4), "z");
  EXPECT_EQ(workbook.MaxRow(), 4);
}

TEST(DelimitedText, WhatIsWrittenReadsBack) {
  GridWorkbook written;
  const std::vector<std::u16string> texts = {u"simplu", u"cu, virgulă", u"cu \"ghilimele\"", u"pe\r\ndouă", u"\t"};
  // Five texts fill row 1 and the first two cells of row 2: i = 4 gives (2, 2).
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) written.Put(1 + i / 3, 1 + i % 3, texts[static_cast<size_t>(i)]);
  for (char delimiter : {',', ';', '\t'}) {
    GridWorkbook read;
    // Text columns keep each field as written, so the comparison needs no conversion.
    Load(read, Saved(written, delimiter), delimiter, {XlsColumnKind::Text, XlsColumnKind::Text, XlsColumnKind::Text});
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
      EXPECT_EQ(read.TextAt(1 + i / 3, 1 + i % 3), WideToUtf8(texts[static_cast<size_t>(i)])) << "delimiter " << delimiter;
  }
}

}  // namespace
}  // namespace zav::xls
