// What a worksheet keeps on cells besides their values: page breaks, merged cells, conditional
// formats, hyperlinks and notes; how each is read, written and moved with rows and columns.

#include <gtest/gtest.h>

#include "HLinkRecord.h"
#include "PageBreaks.h"
#include "RangeEntries.h"
#include "RecordLoader.h"
#include "TestWorkbooks.h"

namespace zav::xls {
namespace {

using test::Bytes;

// Breaks are kept sorted by row with duplicates ignored. Inserted rows shift the breaks at or
// after the insertion point, and deleting rows drops the breaks on them.
TEST(PageBreaks, StayOnePerRowAndMoveWithRows) {
  THPageBreakList breaks;
  breaks.Add(10);
  breaks.Add(10);
  // Added after row 10, yet it comes out as Item(0), so the list is ordered by row, not by
  // insertion; 255 is the last column a break spans.
  breaks.Add(4);
  EXPECT_EQ(breaks.Count(), 2);
  EXPECT_EQ(breaks.Item(0), (TPageBreak{4, 0, 255}));
  // Three rows inserted at row 5 move the break at 10 to 13; the break at 4 lies above the
  // insertion and stays.
  breaks.ArrangeInsert(5, 3);
  EXPECT_TRUE(breaks.HasBreak(13));
  EXPECT_TRUE(breaks.HasBreak(4));
  breaks.DeletePositions(12, 2);  // row 13 goes
  EXPECT_EQ(breaks.Count(), 1);
  TXlsMemoryStream stream;
  breaks.SaveToStream(stream);
  // The record's data is the break count followed by row, first column and last column for each
  // break.
  EXPECT_EQ(test::RecordsOf(stream.Bytes()), (std::vector<std::pair<uint16_t, Bytes>>{{0x001B, test::Words({1, 4, 0, 255})}}));
  // A 4-byte record header plus 4 words of data gives 12.
  EXPECT_EQ(breaks.TotalSize(), 12);
  THPageBreakList full;
  // Filling the list to kMaxBreaks makes the next Add throw instead of growing the record.
  for (int row = 0; row < TPageBreakList::kMaxBreaks; ++row) full.Add(row);
  EXPECT_EQ(test::MessageOf([&] { full.Add(5000); }), "Too many manual Page breaks for this sheet");
  // An empty list writes no record at all, not an empty one.
  EXPECT_EQ(THPageBreakList().TotalSize(), 0);
}

// Each record holds a count word plus 8 bytes per range: 2 + 1027 × 8 = 8218 bytes, while 1028
// would need 8226. So 2000 ranges split as 1027 + 973.
TEST(MergedCells, AreWrittenAThousandAndTwentySevenPerRecord) {
  TRangeList ranges;
  // Each merge is two cells of one row, on every other row, so no merge overlaps another and none
  // is replaced.
  for (int i = 0; i < 2000; ++i) ranges.Merge(2 * i, 0, 2 * i, 1);
  TXlsMemoryStream stream;
  ranges.SaveToStream(stream);
  const auto records = test::RecordsOf(stream.Bytes());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(GetWord(records[0].second.data(), 0), 1027);
  EXPECT_EQ(GetWord(records[1].second.data(), 0), 973);
  // TotalSize counts both record headers, so it must agree with the bytes actually written.
  EXPECT_EQ(ranges.TotalSize(), static_cast<int64_t>(stream.Size()));
}

TEST(MergedCells, MoveWithRowsAndGoWithThem) {
  TRangeList ranges;
  // Merge takes first row, first column, last row, last column; TRangeValue holds top, bottom,
  // left, right.
  ranges.Merge(9, 0, 11, 1);  // A10:B12
  ranges.Merge(0, 0, 0, 0);   // one cell: refused
  ranges.Merge(0, 0, 0, 300);  // past the last column: refused
  EXPECT_EQ(ranges.MergedCount(), 1);
  const TSheetInfo own{0, 0};
  // Five rows inserted at row 0 shift rows 9–11 to 14–16.
  ranges.ArrangeInsertRange(0, 5, 0, 0, own);
  EXPECT_EQ(ranges.MergedRange(0), (TRangeValue{14, 16, 0, 1}));  // A15:B17
  EXPECT_EQ(ranges.MergedRangeOf(15, 1), (TRangeValue{14, 16, 0, 1}));
  // A cell in no merge comes back as a one-cell range of itself.
  EXPECT_EQ(ranges.MergedRangeOf(3, 3), (TRangeValue{3, 3, 3, 3}));
  // A negative count deletes rows; deleting rows 14–16 removes every row of the merge, so the
  // merge goes.
  ranges.ArrangeInsertRange(14, -3, 0, 0, own);
  EXPECT_EQ(ranges.MergedCount(), 0);
  // Merging over existing merges replaces them.
  ranges.Merge(0, 0, 1, 1);
  ranges.Merge(3, 0, 4, 0);
  // This range overlaps both earlier merges, so both are dropped and only it remains.
  ranges.Merge(1, 0, 3, 2);
  EXPECT_EQ(ranges.MergedCount(), 1);
  ranges.Unmerge(1, 0, 3, 2);
  EXPECT_EQ(ranges.MergedCount(), 0);
}

// CONDFMT: CF count, options, bounding range, the ranges; then as many CF records as it counts.
TEST(ConditionalFormats, ReadTheirConditionsAndMoveTheirFormulas) {
  // Words: one CF, options 0, bounding range rows 2–2 and columns 1–1, then one range, the same
  // cell.
  Bytes condFmt = test::Concat({test::Words({1, 0, 2, 2, 1, 1}), test::Words({1, 2, 2, 1, 1})});
  // Two leading bytes, then the byte sizes of the two formulas (5 and 0) and six zero bytes. Then
  // the 5-byte first formula: token 0x24 and a row word of 4.
  Bytes condition = test::Concat({Bytes{1, 1}, test::Words({5, 0}), Bytes(6, 0), Bytes{0x24, 4, 0, 0, 0xC0}});
  // The caller reads the CONDFMT record first; LoadFromStream then takes the CF records that
  // follow from the same source.
  auto load = [](const Bytes& stream) {
    TXlsMemoryStream source(stream);
    TRecordHeader header;
    ReadRecordHeader(source, header);
    auto first = LoadRecord(source, header);
    auto entry = std::make_unique<TCondFmt>();
    entry->LoadFromStream(source, *first);
    return entry;
  };
  Bytes stream;
  test::AppendRecord(stream, 0x01B0, condFmt);
  test::AppendRecord(stream, 0x01B1, condition);
  auto entry = load(stream);
  ASSERT_EQ(entry->Conditions().size(), 1u);
  EXPECT_EQ(entry->Ranges(), (std::vector<TRangeValue>{{2, 2, 1, 1}}));
  TXlsMemoryStream saved;
  entry->SaveToStream(saved);
  // Loading and saving must reproduce the input byte for byte.
  EXPECT_EQ(saved.Bytes(), stream);

  entry->ArrangeInsertRange(0, 2, 0, 0, TSheetInfo{0, 0});
  EXPECT_EQ(entry->Ranges(), (std::vector<TRangeValue>{{4, 4, 1, 1}}));
  const Bytes moved(entry->Conditions()[0]->Data());
  // The row word sits 4 bytes from the end of the condition, just after the 0x24 token.
  EXPECT_EQ(GetWord(moved.data(), moved.size() - 4), 6);  // the formula's row 4 is now 6

  Bytes other;
  test::AppendRecord(other, 0x01B0, condFmt);
  // A number-cell record where a CF is expected is rejected by name.
  test::AppendRecord(other, 0x0203, test::NumberData(0, 0, 1));
  EXPECT_EQ(test::MessageOf([&] { load(other); }), "Invalid conditional format record");
  Bytes cut;
  // The stream ends before the one CF the header counts, which gives the generic read error.
  test::AppendRecord(cut, 0x01B0, condFmt);
  EXPECT_EQ(test::MessageOf([&] { load(cut); }), "Error reading Excel records. File invalid");
}

TEST(HyperLinks, WriteAndReadTheirKindsAndTips) {
  const THLinkProperties cases[] = {
      {THLinkType::Url, u"Primăria", u"", u"https://example.org/a?b=1", u"", u"Pagina primăriei"},
      {THLinkType::LocalFile, u"", u"_blank", u"..\\..\\data\\x.xls", u"Foaie!A1", u""},
      {THLinkType::UncPath, u"Server", u"", u"\\\\server\\share\\raport.xls", u"", u""},
      {THLinkType::CurrentWorkbook, u"", u"", u"", u"'Alta foaie'!B2", u"sfat"},
  };
  for (const auto& properties : cases) {
    // CreateNew takes left, top, right, bottom, so {1, 2, 3, 4} has Top 2 and Right 3.
    auto link = THLinkRecord::CreateNew({1, 2, 3, 4});
    link->SetProperties(properties);
    TXlsMemoryStream stream;
    link->SaveToStream(stream);
    // TotalSize must match the bytes written, including any screen tip record that follows the
    // link.
    EXPECT_EQ(link->TotalSize(), static_cast<int64_t>(stream.Size()));
    TXlsMemoryStream source(stream.Bytes());
    TRecordHeader header;
    ReadRecordHeader(source, header);
    auto read = LoadRecord(source, header);
    const auto* loaded = dynamic_cast<THLinkRecord*>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetProperties(), properties) << WideToUtf8(properties.Text);
    EXPECT_EQ(loaded->GetCellRange().Top, 2);
    EXPECT_EQ(loaded->GetCellRange().Right, 3);
  }
  // A local file keeps the number of levels up apart from the path.
  auto file = THLinkRecord::CreateNew({0, 0, 0, 0});
  file->SetProperties(cases[1]);
  const Bytes data(file->Data());
  // 32 + 4 + 14 + 16 = 66. "_blank" takes 14 bytes because its six characters plus a terminator
  // are stored as UTF-16.
  const size_t moniker = 32 + 4 + 2 * 7 + 16;  // options, target frame "_blank", file moniker class
  // The two "..\\" prefixes are stored as this count of 2.
  EXPECT_EQ(GetWord(data.data(), moniker), 2);
  // Six bytes past the count, the rest of the path is stored as single-byte characters.
  EXPECT_EQ(std::string(data.begin() + moniker + 6, data.begin() + moniker + 6 + 10), "data\\x.xls");
  // Removing the hint removes the screen tip.
  auto tipped = THLinkRecord::CreateNew({0, 0, 0, 0});
  tipped->SetProperties(cases[0]);
  EXPECT_NE(tipped->ScreenTip(), nullptr);
  THLinkProperties noHint = cases[0];
  noHint.Hint.clear();
  // Setting properties again with an empty hint drops the tip record instead of keeping an empty
  // one.
  tipped->SetProperties(noHint);
  EXPECT_EQ(tipped->ScreenTip(), nullptr);
}

// A screen tip holds its record id again, the link's rows and columns, then the text: the
// layout other programs write (the tip below is the one gnumeric wrote for "Sfatul meu").
TEST(HyperLinks, ScreenTipsHoldTheirRangeAfterTheirIdAndTheTextAfterIt) {
  // Head words, then the text as UTF-16 little-endian, then a 2-byte terminator.
  auto tip = [](std::initializer_list<int> head, std::u16string_view text) {
    Bytes bytes = test::Words(head);
    for (char16_t unit : text) bytes.insert(bytes.end(), {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
  };
  auto link = THLinkRecord::CreateNew({0, 1, 3, 2});  // A2:D3
  THLinkProperties properties{THLinkType::Url, u"", u"", u"https://exemplu.ro", u"", u"Sfat în ț"};
  link->SetProperties(properties);
  ASSERT_NE(link->ScreenTip(), nullptr);
  // After the id, the tip holds first row, last row, first column, last column: 1, 2, 0, 3 for
  // A2:D3.
  EXPECT_EQ(link->ScreenTip()->Data(), tip({0x0800, 1, 2, 0, 3}, u"Sfat în ț"));
  link->SetCellRange({4, 9, 4, 9});  // E10
  // Moving the link rewrites the range held in its tip.
  EXPECT_EQ(link->ScreenTip()->Data(), tip({0x0800, 9, 9, 4, 4}, u"Sfat în ț"));

  Bytes stream;
  test::AppendRecord(stream, RecordId::HLink, Bytes(link->Data()));
  // The tip's own range is all zero, yet loading the link still takes the tip that follows it as
  // its hint.
  test::AppendRecord(stream, RecordId::ScreenTip, tip({0x0800, 0, 0, 0, 0}, u"Sfatul meu"));
  TXlsMemoryStream source(stream);
  TRecordHeader header;
  ReadRecordHeader(source, header);
  auto read = LoadRecord(source, header);
  EXPECT_EQ(static_cast<THLinkRecord*>(read.get())->GetProperties().Hint, u"Sfatul meu");
}

TEST(HyperLinks, MoveAndAreCopiedWithRows) {
  THLinkList links;
  links.Add(THLinkRecord::CreateNew({0, 3, 1, 3}));  // A4:B4
  links.Add(THLinkRecord::CreateNew({0, 9, 0, 9}));  // A10
  // Two rows inserted at row 3 move both links down, including the one that starts on row 3.
  links.ArrangeInsertRange(3, 2, 0, 0);
  EXPECT_EQ(links.GetItems(0)->GetCellRange().Top, 5);
  EXPECT_EQ(links.GetItems(1)->GetCellRange().Top, 11);
  // The link on row 5 is copied twice; the copies go after the existing links and cover rows 6 and
  // 7.
  links.InsertAndCopyRange(5, 5, 6, 2, 0, -1, 0, 0);
  ASSERT_EQ(links.Count(), 4);
  EXPECT_EQ(links.GetItems(2)->GetCellRange().Top, 6);
  EXPECT_EQ(links.GetItems(3)->GetCellRange().Bottom, 7);
  // Deleting one row at row 11 drops one of the four links.
  links.ArrangeInsertRange(11, -1, 0, 0);
  EXPECT_EQ(links.Count(), 3);
}

// Notes live in the worksheet with their comment boxes in its drawing: added, read, copied with
// rows and removed with them.
TEST(Notes, KeepTheirTextInTheDrawingAndFollowRows) {
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet()}));
  TWorkSheet& sheet = *workbook->WorkSheet(0);
  // The note's text lives in the sheet's drawing, so each text call passes the Drawing.
  TNoteRecord& note = sheet.Notes().Add(2, 1, u"Verificat de inspector", sheet.Drawing());
  EXPECT_EQ(sheet.Notes().GetText(note, sheet.Drawing()), u"Verificat de inspector");
  // Rows are checked against 0–65535 before the note is added.
  EXPECT_EQ(test::MessageOf([&] { sheet.Notes().Add(70000, 1, u"x", sheet.Drawing()); }),
            "The index \"70000\" of the property \"Row\" is not in the range 0-65535");
  // Copying the rows adds two notes, each with its own comment object in the drawing.
  workbook->InsertAndCopyRows(0, 2, 2, 3, 2, 0, 0, 0, 0, false);
  ASSERT_EQ(sheet.Notes().Count(), 3);
  EXPECT_EQ(sheet.Notes().Item(1).Row(), 3);
  EXPECT_EQ(sheet.Notes().GetText(sheet.Notes().Item(2), sheet.Drawing()), u"Verificat de inspector");
  EXPECT_EQ(sheet.Drawing().Objects(ObjType::Comment).size(), 3u);

  // Saving and reloading keeps all three notes and their texts.
  auto again = test::Load(test::Save(*workbook));
  TWorkSheet& read = *again->WorkSheet(0);
  ASSERT_EQ(read.Notes().Count(), 3);
  EXPECT_EQ(read.Notes().GetText(read.Notes().Item(0), read.Drawing()), u"Verificat de inspector");
  // Removing rows takes away two notes together with their comment objects.
  again->DeleteRowsAndCols(0, 2, 2, 0, 0);
  EXPECT_EQ(read.Notes().Count(), 1);
  EXPECT_EQ(read.Drawing().Objects(ObjType::Comment).size(), 1u);
}

}  // namespace
}  // namespace zav::xls
