// Formula tokens to text: the texts xlrd's decompiler gives for the same tokens, and what only
// this engine writes (whitespace, parentheses, array and table formulas, names, failures).

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FormulaDecoder.h"
#include "FunctionTable.h"
#include "LinearGrowth.h"
#include "XlrdCheck.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

// One decoding example: a label, the tokens, and the text expected back.
struct DecodeCase {
  const char* name;
  std::vector<uint8_t> tokens;
  const char16_t* text;
};

// Filled from FormulaDecodeCases.inc. The encoder test includes the same file, so both tests check
// the same token streams.
const DecodeCase kXlrdCases[] = {
#include "FormulaDecodeCases.inc"
};

std::string Utf8(const std::u16string& text) { return WideToUtf8(text); }

// Wraps RPNToString with no extra bytes by default. The extra bytes hold what follows the tokens,
// such as array-constant values and memory-area ranges.
std::u16string Decode(const std::vector<uint8_t>& tokens, const TFormulaContext& context = TFormulaContext(),
                      const std::vector<uint8_t>& extra = {}) {
  return RPNToString(tokens, extra, context);
}

// Returns the exception message, or "no failure" if nothing was thrown. A missing refusal then
// shows up as a plain string mismatch in the table.
std::string FailureOf(const std::vector<uint8_t>& tokens, const TFormulaContext& context = TFormulaContext()) {
  try {
    Decode(tokens, context);
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "no failure";
}

TEST(FormulaDecoder, GivesTheTextXlrdGivesForTheSameTokens) {
  // The case name is streamed into each failure message.
  for (const auto& c : kXlrdCases) EXPECT_EQ(Utf8(Decode(c.tokens)), Utf8(c.text)) << c.name;
}

TEST(FormulaDecoder, RestoresSpacesAndParentheses) {
  // =( A1 +B1 ): spaces before an operand, before "(" and before ")".
  const std::vector<uint8_t> tokens = {0x19, 0x40, 0x00, 0x01, 0x24, 0x00, 0x00, 0x00, 0xC0,  // " A1"
                                       0x24, 0x00, 0x00, 0x01, 0xC0,                          // B1
                                       0x19, 0x40, 0x00, 0x01, 0x03,                          // " +"
                                       0x19, 0x40, 0x04, 0x01, 0x15};                         // " )"
  EXPECT_EQ(Utf8(Decode(tokens)), "=( A1 +B1 )");
}

TEST(FormulaDecoder, WritesArrayConstants) {
  // An array-constant token followed by its 7 zero bytes; the values come from extra.
  const std::vector<uint8_t> tokens = {0x60, 0, 0, 0, 0, 0, 0, 0};
  // Both sizes are stored as one less than the count, so 1 and 1 mean 2 by 2.
  std::vector<uint8_t> extra = {1, 1, 0};  // 2 columns, 2 rows
  // Appends a number value: its kind byte, followed by the 8-byte double.
  auto number = [&extra](double value) {
    extra.push_back(0x01);
    extra.resize(extra.size() + 8);
    SetDouble(extra.data(), extra.size() - 8, value);
  };
  number(1);
  extra.insert(extra.end(), {0x02, 2, 0, 0, 'a', '"'});
  extra.insert(extra.end(), {0x04, 1, 0, 0, 0, 0, 0, 0, 0});
  extra.insert(extra.end(), {0x10, 0x2A, 0, 0, 0, 0, 0, 0, 0});
  // Values are written row by row, with commas between columns and semicolons between rows. The
  // quote inside the string is doubled, so a" reads as "a""".
  EXPECT_EQ(Utf8(Decode(tokens, TFormulaContext(), extra)), "={1,\"a\"\"\";TRUE,#N/A}");
}

// Gives fixed answers: two names, "Total" for index 1 and "Rate" for every other index. Extern
// sheet 0 has a quoted prefix because its sheet name contains a space.
class WorkbookContext : public TFormulaContext {
 public:
  int NameCount() const override { return 2; }
  std::u16string NameText(int index) const override { return index == 1 ? u"Total" : u"Rate"; }
  std::u16string SheetPrefix(int externSheet) const override { return externSheet == 0 ? u"'Plan 1'!" : u"Sheet2!"; }
  std::u16string ArrayFormulaText(int row, int column) const override {
    return row == 4 && column == 1 ? u"=SUM(A1:A3*B1:B3)" : u"?";
  }
  std::u16string TableInputText(int, int) const override { return u"A1,B1"; }
};

TEST(FormulaDecoder, AsksTheWorkbookForNamesSheetsAndLinkedFormulas) {
  const WorkbookContext context;
  // Name index 1 reads as Total and index 2 as Rate, which shows name indexes are one-based.
  EXPECT_EQ(Utf8(Decode({0x23, 1, 0, 0, 0, 0x43, 2, 0, 0, 0, 0x05}, context)), "=Total*Rate");
  EXPECT_EQ(Utf8(Decode({0x3A, 0, 0, 4, 0, 0x02, 0x00}, context)), "='Plan 1'!$C$5");
  EXPECT_EQ(Utf8(Decode({0x3B, 1, 0, 0, 0, 9, 0, 0x00, 0xC0, 0x01, 0xC0}, context)), "=Sheet2!A1:B10");
  EXPECT_EQ(Utf8(Decode({0x3C, 1, 0, 0, 0, 0, 0, 0x2A, 0, 0, 0, 0, 0x03}, context)), "=#REF!+#REF!");
  // A token that points at another cell's array formula prints that cell's text in braces. Here
  // row 4, column 1 is the cell the context answers for.
  EXPECT_EQ(Utf8(Decode({0x01, 4, 0, 1, 0}, context)), "{=SUM(A1:A3*B1:B3)}");
  EXPECT_EQ(Utf8(Decode({0x02, 0, 0, 0, 0}, context)), "{=TABLE(A1,B1)}");
}

TEST(FormulaDecoder, RefusesWhatItCannotRead) {
  const WorkbookContext context;
  struct Refusal {
    const char* what;
    std::vector<uint8_t> tokens;
    const char* message;
  };
  // Name indexes are checked against 1..NameCount, so both 0 and 3 fail with two names. An
  // operator or function with too few operands, and an empty stream, all fail when the decoder
  // pops from an empty stack.
  const Refusal refusals[] = {
      {"token 0x18", {0x18, 0, 0}, "Error reading formula, Token Id: 0x18 is not supported"},
      {"unknown high id", {0x9E, 0, 0}, "Error reading formula, Token Id: 0x9E is not supported"},
      {"unknown function id", {0x41, 0x70, 0x01}, "Error reading formula, Token Id: 0x41 is not supported"},
      {"name index 3 of 2", {0x23, 3, 0, 0, 0}, "The index \"3\" of the property \"Name\" is not in the range 1-2"},
      {"name index 0", {0x23, 0, 0, 0, 0}, "The index \"0\" of the property \"Name\" is not in the range 1-2"},
      {"cut reference", {0x24, 0, 0, 0}, "Error reading record"},
      {"cut string", {0x17, 5, 0, 'a'}, "Error reading record"},
      {"jump table past the end", {0x19, 0x04, 0xFF, 0xFF}, "Error reading record"},
      {"operator without operands", {0x03}, "String Stack is empty"},
      {"function with too few operands", {0x1E, 1, 0, 0x41, 27, 0}, "String Stack is empty"},
      {"no tokens", {}, "String Stack is empty"},
      {"array without its constants", {0x20, 0, 0, 0, 0, 0, 0, 0}, "Error reading record"},
  };
  // The label of each refusal is streamed into its failure message.
  for (const auto& r : refusals) EXPECT_EQ(FailureOf(r.tokens, context), r.message) << r.what;
}

// Tokens of formulas as long as `bytes` allows: spaces and additions (=1+ 255 spaces 1+ ...), and
// parentheses nested around 7.
struct LongFormulas {
  // The stream starts with the number 1. Each step appends a 255-space attribute, another 1, and
  // an addition, and steps counts those appends.
  std::vector<uint8_t> additions = {0x1E, 1, 0};
  size_t steps = 0;
  // The number 7, later padded with parenthesis tokens.
  std::vector<uint8_t> parentheses = {0x1E, 7, 0};
};

LongFormulas LongFormulasOf(size_t bytes) {
  LongFormulas formulas;
  // A step is 8 bytes, so the loop adds one only while the whole step still fits in bytes.
  while (formulas.additions.size() + 8 <= bytes) {
    formulas.additions.insert(formulas.additions.end(), {0x19, 0x40, 0x00, 255, 0x1E, 1, 0, 0x03});
    ++formulas.steps;
  }
  // Padding to exactly bytes leaves bytes - 3 parenthesis tokens after the 3-byte number. Each
  // token wraps the text in one more pair.
  formulas.parentheses.resize(bytes, 0x15);
  return formulas;
}

// Operators join their operands without copying them: the longest formulas a record holds, of
// spaces and additions or of nested parentheses, are read in time proportional to their text
// (timed against formulas a sixteenth as long).
TEST(FormulaDecoder, ReadsTheLongestFormulasQuickly) {
  constexpr size_t kLongest = 0xFFFF - 22;  // the most tokens a FORMULA record holds
  const LongFormulas longest = LongFormulasOf(kLongest);
  const std::u16string sum = Decode(longest.additions);
  // "=1" is 2 characters, and each step adds "+", 255 spaces and "1", which is 257 characters.
  EXPECT_EQ(sum.size(), 2 + longest.steps * (255 + 2));
  EXPECT_EQ(sum.substr(0, 3 + 255 + 1), u"=1+" + std::u16string(255, u' ') + u"1");
  const size_t depth = kLongest - 3;
  EXPECT_EQ(Decode(longest.parentheses), u"=" + std::u16string(depth, u'(') + u"7" + std::u16string(depth, u')'));

  // The tokens are built when the closure is created, so a timed run only decodes.
  auto decodingOf = [](size_t bytes) -> zav::test::TimedWork {
    return [formulas = LongFormulasOf(bytes)] {
      Decode(formulas.additions);
      Decode(formulas.parentheses);
    };
  };
  // The work is compared between kLongest and a sixteenth of it, per the comment above.
  EXPECT_TRUE(zav::test::GrowsLinearly(decodingOf, kLongest));
}

// Functions newer than the format are add-in calls: function 255 whose first argument names the
// function, through a defined name ("_xlfn.IFERROR") or an external name of an add-in ("EOMONTH").
TEST(FormulaDecoder, ReadsAddInCallsByTheirFunctionName) {
  // Every defined name reads as "_xlfn.IFERROR" and every external name reads as "EOMONTH",
  // whatever the index.
  class AddIns : public TFormulaContext {
   public:
    int NameCount() const override { return 1; }
    std::u16string NameText(int) const override { return u"_xlfn.IFERROR"; }
    std::u16string ExternNameText(int, int) const override { return u"EOMONTH"; }
  };
  const AddIns context;
  // The stream is the name token, then 1, 0, the divide, 2, and function 255 with 3 arguments. The
  // name becomes the function and leaves the argument list, and its "_xlfn." prefix is dropped.
  EXPECT_EQ(Utf8(Decode({0x23, 1, 0, 0, 0, 0x1E, 1, 0, 0x1E, 0, 0, 0x06, 0x1E, 2, 0, 0x42, 3, 0xFF, 0x00}, context)),
            "=IFERROR(1/0,2)");
  EXPECT_EQ(Utf8(Decode({0x39, 0, 0, 1, 0, 0, 0, 0x44, 0, 0, 0, 0xC0, 0x1E, 1, 0, 0x42, 3, 0xFF, 0x00}, context)),
            "=EOMONTH(A1,1)");
}

// A memory area keeps its cell ranges after the tokens, before any array constant that follows.
TEST(FormulaDecoder, SkipsTheRangesOfAMemoryArea) {
  // A memory-area token whose 5-byte subexpression is the A1 reference, followed by an array
  // constant and the addition.
  const std::vector<uint8_t> tokens = {0x26, 0, 0, 0, 0, 5, 0, 0x24, 0, 0, 0, 0xC0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0x03};
  std::vector<uint8_t> extra = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // one range of 8 bytes
  extra.insert(extra.end(), {0, 0, 0, 0x01});                  // a 1x1 array constant: the number 4
  extra.resize(extra.size() + 8);
  SetDouble(extra.data(), extra.size() - 8, 4);
  EXPECT_EQ(Utf8(Decode(tokens, TFormulaContext(), extra)), "=A1+{4}");
}

TEST(FormulaDecoder, WritesNumbersInTheirShortestForm) {
  // The shortest text that reads back as the same double. Exponents use "E" with no plus sign and
  // no leading zeros.
  EXPECT_EQ(Utf8(FmlaFloatToStr(0.1)), "0.1");
  EXPECT_EQ(Utf8(FmlaFloatToStr(-2.5)), "-2.5");
  EXPECT_EQ(Utf8(FmlaFloatToStr(1e-7)), "1E-7");
  EXPECT_EQ(Utf8(FmlaFloatToStr(1e20)), "1E20");
  EXPECT_EQ(Utf8(FmlaFloatToStr(123456789)), "123456789");
}

TEST(FunctionTable, HoldsEveryIdInOrder) {
  const auto& table = FunctionTable();
  // Each entry's Index equals its position, so an id can index the table directly.
  for (int id = 0; id < kFunctionCount; ++id) EXPECT_EQ(table[static_cast<size_t>(id)].Index, id);
  // Unused ids are named NotAFunction followed by the id, and take no arguments.
  EXPECT_EQ(Utf8(std::u16string(table[53].Name)), "NotAFunction53");
  EXPECT_EQ(table[53].MaxArgs, 0);
  EXPECT_EQ(Utf8(std::u16string(table[367].Name)), "VARA");
  EXPECT_EQ(Utf8(std::u16string(table[215].Name)), "DBCS");
  int functions = 0;
  // Counts entries whose name is not a NotAFunction placeholder.
  for (const auto& f : table) functions += f.Name.starts_with(u"NotAFunction") ? 0 : 1;
  EXPECT_EQ(functions, 247);
}

TEST(FunctionTable, FindsFunctionsByNameAndKnowsTheirClasses) {
  // "DBSC" also finds entry 215, the same as "DBCS". The lookup is case-sensitive, so "sum" finds
  // nothing.
  ASSERT_NE(FindFunction(u"DBSC"), nullptr);
  EXPECT_EQ(FindFunction(u"DBSC")->Index, 215);
  EXPECT_EQ(FindFunction(u"DBCS")->Index, 215);
  EXPECT_EQ(FindFunction(u"SUM")->Index, 4);
  EXPECT_EQ(FindFunction(u"sum"), nullptr);
  EXPECT_EQ(FindFunction(u"NOSUCH"), nullptr);

  const auto* offset = FindFunction(u"OFFSET");
  EXPECT_TRUE(offset->Volatile);
  EXPECT_EQ(offset->ReturnClass, 1);
  EXPECT_EQ(FindFunction(u"MMULT")->ReturnClass, 2);
  EXPECT_FALSE(FindFunction(u"SUM")->Volatile);
  int volatileCount = 0;
  for (const auto& f : FunctionTable()) volatileCount += f.Volatile ? 1 : 0;
  EXPECT_EQ(volatileCount, 6);

  const auto* index = FindFunction(u"INDEX");
  // ParamType repeats the list's last letter past its end, so SUM's 30th argument is 'R'. A
  // function with no arguments gives '-'.
  EXPECT_EQ(index->ParamType(0), u'R');
  EXPECT_EQ(index->ParamType(3), u'V');
  EXPECT_EQ(FindFunction(u"SUM")->ParamType(29), u'R');
  EXPECT_EQ(FindFunction(u"PI")->ParamType(0), u'-');
}

// Every function against xlrd's own table (python3-xlrd, used as a black box): names, argument
// counts, the class of the result and of each argument (a list's last letter repeats, so both
// lists are compared over all arguments). The entries where this engine's table is meant to
// differ from xlrd's are listed.
TEST(FunctionTable, AgreesWithXlrdsTable) {
  // Prints one line per function: id, name, minimum and maximum argument counts, result class and
  // argument classes. Any class other than V, R or A prints as '-', and an empty list prints as
  // "-".
  const std::string table = test::RunPython(R"(from xlrd import formula as F
for i, (name, lo, hi, flags, known, ret, args) in sorted(F.func_defs.items()):
    print(i, name, lo, hi, ret, ''.join(a if a in 'VRA' else '-' for a in args) or '-')
)",
                                            {});
  ASSERT_EQ(table.find("python failed"), std::string::npos) << table;
  const std::map<int, std::string> differences = {
      {1, "IF returns a reference"},         {14, "FIXED takes one argument at least"},
      {92, "no function 92"},                {100, "CHOOSE returns a reference"},
      {358, "GETPIVOTDATA takes 30 values"}, {360, "PHONETIC takes a reference"}};
  // Repeats the last letter up to count and then cuts to count. For example, "VR" with count 4
  // gives "VRRR", and an empty list becomes "-" first.
  auto expand = [](std::string letters, int count) {
    if (letters.empty()) letters = "-";
    while (static_cast<int>(letters.size()) < count) letters += letters.back();
    return letters.substr(0, static_cast<size_t>(std::max(count, 0)));
  };
  std::istringstream lines(table);
  int id, low, high, compared = 0;
  std::string name, result, arguments;
  while (lines >> id >> name >> low >> high >> result >> arguments) {
    // Skips the listed differences and any id past this engine's table.
    if (differences.count(id) || id >= kFunctionCount) continue;
    const TXlsFunction* ours = FunctionById(id);
    ASSERT_NE(ours, nullptr) << id;
    EXPECT_EQ(Utf8(std::u16string(ours->Name)), name) << id;
    EXPECT_EQ(ours->MinArgs, low) << name;
    EXPECT_EQ(ours->MaxArgs, high) << name;
    // ReturnClass indexes "VRA": 0 is V, 1 is R and 2 is A.
    EXPECT_EQ("VRA"[ours->ReturnClass], result[0]) << name;
    EXPECT_EQ(expand(Utf8(std::u16string(ours->ParamTypes)), high), expand(arguments, high)) << name;
    ++compared;
  }
  // Guards against a table that parsed to almost nothing.
  EXPECT_GT(compared, 240);
}

}  // namespace
}  // namespace zav::xls
