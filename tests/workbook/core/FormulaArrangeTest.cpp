// Moving formula references for inserted, deleted and copied rows and columns.

#include <gtest/gtest.h>

#include <vector>

#include "FormulaArrange.h"
#include "FormulaDecoder.h"
#include "FormulaRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Ref(int row, int col, bool relative = true, uint8_t id = 0x24) {
  Bytes t = {id, 0, 0, 0, 0};
  SetWord(t.data(), 1, static_cast<uint16_t>(row));
  SetWord(t.data(), 3, static_cast<uint16_t>(col | (relative ? 0xC000 : 0)));
  return t;
}

// Builds a 9-byte area token (id 0x25) with both rows and then both columns, each a 16-bit word.
// Both column words carry 0xC000, so every corner is relative. Rows and columns are stored in the
// order given, which lets the tests build areas whose bottom row or right column comes first.
Bytes Area(int r1, int r2, int c1, int c2) {
  Bytes t(9, 0);
  t[0] = 0x25;
  SetWord(t.data(), 1, static_cast<uint16_t>(r1));
  SetWord(t.data(), 3, static_cast<uint16_t>(r2));
  SetWord(t.data(), 5, static_cast<uint16_t>(c1 | 0xC000));
  SetWord(t.data(), 7, static_cast<uint16_t>(c2 | 0xC000));
  return t;
}

// Concatenates token pieces into one stream in evaluation order, with operands before their
// operator. For example, Join({Ref(4, 0), Ref(3, 0), {0x03}}) reads back as "=A5+A4".
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Acts as both the sheet resolver that the arrange step is given and the context the decoder uses.
// This lets one object serve the 3-D references in both directions.
class OtherSheets : public TExternSheetResolver, public TFormulaContext {
 public:
  int SheetOf(int externSheet) const override { return externSheet; }  // index i is sheet i
  // Example: extern sheet 2 gives the prefix "S2!", so "S2!A7" in an expected text means extern
  // sheet 2.
  std::u16string SheetPrefix(int externSheet) const override {
    return u"S" + Utf8ToWide(std::to_string(externSheet)) + u"!";
  }
};

// Takes the tokens by value, moves them in place with the change, and decodes the result back to
// text. A null References pointer is replaced with a static OtherSheets, so the pointer stays
// valid across calls and 3-D tokens always have a resolver.
std::string Moved(Bytes tokens, const TArrangeChange& change, TSheetInfo info = {0, 0, nullptr}) {
  static const OtherSheets sheets;
  if (!info.References) info.References = &sheets;
  ArrangeTokensInsertRowsAndCols(tokens, info, change);
  return WideToUtf8(RPNToString(tokens, {}, sheets));
}

// Sets the column position to 256, one past column IV (index 255), so no column reference moves
// and only rows shift. A negative count deletes rows: Rows(4, -1) removes the fifth row (index 4).
TArrangeChange Rows(int position, int count) {
  TArrangeChange change;
  change.RowPos = position;
  change.RowCount = count;
  change.ColPos = 256;
  return change;
}

// Sets the row position to 65536, one past the last row index 65535, so only columns shift.
TArrangeChange Columns(int position, int count) {
  TArrangeChange change;
  change.RowPos = 65536;
  change.ColPos = position;
  change.ColCount = count;
  return change;
}

// Trace: A5 (row 4) is the deleted row and becomes #REF!. A6 (row 5) lies after it and moves up to
// A5. A4 (row 3) lies before it and stays.
TEST(ArrangeTokens, DeletingARowBreaksReferencesToItAndMovesLaterOnes) {
  EXPECT_EQ(Moved(Join({Ref(4, 0), Ref(5, 0), {0x03}, Ref(3, 0), {0x03}}), Rows(4, -1)), "=#REF!+A5+A4");
}

TEST(ArrangeTokens, MovesAreasAsTheirRowsAreInsertedOrDeleted) {
  struct Case {
    const char* what;
    Bytes tokens;
    TArrangeChange change;
    const char* text;
  };
  // Rows are zero-based. For example, "insert above" takes rows 2..9 (A3:A10); two rows inserted
  // at row 1 move both ends to 4..11, giving A5:A12. In "delete the start", deleting rows 3..5 of
  // 4..9 cuts the start back to 3 and moves the end from 9 to 6, giving A4:A7. In "push past the
  // last row", one insert moves row 65535 beyond the sheet, so the reference becomes #REF!.
  const Case cases[] = {
      {"insert above", Area(2, 9, 0, 0), Rows(1, 2), "=A5:A12"},
      {"insert inside", Area(2, 9, 0, 0), Rows(5, 2), "=A3:A12"},
      {"whole column keeps its end", Area(1, 65535, 0, 0), Rows(0, 3), "=A5:A65536"},
      {"a whole column stays whole", Area(0, 65535, 2, 2), Rows(0, 3), "=C1:C65536"},
      {"a whole row stays whole", Area(4, 4, 0, 255), Columns(0, 2), "=A5:IV5"},
      {"bottom row first, insert inside", Area(9, 2, 0, 0), Rows(5, 2), "=A12:A3"},
      {"bottom row first, delete its top", Area(9, 4, 0, 0), Rows(3, -3), "=A7:A4"},
      {"right column first, delete inside", Area(0, 0, 5, 1), Columns(2, -2), "=D1:B1"},
      {"delete inside", Area(2, 9, 0, 0), Rows(4, -2), "=A3:A8"},
      {"delete the start", Area(4, 9, 0, 0), Rows(3, -3), "=A4:A7"},
      {"delete the end", Area(2, 5, 0, 0), Rows(4, -4), "=A3:A4"},
      {"delete all of it", Area(4, 5, 0, 0), Rows(4, -2), "=#REF!"},
      {"delete below", Area(2, 5, 0, 0), Rows(8, -2), "=A3:A6"},
      {"push past the last row", Ref(65535, 0), Rows(10, 1), "=#REF!"},
      {"insert columns", Join({Ref(0, 1), Area(0, 0, 0, 3), {0x03}}), Columns(1, 2), "=D1+A1:F1"},
      {"delete a column", Join({Ref(0, 1), Ref(0, 2), {0x03}}), Columns(1, -1), "=#REF!+B1"},
      {"deleted columns cut an area as rows do", Area(0, 0, 1, 4), Columns(2, -2), "=B1:C1"},
      {"deleting all columns of an area", Area(0, 0, 2, 3), Columns(2, -2), "=#REF!"},
      {"a whole row keeps its end", Area(0, 0, 3, 255), Columns(1, -2), "=B1:IV1"},
  };
  // The case name is streamed into the failure message, so a failing row of the table can be
  // identified.
  for (const auto& c : cases) EXPECT_EQ(Moved(c.tokens, c.change), c.text) << c.what;
}

TEST(ArrangeTokens, MovesOnlyReferencesToTheChangedSheet) {
  // 3-D token layout: EXTERNSHEET index, row, column.
  Bytes ref3d = {0x3A, 2, 0, 5, 0, 0x00, 0xC0};
  // Combines a same-sheet A6 with a 3-D reference to extern sheet 2, row 5. Which of the two moves
  // depends only on which sheet the TSheetInfo says has changed.
  const Bytes mixed = Join({Ref(5, 0), ref3d, {0x03}});
  EXPECT_EQ(Moved(mixed, Rows(0, 1), {2, 0, nullptr}), "=A6+S2!A7");  // sheet 2 changes, formula on 0
  EXPECT_EQ(Moved(mixed, Rows(0, 1), {0, 0, nullptr}), "=A7+S2!A6");  // sheet 0 changes
  // The formula is on sheet 1 and sheet 2 changes. Deleting row index 5 removes the cell the 3-D
  // token points to, so the whole formula becomes #REF!.
  EXPECT_EQ(Moved(ref3d, Rows(5, -1), {2, 1, nullptr}), "=#REF!");
}

// Both insert positions lie past the sheet's ends, so only the copy offsets of 2 rows and 1 column
// act.
TEST(ArrangeTokens, CopiesMoveOnlyRelativeCoordinates) {
  TArrangeChange copy;
  copy.RowPos = 65536;
  copy.ColPos = 256;
  copy.RowOffset = 2;
  copy.ColOffset = 1;
  copy.CopyMode = true;
  // In copy mode only relative coordinates move: $A$1 stays, while A1 goes to row 2, column 1,
  // which is B3.
  EXPECT_EQ(Moved(Join({Ref(0, 0, false), Ref(0, 0), {0x03}}), copy, {}), "=$A$1+B3");
  copy.CopyMode = false;
  // With copy mode off, the same offsets move absolute coordinates too, so $A$1 becomes $B$3.
  EXPECT_EQ(Moved(Join({Ref(0, 0, false), Ref(0, 0), {0x03}}), copy, {}), "=$B$3+B3");
  copy.CopyMode = true;
  copy.RowOffset = -1;
  // Moving relative A1 up one row puts it above row 1, so the reference becomes #REF!.
  EXPECT_EQ(Moved(Ref(0, 0), copy, {}), "=#REF!");
  // $A$5:C40 copied 39 rows up and two columns left: its relative end passes its absolute one,
  // and the smaller row goes first, with its "$".
  Bytes area = Area(4, 39, 0, 2);
  SetWord(area.data(), 5, 0);  // $A$5
  // Trace: the relative corner C40 (row 39, column 2) moves to row 0, column 0. The absolute $A$5
  // keeps row 4, column 0.
  copy.RowOffset = -39;
  copy.ColOffset = -2;
  EXPECT_EQ(Moved(area, copy, {}), "=$A1:A$5");  // the columns are equal: they stay
  SetWord(area.data(), 5, static_cast<uint16_t>(0x4000 | 2));  // C$5:C40
  // Now both columns are relative: column 2 minus 2 gives 0 at both corners, so neither corner
  // keeps a "$" on its column.
  EXPECT_EQ(Moved(area, copy, {}), "=A1:A$5");
}

TEST(ArrangeTokens, MakesSharedFormulaReferencesAbsoluteForTheirCell) {
  TArrangeChange base;
  base.RowPos = 65536;
  base.ColPos = 256;
  // HasBase places the formula at row 9, column 2 (C10), and the shared form's relative offsets
  // are resolved against that cell. Applying one row up and one column left gives row 8, column 1,
  // which is B9.
  base.HasBase = true;
  base.BaseRow = 9;
  base.BaseCol = 2;
  Bytes tokens = Ref(0xFFFF, 0xFF, true, 0x2C);  // one row up and one column left, relative
  EXPECT_EQ(Moved(tokens, base, {}), "=B9");
}

TEST(ArrangeTokens, RefusesATokenWithoutAnErrorForm) {
  Bytes tokens = Ref(3, 0, true, 0x2C);
  TArrangeChange change = Rows(0, 1);
  // The row offset lies far beyond any row.
  change.RowOffset = -70000;
  EXPECT_NO_THROW(ArrangeTokensInsertRowsAndCols(tokens, {0, 0, nullptr}, change));  // relative: left as is
  // A reference token cut off after its id and one more byte cannot be read, and the arrange step
  // throws EExcelException for it.
  Bytes cut = {0x24, 1};
  EXPECT_THROW(ArrangeTokensInsertRowsAndCols(cut, {0, 0, nullptr}, change), EExcelException);
}

TEST(FormulaRecordArrange, MovesTheCellItsTokensAndItsTable) {
  const Bytes tokens = Join({Ref(5, 0), Ref(1, 0), {0x03}});
  // The cell is at row 7, column 1, with tokens for A6+A2 and a cached number 3.0.
  auto formula = TFormulaRecord::CreateFromData(7, 1, 15, tokens, 3.0);
  Bytes table(16, 0);
  // In the attached table, word 0 holds the row 7, word 2 holds 65534 and word 8 holds 3. The
  // asserts below show each of them moving with the inserted rows.
  SetWord(table.data(), 0, 7);
  SetWord(table.data(), 2, 65534);
  SetWord(table.data(), 8, 3);
  formula->AttachTable(std::make_unique<TTableRecord>(0x0236, table));
  // Inserts 3 rows at row 2. The cell moves from row 7 to 10. A6 (row 5) moves to row 8, which is
  // A9, while A2 (row 1) is above row 2 and stays. Table word 0 goes from 7 to 10, word 2 from
  // 65534 to the 65535 cap, and the row input goes from 3 to 6.
  formula->ArrangeInsert(2, 3, {0, 0, nullptr}, 0, 256);
  EXPECT_EQ(formula->Row(), 10);
  EXPECT_EQ(WideToUtf8(formula->FormulaText(TFormulaContext())), "=A9+A2");
  EXPECT_EQ(formula->Table()->GetWordAt(0), 10);
  EXPECT_EQ(formula->Table()->GetWordAt(2), 65535);  // capped
  EXPECT_EQ(formula->Table()->RowInputRow(), 6);
  EXPECT_EQ(formula->Table()->GetWordAt(6) & 3, 3);
  EXPECT_EQ(std::get<double>(formula->GetValue()), 3.0);

  // Copying by 1 row and 2 columns moves the cell to row 11, column 3, and moves each relative
  // reference the same way: A9 becomes C10 and A2 becomes C3.
  formula->ArrangeCopy(1, 2);
  EXPECT_EQ(formula->Row(), 11);
  EXPECT_EQ(formula->Column(), 3);
  EXPECT_EQ(WideToUtf8(formula->FormulaText(TFormulaContext())), "=C10+C3");
}

TEST(FormulaRecord, ReadsItsCachedResult) {
  // Builds a formula record with a cached boolean, then re-reads its raw data through the record
  // constructor with the same record id.
  auto boolean = TFormulaRecord::CreateFromData(0, 0, 15, Ref(0, 0), true);
  EXPECT_EQ(std::get<bool>(TFormulaRecord(0x0006, boolean->Data()).GetValue()), true);
  Bytes error(boolean->Data());
  // Setting byte 6 to 2 makes the value read as an error, whose code comes from byte 8. Setting
  // byte 6 to 0 instead makes it read as a string.
  error[6] = 2;
  error[8] = 0x07;
  EXPECT_EQ(std::get<XlsError>(TFormulaRecord(0x0006, error).GetValue()).code, 0x07);
  Bytes text(boolean->Data());
  text[6] = 0;
  EXPECT_TRUE(std::holds_alternative<std::u16string>(TFormulaRecord(0x0006, text).GetValue()));
  auto number = TFormulaRecord::CreateFromData(0, 0, 15, Ref(0, 0), 2.5);
  EXPECT_EQ(std::get<double>(TFormulaRecord(0x0006, number->Data()).GetValue()), 2.5);
}

TEST(FormulaRecord, TellsALinkToASharedFormulaAndTakesItsTokens) {
  // A 27-byte formula cell at row 6, column 3, whose tokens are one link to a shared formula
  // starting at row 4, column 3.
  Bytes link(TCellRecord::MakeCellData(6, 3, 15, 27));
  SetWord(link.data(), 20, 5);
  link[22] = 0x01;
  SetWord(link.data(), 23, 4);
  SetWord(link.data(), 25, 3);
  TFormulaRecord formula(0x0006, link);
  uint32_t key = 0;
  ASSERT_TRUE(formula.IsExp(key));
  // The key packs the shared formula's first row into the low 16 bits and its column into the high
  // 16 bits, so the cell can find its shared record.
  EXPECT_EQ(key, 4u | (3u << 16));

  // Shared formula for rows 4..9, column 3: =<one row up, same column> * 2 (relative).
  Bytes shared = {4, 0, 9, 0, 3, 3, 0, 6, 9, 0, 0x2C, 0xFF, 0xFF, 0x00, 0xC0, 0x1E, 2, 0, 0x05};
  TShrFmlaRecord sharedRecord(0x04BC, shared);
  EXPECT_EQ(sharedRecord.Key(), key);
  // Takes the shared tokens and resolves them for this cell: one row up from row 6 is row 5 in
  // column 3, which is D6. After that the record is no longer a link.
  formula.MixShared(sharedRecord);
  EXPECT_EQ(WideToUtf8(formula.FormulaText(TFormulaContext())), "=D6*2");
  EXPECT_FALSE(formula.IsExp(key));
}

TEST(NameRecord, ReadsItsTextSheetAndArea) {
  // Built-in Print_Area local to sheet 2: 'S0'!$A$1:$C$10.
  Bytes data = {0x20, 0, 0, 1, 11, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x00, 0x06,
                0x3B, 0, 0, 0, 0, 9, 0, 0, 0, 2, 0};
  TNameRecord name(0x0018, data);
  EXPECT_EQ(name.Name(), u"Print_Area");
  // SheetIndex is zero-based: the name local to sheet 2 reports 1. A name not local to any sheet
  // reports -1.
  EXPECT_EQ(name.SheetIndex(), 1);
  EXPECT_EQ(name.FirstRow(), 0);
  EXPECT_EQ(name.LastRow(), 9);
  EXPECT_EQ(name.LastColumn(), 2);
  EXPECT_EQ(name.ExternSheet(), 0);
  const OtherSheets sheets;
  EXPECT_EQ(WideToUtf8(RPNToString(name.Tokens(), name.Extra(), sheets)), "=S0!$A$1:$C$10");
  Bytes global = {0, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'T', 'o', 't', 0x16};
  TNameRecord plain(0x0018, global);
  EXPECT_EQ(plain.Name(), u"Tot");
  EXPECT_EQ(plain.SheetIndex(), -1);
  // FirstRow is -1 when the name has no area.
  EXPECT_EQ(plain.FirstRow(), -1);
}

}  // namespace
}  // namespace zav::xls
