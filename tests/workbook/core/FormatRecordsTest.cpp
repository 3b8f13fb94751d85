// Fonts, number formats, XF records, the palette, column information and sheet names.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "ColInfo.h"
#include "FormatRecords.h"
#include "PaletteRecord.h"
#include "SheetNameList.h"
#include "SmallRecords.h"
#include "XlrdCheck.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

// Style is a byte, so the Bold flag is cast down; Size20 of 200 and colour index 3 are the values
// the record test reads back.
TXlsFont BoldRedArial() {
  TXlsFont font;
  font.Name = u"Arial";
  font.Size20 = 200;
  font.ColorIndex = 3;
  font.Style = static_cast<uint8_t>(XlsFontStyle::Bold);
  return font;
}

TEST(Fonts, RoundTripThroughTheirRecords) {
  TXlsFont font = BoldRedArial();
  font.Style |= static_cast<uint8_t>(XlsFontStyle::Italic) | static_cast<uint8_t>(XlsFontStyle::Superscript);
  font.Underline = XlsUnderline::DoubleAccounting;
  font.Family = 2;
  font.CharSet = 238;
  font.Name = u"Times New Roman \u0219";
  const auto record = TFontRecord::CreateFromXlsFont(font);
  EXPECT_EQ(record->GetWordAt(4), 10);  // colour index 3 is stored as 10
  // The bold style shows up as 700 in the word at offset 6.
  EXPECT_EQ(record->GetWordAt(6), 700);
  EXPECT_EQ(record->FillFont(), font);
  // Rebuilding from the raw bytes alone shows that the record data carries every field, including
  // the non-ASCII name.
  const TFontRecord reloaded(RecordId::Font, std::vector<uint8_t>(record->Data()));
  EXPECT_EQ(reloaded.FillFont(), font);
}

TEST(Fonts, AreStoredOnceAndSkipIndexFour) {
  TFontRecordList fonts;
  EXPECT_EQ(fonts.AddFont(BoldRedArial()), 0);
  // Adding an equal font returns the existing index instead of a new entry.
  EXPECT_EQ(fonts.AddFont(BoldRedArial()), 0);
  for (int size = 1; size <= 3; ++size) {
    TXlsFont font;
    font.Size20 = static_cast<uint16_t>(200 + size * 20);
    // Sizes 220, 240 and 260 differ from every stored font, so they take indexes 1, 2 and 3.
    EXPECT_EQ(fonts.AddFont(font), size);
  }
  TXlsFont fifth;
  fifth.Name = u"Courier";
  // After index 3 the next font gets 5, not 4.
  EXPECT_EQ(fonts.AddFont(fifth), 5);
  EXPECT_EQ(fonts.FontByIndex(5).Name, u"Courier");
  EXPECT_EQ(fonts.FontByIndex(99), fonts.FontByIndex(0));  // outside the list: the first font
}

TEST(NumberFormats, ComeFromTheListOrTheBuiltInTable) {
  TFormatRecordList formats;
  EXPECT_EQ(formats.FormatString(14), u"dd.mm.YYYY");
  EXPECT_EQ(formats.FormatString(22), u"dd.mm.YYYY hh:mm");
  EXPECT_EQ(formats.FormatString(4), u"#,##0.00");
  EXPECT_EQ(formats.FormatString(13), u"# ?\?/??");
  EXPECT_EQ(formats.FormatString(38), u"#,##0 _$;[Red]-#,##0 _$");
  EXPECT_EQ(formats.FormatString(49), u"@");
  // Indexes 30 and 50 have no built-in string and read empty.
  EXPECT_EQ(formats.FormatString(30), u"");
  EXPECT_EQ(formats.FormatString(50), u"");
  // Added out of order (170 before 165), lookups go by format index, not by list position.
  formats.Add(TFormatRecord::Create(170, u"0.000"));
  formats.Add(TFormatRecord::Create(165, u"#,##0.0"));
  EXPECT_EQ(formats.FormatString(165), u"#,##0.0");
  EXPECT_EQ(formats.FindFormat(u"0.000"), 170);
  // An existing string returns its index; a new one gets 171, one past the highest index 170, not
  // one past the last added 165.
  EXPECT_EQ(formats.AddFormat(u"0.000"), 170);
  EXPECT_EQ(formats.AddFormat(u"dd/mm"), 171);
}

// The built-in formats that read the same whatever the regional settings are those xlrd
// (python3-xlrd, a black box) knows for the same indexes.
TEST(NumberFormats, BuiltInOnesAreThoseXlrdKnows) {
  const std::string known = test::RunPython(R"(import xlrd.formatting as f
for i in (1, 2, 3, 4, 9, 10, 11, 12, 13, 18, 19, 45, 46, 47, 48, 49):
    print(i, f.std_format_strings[i])
)",
                                            {});
  // The helper's failure text means Python did not run, and the comparisons below would prove
  // nothing.
  ASSERT_EQ(known.find("python failed"), std::string::npos) << known;
  std::istringstream lines(known);
  std::string line;
  int compared = 0;
  while (std::getline(lines, line)) {
    // Only the first blank splits index from string, so format strings that contain blanks are
    // kept whole.
    const size_t blank = line.find(' ');
    EXPECT_EQ(WideToUtf8(BuiltInFormat(std::stoi(line.substr(0, blank)))), line.substr(blank + 1)) << line;
    ++compared;
  }
  // Sixteen indexes are printed, so this confirms every line was read and compared.
  EXPECT_EQ(compared, 16);
}

TEST(XFRecords, RoundTripACellFormat) {
  TFontRecordList fonts;
  TFormatRecordList formats;
  // The list already holds one font, so the bold red Arial below is added as index 1.
  fonts.AddFont(TXlsFont());
  TXlsFormat format;
  format.Font = BoldRedArial();
  format.Format = u"0.00%";
  format.Left = {1, 10};
  format.Right = {2, 12};
  format.Top = {5, 1};
  format.Bottom = {13, 56};
  format.Diagonals = XlsDiagonal::Both;
  format.Diagonal = {3, 20};
  format.FillPattern = 4;
  format.FillForeground = 6;
  format.FillBackground = 9;
  format.HAlign = 2;
  format.VAlign = 1;
  format.Wrap = true;
  format.Rotation = 90;
  format.Indent = 3;
  format.ShrinkToFit = true;
  format.Locked = false;
  format.Hidden = true;
  format.ParentStyleXF = 0;
  const auto xf = TXFRecord::CreateFromFormat(format, fonts, formats);
  EXPECT_EQ(xf->DataSize(), 20);
  EXPECT_EQ(xf->FontIndex(), 1);
  EXPECT_EQ(xf->GetWordAt(4) & 0x0004, 0);  // not a style XF
  EXPECT_EQ(xf->FillFormat(fonts, formats), format);

  TXFRecordList xfs;
  // FindFormat returns the position of an equal XF: the copy at 1, and a newly built default XF
  // matches the one at 0.
  xfs.Add(TXFRecord::CreateFromFormat(TXlsFormat(), fonts, formats));
  xfs.Add(TBaseRecord::CopyTo(xf.get()));
  EXPECT_EQ(xfs.FindFormat(*xf), 1);
  EXPECT_EQ(xfs.FindFormat(*TXFRecord::CreateFromFormat(TXlsFormat(), fonts, formats)), 0);
}

TEST(XFRecords, MarkTheColoursTheyDrawWith) {
  TFontRecordList fonts;
  TFormatRecordList formats;
  TXlsFormat format;
  format.Left = {1, 3};        // drawn: palette position 2
  format.Right = {0, 4};       // no style: colour not used
  format.FillPattern = 2;      // solid: foreground only
  format.FillForeground = 6;   // position 5
  format.FillBackground = 7;   // position 6, not used by a solid fill
  const auto xf = TXFRecord::CreateFromFormat(format, fonts, formats);
  TXFRecordList xfs;
  xfs.Add(TBaseRecord::CopyTo(xf.get()));
  // The palette positions are the colour indexes minus one: 3 and 6 become 2 and 5.
  std::vector<uint8_t> expected(56, 0);
  expected[2] = expected[5] = 1;
  EXPECT_EQ(xfs.GetUsedColors(56), expected);
}

TEST(Palette, HoldsTheDefaultColoursAndChecksItsIndexes) {
  auto palette = TPaletteRecord::CreateStandard();
  EXPECT_EQ(palette->Count(), 56);
  EXPECT_EQ(palette->Color(2), 0x0000FFu);   // red as 0x00BBGGRR
  EXPECT_EQ(palette->Color(4), 0xFF0000u);   // blue
  palette->SetColor(55, 0x123456);
  EXPECT_EQ(palette->Color(55), 0x123456u);
  // FAIL runs only if the out-of-range read returns normally.
  try {
    palette->Color(56);
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_STREQ(e.what(), "The index \"56\" of the property \"Palette Color Index\" is not in the range 0-55");
  }
  try {
    TPaletteRecord::DefaultColor(-1);
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_STREQ(e.what(), "The index \"-1\" of the property \"Palette index\" is not in the range 0-55");
  }
  EXPECT_THROW(palette->SetColor(56, 0), EExcelException);
}

TEST(ColumnInfo, JoinsEqualNeighboursWhenSaved) {
  std::vector<uint8_t> data(12, 0);
  // One record for columns 2 to 5 with width 3000; it is split into four single-column entries.
  SetWord(data.data(), 0, 2);
  SetWord(data.data(), 2, 5);
  SetWord(data.data(), 4, 3000);
  SetWord(data.data(), 6, 15);
  TColInfoList columns;
  columns.AddRecord(std::make_unique<TColInfoRecord>(RecordId::ColInfo, data));
  EXPECT_EQ(columns.Count(), 4);
  int index = -1;
  ASSERT_TRUE(columns.Find(4, index));
  TColInfo changed = columns.GetItems(index);
  changed.Width = 5000;
  // Changing column 4 alone makes saving emit three records, 2 to 3, 4 and 5, each 16 bytes (a
  // 4-byte header plus 12 of data), with first, last and width at offsets 4, 6 and 8.
  columns.SetItems(index, changed);

  TXlsMemoryStream stream;
  columns.SaveToStream(stream);
  const auto& bytes = stream.Bytes();
  ASSERT_EQ(bytes.size(), 3u * 16);
  EXPECT_EQ(columns.TotalSize(), 48);
  const int expected[3][3] = {{2, 3, 3000}, {4, 4, 5000}, {5, 5, 3000}};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(GetWord(bytes.data(), 16 * r + 4), expected[r][0]);
    EXPECT_EQ(GetWord(bytes.data(), 16 * r + 6), expected[r][1]);
    EXPECT_EQ(GetWord(bytes.data(), 16 * r + 8), expected[r][2]);
  }
  EXPECT_EQ(columns.TotalRangeSize({4, 0, 5, 65535}), 32);  // columns 2 and 3 lie outside

  TGutsRecord guts(0x0080, std::vector<uint8_t>(8, 0));
  // Level 2 in the options' high byte makes CalcGuts report ColLevel 3.
  changed.Options = 2 << 8;
  columns.SetItems(index, changed);
  columns.CalcGuts(guts);
  EXPECT_EQ(guts.ColLevel(), 3);
}

std::unique_ptr<TColInfoRecord> ColInfoRecord(int first, int last, int width) {
  std::vector<uint8_t> data(12, 0);
  SetWord(data.data(), 0, static_cast<uint16_t>(first));
  SetWord(data.data(), 2, static_cast<uint16_t>(last));
  SetWord(data.data(), 4, static_cast<uint16_t>(width));
  SetWord(data.data(), 6, 15);
  return std::make_unique<TColInfoRecord>(RecordId::ColInfo, data);
}

// Other writers end the last range at column 256 and may name a range backwards; a file that
// repeats its ranges keeps one entry per column, the last one read.
TEST(ColumnInfo, AcceptsWhatOtherWritersWrite) {
  TColInfoList columns;
  // A range 3 to 256 gives 253 entries, and the last one is column 255.
  columns.AddRecord(ColInfoRecord(3, 256, 2000));
  EXPECT_EQ(columns.Count(), 253);
  EXPECT_EQ(columns.GetItems(columns.Count() - 1).Column, 255);
  // A backwards range 9 to 4 covers columns that are already there, so the count stays 253.
  columns.AddRecord(ColInfoRecord(9, 4, 1000));
  EXPECT_EQ(columns.Count(), 253);
  // After 1000 repeats of 0 to 256, each column holds the last width read, 1999, and the equal
  // neighbours save as a single 16-byte record.
  for (int repeat = 0; repeat < 1000; ++repeat) columns.AddRecord(ColInfoRecord(0, 256, 1000 + repeat));
  EXPECT_EQ(columns.Count(), 256);
  EXPECT_EQ(columns.GetItems(100).Width, 1999);
  EXPECT_EQ(columns.TotalSize(), 16);
  // A last column of 257 throws while the record is being built.
  EXPECT_THROW(ColInfoRecord(0, 257, 1000), EExcelException);
}

TEST(SheetNames, AreCleanedAndMadeUnique) {
  // Slash, asterisk and brackets become underscores, the colon becomes a dot, and the blanks stay.
  EXPECT_EQ(TSheetNameList::CleanName(u"Q1/Q2: [plan]*"), u"Q1_Q2. _plan__");
  EXPECT_EQ(TSheetNameList::CleanName(std::u16string(40, u'a')).size(), 31u);
  TSheetNameList names;
  names.Add(u"Sheet");
  // AddUnique appends the lowest free number; a name not in the list is kept as given.
  EXPECT_EQ(names.AddUnique(u"Sheet"), u"Sheet1");
  EXPECT_EQ(names.AddUnique(u"Sheet"), u"Sheet2");
  EXPECT_EQ(names.AddUnique(u"Raport"), u"Raport");
  try {
    names.Add(u"Sheet1");
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_STREQ(e.what(), "Sheet name already exists: Sheet1");
  }
  names.Rename(u"Raport", u"Raport CU");
  EXPECT_TRUE(names.Find(u"Raport CU"));
  EXPECT_FALSE(names.Find(u"Raport"));
  // After the rename the old name is gone, so deleting it throws.
  EXPECT_THROW(names.Delete(u"Raport"), EExcelException);
  EXPECT_THROW(names.Rename(u"Sheet1", u"Sheet2"), EExcelException);
  // Renaming a name to itself does not throw, while renaming to another existing name does.
  names.Rename(u"Sheet1", u"Sheet1");
}

}  // namespace
}  // namespace zav::xls
