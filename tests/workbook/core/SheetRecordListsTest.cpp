// Lists of sheet entries, defined names and shared formulas.

#include <gtest/gtest.h>

#include <vector>

#include "SheetRecordLists.h"
#include "XlsMessages.h"
#include "XlsStream.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

using Bytes = std::vector<uint8_t>;

// A one-letter name local to a 1-based sheet (0 = global) whose formula is a 2-D reference.
std::unique_ptr<TNameRecord> LocalName(char letter, int sheet, int row) {
  Bytes data = {0, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, static_cast<uint8_t>(letter),
                0x24, 0, 0, 0, 0};
  SetWord(data.data(), 8, static_cast<uint16_t>(sheet));
  SetWord(data.data(), 17, static_cast<uint16_t>(row));
  return std::make_unique<TNameRecord>(0x0018, data);
}

TEST(NameList, DropsTheNamesOfDeletedSheetsAndMovesTheOthers) {
  TNameRecordList names;
  names.Add(LocalName('a', 0, 0));
  names.Add(LocalName('b', 1, 0));
  names.Add(LocalName('c', 2, 0));
  names.Add(LocalName('d', 4, 0));
  names.DeleteSheets(1, 2);  // sheets 1 and 2 (0-based) go, with the name of sheet 1
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names.Name(0)->SheetIndex(), -1);
  EXPECT_EQ(names.Name(1)->SheetIndex(), 0);
  EXPECT_EQ(names.Name(2)->Name(), u"d");
  EXPECT_EQ(names.Name(2)->SheetIndex(), 1);

  TNameRecordList moving;
  moving.Add(LocalName('x', 0, 5));
  moving.ArrangeInsert(2, 3, {0, 0, nullptr}, 0, 256);
  EXPECT_EQ(moving.Name(0)->Tokens()[1], 8);

  auto crowded = LocalName('z', 65001, 0);
  EXPECT_THROW(crowded->ArrangeSheets(0, 1), EExcelException);
}

TEST(BoundSheetList, FollowsTheSizeOfARenamedSheet) {
  TBoundSheetRecordList sheets;
  sheets.Add(TBoundSheetRecord::CreateNew(0, u"Foaie1"));
  const int64_t before = sheets.TotalSize();
  sheets.RenameSheet(0, u"Raport lunar");
  EXPECT_EQ(sheets.TotalSize(), before + 6);
  EXPECT_EQ(sheets.SheetName(0), u"Raport lunar");
  sheets.SetVisibility(0, 1);
  EXPECT_EQ(sheets.Visibility(0), 1);
}

TEST(SharedFormulaList, FindsFormulasByTheirFirstCell) {
  TShrFmlaRecordList formulas;
  for (int row : {9, 2, 5}) {
    Bytes data = {0, 0, 0, 0, 1, 1, 0, 1, 3, 0, 0x1E, 1, 0};
    SetWord(data.data(), 0, static_cast<uint16_t>(row));
    SetWord(data.data(), 2, static_cast<uint16_t>(row + 1));
    formulas.Add(std::make_unique<TShrFmlaRecord>(0x04BC, data));
  }
  int index = -1;
  EXPECT_TRUE(formulas.Find(5 | (1u << 16), index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(formulas.Find(6 | (1u << 16), index));
  EXPECT_EQ(index, 2);
}

}  // namespace
}  // namespace zav::xls

namespace zav::xls {
namespace {

TEST(NameRecord, WidensASingleCellNameWhenItsAreaIsSet) {
  // Global name "R" = sheet reference (EXTERNSHEET 0) to $B$3.
  std::vector<uint8_t> data = {0, 0, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'R', 0x3A, 0, 0, 2, 0, 1, 0};
  TNameRecord name(0x0018, data);
  EXPECT_EQ(name.LastRow(), 2);
  name.SetLastRow(9);
  EXPECT_EQ(name.Tokens().size(), 11u);
  EXPECT_EQ(name.FirstRow(), 2);
  EXPECT_EQ(name.LastRow(), 9);
  EXPECT_EQ(name.FirstColumn(), 1);
  name.SetLastColumn(4);
  EXPECT_EQ(name.LastColumn(), 4);
  EXPECT_EQ(name.DataSize(), data.size() + 4);

  std::vector<uint8_t> other = {0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'N', 0x1E, 1, 0};
  TNameRecord constant(0x0018, other);
  constant.SetFirstRow(4);
  EXPECT_EQ(constant.Data(), other);

  // In a list, the widened name's new size counts in the list's saved size.
  TNameRecordList names;
  names.Add(std::make_unique<TNameRecord>(0x0018, data));
  names.SetNameCoordinate(0, 1, 9);
  EXPECT_EQ(names.Name(0)->LastRow(), 9);
  TXlsMemoryStream saved;
  names.SaveToStream(saved);
  EXPECT_EQ(names.TotalSize(), static_cast<int64_t>(saved.Size()));
}

// Copies of a block of rows are made from the block as it stood: compared with a plain model
// of the rows (heights by row, 0 for a row without a ROW record) for blocks above, at and
// below the destination, copied once and several times.
TEST(RowRecords, CopyBlocksAsAModelOfTheRowsDoes) {
  struct Case {
    int first, last, dest, copies;
  };
  const Case cases[] = {{1, 2, 4, 2}, {5, 6, 1, 3}, {3, 5, 3, 2}, {6, 7, 0, 1}, {0, 0, 9, 4}, {2, 4, 8, 1}};
  const std::vector<int> heights = {100, 0, 300, 400, 0, 600, 700, 800};
  const TSheetInfo own{0, 0};
  for (const auto& c : cases) {
    TRowRecordList rows;
    for (int row = 0; row < static_cast<int>(heights.size()); ++row) {
      if (heights[row] == 0) continue;
      rows.AddRowIfMissing(row);
      rows.GetRow(row)->SetHeight(heights[row]);
    }
    rows.InsertAndCopyRows(c.first, c.last, c.dest, c.copies, own);

    std::vector<int> model = heights;
    model.resize(std::max<size_t>(model.size(), c.dest), 0);
    const std::vector<int> block(heights.begin() + c.first, heights.begin() + c.last + 1);
    for (int copy = 0; copy < c.copies; ++copy) model.insert(model.begin() + c.dest, block.begin(), block.end());
    std::vector<int> actual(model.size(), 0);
    for (int row = 0; row < rows.Count(); ++row) {
      if (!rows.HasRow(row)) continue;
      ASSERT_LT(row, static_cast<int>(actual.size()));
      EXPECT_EQ(rows.GetRow(row)->Row(), row);
      actual[row] = rows.GetRow(row)->Height();
    }
    EXPECT_EQ(actual, model) << c.first << ".." << c.last << " at " << c.dest << " x" << c.copies;
  }
}

// A cell that joins its right neighbour into one record, as runs of blank cells are written.
class JoiningCell : public TCellRecord {
 public:
  using TCellRecord::TCellRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<JoiningCell>(*this); }
  bool CanJoinNext(const TCellRecord* next, int maxColumn) const override {
    return next && next->Column() == Column() + 1 && next->Column() <= maxColumn;
  }
  void SaveFirstMul(TXlsStream& stream, int joinedSize) const override {
    uint8_t bytes[8];
    SetWord(bytes, 0, 0x00BE);
    SetWord(bytes, 2, static_cast<uint16_t>(joinedSize));
    SetWord(bytes, 4, static_cast<uint16_t>(Row()));
    SetWord(bytes, 6, static_cast<uint16_t>(Column()));
    WriteChecked(stream, bytes, 8);
    SaveMidMul(stream);
  }
  void SaveMidMul(TXlsStream& stream) const override {
    uint8_t xf[2];
    SetWord(xf, 0, static_cast<uint16_t>(XF()));
    WriteChecked(stream, xf, 2);
  }
  void SaveLastMul(TXlsStream& stream) const override {
    SaveMidMul(stream);
    uint8_t last[2];
    SetWord(last, 0, static_cast<uint16_t>(Column()));
    WriteChecked(stream, last, 2);
  }
  int64_t SizeFirstMul() const override { return 4 + 4 + 2; }
  int64_t SizeMidMul() const override { return 2; }
  int64_t SizeLastMul() const override { return 4; }
};

TEST(CellList, WritesRunsOfJoinableCellsAsOneRecord) {
  TCellRecordList row;
  for (int column : {1, 2, 3, 7})
    row.AddRecord(std::make_unique<JoiningCell>(0x0201, TCellRecord::MakeCellData(4, column, 15, 6)));
  TXlsMemoryStream all;
  row.SaveToStream(all);
  EXPECT_EQ(row.TotalSize(), static_cast<int64_t>(all.Size()));
  // One joined record of columns 1-3 (4 + 4 + 3 x 2 + 2 bytes), then column 7 alone (10 bytes).
  ASSERT_EQ(all.Size(), 16u + 10u);
  EXPECT_EQ(GetWord(all.Bytes().data(), 0), 0x00BE);
  EXPECT_EQ(GetWord(all.Bytes().data(), 2), 12);
  EXPECT_EQ(GetWord(all.Bytes().data(), 14), 3);

  TXlsMemoryStream part;
  row.SaveRangeToStream(part, {2, 0, 2, 10});
  EXPECT_EQ(part.Size(), 10u);  // the run is cut at the range: column 2 alone
  EXPECT_EQ(row.TotalRangeSize({2, 0, 3, 10}), 14);
}

}  // namespace
}  // namespace zav::xls
