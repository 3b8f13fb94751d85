// Whole workbooks: sections read and written in order, the sheets' offsets and visible sheets,
// code names, kept records around the parts the engine makes, rows and sheets inserted, copied
// and deleted across the workbook, and the formula text that depends on the workbook.

#include <gtest/gtest.h>

#include "FormulaRecords.h"
#include "TestWorkbooks.h"
#include "XlrdCheck.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

using test::Bytes;

Bytes TwoSheets() { return test::Workbook({u"A", u"B"}, {test::Worksheet({}, true), test::Worksheet()}); }

TEST(WorkbookStreams, EndAtTheLastEofOrAtZeros) {
  Bytes stream = TwoSheets();
  EXPECT_EQ(test::Load(stream)->SheetCount(), 2);
  stream.resize(stream.size() + 300, 0);
  EXPECT_EQ(test::Load(stream)->SheetCount(), 2);
  Bytes stray = TwoSheets();
  test::AppendRecord(stray, 0x0203, test::NumberData(0, 0, 1));
  EXPECT_EQ(test::MessageOf([&] { test::Load(stray); }), "Error reading Excel records. File invalid");
  Bytes cut = TwoSheets();
  cut.resize(cut.size() - 4);  // the last EOF
  EXPECT_EQ(test::MessageOf([&] { test::Load(cut); }), "Error reading Excel records. File invalid");
}

TEST(WorkbookStreams, RefuseCellsPastTheLastColumn) {
  // A cell that could not be written back would vanish at the next save.
  const Bytes number = test::Worksheet([](Bytes& s) { test::AppendRecord(s, 0x0203, test::NumberData(0, 256, 1)); });
  EXPECT_EQ(test::MessageOf([&] { test::Load(test::Workbook({u"A"}, {number})); }), "Invalid Column (256)");
  // MULBLANK from column 254 to 256.
  const Bytes blanks = test::Worksheet([](Bytes& s) { test::AppendRecord(s, 0x00BE, test::Words({0, 254, 15, 15, 15, 256})); });
  EXPECT_EQ(test::MessageOf([&] { test::Load(test::Workbook({u"A"}, {blanks})); }), "Record with ID 0xBE is invalid");
}

TEST(WorkbookStreams, PlaceEachSheetAtItsBoundSheetOffset) {
  auto workbook = test::Load(TwoSheets());
  workbook->WorkSheet(1)->CellList().SetValue(3, 3, {u"B"});
  const Bytes saved = test::Save(*workbook);
  int sheet = 0;
  for (const auto& [id, data] : test::RecordsOf(saved)) {
    if (id != 0x0085) continue;
    const uint32_t offset = GetCardinal(data.data(), 0);
    EXPECT_EQ(GetWord(saved.data(), offset), RecordId::Bof) << sheet;
    EXPECT_EQ(GetWord(saved.data(), offset + 6), 0x0010) << sheet;
    ++sheet;
  }
  EXPECT_EQ(sheet, 2);
  // Two sheets listed, one section: the workbook cannot be saved.
  Bytes oneSection = test::Workbook({u"A", u"B"}, {test::Worksheet({}, true)});
  auto broken = test::Load(oneSection);
  EXPECT_EQ(test::MessageOf([&] { test::Save(*broken); }), "Error reading Excel records. File invalid");
}

TEST(VisibleSheets, TheFirstVisibleIsShownFirstAndAHiddenOneIsNotSelected) {
  auto firstVisibleTab = [](const Bytes& stream) {
    for (const auto& [id, data] : test::RecordsOf(stream))
      if (id == 0x003D) return static_cast<int>(GetWord(data.data(), 12));
    return -1;
  };
  auto workbook = test::Load(test::Workbook({u"A", u"B", u"C"}, {test::Worksheet(), test::Worksheet(), test::Worksheet({}, true)}, {}, {1, 2, 0}));
  EXPECT_EQ(firstVisibleTab(test::Save(*workbook)), 2);
  auto hiddenSelected = test::Load(test::Workbook({u"A", u"B"}, {test::Worksheet({}, true), test::Worksheet()}, {}, {1, 0}));
  EXPECT_EQ(test::MessageOf([&] { test::Save(*hiddenSelected); }), "To save this file, you must select a visible sheet");
  auto noneVisible = test::Load(test::Workbook({u"A"}, {test::Worksheet()}, {}, {2}));
  EXPECT_EQ(test::MessageOf([&] { test::Save(*noneVisible); }), "There are not visible sheets on the file");
}

// In a workbook with a macro project every sheet gets a code name: its name when that is free,
// else the name with the number after its digits counted up.
TEST(CodeNames, AreGivenUniquelyInAWorkbookWithMacros) {
  auto codeName = [](const std::u16string& data) { return test::Concat({test::BiffString(data, 2)}); };
  auto sheetWithCodeName = [&](const std::u16string& name) {
    return test::Worksheet([&](Bytes& s) { test::AppendRecord(s, 0x01BA, codeName(name)); });
  };
  auto workbook = test::Load(test::Workbook(
      {u"Sheet1", u"Data", u"2019", u"Other", u"Data "},
      {test::Worksheet({}, true), test::Worksheet(), test::Worksheet(), sheetWithCodeName(u"SHEET1"), sheetWithCodeName(u"2019")},
      [&](Bytes& s) {
        test::AppendRecord(s, 0x00D3, {});
        test::AppendRecord(s, 0x01BA, codeName(u"data"));
      }));
  test::Save(*workbook);
  EXPECT_EQ(workbook->Sheet(0).CodeName(), u"Sheet2");
  EXPECT_EQ(workbook->Sheet(1).CodeName(), u"Data1");
  EXPECT_EQ(workbook->Sheet(2).CodeName(), u"2020");
  auto plain = test::Load(TwoSheets());
  test::Save(*plain);
  EXPECT_EQ(plain->Sheet(0).CodeName(), u"");
}

// Sheet names ending in more digits than a machine number holds count up as well, and the
// workbook saves; xlrd reads the sheets back under their names.
TEST(CodeNames, CountUpNumbersOfAnyLength) {
  const std::u16string digits = u"1234567890123456789099";  // 22 digits
  const std::u16string nines = std::u16string(21, u'9');
  auto codeName = [](const std::u16string& data) { return test::Concat({test::BiffString(data, 2)}); };
  auto workbook = test::Load(test::Workbook(
      {u"Plan" + digits, u"Lista" + nines, u"Taxe 007"},
      {test::Worksheet({}, true), test::Worksheet(), test::Worksheet([&](Bytes& s) {
         test::AppendRecord(s, 0x01BA, codeName(u"taxe 007"));
       })},
      [&](Bytes& s) {
        test::AppendRecord(s, 0x00D3, {});
        test::AppendRecord(s, 0x01BA, codeName(u"PLAN" + digits));
      }));
  workbook->InsertSheets(0, 3, 1);  // a copy of the first sheet, named by the engine, without a code name
  const Bytes saved = test::Save(*workbook);
  EXPECT_EQ(WideToUtf8(workbook->Sheet(0).CodeName()), "Plan1234567890123456789100");
  EXPECT_EQ(WideToUtf8(workbook->Sheet(1).CodeName()), WideToUtf8(u"Lista" + nines));
  EXPECT_EQ(WideToUtf8(workbook->Sheet(2).CodeName()), "taxe 007");
  EXPECT_EQ(test::XlrdSheetNames(saved), WideToUtf8(u"Plan" + digits + u"\nLista" + nines) + "\nTaxe 007\n" +
                                             WideToUtf8(workbook->Globals().GetSheetName(3)) + "\n");
  // Taken twice over: the number after the one taken.
  workbook->Sheet(1).SetCodeName(u"");
  workbook->Sheet(2).SetCodeName(u"LISTA" + nines);
  test::Save(*workbook);
  EXPECT_EQ(WideToUtf8(workbook->Sheet(1).CodeName()), "Lista1" + std::string(21, '0'));
}

TEST(Worksheets, KeepUnknownRecordsOnTheirSideOfTheWindow) {
  const Bytes sheet = test::Worksheet([](Bytes& s) {
    test::AppendRecord(s, 0x000D, test::Words({1}));  // CALCMODE, before the cells
    test::AppendRecord(s, 0x0203, test::NumberData(0, 0, 2.5));
    test::AppendRecord(s, 0x01BE, Bytes(10, 7));  // a DV, after the cells
  });
  Bytes stream = test::Workbook({u"A"}, {sheet});
  // SELECTION after the window.
  stream.insert(stream.end() - 4, {0x1D, 0x00, 0x02, 0x00, 3, 0});
  auto workbook = test::Load(stream);
  const auto ids = test::IdsOf(test::Save(*workbook));
  auto at = [&ids](uint16_t id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  EXPECT_LT(at(0x000D), at(0x0200));
  EXPECT_LT(at(0x0203), at(0x01BE));
  EXPECT_LT(at(0x01BE), at(0x023E));
  EXPECT_LT(at(0x023E), at(0x001D));
}

TEST(Worksheets, TakeTheirDefaultColumnWidth) {
  auto widthOf = [](const std::function<void(Bytes&)>& body) {
    Bytes sheet;
    test::AppendRecord(sheet, RecordId::Bof, test::BofData(0x10));
    body(sheet);
    test::AppendRecord(sheet, 0x023E, test::Words({0xB6, 0, 0, 0x40, 0, 0, 0, 0, 0}));
    test::AppendRecord(sheet, RecordId::Eof, {});
    return test::Load(test::Workbook({u"A"}, {sheet}))->WorkSheet(0)->DefColWidth();
  };
  EXPECT_EQ(widthOf([](Bytes& s) {
              test::AppendRecord(s, 0x0055, test::Words({8}));
              test::AppendRecord(s, 0x0099, test::Words({2560}));
            }),
            2560);
  EXPECT_EQ(widthOf([](Bytes& s) { test::AppendRecord(s, 0x0055, test::Words({12})); }), 3516);
}

TEST(Worksheets, MakeTheirZoomAndRefuseSettingsOutOfRange) {
  auto workbook = test::Load(TwoSheets());
  TWorkSheet& sheet = *workbook->WorkSheet(0);
  EXPECT_EQ(sheet.Zoom(), 100);
  sheet.SetZoom(150);
  EXPECT_EQ(sheet.Zoom(), 150);
  const auto ids = test::IdsOf(test::Save(*workbook));
  const auto window = std::find(ids.begin(), ids.end(), 0x023E);
  EXPECT_EQ(*(window + 1), 0x00A0);
  EXPECT_EQ(test::MessageOf([&] { sheet.SetPrintCopies(70000); }),
            "The index \"70000\" of the property \"PrintCopies\" is not in the range 0-65535");
  Bytes stringAfterBlank = test::Workbook({u"A"}, {test::Worksheet([](Bytes& s) {
                                              test::AppendRecord(s, 0x0201, test::CellData(0, 0));
                                              test::AppendRecord(s, RecordId::String, {1, 0, 0, 'x'});
                                            })});
  EXPECT_EQ(test::MessageOf([&] { test::Load(stringAfterBlank); }), "Error reading Excel records. File invalid");
}

// A chart sheet, with the substream of a chart embedded in it, is written back record for record.
TEST(ChartSheets, ComeBackRecordForRecord) {
  Bytes chart;
  test::AppendRecord(chart, RecordId::Bof, test::BofData(0x20));
  test::AppendRecord(chart, 0x1002, Bytes(16, 1));
  test::AppendRecord(chart, RecordId::Bof, test::BofData(0x20));
  test::AppendRecord(chart, 0x1051, test::Concat({Bytes{1, 2, 0, 0, 0, 0}, test::Words({11}),
                                                  Bytes{0x3B, 0, 0, 0, 0, 4, 0, 1, 0, 1, 0}}));
  test::AppendRecord(chart, RecordId::Eof, {});
  test::AppendRecord(chart, 0x023E, test::Words({0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0}));
  test::AppendRecord(chart, RecordId::Eof, {});
  const Bytes stream = test::Workbook({u"Grafic"}, {chart});
  auto workbook = test::Load(stream);
  EXPECT_FALSE(workbook->IsWorkSheet(0));
  const Bytes saved = test::Save(*workbook);
  ASSERT_GE(saved.size(), chart.size());
  EXPECT_EQ(Bytes(saved.end() - static_cast<std::ptrdiff_t>(chart.size()), saved.end()), chart);
  EXPECT_EQ(test::Save(*test::Load(saved)), saved);
}

// Inserting copies of rows checks its arguments and that the used area still fits, before
// anything moves.
TEST(InsertingRows, ChecksItsArgumentsAndTheRoomLeft) {
  auto workbook = test::Load(TwoSheets());
  TCellList& cells = workbook->WorkSheet(0)->CellList();
  cells.SetValue(2, 0, {1.0});
  cells.SetValue(4, 0, {2.0});
  EXPECT_EQ(test::MessageOf([&] { workbook->InsertAndCopyRows(0, 2, 4, 4, 1, 0, 0, 0, 0, false); }),
            "Ivalid arguments to call InsertAndCopyRows");
  EXPECT_EQ(test::MessageOf([&] { workbook->InsertAndCopyRows(0, 2, 4, 2, 1, 0, 0, 0, 0, false); }), "no failure");
  EXPECT_EQ(test::MessageOf([&] { workbook->InsertAndCopyRows(5, 2, 4, 2, 1, 0, 0, 0, 0, false); }),
            "Sheet number \"5\" invalid. Must be between 0 and 1");
  cells.SetValue(65530, 0, {3.0});
  const Bytes before = test::Save(*workbook);
  EXPECT_EQ(test::MessageOf([&] { workbook->InsertAndCopyRows(0, 2, 2, 3, 6, 0, 0, 0, 0, false); }),
            "Too many entries for this kind of record (65536 out of a maximum of 65535)");
  EXPECT_EQ(test::Save(*workbook), before);
}

// References to the changed sheet move in every sheet and in the defined names; the same rows
// of other sheets stay.
TEST(InsertingRows, MovesReferencesEverywhere) {
  auto workbook = test::Load(TwoSheets());
  TWorkbookGlobals& globals = workbook->Globals();
  const int toA = globals.References().AddSheet(0);
  const Bytes threeD = {0x3A, static_cast<uint8_t>(toA), 0, 9, 0, 0, 0xC0};  // A!A10
  workbook->WorkSheet(1)->CellList().SetFormula(0, 0, threeD, 0.0);
  workbook->WorkSheet(1)->CellList().SetFormula(0, 1, Bytes{0x24, 9, 0, 0, 0xC0}, 0.0);  // A10 of sheet B
  globals.AddNamedRange(u"Zona", -1, 0, {0, 9, 2, 11});
  workbook->InsertAndCopyRows(0, 1, 1, 5, 2, 0, 0, 0, 0, false);
  EXPECT_EQ(WideToUtf8(workbook->FormulaText(1, 0, 0)), "='A'!A12");
  EXPECT_EQ(WideToUtf8(workbook->FormulaText(1, 0, 1)), "=A10");
  EXPECT_EQ(globals.Names().Name(0)->FirstRow(), 11);
  workbook->DeleteRowsAndCols(0, 11, 1, 0, 0);
  EXPECT_EQ(WideToUtf8(workbook->FormulaText(1, 0, 0)), "=#REF!");
}

// A formula of sheet A that names sheet B ('B'!$A$10) moves when rows are inserted into B, however
// it came to name B: written in its cell, or loaded as a link to a shared formula whose tokens it
// takes once the sheet is read (it names no sheet before that).
TEST(InsertingRows, MovesTheFormulasOfOtherSheetsThatNameTheSheet) {
  const Bytes toB = {0x3A, 0, 0, 9, 0, 0, 0};  // 'B'!$A$10, through the first EXTERNSHEET entry
  struct Case {
    const char* name;
    std::function<void(Bytes&)> sheetA;  // the records of sheet A
  };
  const Case cases[] = {
      {"written in the cell", {}},
      {"loaded as a shared formula",
       [&](Bytes& s) {
         test::AppendRecord(s, RecordId::Formula, test::FormulaData(0, 0, Bytes{0x01, 0, 0, 0, 0}));  // the link
         // Rows 1 and 2 of column A, used by two cells: its tokens.
         const Bytes range = {0, 0, 1, 0, 0, 0, 0, 2};
         test::AppendRecord(s, RecordId::ShrFmla, test::Concat({range, test::Words({static_cast<int>(toB.size())}), toB}));
         test::AppendRecord(s, RecordId::Formula, test::FormulaData(1, 0, Bytes{0x01, 0, 0, 0, 0}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto workbook = test::Load(test::Workbook({u"A", u"B"}, {test::Worksheet(c.sheetA, true), test::Worksheet()}));
    ASSERT_EQ(workbook->Globals().References().AddSheet(1), 0);
    if (!c.sheetA) {
      workbook->WorkSheet(0)->CellList().SetFormula(0, 0, toB, 0.0);
      workbook->WorkSheet(0)->CellList().SetFormula(1, 0, toB, 0.0);
    }
    ASSERT_EQ(WideToUtf8(workbook->FormulaText(0, 0, 0)), "='B'!$A$10");
    workbook->InsertAndCopyRows(1, 1, 1, 5, 1, 0, 0, 0, 0, false);  // one empty row before row 6 of B
    EXPECT_EQ(WideToUtf8(workbook->FormulaText(0, 0, 0)), "='B'!$A$11");
    EXPECT_EQ(WideToUtf8(workbook->FormulaText(0, 1, 0)), "='B'!$A$11");
  }
}

// Every copy of a sheet is made from the original, with its references to itself pointed at
// the copy; the names local to it are copied too.
TEST(InsertingSheets, CopiesTheOriginalEachTime) {
  auto workbook = test::Load(TwoSheets());
  TWorkbookGlobals& globals = workbook->Globals();
  TCellList& original = workbook->WorkSheet(0)->CellList();
  original.SetValue(0, 0, {5.0});
  const int self = globals.References().AddSheet(0);
  original.SetFormula(1, 0, Bytes{0x3A, static_cast<uint8_t>(self), 0, 0, 0, 0, 0xC0}, 5.0);
  globals.AddNamedRange(u"Local", 0, 0, {0, 0, 0, 0});
  workbook->InsertSheets(0, 0, 2);
  ASSERT_EQ(workbook->SheetCount(), 4);
  for (int copy = 0; copy < 2; ++copy) {
    const std::u16string name = globals.GetSheetName(copy);
    EXPECT_EQ(WideToUtf8(workbook->FormulaText(copy, 1, 0)), "='" + WideToUtf8(name) + "'!A1") << copy;
    EXPECT_EQ(std::get<double>(workbook->WorkSheet(copy)->CellList().GetValue(0, 0).Value), 5.0);
  }
  EXPECT_EQ(WideToUtf8(workbook->FormulaText(2, 1, 0)), "='A'!A1");
  EXPECT_EQ(globals.Names().Count(), 3);
  // Empty sheets.
  workbook->InsertSheets(-1, 4, 1);
  EXPECT_TRUE(workbook->IsWorkSheet(4));
  test::Load(test::Save(*workbook));
  workbook->DeleteSheets(0, 2);
  EXPECT_EQ(workbook->SheetCount(), 3);
  EXPECT_EQ(globals.Names().Count(), 1);
  EXPECT_EQ(WideToUtf8(workbook->FormulaText(0, 1, 0)), "='A'!A1");
}

// An array formula whose own tokens point at itself is refused, not followed for ever.
TEST(FormulaText, RefusesAnArrayThatPointsAtItself) {
  Bytes pointer = test::FormulaData(0, 0, Bytes{0x01, 0, 0, 0, 0});
  Bytes array = test::Concat({test::Words({0, 0, 0}), Bytes(6, 0), test::Words({5}), Bytes{0x01, 0, 0, 0, 0}});
  auto workbook = test::Load(test::Workbook({u"A"}, {test::Worksheet([&](Bytes& s) {
                                                test::AppendRecord(s, RecordId::Formula, pointer);
                                                test::AppendRecord(s, RecordId::Array, array);
                                              }, true)}));
  EXPECT_EQ(test::MessageOf([&] { workbook->FormulaText(0, 0, 0); }),
            "Formula at Row 0, column 0 is not supported. Token Id: 0x 1");
  array = test::Concat({test::Words({0, 0, 0}), Bytes(6, 0), test::Words({3}), Bytes{0x1E, 4, 0}});
  auto fine = test::Load(test::Workbook({u"A"}, {test::Worksheet([&](Bytes& s) {
                                            test::AppendRecord(s, RecordId::Formula, pointer);
                                            test::AppendRecord(s, RecordId::Array, array);
                                          }, true)}));
  EXPECT_EQ(WideToUtf8(fine->FormulaText(0, 0, 0)), "{=4}");
}

}  // namespace
}  // namespace zav::xls
