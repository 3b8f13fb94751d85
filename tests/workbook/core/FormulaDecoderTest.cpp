// Formula tokens to text: the texts xlrd's decompiler gives for the same tokens, and what only
// this engine writes (whitespace, parentheses, array and table formulas, names, failures).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormulaDecoder.h"
#include "FunctionTable.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

struct DecodeCase {
  const char* name;
  std::vector<uint8_t> tokens;
  const char16_t* text;
};

const DecodeCase kXlrdCases[] = {
#include "FormulaDecodeCases.inc"
};

std::string Utf8(const std::u16string& text) { return WideToUtf8(text); }

std::u16string Decode(const std::vector<uint8_t>& tokens, const TFormulaContext& context = TFormulaContext(),
                      const std::vector<uint8_t>& extra = {}) {
  return RPNToString(tokens, extra, context);
}

std::string FailureOf(const std::vector<uint8_t>& tokens, const TFormulaContext& context = TFormulaContext()) {
  try {
    Decode(tokens, context);
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "no failure";
}

TEST(FormulaDecoder, GivesTheTextXlrdGivesForTheSameTokens) {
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
  const std::vector<uint8_t> tokens = {0x60, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> extra = {1, 1, 0};  // 2 columns, 2 rows
  auto number = [&extra](double value) {
    extra.push_back(0x01);
    extra.resize(extra.size() + 8);
    SetDouble(extra.data(), extra.size() - 8, value);
  };
  number(1);
  extra.insert(extra.end(), {0x02, 2, 0, 0, 'a', '"'});
  extra.insert(extra.end(), {0x04, 1, 0, 0, 0, 0, 0, 0, 0});
  extra.insert(extra.end(), {0x10, 0x2A, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Utf8(Decode(tokens, TFormulaContext(), extra)), "={1,\"a\"\"\";TRUE,#N/A}");
}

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
  EXPECT_EQ(Utf8(Decode({0x23, 1, 0, 0, 0, 0x43, 2, 0, 0, 0, 0x05}, context)), "=Total*Rate");
  EXPECT_EQ(Utf8(Decode({0x3A, 0, 0, 4, 0, 0x02, 0x00}, context)), "='Plan 1'!$C$5");
  EXPECT_EQ(Utf8(Decode({0x3B, 1, 0, 0, 0, 9, 0, 0x00, 0xC0, 0x01, 0xC0}, context)), "=Sheet2!A1:B10");
  EXPECT_EQ(Utf8(Decode({0x3C, 1, 0, 0, 0, 0, 0, 0x2A, 0, 0, 0, 0, 0x03}, context)), "=#REF!+#REF!");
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
  for (const auto& r : refusals) EXPECT_EQ(FailureOf(r.tokens, context), r.message) << r.what;
}

TEST(FormulaDecoder, WritesNumbersInTheirShortestForm) {
  EXPECT_EQ(Utf8(FmlaFloatToStr(0.1)), "0.1");
  EXPECT_EQ(Utf8(FmlaFloatToStr(-2.5)), "-2.5");
  EXPECT_EQ(Utf8(FmlaFloatToStr(1e-7)), "1E-7");
  EXPECT_EQ(Utf8(FmlaFloatToStr(1e20)), "1E20");
  EXPECT_EQ(Utf8(FmlaFloatToStr(123456789)), "123456789");
}

TEST(FunctionTable, HoldsEveryIdInOrder) {
  const auto& table = FunctionTable();
  for (int id = 0; id < kFunctionCount; ++id) EXPECT_EQ(table[static_cast<size_t>(id)].Index, id);
  EXPECT_EQ(Utf8(std::u16string(table[53].Name)), "NotAFunction53");
  EXPECT_EQ(table[53].MaxArgs, 0);
  EXPECT_EQ(Utf8(std::u16string(table[367].Name)), "VARA");
  EXPECT_EQ(Utf8(std::u16string(table[215].Name)), "DBCS");
  int functions = 0;
  for (const auto& f : table) functions += f.Name.starts_with(u"NotAFunction") ? 0 : 1;
  EXPECT_EQ(functions, 247);
}

TEST(FunctionTable, FindsFunctionsByNameAndKnowsTheirClasses) {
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
  EXPECT_EQ(index->ParamType(0), u'R');
  EXPECT_EQ(index->ParamType(3), u'V');
  EXPECT_EQ(FindFunction(u"SUM")->ParamType(29), u'R');
  EXPECT_EQ(FindFunction(u"PI")->ParamType(0), u'-');
}

}  // namespace
}  // namespace zav::xls
