// Formula text to tokens: the tokens the parser writes, the text they read back as, the texts it
// refuses, and formulas that go through decoding and encoding unchanged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaEncoder.h"
#include "FunctionTable.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

std::string Utf8(const std::u16string& text) { return WideToUtf8(text); }

// A workbook of three sheets with one defined name and one add-in function, whose 3-D
// references are kept as (first, last) sheet pairs.
class SheetsContext : public TFormulaParseContext {
 public:
  std::vector<std::u16string> sheets = {u"Sheet1", u"Plan anual", u"O'Brien"};
  std::vector<std::pair<int, int>> references;

  int ExternSheetIndex(std::u16string_view text) override {
    const size_t colon = text.find(u':');
    const int first = SheetIndex(text.substr(0, colon));
    const int last = colon == std::u16string_view::npos ? first : SheetIndex(text.substr(colon + 1));
    // An unknown sheet on either side is handed to the base class.
    if (first < 0 || last < 0) return TFormulaParseContext::ExternSheetIndex(text);
    for (size_t i = 0; i < references.size(); ++i)
      if (references[i] == std::pair(first, last)) return static_cast<int>(i);
    references.emplace_back(first, last);
    return static_cast<int>(references.size()) - 1;
  }
  // The prefix is quoted unless every character is an ASCII letter, digit or underscore, and any
  // quote inside is doubled. For example, O'Brien gives 'O''Brien'!.
  std::u16string SheetPrefix(int externSheet) const override {
    const auto [first, last] = references.at(static_cast<size_t>(externSheet));
    std::u16string text = sheets[static_cast<size_t>(first)];
    if (last != first) text += u":" + sheets[static_cast<size_t>(last)];
    bool plain = true;
    for (char16_t c : text) plain = plain && ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_');
    if (plain) return text + u"!";
    std::u16string quoted = u"'";
    for (char16_t c : text) quoted += c == u'\'' ? std::u16string(u"''") : std::u16string(1, c);
    return quoted + u"'!";
  }
  int NameCount() const override { return 2; }
  std::u16string NameText(int index) const override { return index == 1 ? u"Dobanda" : u"_xlfn.EOMONTH"; }
  // Matches "Dobanda" in any case. It returns 0 for anything else, so "Foo" is refused as an
  // unexpected identifier.
  int DefinedNameIndex(std::u16string_view name) const override {
    return WideUpperCase98(name) == u"DOBANDA" ? 1 : 0;
  }
  // IFERROR's answer matches the external name that ExternNameText gives for sheet 7, name 2. That
  // is why =IFERROR(A1,0) encodes an external-name token with 7 and 2.
  std::optional<AddInName> AddInFunction(std::u16string_view upper) const override {
    if (upper == u"IFERROR") return AddInName{true, 7, 2};
    if (upper == u"EOMONTH") return AddInName{false, 0, 2};
    return std::nullopt;
  }
  std::u16string ExternNameText(int externSheet, int nameIndex) const override {
    return externSheet == 7 && nameIndex == 2 ? u"_xlfn.IFERROR" : u"#NAME?";
  }
  std::u16string ArrayFormulaText(int, int) const override { return u"=SUM(A1:B2*C1:D2)"; }

 private:
  // Compares upper-cased names and returns -1 when none matches.
  int SheetIndex(std::u16string_view name) const {
    for (size_t i = 0; i < sheets.size(); ++i)
      if (WideUpperCase98(sheets[i]) == WideUpperCase98(name)) return static_cast<int>(i);
    return -1;
  }
};

// Turns each pair of hex digits into one byte and ignores a trailing odd digit.
std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
  return bytes;
}

struct Encoded {
  std::vector<uint8_t> tokens;
  std::u16string readBack;
  bool array = false;
};

// Parse throws EExcelException on refused text, so the fields are only read after a successful
// parse.
Encoded Encode(const std::u16string& text, TFormulaParseContext& context) {
  TParseString parser(text, context);
  parser.Parse();
  return {parser.Tokens(), parser.ReadBack(), parser.IsArrayFormula()};
}

// A fresh context per call, so the sheet-pair list starts empty each time.
Encoded Encode(const std::u16string& text) {
  SheetsContext context;
  return Encode(text, context);
}

std::string FailureOf(const std::u16string& text) {
  try {
    Encode(text);
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "no failure";
}

TEST(FormulaEncoder, WritesTheTokensOfEachKindOfOperand) {
  struct Case {
    const char16_t* text;
    std::vector<uint8_t> tokens;
  };
  // For example, =100 fits a 16-bit integer token, while =100000 takes the 8-byte number token. A
  // reference at the top level is written as 0x44, but inside a function it is 0x24 or 0x25.
  const Case cases[] = {
      {u"=A1+$B$2", {0x44, 0, 0, 0, 0xC0, 0x44, 1, 0, 1, 0, 0x03}},
      {u"=100", {0x1E, 100, 0}},
      {u"=100000", {0x1F, 0, 0, 0, 0, 0, 0x6A, 0xF8, 0x40}},
      {u"=1E20", {0x1F, 0x40, 0x8C, 0xB5, 0x78, 0x1D, 0xAF, 0x15, 0x44}},
      {u"=-0", {0x1E, 0, 0, 0x13}},
      {u"=\"a\"\"b\"&\"ș\"", {0x17, 3, 0, 'a', '"', 'b', 0x17, 1, 1, 0x19, 0x02, 0x08}},
      {u"=TRUE<>#N/A", {0x1D, 1, 0x1C, 0x2A, 0x0E}},
      {u"=sum(A1:A3)", {0x25, 0, 0, 2, 0, 0, 0xC0, 0, 0xC0, 0x42, 1, 4, 0}},
      // written bottom right first: the smaller row and column first, each with its "$"
      {u"=SUM($C$5:A1)", {0x25, 0, 0, 4, 0, 0, 0xC0, 2, 0x00, 0x42, 1, 4, 0}},
      {u"=SUM(A$10:$A5)", {0x25, 4, 0, 9, 0, 0, 0xC0, 0, 0x00, 0x42, 1, 4, 0}},
      {u"=SUM(A1,)", {0x24, 0, 0, 0, 0xC0, 0x16, 0x42, 2, 4, 0}},
      {u"=ROUND(A1,2)", {0x44, 0, 0, 0, 0xC0, 0x1E, 2, 0, 0x41, 27, 0}},
      {u"=PI()", {0x41, 19, 0}},
      {u"=-A1%^+B2", {0x44, 0, 0, 0, 0xC0, 0x13, 0x14, 0x44, 1, 0, 1, 0xC0, 0x12, 0x07}},
      {u"=A1:D4 B2:C3", {0x45, 0, 0, 3, 0, 0, 0xC0, 3, 0xC0, 0x25, 1, 0, 2, 0, 1, 0xC0, 2, 0xC0, 0x0F}},
      {u"=(A1,B2)", {0x44, 0, 0, 0, 0xC0, 0x24, 1, 0, 1, 0xC0, 0x10, 0x15}},
      {u"=Sheet1!A1+'Plan anual:O''Brien'!$B$2:C3",
       {0x5A, 0, 0, 0, 0, 0, 0xC0, 0x5B, 1, 0, 1, 0, 2, 0, 1, 0, 2, 0xC0, 0x03}},
      {u"=Dobanda*2", {0x43, 1, 0, 0, 0, 0x1E, 2, 0, 0x05}},
      {u"=IFERROR(A1,0)", {0x39, 7, 0, 2, 0, 0, 0, 0x44, 0, 0, 0, 0xC0, 0x1E, 0, 0, 0x42, 3, 0xFF, 0}},
      {u"=A65536+IV1", {0x44, 0xFF, 0xFF, 0, 0xC0, 0x44, 0, 0, 0xFF, 0xC0, 0x03}},
  };
  for (const Case& c : cases) {
    // The text is streamed into the failure message.
    const Encoded encoded = Encode(c.text);
    EXPECT_EQ(encoded.tokens, c.tokens) << Utf8(c.text);
  }
}

TEST(FormulaEncoder, KeepsWhitespaceWhereTheReaderPutsItBack) {
  const char16_t* texts[] = {u"= A1 + B1", u"=( A1 +B1 )", u"= (A1)*2", u"=- A1", u"= SUM(A1)",
                             u"=A1 =\r\r B1", u"=A1  B1",
                             u"= (A1) B2", u"= A1:B2,C3"};
  // Every text reads back exactly as written.
  for (const char16_t* text : texts) EXPECT_EQ(Utf8(Encode(text).readBack), Utf8(text));
  // Blanks that the stored form has no place for are dropped.
  EXPECT_EQ(Utf8(Encode(u"=SUM( A1 , B1 ) ").readBack), "=SUM( A1, B1)");
  EXPECT_EQ(Utf8(Encode(u"=A1 %").readBack), "=A1%");
  // A CR LF pair reads back as the CR alone.
  EXPECT_EQ(Utf8(Encode(u"=A1+\r\nB1").readBack), "=A1+\rB1");
  // More than 255 blanks take more than one attribute.
  const std::u16string wide = u"=" + std::u16string(300, u' ') + u"1";
  EXPECT_EQ(Encode(wide).readBack, wide);
}

TEST(FormulaEncoder, ReadsArrayFormulasInBraces) {
  const Encoded encoded = Encode(u"{=SUM(A1:B2*C1:D2)}");
  EXPECT_TRUE(encoded.array);
  EXPECT_EQ(Utf8(encoded.readBack), "{=SUM(A1:B2*C1:D2)}");
  EXPECT_FALSE(Encode(u"=SUM(A1)").array);
}

TEST(FormulaEncoder, RefusesWhatItCannotStore) {
  struct Refusal {
    const char16_t* text;
    const char* message;
  };
  // 1024 digits and a 256-character string are both refused with a message containing "Formula too
  // long".
  const std::u16string tooLong = u"=" + std::u16string(1024, u'1');
  const std::u16string longString = u"=\"" + std::u16string(256, u'x') + u"\"";
  const Refusal refusals[] = {
      {u"A1+1", "Formula must start with \"=\": \"A1+1\""},
      {u"=IF(A1)", "Invalid number of parameters to function \"IF\": Expected 2 and found 1"},
      {tooLong.c_str(), nullptr},
      {longString.c_str(), nullptr},
      {u"={1,2;3}", "Unexpected char \"}\" at pos 8 on formula: \"={1,2;3}\""},
      {u"={1,A1}", "Unexpected Identifier: \"A\" on formula \"={1,A1}\""},
      {u"={1,2", "Unexpected end of formula: \"={1,2\""},
      {u"={}", "Unexpected char \"}\" at pos 3 on formula: \"={}\""},
      {u"=NOSUCH(1)", "Function not found: \"NOSUCH\" on formula \"=NOSUCH(1)\""},
      {u"=Foo+1", "Unexpected Identifier: \"Foo\" on formula \"=Foo+1\""},
      {u"=A1+", "Unexpected end of formula: \"=A1+\""},
      {u"=(A1", "Missing closing parentheses on formula: \"=(A1\""},
      {u"=SUM(A1", "Missing closing parentheses on formula: \"=SUM(A1\""},
      {u"=\"abc", "Unterminated string on formula: \"=\"abc\""},
      {u"=A1 ? 2", "Unexpected char \"?\" at pos 5 on formula: \"=A1 ? 2\""},
      {u"=SUM(A1;B1)", "Unexpected char \";\" at pos 8 on formula: \"=SUM(A1;B1)\""},
      {u"=Lipsa!A1", "Invalid sheet: Lipsa"},
      {u"=A0", "Invalid Row (0)"},
      {u"=A65537", "Invalid Row (65537)"},
      {u"=B99999999999", "Invalid Row (99999)"},
      {u"=IW1", "Invalid Column (257)"},
      {u"=#FOO!", "Unexpected char \"#\" at pos 2 on formula: \"=#FOO!\""},
  };
  for (const Refusal& r : refusals) {
    const std::string failure = FailureOf(r.text);
    // A null message means only the "Formula too long" substring is checked.
    if (r.message) EXPECT_EQ(failure, r.message) << Utf8(r.text);
    else EXPECT_NE(failure.find("Formula too long"), std::string::npos) << failure;
  }
}

// Formulas in the form the decoder writes them: encoding and decoding give the same text, and
// encoding that text again gives the same tokens.
TEST(FormulaEncoder, DecodedTextsGoRoundUnchanged) {
  const char16_t* texts[] = {
      u"=A1+$B$2", u"=$C5-AB$10", u"=SUM(A1:A3)", u"=ROWS($C$5:$IV$65536)", u"=IF(A1,,5)", u"=NOW()-TODAY()",
      u"=\"a\"\"b\"&\"șț\"", u"=1.5*100000/0.25", u"=1E20", u"=1E-7", u"=-1.5E-7", u"=-0", u"=0.1+0.2",
      u"=TRUE=FALSE", u"=#DIV/0!<>#N/A", u"=-A1%^+B2", u"=A1<B1=C1>=D1", u"=A1<=B1<>C1>D1", u"=A1:D4 B2:C3",
      u"=CHOOSE(1,\"a\",\"b\")", u"=SQRT(ROUND(ABS(A1),3))", u"=CONCATENATE(0,1,2,3,4,5,6,7,8,9)",
      u"=AA100*AZ1", u"=Sheet1!A1", u"='Plan anual'!$A$1:B2", u"='O''Brien'!A1", u"='Plan anual:O''Brien'!A1",
      u"=Dobanda", u"=IFERROR(1/0,0)", u"=EOMONTH(A1,1)", u"={=SUM(A1:B2*C1:D2)}", u"=TRUE()", u"=ERROR.TYPE(#REF!)",
      u"=LOG10(100)+ATAN2(1,1)+DAYS360(A1,B1)", u"=(A1,B2)", u"=((1+2))*3", u"=\"\"",
  };
  for (const char16_t* text : texts) {
    SheetsContext context;
    // The entry "={=SUM(...)}" becomes "{=SUM(...)}", because an array formula's text starts with
    // its brace.
    const std::u16string source = text[1] == u'{' ? std::u16string(text + 1) : std::u16string(text);
    const Encoded first = Encode(source, context);
    EXPECT_EQ(Utf8(first.readBack), Utf8(source)) << Utf8(source);
    // Re-encoding with the same context keeps the 3-D sheet pairs at the indexes the first pass
    // gave them.
    const Encoded second = Encode(first.readBack, context);
    EXPECT_EQ(second.tokens, first.tokens) << Utf8(source);
  }
}

struct DecodeCase {
  const char* name;
  std::vector<uint8_t> tokens;
  const char16_t* text;
};

const DecodeCase kXlrdCases[] = {
#include "FormulaDecodeCases.inc"
};

// Tokens other programs write (with attributes, other classes and jump tables): decoded,
// encoded and decoded again, the text is the same, and a second encoding gives the same tokens.
TEST(FormulaEncoder, TokensOfOtherProgramsRoundTripThroughText) {
  for (const DecodeCase& c : kXlrdCases) {
    SheetsContext context;
    // Decoded through SheetsContext, so the 3-D tokens get that workbook's prefixes before being
    // encoded again.
    const std::u16string text = RPNToString(c.tokens, {}, context);
    const Encoded encoded = Encode(text, context);
    EXPECT_EQ(Utf8(encoded.readBack), Utf8(text)) << c.name;
    EXPECT_EQ(Encode(encoded.readBack, context).tokens, encoded.tokens) << c.name;
  }
}

// An array constant is a token of 7 unused bytes; its values follow all the tokens: columns - 1
// (u8), rows - 1 (u16), then each value with its kind. The bytes of =SUM({1,2,3}) after the
// tokens are those LibreOffice writes for the same formula.
TEST(FormulaEncoder, WritesArrayConstantsAfterTheTokens) {
  SheetsContext context;
  const Encoded sum = Encode(u"=SUM({1,2,3})", context);
  EXPECT_EQ(sum.tokens, (std::vector<uint8_t>{0x60, 0, 0, 0, 0, 0, 0, 0, 0x42, 1, 4, 0}));
  TParseString parser(u"=SUM({1,2,3})", context);
  parser.Parse();
  const std::vector<uint8_t> libreOffice = Hex("020000" "01000000000000f03f" "010000000000000040" "010000000000000840");
  EXPECT_EQ(parser.Extra(), libreOffice);
  // The 2-byte token length, plus 12 token bytes, plus the constants' bytes.
  EXPECT_EQ(parser.TotalSize(), 2u + 12u + libreOffice.size());

  TParseString mixed(u"=INDEX({1,-2.5;\"ș\",TRUE;#N/A,\"\"},3,1)", context);
  mixed.Parse();
  EXPECT_EQ(Utf8(mixed.ReadBack()), "=INDEX({1,-2.5;\"ș\",TRUE;#N/A,\"\"},3,1)");
  const std::vector<uint8_t> extra = Hex("010200"               // 2 columns, 3 rows
                                         "01000000000000f03f"   // 1
                                         "01000000000000" "04c0"  // -2.5
                                         "020100011902"         // "ș", one 16-bit character
                                         "040100000000000000"   // TRUE
                                         "102a00000000000000"   // #N/A
                                         "02000000");           // ""
  EXPECT_EQ(mixed.Extra(), extra);
  // Blanks around the values are not kept; two arrays keep their values in token order.
  TParseString two(u"=SUM( { 1 , 2 } )+COUNT({\"a\";\"b\"})", context);
  two.Parse();
  EXPECT_EQ(Utf8(two.ReadBack()), "=SUM( {1,2})+COUNT({\"a\";\"b\"})");
}

TEST(FormulaEncoder, CopiesTheResultWithItsLength) {
  SheetsContext context;
  TParseString parser(u"=1+2", context);
  parser.Parse();
  // 7 bytes of tokens: two 3-byte integers and the addition.
  ASSERT_EQ(parser.TotalSize(), 2u + 7u);
  std::vector<uint8_t> bytes(3 + parser.TotalSize(), 0xEE);
  parser.CopyToPtr(bytes.data(), 3);
  // The three leading 0xEE bytes are untouched. From the offset onward come the 16-bit token
  // length 7 and then the tokens.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 7, 0, 0x1E, 1, 0, 0x1E, 2, 0, 0x03}));
}

}  // namespace
}  // namespace zav::xls

#include "OtherPrograms.h"
#include "WorkSheet.h"
#include "WorkbookFile.h"
#include "WorkbookParseContext.h"

namespace zav::xls {
namespace {

// Every formula of the workbooks other programs wrote (cells and defined names): its text,
// encoded and decoded again, is the same text, and encoding that text again gives the same
// tokens.
TEST(FormulaEncoder, EveryFormulaOfOtherProgramsWorkbooksGoesRound) {
  std::string missing;
  int formulas = 0;
  // Fixtures that are not installed are named in missing instead of being skipped silently.
  for (const test::OtherWorkbook& book : test::OtherWorkbooks(missing)) {
    TWorkbook workbook;
    TXlsStorageList kept;
    LoadWorkbookFile(book.path.string(), workbook, kept);
    // Parses the text with the context of the given sheet, checks that the read-back matches it,
    // and checks that a second parse gives the same tokens.
    auto check = [&](const std::u16string& text, int sheet) {
      TWorkbookParseContext context(workbook, sheet);
      TParseString first(text, context);
      first.Parse();
      EXPECT_EQ(Utf8(first.ReadBack()), Utf8(text)) << book.path;
      TParseString second(first.ReadBack(), context);
      second.Parse();
      EXPECT_EQ(second.Tokens(), first.Tokens()) << book.path << " " << Utf8(text);
      ++formulas;
    };
    for (int s = 0; s < workbook.SheetCount(); ++s) {
      TWorkSheet* sheet = workbook.WorkSheet(s);
      if (!sheet) continue;
      for (TFormulaRecord* formula : sheet->CellList().Formulas())
        check(workbook.FormulaText(s, formula->Row(), formula->Column()), s);
    }
    // Names are decoded in the context of sheet 0. A local name is parsed for its own sheet, and a
    // global name (-1) for sheet 0 through the max.
    TWorkbookFormulaContext names(workbook, 0);
    for (int n = 0; n < workbook.Globals().Names().Count(); ++n) {
      const TNameRecord& name = *workbook.Globals().Names().Name(n);
      if (name.Tokens().empty()) continue;
      check(RPNToString(name.Tokens(), name.Extra(), names), std::max(0, name.SheetIndex()));
    }
  }
  // A fixture that is not installed fails the test instead of lowering the count.
  EXPECT_TRUE(missing.empty()) << "not installed: " << missing;
  EXPECT_GT(formulas, 30);  // the fixtures hold formulas of every kind
}

}  // namespace
}  // namespace zav::xls
