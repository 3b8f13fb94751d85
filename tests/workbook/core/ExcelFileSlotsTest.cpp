// The workbook interface keeps each operation in its numbered slot, so that callers written
// against the numbering reach the operation they mean; slot 165 is slot 148 again.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ExcelFileStub.h"

namespace zav::xls {
namespace {

// The slot of a virtual operation. A pointer to a virtual member holds 1 + the byte offset of its
// entry in the table of virtual functions (the ABI of gcc and clang); the virtual destructor,
// declared first, takes the first two entries.
template <class Member>
int SlotOf(Member member) {
  struct Raw {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  };
  static_assert(sizeof(Member) == sizeof(Raw));
  Raw raw;
  std::memcpy(&raw, &member, sizeof raw);
  return static_cast<int>((raw.pointer - 1) / sizeof(void*)) - 2;
}

TEST(ExcelFileSlots, HoldTheOperationsInTheirNumberedPlaces) {
  EXPECT_EQ(SlotOf(&TExcelFile::GetCellValue), 0);
  EXPECT_EQ(SlotOf(&TExcelFile::SetCellValueX), 3);
  EXPECT_EQ(SlotOf(&TExcelFile::NamedRangeCount), 11);
  EXPECT_EQ(SlotOf(&TExcelFile::GetActiveSheet), 22);
  EXPECT_EQ(SlotOf(&TExcelFile::GetColumnWidth), 30);
  EXPECT_EQ(SlotOf(&TExcelFile::GetColorPalette), 48);
  EXPECT_EQ(SlotOf(&TExcelFile::GetMargin), 66);
  EXPECT_EQ(SlotOf(&TExcelFile::CellMergedBounds), 88);
  EXPECT_EQ(SlotOf(&TExcelFile::Connect), 104);
  EXPECT_EQ(SlotOf(&TExcelFile::InsertSheets), 110);
  EXPECT_EQ(SlotOf(&TExcelFile::Save), 125);
  EXPECT_EQ(SlotOf(&TExcelFile::InsertAndCopyRows), 126);
  EXPECT_EQ(SlotOf(&TExcelFile::AddNamedRange), 133);
  EXPECT_EQ(SlotOf(&TExcelFile::SetCommentByIndex), 141);
  EXPECT_EQ(SlotOf(&TExcelFile::GetCellValue0), 145);
  EXPECT_EQ(SlotOf(&TExcelFile::GetCellValueX0), 146);
  EXPECT_EQ(SlotOf(&TExcelFile::SetCellValue0), 148);
  EXPECT_EQ(SlotOf(&TExcelFile::SetCellValueX0), 149);
  EXPECT_EQ(SlotOf(&TExcelFile::MaxRow), 155);
  EXPECT_EQ(SlotOf(&TExcelFile::SetCellValueAlias1), 165);
  EXPECT_EQ(SlotOf(&TExcelFile::IsWorksheet), 167);
  EXPECT_EQ(SlotOf(&TExcelFile::AddFormat), 171);
  EXPECT_EQ(SlotOf(&TExcelFile::HyperLinkCount), 180);
  EXPECT_EQ(SlotOf(&TExcelFile::SplitWindow), 194);
}

TEST(ExcelFileSlots, Slot165SetsACellAsSlot148Does) {
  class Recording : public test::TExcelFileStub {
   public:
    void SetCellValue0(int row, int col, const XlsVariant& value) override {
      calls.push_back(std::to_string(row) + "," + std::to_string(col) + "=" + std::to_string(std::get<double>(value)));
    }
    std::vector<std::string> calls;
  };
  Recording workbook;
  TExcelFile& file = workbook;
  file.SetCellValueAlias1(2, 3, 4.0);
  EXPECT_EQ(workbook.calls, std::vector<std::string>{"2,3=4.000000"});
}

}  // namespace
}  // namespace zav::xls
