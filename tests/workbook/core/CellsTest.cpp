// Cells of a worksheet: the RK form of numbers, the record each value gets, runs of cells joined
// when saved and split when loaded, the used area, and rows inserted, copied and deleted with
// the formulas that refer to them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CellRecords.h"
#include "FormulaRecords.h"
#include "LabelRecords.h"
#include "LinearGrowth.h"
#include "TestWorkbooks.h"
#include "XlrdCheck.h"

namespace zav::xls {
namespace {

using test::Bytes;

struct Sheet {
  std::unique_ptr<TWorkbook> workbook;
  TWorkSheet* sheet;
  TCellList& cells() { return sheet->CellList(); }
  std::u16string formula(int row, int col) { return workbook->FormulaText(0, row, col); }
};

Sheet EmptySheet(const std::function<void(Bytes&)>& body = {}) {
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet(body)}));
  TWorkSheet* sheet = workbook->WorkSheet(0);
  return {std::move(workbook), sheet};
}

// A reference token (relative row and column) for formulas.
Bytes Ref(int row, int col) { return Bytes{0x24, static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8), static_cast<uint8_t>(col), 0xC0}; }

TEST(RkNumbers, TakeTheFormThatDecodesToTheSameNumber) {
  struct Case {
    double value;
    std::optional<uint32_t> rk;
  };
  const Case cases[] = {{1, 0x3FF00000}, {123456789, 0x1D6F3456}, {0.01, 0x3FF00001}, {3.14, 0x4073A001},
                        {2.5, 0x40040000}, {-7, 0xC01C0000}, {0.0, 0x00000000}, {-0.0, 0x80000000},
                        {-123456789, static_cast<uint32_t>(-123456789 * 4 + 2)}, {0.5, 0x3FE00000}, {0.07, std::nullopt}, {1.0 / 3, std::nullopt},
                        {123456789012, std::nullopt}, {NAN, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeRK(c.value), c.rk) << c.value;
    if (c.rk) {
      EXPECT_EQ(DecodeRK(*c.rk), c.value) << c.value;
      EXPECT_EQ(std::signbit(DecodeRK(*c.rk)), std::signbit(c.value)) << c.value;  // -0 stays -0
    }
  }
  // A number whose product by 100 rounds to a whole number it does not stand for needs a NUMBER.
  int found = 0;
  for (int k = 1; k < 100000 && found < 3; ++k) {
    const double close = std::nextafter(k / 100.0, 1e9);
    if (close * 100 != std::floor(close * 100)) continue;
    EXPECT_EQ(EncodeRK(close), std::nullopt) << k;
    ++found;
  }
  EXPECT_GT(found, 0);
}

// The numbers of the RK table written as cells, one a row, and read by xlrd: the same numbers,
// -0 with its sign, each in the record it needs.
TEST(RkNumbers, AreReadBackByXlrd) {
  Sheet s = EmptySheet();
  const double values[] = {1, 123456789, 0.01, 3.14, -7, 0.0, -0.0, -123456789, 0.07, 1.0 / 3, 123456789012};
  int row = 0;
  for (double value : values) s.cells().SetValue(row++, 0, {value});
  const auto read = test::RunPython(R"(import math, struct, sys, xlrd
data = open(sys.argv[1], 'rb').read()
sheet = xlrd.open_workbook(file_contents=data).sheet_by_index(0)
kinds, pos = {}, 0
while pos + 4 <= len(data):
    rid, size = struct.unpack_from('<HH', data, pos)
    if rid in (0x027E, 0x0203):
        kinds[struct.unpack_from('<H', data, pos + 4)[0]] = 'RK' if rid == 0x027E else 'NUMBER'
    pos += 4 + size
for r in range(sheet.nrows):
    v = sheet.cell_value(r, 0)
    print('%r %d %s' % (v, math.copysign(1, v), kinds[r]))
)",
                                    test::Save(*s.workbook));
  EXPECT_EQ(read,
            "1.0 1 RK\n123456789.0 1 RK\n0.01 1 RK\n3.14 1 RK\n-7.0 -1 RK\n0.0 1 RK\n-0.0 -1 RK\n"
            "-123456789.0 -1 RK\n0.07 1 NUMBER\n0.3333333333333333 1 NUMBER\n123456789012.0 1 NUMBER\n");
}

TEST(CellValues, GetTheRecordTheirValueNeeds) {
  Sheet s = EmptySheet();
  TCellList& cells = s.cells();
  cells.SetValue(0, 0, {1.0});
  cells.SetValue(0, 1, {0.07});
  cells.SetValue(0, 2, {u"text"});
  cells.SetValue(0, 3, {true});
  cells.SetValue(0, 4, {XlsError{0x2A}});
  cells.SetValue(0, 5, {XlsDateTime{45366}});
  cells.SetValue(0, 6, {u""});
  EXPECT_NE(dynamic_cast<TRKRecord*>(cells.Cell(0, 0)), nullptr);
  EXPECT_NE(dynamic_cast<TNumberRecord*>(cells.Cell(0, 1)), nullptr);
  EXPECT_NE(dynamic_cast<TLabelSSTRecord*>(cells.Cell(0, 2)), nullptr);
  EXPECT_EQ(std::get<bool>(cells.GetValue(0, 3).Value), true);
  EXPECT_EQ(std::get<XlsError>(cells.GetValue(0, 4).Value).code, 0x2A);
  EXPECT_EQ(std::get<std::u16string>(cells.GetValue(0, 5).Value), u"15.03.2024");  // a date is stored as text
  EXPECT_EQ(cells.Cell(0, 6), nullptr);
  EXPECT_EQ(cells.GetValue(0, 9).XF, -1);

  // An empty value removes the cell unless the cell's format differs from the one it would have
  // anyway (its column's here): then a BLANK keeps it. (The sheet's workbook has 16 XFs.)
  s.sheet->SetColumnXF(7, 14);
  cells.SetValue(0, 7, {2.0});
  EXPECT_EQ(cells.Cell(0, 7)->XF(), 14);
  cells.SetValue(0, 7, {});
  EXPECT_EQ(cells.Cell(0, 7), nullptr);
  cells.SetValue(0, 7, {2.0, 22});
  cells.SetValue(0, 7, {});
  ASSERT_NE(dynamic_cast<TBlankRecord*>(cells.Cell(0, 7)), nullptr);
  EXPECT_EQ(cells.Cell(0, 7)->XF(), 22);
  cells.SetValue(0, 0, {});
  EXPECT_EQ(cells.Cell(0, 0), nullptr);

  EXPECT_EQ(test::MessageOf([&] { cells.SetValue(65536, 0, {1.0}); }), "Invalid Row (65536)");
  EXPECT_EQ(test::MessageOf([&] { cells.SetValue(0, 256, {1.0}); }), "Invalid Column (256)");
  auto error = TBoolErrRecord::Create(0, 0, 15);
  error->SetValue(std::u16string(u"#N/A"));
  EXPECT_EQ(error->GetByte(6), 0x2A);
  EXPECT_EQ(test::MessageOf([&] { error->SetValue(std::u16string(u"N/A")); }), "Invalid cell error code: \"N/A\"");
}

TEST(CellValues, ClearingTheLastCellsShrinksTheUsedArea) {
  Sheet s = EmptySheet();
  s.cells().SetValue(2, 1, {5.0});
  s.cells().SetValue(40, 3, {u"far"});
  Bytes saved = test::Save(*s.workbook);
  auto dimensions = [](const Bytes& stream) {
    for (const auto& [id, data] : test::RecordsOf(stream))
      if (id == 0x0200) return std::make_pair(GetCardinal(data.data(), 4), static_cast<int>(GetWord(data.data(), 10)));
    return std::make_pair(0u, 0);
  };
  EXPECT_EQ(dimensions(saved), std::make_pair(41u, 4));
  s.cells().SetValue(40, 3, {});
  EXPECT_EQ(dimensions(test::Save(*s.workbook)), std::make_pair(3u, 2));
}

TEST(CellRuns, AreWrittenAsOneRecordAndSplitWhenRead) {
  Sheet s = EmptySheet();
  for (int col = 0; col < 10; ++col) s.cells().SetValue(3, col, {static_cast<double>(col)});
  s.cells().SetValue(3, 12, {12.0});
  s.cells().SetValue(4, 0, {std::monostate{}, 20, false});
  s.cells().SetValue(4, 1, {std::monostate{}, 21, false});
  const Bytes saved = test::Save(*s.workbook);
  int mulrk = 0, rk = 0, mulblank = 0;
  for (const auto& [id, data] : test::RecordsOf(saved)) {
    if (id == 0x00BD) {
      ++mulrk;
      EXPECT_EQ(data.size(), 4u + 6 * 10 + 2);
    }
    rk += id == 0x027E;
    mulblank += id == 0x00BE;
  }
  EXPECT_EQ(mulrk, 1);
  EXPECT_EQ(rk, 1);
  EXPECT_EQ(mulblank, 1);

  auto again = test::Load(saved);
  TCellList& cells = again->WorkSheet(0)->CellList();
  for (int col = 0; col < 10; ++col) EXPECT_EQ(std::get<double>(cells.GetValue(3, col).Value), col);
  EXPECT_EQ(cells.GetValue(4, 1).XF, 21);
  EXPECT_EQ(test::Save(*again), saved);
}

// Rows 5 and 6 copied three times before row 8: the old row 8 goes to row 14, rows 8 to 13 hold
// the copies, and formulas everywhere keep pointing at the same cells.
TEST(CellRows, InsertedCopiesMoveTheRowsBelowAndTheirReferences) {
  Sheet s = EmptySheet();
  TCellList& cells = s.cells();
  cells.SetValue(4, 0, {1.0});
  cells.SetValue(5, 0, {u"doi"});
  cells.SetFormula(5, 1, Ref(4, 0), 1.0);  // =A5 (the row above)
  cells.SetValue(7, 0, {8.0});
  cells.SetFormula(0, 0, Ref(7, 0), 8.0);  // =A8
  s.workbook->InsertAndCopyRows(0, 4, 5, 7, 3, 0, 0, 0, 0, false);
  EXPECT_EQ(std::get<double>(cells.GetValue(13, 0).Value), 8.0);
  EXPECT_EQ(WideToUtf8(s.formula(0, 0)), "=A14");
  for (int copy = 0; copy < 3; ++copy) {
    EXPECT_EQ(std::get<double>(cells.GetValue(7 + 2 * copy, 0).Value), 1.0);
    EXPECT_EQ(std::get<std::u16string>(cells.GetValue(8 + 2 * copy, 0).Value), u"doi");
    EXPECT_EQ(WideToUtf8(s.formula(8 + 2 * copy, 1)), "=A" + std::to_string(8 + 2 * copy));
  }
  // Each copied text counts one more use of its string.
  const uint32_t offset = static_cast<TLabelSSTRecord*>(cells.Cell(5, 0))->Position();
  EXPECT_EQ(cells.Sst().RefCount(offset), 4u);

  s.workbook->DeleteRowsAndCols(0, 13, 1, 0, 0);  // the row of the 8
  EXPECT_EQ(WideToUtf8(s.formula(0, 0)), "=#REF!");
  EXPECT_EQ(WideToUtf8(s.formula(12, 1)), "=A12");
}

// Insertions one after another, each between a formula and the cell it names: every formula
// keeps naming its cell however its references moved before, above the change or below it.
TEST(CellRows, FormulasFollowEveryInsertionBetweenThemAndTheirCells) {
  Sheet s = EmptySheet();
  TCellList& cells = s.cells();
  cells.SetFormula(0, 0, Ref(4, 1), 0.0);   // A1: =B5
  cells.SetFormula(10, 0, Ref(12, 1), 0.0);  // A11: =B13
  struct Step {
    int row, count;              // rows inserted (0-based), copies of the row at that place
    const char* first;           // the formula of A1 after the step
    int movedRow;                // where the second formula stands
    const char* moved;
  };
  const Step steps[] = {
      {2, 1, "=B6", 11, "=B14"},   // above both cells: both move
      {5, 2, "=B8", 13, "=B16"},   // at A1's cell, which moved to row 6 before
      {14, 1, "=B8", 13, "=B17"},  // between the second formula and its cell, moved twice before
      {7, 1, "=B9", 14, "=B18"},   // at A1's cell again
  };
  for (const Step& step : steps) {
    s.workbook->InsertAndCopyRows(0, step.row, step.row, step.row, step.count, 0, 0, 0, 0, false);
    EXPECT_EQ(WideToUtf8(s.formula(0, 0)), step.first) << "inserting at row " << step.row;
    EXPECT_EQ(WideToUtf8(s.formula(step.movedRow, 0)), step.moved) << "inserting at row " << step.row;
  }
}

// An area as a file may hold it, bottom row first ("A5:A1"), plain or naming its own sheet
// ("S!A5:A1"): it moves as the rows it spans do, from a formula above the change (which the
// formula index must find) or below it.
TEST(CellRows, AreasWrittenBottomRowFirstMoveWithTheirRows) {
  for (const bool namesSheet : {false, true}) {
    SCOPED_TRACE(namesSheet ? "naming its sheet" : "plain");
    Sheet s = EmptySheet();
    Bytes area{0x25, 4, 0, 0, 0, 0, 0xC0, 0, 0xC0};  // A5:A1
    std::string sheet;
    if (namesSheet) {
      const int own = s.workbook->Globals().References().AddSheetRange(0, 0);
      area = {0x3B, static_cast<uint8_t>(own), 0, 4, 0, 0, 0, 0, 0xC0, 0, 0xC0};
      sheet = "'S'!";  // the engine quotes every sheet name
    }
    s.cells().SetFormula(0, 1, area, 0.0);   // B1
    s.cells().SetFormula(20, 1, area, 0.0);  // B21
    s.workbook->InsertAndCopyRows(0, 30, 30, 2, 2, 0, 0, 0, 0, false);  // two empty rows before row 3
    EXPECT_EQ(WideToUtf8(s.formula(0, 1)), "=" + sheet + "A7:A1");
    EXPECT_EQ(WideToUtf8(s.formula(22, 1)), "=" + sheet + "A7:A1");
    s.workbook->DeleteRowsAndCols(0, 1, 2, 0, 0);  // rows 2 and 3
    EXPECT_EQ(WideToUtf8(s.formula(0, 1)), "=" + sheet + "A5:A1");
    EXPECT_EQ(WideToUtf8(s.formula(20, 1)), "=" + sheet + "A5:A1");
  }
}

// A row inserted above many formulas, and deleted again, files each of them again once: the time
// grows with their number, however many rows moved before.
TEST(CellRows, InsertingAboveManyFormulasTakesTimeInProportionToThem) {
  const auto insertingAbove = [](std::size_t formulas) -> zav::test::TimedWork {
    auto s = std::make_shared<Sheet>(EmptySheet());
    for (int row = 1; row <= static_cast<int>(formulas); ++row)
      s->cells().SetFormula(row, 1, Ref(row, 0), 0.0);  // the cell beside it, in column A
    return [s] {
      s->workbook->InsertAndCopyRows(0, 0, 0, 0, 1, 0, 0, 0, 0, false);
      s->workbook->DeleteRowsAndCols(0, 0, 1, 0, 0);
    };
  };
  EXPECT_TRUE(zav::test::GrowsLinearly(insertingAbove, 1600));
}

TEST(CellRows, CopiesOfFormulasOnlyWhenAsked) {
  Sheet s = EmptySheet();
  s.cells().SetValue(1, 0, {3.0});
  s.cells().SetFormula(1, 1, Ref(1, 0), 3.0);
  s.workbook->InsertAndCopyRows(0, 1, 1, 2, 1, 0, 0, 0, 0, true);
  EXPECT_EQ(s.cells().Cell(2, 0), nullptr);
  EXPECT_EQ(WideToUtf8(s.formula(2, 1)), "=A3");
}

TEST(CellColumns, InsertedCopiesAndDeletionsMoveCellsAndReferences) {
  Sheet s = EmptySheet();
  s.cells().SetValue(0, 1, {2.0});
  s.cells().SetValue(0, 3, {4.0});
  s.cells().SetFormula(1, 0, Ref(0, 3), 4.0);  // =D1
  s.workbook->InsertAndCopyRows(0, 0, 0, 0, 0, 1, 1, 2, 2, false);  // column B twice before C
  EXPECT_EQ(std::get<double>(s.cells().GetValue(0, 2).Value), 2.0);
  EXPECT_EQ(std::get<double>(s.cells().GetValue(0, 3).Value), 2.0);
  EXPECT_EQ(WideToUtf8(s.formula(1, 0)), "=F1");
  s.workbook->DeleteRowsAndCols(0, 0, 0, 1, 2);
  EXPECT_EQ(WideToUtf8(s.formula(1, 0)), "=D1");
  EXPECT_EQ(std::get<double>(s.cells().GetValue(0, 3).Value), 4.0);
}

}  // namespace
}  // namespace zav::xls
