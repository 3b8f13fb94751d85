// The globals of a workbook: records kept in their order, the palette, the list of sheets,
// defined names, and the references of 3-D formulas to sheets (their text, and what becomes of
// them when sheets are inserted or deleted).

#include <gtest/gtest.h>

#include "PaletteRecord.h"
#include "References.h"
#include "TestWorkbooks.h"

namespace zav::xls {
namespace {

using test::Bytes;

// Builds a FORMAT record's data: the format index word followed by the text with a two-byte count.
Bytes FormatRecord(int index, const std::u16string& text) { return test::Concat({test::Words({index}), test::BiffString(text, 2)}); }

TEST(Globals, KeepTheirRecordsWhereTheyStood) {
  // A FORMAT before the fonts, and records the engine does not know, come back in place.
  Bytes stream;
  // The stream is built by hand so that the FORMAT can stand before the FONT and the unknown
  // 0x1234 record can sit between FONT and XF.
  test::AppendRecord(stream, RecordId::Bof, test::BofData(5));
  test::AppendRecord(stream, 0x0042, test::Words({1252}));
  test::AppendRecord(stream, RecordId::Format, FormatRecord(164, u"0.000"));
  test::AppendRecord(stream, RecordId::Font, test::Concat({test::Words({200, 0, 0x7FFF, 400, 0}), Bytes(4, 0), test::BiffString(u"Arial", 1)}));
  test::AppendRecord(stream, 0x1234, {1, 2, 3});
  test::AppendRecord(stream, RecordId::Xf, Bytes(20, 0));
  test::AppendRecord(stream, 0x0085, test::Concat({Bytes{0, 0, 0, 0}, test::Words({0}), test::BiffString(u"S", 1)}));
  test::AppendRecord(stream, RecordId::Sst, Bytes(8, 0));
  test::AppendRecord(stream, RecordId::Eof, {});
  const Bytes sheet = test::Worksheet();
  stream.insert(stream.end(), sheet.begin(), sheet.end());
  auto workbook = test::Load(stream);
  const auto ids = test::IdsOf(test::Save(*workbook));
  // The first seven ids, up to the sheet record 0x0085, must come back in exactly the order they
  // were read.
  const std::vector<uint16_t> head(ids.begin(), ids.begin() + 7);
  EXPECT_EQ(head, (std::vector<uint16_t>{RecordId::Bof, 0x0042, RecordId::Format, RecordId::Font, 0x1234, RecordId::Xf, 0x0085}));
}

TEST(Globals, MakeAPaletteAfterTheLastFormatWhenAColourIsSet) {
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet()}));
  TWorkbookGlobals& globals = workbook->Globals();
  // Before any colour is set, entries read as the defaults.
  EXPECT_EQ(globals.GetColorPalette(2), TPaletteRecord::DefaultColor(2));
  globals.SetColorPalette(0, 0x00123456);
  const auto ids = test::IdsOf(test::Save(*workbook));
  // In test::Workbook the STYLE record is the last of the formatting records, so the new PALETTE
  // must follow it directly.
  const auto palette = std::find(ids.begin(), ids.end(), RecordId::Palette);
  ASSERT_NE(palette, ids.end());
  EXPECT_EQ(*(palette - 1), RecordId::Style);
  EXPECT_EQ(globals.GetColorPalette(0), 0x00123456u);
  // Entry 55 keeps its default, so setting entry 0 changes only that entry.
  EXPECT_EQ(globals.GetColorPalette(55), TPaletteRecord::DefaultColor(55));
}

TEST(SheetNames, AreUniqueWithoutRegardToCase) {
  auto workbook = test::Load(test::Workbook({u"Plan", u"Date"}, {test::Worksheet(), test::Worksheet()}));
  TWorkbookGlobals& globals = workbook->Globals();
  // "PLAN" clashes with "Plan" because names are compared without regard to case.
  EXPECT_EQ(test::MessageOf([&] { globals.SetSheetName(1, u"PLAN"); }), "Sheet name already exists: PLAN");
  // A sheet may take another case of its own name, since only the other sheets are compared.
  globals.SetSheetName(0, u"plan");
  EXPECT_EQ(globals.GetSheetName(0), u"plan");
  globals.SetSheetName(1, u"Q1/Q2: [x]*");
  // The characters '/', '[', ']' and '*' become '_', and ':' becomes '.'.
  EXPECT_EQ(globals.GetSheetName(1), u"Q1_Q2. _x__");
  // Both sheets inserted under the taken base name "PLAN" get a number appended, 1 and then 2.
  globals.InsertSheets(2, 2, u"PLAN", 0);
  EXPECT_EQ(globals.GetSheetName(2), u"PLAN1");
  EXPECT_EQ(globals.GetSheetName(3), u"PLAN2");
}

TEST(DefinedNames, FollowTheNamingRules) {
  struct Case {
    const char16_t* name;
    bool valid;
  };
  // Names that look like cell references (A1, AB12) or are the single letters r or R are refused.
  // So are names with a period, a space, a leading digit or no characters, while a leading
  // underscore or backslash is accepted.
  const Case cases[] = {{u"Total", true}, {u"_x", true}, {u"Q1x", true}, {u"\\cale", true}, {u"Suma_2024", true},
                        {u"A1", false},   {u"AB12", false}, {u"r", false}, {u"R", false}, {u"Tax.Rate", false},
                        {u"1st", false}, {u"a b", false}, {u"", false}};
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet()}));
  TWorkbookGlobals& globals = workbook->Globals();
  // The valid cases are added as workbook-wide names, so "Total" already exists when TOTAL is
  // added below.
  for (const auto& c : cases) {
    const std::string message = test::MessageOf([&] { globals.AddNamedRange(c.name, -1, 0, {0, 0, 1, 1}); });
    EXPECT_EQ(message == "no failure", c.valid) << WideToUtf8(c.name) << ": " << message;
  }
  const int before = globals.Names().Count();
  globals.AddNamedRange(u"TOTAL", -1, 0, {2, 2, 3, 3});  // replaces "Total"
  EXPECT_EQ(globals.Names().Count(), before);
  EXPECT_EQ(test::MessageOf([&] { globals.AddNamedRange(u"A1", -1, 0, {0, 0, 0, 0}); }), "Invalid named range: \"A1\"");
}

// With sheets numbered from 0, deleting sheet 1 of 4 turns a reference to sheets 0..1 into
// 0..deleted and moves a reference to sheet 2 to sheet 1.
TEST(References, FollowSheetsInsertedAndDeleted) {
  TReferences references;
  // The counter gives the local SUPBOOK its sheet count, 4 here.
  references.SetSheetCounter([] { return 4; });
  EXPECT_EQ(references.AddSheetRange(0, 1), 0);
  EXPECT_EQ(references.AddSheet(2), 1);
  // Adding the same sheet again returns the existing index 1 rather than a new entry.
  EXPECT_EQ(references.AddSheet(2), 1);
  EXPECT_EQ(references.SupBook(references.LocalSupBook()).SheetCount(), 4);
  references.DeleteSheets(1, 1);
  EXPECT_EQ(references.Ref(0), (TExternRef{0, 0, 0xFFFF}));
  EXPECT_EQ(references.Ref(1), (TExternRef{0, 1, 1}));
  EXPECT_EQ(references.SheetOf(1), 1);
  // Inserting two sheets at 0 shifts sheet 1 to 3. The local SUPBOOK grows from the 3 sheets left
  // after the deletion to 5.
  references.InsertSheets(0, 2);
  EXPECT_EQ(references.Ref(1), (TExternRef{0, 3, 3}));
  EXPECT_EQ(references.SupBook(0).SheetCount(), 5);
  // Only two references exist, so index 2 is refused.
  EXPECT_EQ(test::MessageOf([&] { references.Ref(2); }),
            "The index \"2\" of the property \"Sheet Reference\" is not in the range 0-2");
}

TEST(References, WriteTheirTextQuotedAndTheirSheetsDeletedAsErrors) {
  TReferences references;
  references.SetSheetCounter([] { return 3; });
  const std::vector<std::u16string> names = {u"O'Brien", u"Foaie cu spatii", u"Date"};
  const auto nameOf = [&names](int sheet) { return names[static_cast<size_t>(sheet)]; };
  // A name containing an apostrophe is quoted, and the apostrophe is doubled.
  EXPECT_EQ(WideToUtf8(references.SheetRefName(references.AddSheet(0), nameOf)), "'O''Brien'!");
  // A range is quoted once, around both names joined by a colon.
  EXPECT_EQ(WideToUtf8(references.SheetRefName(references.AddSheetRange(1, 2), nameOf)), "'Foaie cu spatii:Date'!");
  // Deleting sheet 0 leaves reference 0 with no sheet, and it is written as #REF!.
  references.DeleteSheets(0, 1);
  EXPECT_EQ(WideToUtf8(references.SheetRefName(0, nameOf)), "#REF!");
  // Encoded book names become Windows paths: a drive path, a server share and a path into the
  // parent folder, as the expected strings show.
  EXPECT_EQ(WideToUtf8(DecodeBookName(std::u16string{1, 1, u'C', u'd', u'o', u'c', 3, u'b', u'.', u'x', u'l', u's'})),
            "C:\\doc\\b.xls");
  EXPECT_EQ(WideToUtf8(DecodeBookName(std::u16string{1, 1, u'@', u's', u'r', u'v', 3, u'a'})), "\\\\srv\\a");
  EXPECT_EQ(WideToUtf8(DecodeBookName(std::u16string{1, 4, u'x', u'.', u'x', u'l', u's'})), "..\\x.xls");
}

TEST(References, WriteTheirEntriesAThousandThreeHundredAndSeventyPerRecord) {
  TReferences references;
  references.SetSheetCounter([] { return 2000; });
  // 1371 distinct sheets give 1371 entries of 6 bytes each. With the 2-byte count, 1370 entries
  // make 8222 bytes, the most that fit under the BIFF8 limit of 8224 data bytes, so the last entry
  // spills into a CONTINUE.
  for (int sheet = 0; sheet < 1371; ++sheet) references.AddSheet(sheet);
  TXlsMemoryStream stream;
  references.SaveToStream(stream);
  const auto records = test::RecordsOf(stream.Bytes());
  ASSERT_EQ(records.size(), 3u);  // SUPBOOK, EXTERNSHEET, CONTINUE
  EXPECT_EQ(records[1].first, 0x0017);
  EXPECT_EQ(records[1].second.size(), 2u + 6 * 1370);
  // The count word covers all 1371 entries, including the one in the CONTINUE.
  EXPECT_EQ(GetWord(records[1].second.data(), 0), 1371);
  EXPECT_EQ(records[2].first, RecordId::Continue);
  EXPECT_EQ(records[2].second.size(), 6u);
  EXPECT_EQ(references.TotalSize(), static_cast<int64_t>(stream.Size()));

  TReferences read;
  // The CONTINUE is attached to the EXTERNSHEET record before AddExternSheet, which reads across
  // both records to reach entry 1370.
  auto externSheet = std::make_unique<TBaseRecord>(0x0017, records[1].second);
  externSheet->AddContinue(std::make_unique<TContinueRecord>(RecordId::Continue, records[2].second));
  read.AddExternSheet(*externSheet);
  EXPECT_EQ(read.Count(), 1371);
  EXPECT_EQ(read.Ref(1370), (TExternRef{0, 1370, 1370}));
}

TEST(Sheets, OfAWorkbookWithMacrosAreNotDeleted) {
  // The empty 0x00D3 record added to the globals is what marks this workbook as having macros.
  auto workbook = test::Load(test::Workbook({u"A", u"B"}, {test::Worksheet(), test::Worksheet()},
                                            [](Bytes& s) { test::AppendRecord(s, 0x00D3, {}); }));
  EXPECT_EQ(test::MessageOf([&] { workbook->DeleteSheets(1, 1); }), "Can't delete a sheet on a file containing macros");
  // The refused deletion leaves both sheets in place.
  EXPECT_EQ(workbook->SheetCount(), 2);
}

}  // namespace
}  // namespace zav::xls
