#pragma once
// Turning formula text into the tokens a FORMULA record stores: a recursive-descent parser that
// writes its tokens in reverse Polish order, then reads them back to text so that a formula the
// engine could not show again is refused at once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FormulaDecoder.h"

namespace zav::xls {

/// What the parser asks of the workbook around a formula, besides what reading it back needs.
/// The defaults know no other sheets, no defined names and no add-in functions.
class TFormulaParseContext : public TFormulaContext {
 public:
  /// The EXTERNSHEET index for the sheet part of a 3-D reference, as a reference's text writes
  /// it without quotes and "!": a sheet name, "first:last", or an external book's part. Found,
  /// or added for sheets of this workbook; a text naming no sheet raises "Invalid sheet: %s".
  virtual int ExternSheetIndex(std::u16string_view sheetText);
  /// The 1-based index of the NAME record of a defined name; 0 when there is none.
  virtual int DefinedNameIndex(std::u16string_view name) const { return 0; }
  /// The name an add-in function the workbook knows is called through: an external name (its
  /// EXTERNSHEET index and 1-based index) or a defined name (its 1-based index).
  struct AddInName {
    bool external = true;
    int externSheet = 0;
    int nameIndex = 0;
  };
  virtual std::optional<AddInName> AddInFunction(std::u16string_view upperName) const { return std::nullopt; }
};

class TParseString {
 public:
  TParseString(std::u16string formula, TFormulaParseContext& context);

  /// Parses the text (which starts with "=", or is "{=...}" for an array formula) and checks
  /// that the tokens read back; array constants ("{1,2;3,4}") go into Extra. Failures raise the
  /// parser's messages, each with the formula.
  void Parse();

  const std::vector<uint8_t>& Tokens() const { return tokens_; }
  /// The array constants that follow the tokens.
  const std::vector<uint8_t>& Extra() const { return extra_; }
  /// The text was "{=...}": the cell holds an array formula.
  bool IsArrayFormula() const { return array_; }
  /// The formula text the tokens read back as.
  const std::u16string& ReadBack() const { return readBack_; }

  /// Bytes of the result: the token length (u16), the tokens, the extra data.
  size_t TotalSize() const { return 2 + tokens_.size() + extra_.size(); }
  void CopyToPtr(uint8_t* destination, size_t offset) const;

  static constexpr size_t kMaxLength = 1024;
  /// The most columns an array constant holds.
  static constexpr int kMaxArrayColumns = 256;

 private:
  enum class Kind { Operand, Parenthesis };
  // What a parsed part ends with: whitespace before the part is read back in front of the text
  // of the token at `anchor` (the last token of its leftmost operand).
  struct Part {
    Kind kind = Kind::Operand;
    size_t anchor = 0;
  };
  // Whitespace before a part of the formula: the stored form keeps a count of blanks and one of
  // line breaks.
  struct Whitespace {
    int spaces = 0;
    int returns = 0;
  };
  struct Operator {
    std::u16string_view text;
    uint8_t token;
  };

  // Grammar, lowest precedence first.
  void Expression(uint8_t cls);
  void Comparison(uint8_t cls);
  void Concatenation(uint8_t cls);
  void Additive(uint8_t cls);
  void Multiplicative(uint8_t cls);
  void Power(uint8_t cls);
  void Percent(uint8_t cls);
  void Binary(uint8_t cls, void (TParseString::*operand)(uint8_t), std::initializer_list<Operator> operators);
  void PercentOperand(uint8_t cls);
  void Operand(uint8_t cls);
  Part Spaced(uint8_t cls, Part (TParseString::*parse)(uint8_t));
  Part Unary(uint8_t cls);
  Part ReferenceLevel(uint8_t cls, Part (TParseString::*operand)(uint8_t), char16_t symbol, uint8_t token);
  Part Union(uint8_t cls);
  Part Intersection(uint8_t cls);
  Part Range(uint8_t cls);
  Part Factor(uint8_t cls);

  // Factors.
  Part Parenthesis(uint8_t cls);
  void Number();
  void String();
  void ErrorLiteral();
  void ArrayConstant();
  void ArrayItem(std::vector<uint8_t>& values);
  double ReadNumber();
  std::u16string ReadString();
  uint8_t ReadErrorCode();
  static void AppendCharacters(std::vector<uint8_t>& bytes, std::u16string_view text, bool wide);
  void Identifier(uint8_t cls);
  void QuotedSheet(uint8_t cls);
  void SheetReference(std::u16string_view sheetText, uint8_t cls);
  void FunctionCall(std::u16string_view name, uint8_t cls);
  int Arguments(const struct TXlsFunction* function);
  bool CellReference(uint8_t cls, std::optional<int> externSheet);
  bool Cell(int& row, uint16_t& columnWord);

  // Text.
  char16_t Peek(size_t ahead = 0) const;
  Whitespace SkipSpaces();
  bool AtOperandStart() const;
  [[noreturn]] void UnexpectedChar() const;
  [[noreturn]] void UnexpectedEnd() const;

  // Tokens.
  void Emit(std::initializer_list<uint8_t> bytes);
  void EmitWord(uint16_t value);
  void SpacesBefore(size_t anchor, uint8_t type, Whitespace whitespace);
  void EmitSpaces(uint8_t type, Whitespace whitespace);

  std::u16string formula_;
  std::u16string_view text_;  // the text parsed: the formula, or the inside of "{...}"
  size_t offset_ = 0;         // where text_ starts in formula_, for positions in messages
  size_t position_ = 0;
  TFormulaParseContext& context_;
  std::vector<uint8_t> tokens_;
  std::vector<uint8_t> extra_;
  size_t lastTokenStart_ = 0;
  bool commaSeparatesArguments_ = false;
  bool array_ = false;
  std::u16string readBack_;
};

}  // namespace zav::xls
