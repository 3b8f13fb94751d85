// The accessors of the small records: page setup, sheet options, zoom, window and panes.

#include <gtest/gtest.h>

#include <vector>

#include "SmallRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

using Bytes = std::vector<uint8_t>;

// Offset 10 holds the options word. With 0x04 set there, the getters ignore the stored paper size
// 9, scale 75, resolution 600 and copies 3, and return the defaults 0, 100, 100 and 1.
TEST(SetupRecord, ReportsDefaultsWhileThePrinterFieldsAreNotValid) {
  Bytes data(34, 0);
  SetWord(data.data(), 0, 9);    // A4
  SetWord(data.data(), 2, 75);   // scale
  SetWord(data.data(), 10, 0x04);
  SetWord(data.data(), 12, 600);
  SetWord(data.data(), 32, 3);
  TSetupRecord setup(0x00A1, data);
  EXPECT_EQ(setup.Copies(), 1);
  EXPECT_EQ(setup.PaperSize(), 0);
  EXPECT_EQ(setup.Scale(), 100);
  EXPECT_EQ(setup.HResolution(), 100);
  // After SetScale(50) the getters return the stored fields, so paper size 9 and copies 3 are read
  // back as well.
  setup.SetScale(50);
  EXPECT_EQ(setup.Scale(), 50);
  EXPECT_EQ(setup.PaperSize(), 9);
  EXPECT_EQ(setup.Copies(), 3);
  // Only the low eight bits of the options survive: 0x1FF reads back as 0xFF.
  setup.SetOptions(0x1FF);
  EXPECT_EQ(setup.Options(), 0xFF);
}

TEST(WsBoolRecord, ChangesOnlyTheBitItIsAskedTo) {
  TWsBoolRecord wsbool(0x0081, {0xC1, 0x04});
  // The bytes C1 04 form the word 0x04C1. Setting false leaves it unchanged because bit 0x0100 is
  // already clear, and true sets only that bit, giving 0x05C1.
  wsbool.SetFitToPage(false);
  EXPECT_EQ(wsbool.GetWordAt(0), 0x04C1);
  wsbool.SetFitToPage(true);
  EXPECT_EQ(wsbool.GetWordAt(0), 0x05C1);
  EXPECT_TRUE(wsbool.OutlineSummaryColsRight());
  // Clearing this flag takes 0x05C1 to 0x0581, which clears bit 0x0040 and no other.
  wsbool.SetOutlineSummaryRowsBelow(false);
  EXPECT_EQ(wsbool.GetWordAt(0), 0x0581);
}

TEST(SclRecord, KeepsTheZoomBetweenTenAndFourHundred) {
  struct Case {
    int set, read;
  };
  // CreateFromData clamps the requested zoom: 5 is raised to 10, 500 is lowered to 400, and 85 is
  // kept.
  for (const Case c : {Case{5, 10}, Case{500, 400}, Case{85, 85}}) EXPECT_EQ(TSCLRecord::CreateFromData(c.set)->Zoom(), c.read);
  // The data holds two words, a numerator and a denominator, and the zoom is 100 times their
  // quotient: 1/8 gives 12.5 and 3/8 gives 37.5 before rounding.
  EXPECT_EQ(TSCLRecord(0x00A0, {1, 0, 0, 0}).Zoom(), 100);   // no denominator
  EXPECT_EQ(TSCLRecord(0x00A0, {1, 0, 8, 0}).Zoom(), 12);    // 12.5 rounds to even
  EXPECT_EQ(TSCLRecord(0x00A0, {3, 0, 8, 0}).Zoom(), 38);    // 37.5 rounds to even
}

TEST(FlagRecords, ReadTheirWordsAsStored) {
  // RefMode, Precision and BookBool read a stored 0 as true, so their flags are the inverse of the
  // word. The 1904 record and the grid lines store true as 1.
  EXPECT_TRUE(TRefModeRecord(0x000F, {0, 0}).IsR1C1());
  EXPECT_FALSE(TRefModeRecord(0x000F, {1, 0}).IsR1C1());
  EXPECT_TRUE(TPrecisionRecord(0x000E, {0, 0}).PrecisionAsDisplayed());
  EXPECT_TRUE(TBookBoolRecord(0x00DA, {0, 0}).SaveExternalLinkValues());
  EXPECT_TRUE(T1904Record(0x0022, {1, 0}).Is1904());
  TPrintGridLinesRecord grid(0x002B, {0, 0});
  grid.SetValue(true);
  EXPECT_EQ(grid.GetWordAt(0), 1);
}

TEST(GutsRecord, SizesTheGutterForTheOutlineLevel) {
  TGutsRecord guts(0x0080, Bytes(8, 0));
  struct Case {
    int level, width, count;
  };
  // Level 0 gives no gutter and a count of 0. Levels 1 and 7 give widths 41 and 113 with a count
  // of level + 1, and level 9 is clamped to the values of level 7.
  for (const Case c : {Case{0, 0, 0}, Case{1, 41, 2}, Case{7, 113, 8}, Case{9, 113, 8}}) {
    guts.SetRowLevel(c.level);
    EXPECT_EQ(guts.GetWordAt(0), c.width) << c.level;
    EXPECT_EQ(guts.RowLevel(), c.count) << c.level;
  }
}

TEST(PaneRecord, PointsTheActivePaneAtOneThatExists) {
  struct Case {
    int x, y, pane, fixed;
  };
  // With only a y split, pane 0 moves to 2 and pane 1 to 3. With only an x split, pane 0 moves to
  // 1 and pane 2 to 3. With no split, pane 0 becomes 3, and with both splits the pane is kept.
  for (const Case c : {Case{0, 5, 0, 2}, Case{0, 0, 0, 3}, Case{5, 0, 0, 1}, Case{5, 5, 0, 0}, Case{0, 5, 1, 3},
                       Case{5, 0, 2, 3}}) {
    TPaneRecord pane(0x0041, Bytes(10, 0));
    pane.SetXSplit(c.x);
    pane.SetYSplit(c.y);
    pane.SetActivePane(c.pane);
    pane.FixActivePane();
    EXPECT_EQ(pane.ActivePane(), c.fixed) << c.x << "," << c.y << "," << c.pane;
  }
}

TEST(WindowRecords, SelectTheActiveSheetAndNeverCopyTheSelection) {
  // All bytes start as 0xFF so the words SetActiveSheet resets stand out: afterwards the word at
  // 12 is 0 and the word at 14 is 1.
  TWindow1Record window1(0x003D, Bytes(18, 0xFF));
  window1.SetActiveSheet(2);
  EXPECT_EQ(window1.ActiveSheet(), 2);
  EXPECT_EQ(window1.GetWordAt(12), 0);
  EXPECT_EQ(window1.GetWordAt(14), 1);

  TWindow2Record window2(0x023E, Bytes(18, 0));
  // Selecting sets bits 0x0200 and 0x0400 of the first word, giving 0x0600 from 0.
  window2.SetSelected(true);
  EXPECT_EQ(window2.GetWordAt(0), 0x0600);
  // The copy is made unselected, while the original stays selected.
  const auto copy = window2.DoCopyTo();
  EXPECT_FALSE(static_cast<TWindow2Record*>(copy.get())->Selected());
  EXPECT_TRUE(window2.Selected());
}

TEST(BoundSheetRecord, RenamesAndHidesItsSheet) {
  auto sheet = TBoundSheetRecord::CreateNew(0, u"Foaie1");
  EXPECT_EQ(sheet->GetSheetName(), u"Foaie1");
  sheet->SetSheetName(u"Raport \u0219");
  EXPECT_EQ(sheet->GetSheetName(), u"Raport \u0219");
  // The name takes 6 bytes before it, then a count byte and a flag byte, then 2 bytes per
  // character because ș forces the 16-bit form: 6 + 2 + 2 × 8 = 24.
  EXPECT_EQ(sheet->DataSize(), 6 + 2 + 2 * 8);
  sheet->SetOptions(0x0100);
  // Visibility lives in the low bits of the options word: setting 2 after 0x0100 gives 0x0102 and
  // keeps the other bits.
  sheet->SetVisibility(2);
  EXPECT_EQ(sheet->Visibility(), 2);
  EXPECT_EQ(sheet->GetOptions(), 0x0102);
  // A 256-character name does not fit the one-byte count and throws.
  EXPECT_THROW(sheet->SetSheetName(std::u16string(256, u'a')), EExcelException);
}

TEST(PageHeaderRecord, IsEmptyWithoutDataAndRebuiltWhenSet) {
  TPageHeaderRecord header(0x0014, {});
  EXPECT_EQ(header.Text(), u"");
  header.SetText(u"&CPagina &P");
  EXPECT_EQ(header.Text(), u"&CPagina &P");
  EXPECT_EQ(TCodeNameRecord::Create(u"Foaie1")->Value(), u"Foaie1");
}

}  // namespace
}  // namespace zav::xls
