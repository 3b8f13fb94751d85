/*
 * Turns formula text into the tokens of a formula in reverse Polish order, then reads them back
 * through RPNToString to produce readBack_. Parse resets all state and then runs a recursive
 * descent. Each grammar level calls the next, tighter level for its operands and emits an
 * operator's token after the tokens of its operands. Whitespace becomes space attribute tokens,
 * placed where the reader expects them. Array constants collect in extra_, which follows all
 * tokens, and CopyToPtr writes the byte count, the tokens and then extra_, so it must follow a
 * successful Parse.
 */
#include "FormulaEncoder.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "FormulaTokens.h"
#include "FunctionTable.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Class bits that go into the 0x60 part of a token byte; WithClass keeps the low five bits of the
// base. For example WithClass(0x44, 0x20) gives 0x24.
constexpr uint8_t kReferenceClass = 0x20, kValueClass = 0x40, kArrayClass = 0x60;

uint8_t WithClass(uint8_t base, uint8_t cls) { return static_cast<uint8_t>((base & 0x1F) | cls); }

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Backslash and dot count as name characters, so a name such as "a.b" is read as one identifier.
bool IsIdentifierChar(char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'_' || c == u'\\' || c == u'.'; }
char16_t UpperLetter(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Maps a function's parameter type letter to a token class; "-" is read as a value, and any other
// letter raises LogicalError.
uint8_t ArgumentClass(char16_t letter) {
  switch (letter) {
    case u'V':
    case u'-': return kValueClass;
    case u'R': return kReferenceClass;
    case u'A': return kArrayClass;
    default: RaiseXls(XlsMessage::LogicalError);
  }
}

// A function's return class of 1 gives reference and 2 gives array; any other value gives value.
uint8_t ReturnClass(uint8_t returnClass) {
  return returnClass == 1 ? kReferenceClass : returnClass == 2 ? kArrayClass : kValueClass;
}

// Arithmetic gives values: its operands are read as values where a reference was asked for.
uint8_t OperandClass(uint8_t cls) { return cls == kReferenceClass ? kValueClass : cls; }

struct ErrorText {
  std::u16string_view text;
  uint8_t code;
};
// Codes written with the error token and with array error items; ReadErrorCode compares each text
// against the upper-cased formula text.
constexpr ErrorText kErrors[] = {{u"#NULL!", 0x00}, {u"#DIV/0!", 0x07}, {u"#VALUE!", 0x0F}, {u"#REF!", 0x17},
                                    {u"#NAME?", 0x1D}, {u"#NUM!", 0x24},  {u"#N/A", 0x2A}};

}  // namespace

// The base context knows no sheets, so any sheet-qualified reference raises InvalidSheet.
int TFormulaParseContext::ExternSheetIndex(std::u16string_view sheetText) {
  RaiseXls(XlsMessage::InvalidSheet, {WideToUtf8(sheetText)});
}

TParseString::TParseString(std::u16string formula, TFormulaParseContext& context)
    : formula_(std::move(formula)), context_(context) {}

// The leading word counts tokens and extra together, and Parse refuses more than 0xFFFF bytes so
// that the count fits. The destination needs room for 2 plus both sizes from offset.
void TParseString::CopyToPtr(uint8_t* destination, size_t offset) const {
  SetWord(destination, offset, static_cast<uint16_t>(tokens_.size() + extra_.size()));
  std::memcpy(destination + offset + 2, tokens_.data(), tokens_.size());
  if (!extra_.empty()) std::memcpy(destination + offset + 2 + tokens_.size(), extra_.data(), extra_.size());
}

void TParseString::Parse() {
  tokens_.clear();
  extra_.clear();
  readBack_.clear();
  lastTokenStart_ = 0;
  commaSeparatesArguments_ = false;
  const std::string formula = WideToUtf8(formula_);
  if (formula_.size() > kMaxLength) RaiseXls(XlsMessage::FormulaTooLong, {formula});
  text_ = formula_;
  offset_ = 0;
  // "{=...}" marks an array formula: the braces are dropped from text_, and offset_ keeps reported
  // positions counted in the full formula.
  array_ = formula_.size() >= 3 && formula_.front() == u'{' && formula_[1] == u'=' && formula_.back() == u'}';
  if (array_) {
    text_ = std::u16string_view(formula_).substr(1, formula_.size() - 2);
    offset_ = 1;
  }
  if (text_.empty() || text_[0] != u'=') RaiseXls(XlsMessage::FormulaMustStartWithEquals, {formula});
  position_ = 1;
  // The top level is parsed in value class.
  Expression(kValueClass);
  SkipSpaces();  // blanks after the last operand are not kept
  if (position_ < text_.size()) UnexpectedChar();
  if (tokens_.size() + extra_.size() > 0xFFFF) RaiseXls(XlsMessage::FormulaTooLong, {formula});
  // The tokens are read back at once, so readBack_ shows the text that the stored form stands for.
  const std::u16string back = RPNToString(tokens_, extra_, context_);
  readBack_ = array_ ? u"{" + back + u"}" : back;
}

// --- Grammar, lowest precedence first ---

void TParseString::Expression(uint8_t cls) { Comparison(cls); }

void TParseString::Comparison(uint8_t cls) {
  // Two-character operators come first in the list, because Binary takes the first match and "<"
  // would otherwise claim the start of "<=".
  Binary(cls, &TParseString::Concatenation,
         {{u"<=", 0x0A}, {u">=", 0x0C}, {u"<>", 0x0E}, {u"=", 0x0B}, {u"<", 0x09}, {u">", 0x0D}});
}

void TParseString::Concatenation(uint8_t cls) { Binary(cls, &TParseString::Additive, {{u"&", 0x08}}); }

void TParseString::Additive(uint8_t cls) {
  Binary(cls, &TParseString::Multiplicative, {{u"+", 0x03}, {u"-", 0x04}});
}

void TParseString::Multiplicative(uint8_t cls) {
  Binary(cls, &TParseString::Power, {{u"*", 0x05}, {u"/", 0x06}});
}

void TParseString::Power(uint8_t cls) { Binary(cls, &TParseString::PercentOperand, {{u"^", 0x07}}); }

// Operands joined by the operators of one level, each operator's token after its right operand.
// Whitespace before an operator is read back in front of it, so its attribute goes right before
// the operator's token.
void TParseString::Binary(uint8_t cls, void (TParseString::*operand)(uint8_t),
                          std::initializer_list<Operator> operators) {
  (this->*operand)(cls);
  // Left-associative: "1-2-3" emits 1, 2, minus, 3, minus.
  for (;;) {
    const size_t before = position_;
    const Whitespace whitespace = SkipSpaces();
    const Operator* found = nullptr;
    for (const Operator& op : operators) {
      if (text_.substr(position_, op.text.size()) == op.text) {
        found = &op;
        break;
      }
    }
    if (!found) {
      // Without an operator the blanks stay unread, so the caller can decide what they mean, for
      // example the intersection or the end of an argument.
      position_ = before;
      return;
    }
    position_ += found->text.size();
    (this->*operand)(OperandClass(cls));
    // Only the first operand keeps the caller's class; right operands go through OperandClass, so
    // a reference request becomes value.
    EmitSpaces(0, whitespace);
    Emit({found->token});
  }
}

// A postfix "%" wraps everything already emitted for the operand, so "5%%" gives two percent
// tokens after the number.
void TParseString::PercentOperand(uint8_t cls) {
  Operand(cls);
  for (;;) {
    const size_t before = position_;
    SkipSpaces();  // blanks before "%" cannot be stored
    if (Peek() != u'%') {
      position_ = before;
      return;
    }
    ++position_;
    Emit({0x14});
  }
}

void TParseString::Operand(uint8_t cls) { Spaced(cls, &TParseString::Unary); }

// A part of the formula with the whitespace before it. The reader puts pending whitespace before
// the text of the next operand it builds, so the attribute goes right before the token that
// completes the part's leftmost operand (as "before an opening parenthesis" when that operand is
// one in parentheses).
TParseString::Part TParseString::Spaced(uint8_t cls, Part (TParseString::*parse)(uint8_t)) {
  // If the input ends after the blanks, the error is reported before the operand is parsed.
  const Whitespace whitespace = SkipSpaces();
  if (position_ >= text_.size()) UnexpectedEnd();
  const Part part = (this->*parse)(cls);
  // The attribute is inserted before the anchor token rather than appended, because the tokens for
  // the part are already emitted. Type 2 is used when the part is a parenthesis.
  SpacesBefore(part.anchor, part.kind == Kind::Parenthesis ? 2 : 0, whitespace);
  return part;
}

// A sign token follows its operand's tokens, and it becomes the part's anchor. "--A1" emits A1 and
// then two minus tokens.
TParseString::Part TParseString::Unary(uint8_t cls) {
  const char16_t c = Peek();
  if (c != u'+' && c != u'-') return Union(cls);
  ++position_;
  Spaced(OperandClass(cls), &TParseString::Unary);
  Emit({static_cast<uint8_t>(c == u'+' ? 0x12 : 0x13)});
  return {Kind::Operand, lastTokenStart_};
}

// The reference operators keep the leftmost operand's anchor: the reader writes whitespace
// pending at them between their two operands.
TParseString::Part TParseString::ReferenceLevel(uint8_t cls, Part (TParseString::*operand)(uint8_t),
                                                char16_t symbol, uint8_t token) {
  const Part part = (this->*operand)(cls);
  for (;;) {
    const size_t before = position_;
    const Whitespace whitespace = SkipSpaces();
    if (Peek() != symbol) {
      position_ = before;
      return part;
    }
    ++position_;
    // The right operand is always parsed in reference class, whatever class the caller asked for.
    Spaced(kReferenceClass, operand);
    EmitSpaces(0, whitespace);
    Emit({token});
  }
}

TParseString::Part TParseString::Union(uint8_t cls) {
  // Inside a function's arguments "," separates arguments, so the union level is skipped and
  // Arguments handles the comma.
  if (commaSeparatesArguments_) return Intersection(cls);
  return ReferenceLevel(cls, &TParseString::Intersection, u',', 0x10);
}

// One blank between two references is the intersection operator; more blanks are whitespace
// before the right one.
TParseString::Part TParseString::Intersection(uint8_t cls) {
  // The intersection binds tighter than union but looser than ":", so "A1:B2 C3" intersects the
  // area A1:B2 with C3.
  const Part part = Range(cls);
  for (;;) {
    const size_t before = position_;
    if (Peek() != u' ') return part;
    SkipSpaces();
    // Only blanks followed by the start of a reference count as an intersection; "A1 +1" leaves
    // the blanks for Binary.
    if (!AtOperandStart()) {
      position_ = before;
      return part;
    }
    // Only the first blank is consumed. Spaced reads the rest as whitespace before the right
    // operand, so "A1   B1" stores one operator and an attribute of 2 blanks.
    position_ = before + 1;
    Spaced(kReferenceClass, &TParseString::Range);
    Emit({0x0F});
  }
}

TParseString::Part TParseString::Range(uint8_t cls) {
  return ReferenceLevel(cls, &TParseString::Factor, u':', 0x11);
}

// Peek gives '\0' at the end, so the end is checked separately before the character is tested.
TParseString::Part TParseString::Factor(uint8_t cls) {
  const char16_t c = Peek();
  if (position_ >= text_.size()) UnexpectedEnd();
  if (IsDigit(c)) Number();
  else if (c == u'(') return Parenthesis(cls);
  else if (c == u'"') String();
  else if (c == u'{') ArrayConstant();
  else if (c == u'#') ErrorLiteral();
  else if (c == u'\'') QuotedSheet(cls);
  else if (IsLetter(c) || c == u'$' || c == u'\\' || c == u'_') Identifier(cls);
  else UnexpectedChar();
  // For every factor except a parenthesis, the anchor is the start of the last token emitted,
  // which is the factor's own or its function's token.
  return {Kind::Operand, lastTokenStart_};
}

// --- Factors ---

TParseString::Part TParseString::Parenthesis(uint8_t cls) {
  ++position_;
  // The flag is saved and restored, so "SUM((A1,B1))" treats the inner comma as a union and the
  // outer level still separates arguments.
  const bool separates = commaSeparatesArguments_;
  commaSeparatesArguments_ = false;  // inside parentheses "," is the union again
  Expression(cls);
  const Whitespace closing = SkipSpaces();
  if (Peek() != u')') RaiseXls(XlsMessage::MissingClosingParenthesis, {WideToUtf8(formula_)});
  ++position_;
  commaSeparatesArguments_ = separates;
  // Blanks before ")" become a type 4 attribute placed just before the parenthesis token.
  EmitSpaces(4, closing);
  Emit({0x15});
  return {Kind::Parenthesis, lastTokenStart_};
}

void TParseString::Number() {
  const double value = ReadNumber();
  // Whole numbers from 0 to 65535 take the short Int token with a 16-bit word, so 3 is an Int
  // while 3.5 and 70000 are 8-byte Num tokens. Only digits start a Number, so negatives come from
  // the unary minus.
  if (value >= 0 && value <= 65535 && value == std::floor(value)) {
    Emit({Token::Int});
    EmitWord(static_cast<uint16_t>(value));
    return;
  }
  Emit({Token::Num});
  uint8_t bytes[8];
  SetDouble(bytes, 0, value);
  tokens_.insert(tokens_.end(), bytes, bytes + 8);
}

double TParseString::ReadNumber() {
  const size_t start = position_;
  while (IsDigit(Peek())) ++position_;
  if (Peek() == u'.') {
    ++position_;
    while (IsDigit(Peek())) ++position_;
  }
  // An exponent is taken only if a digit follows, directly or after a sign. In "2E" the E is left
  // unread, and it then raises an unexpected-character error.
  if ((Peek() == u'e' || Peek() == u'E') &&
      (IsDigit(Peek(1)) || ((Peek(1) == u'+' || Peek(1) == u'-') && IsDigit(Peek(2))))) {
    position_ += IsDigit(Peek(1)) ? 1 : 2;
    while (IsDigit(Peek())) ++position_;
  }
  const std::string digits = WideToUtf8(text_.substr(start, position_ - start));
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // If the conversion fails, for example because the value is out of range, the error points back
  // at the start of the number.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    position_ = start;
    UnexpectedChar();
  }
  return value;
}

void TParseString::String() {
  const std::u16string text = ReadString();
  const bool wide = IsWide(text);
  // The Str token stores a one-byte length, which ReadString caps at 255, and a flag for two-byte
  // characters.
  Emit({Token::Str, static_cast<uint8_t>(text.size()), static_cast<uint8_t>(wide ? 1 : 0)});
  AppendCharacters(tokens_, text, wide);
}

std::u16string TParseString::ReadString() {
  ++position_;
  std::u16string text;
  for (;;) {
    if (position_ >= text_.size()) RaiseXls(XlsMessage::UnterminatedString, {WideToUtf8(formula_)});
    const char16_t c = text_[position_++];
    if (c == u'"') {
      // A doubled quote stands for one quote, so "a""b" reads as a"b.
      if (Peek() != u'"') break;
      ++position_;
    }
    text += c;
  }
  // A string constant holds at most 255 characters.
  if (text.size() > 255) RaiseXls(XlsMessage::FormulaTooLong, {WideToUtf8(formula_)});
  return text;
}

void TParseString::ErrorLiteral() { Emit({Token::Err, ReadErrorCode()}); }

uint8_t TParseString::ReadErrorCode() {
  for (const auto& [literal, code] : kErrors) {
    if (WideUpperCase98(text_.substr(position_, literal.size())) == literal) {
      position_ += literal.size();
      return code;
    }
  }
  UnexpectedChar();
}

// {1,2;"a",TRUE}: rows (";") of as many columns (",") each, of numbers, texts, booleans and
// errors. The token holds 7 unused bytes; the constants follow all the tokens, in the order of
// their tokens.
void TParseString::ArrayConstant() {
  ++position_;  // "{"
  std::vector<uint8_t> values;
  int columns = 0, rows = 0, column = 0;
  for (;;) {
    SkipSpaces();
    ArrayItem(values);
    ++column;
    SkipSpaces();
    const char16_t c = Peek();
    // At kMaxArrayColumns a further "," is not accepted and raises an unexpected-character error.
    if (c == u',' && column < kMaxArrayColumns) {
      ++position_;
      continue;
    }
    if (c != u';' && c != u'}') UnexpectedChar();
    // Each row must have as many items as the first; {1,2;3} is refused at its closing brace.
    if (rows > 0 && column != columns) UnexpectedChar();  // every row as wide as the first
    columns = column;
    column = 0;
    ++rows;
    ++position_;
    if (c == u'}') break;
  }
  // The array token carries no data itself. Its constants are appended to extra_ in the order that
  // array tokens appear.
  Emit({WithClass(Token::Array, kArrayClass), 0, 0, 0, 0, 0, 0, 0});
  // Columns minus 1 as one byte, then rows minus 1 as two bytes: {1,2;3,4} gives 1, 1, 0 followed
  // by four 9-byte numbers.
  extra_.push_back(static_cast<uint8_t>(columns - 1));
  extra_.push_back(static_cast<uint8_t>(rows - 1));
  extra_.push_back(static_cast<uint8_t>((rows - 1) >> 8));
  extra_.insert(extra_.end(), values.begin(), values.end());
}

// One constant of an array: its kind byte and 8 bytes (a number, or a boolean or error code
// followed by 7 unused bytes), or a text with its count and option byte.
void TParseString::ArrayItem(std::vector<uint8_t>& values) {
  const char16_t c = Peek();
  if (position_ >= text_.size()) UnexpectedEnd();
  if (c == u'"') {
    const std::u16string text = ReadString();
    const bool wide = IsWide(text);
    // Unlike the Str token, an array text stores its length as two bytes.
    values.insert(values.end(), {0x02, static_cast<uint8_t>(text.size()), static_cast<uint8_t>(text.size() >> 8),
                                 static_cast<uint8_t>(wide ? 1 : 0)});
    AppendCharacters(values, text, wide);
    return;
  }
  if (c == u'#') {
    values.insert(values.end(), {0x10, ReadErrorCode(), 0, 0, 0, 0, 0, 0, 0});
    return;
  }
  if (IsLetter(c)) {
    const size_t start = position_;
    while (IsLetter(Peek())) ++position_;
    const std::u16string upper = WideUpperCase98(text_.substr(start, position_ - start));
    if (upper != u"TRUE" && upper != u"FALSE")
      RaiseXls(XlsMessage::UnexpectedIdentifier, {WideToUtf8(text_.substr(start, position_ - start)), WideToUtf8(formula_)});
    values.insert(values.end(), {0x04, static_cast<uint8_t>(upper == u"TRUE" ? 1 : 0), 0, 0, 0, 0, 0, 0, 0});
    return;
  }
  // A sign is allowed only directly before a number, and it is applied to the value that was read.
  const bool negative = c == u'-';
  if (c == u'-' || c == u'+') ++position_;
  if (!IsDigit(Peek())) UnexpectedChar();
  const double value = ReadNumber();
  uint8_t bytes[9] = {0x01};
  SetDouble(bytes, 1, negative ? -value : value);
  values.insert(values.end(), bytes, bytes + 9);
}

void TParseString::AppendCharacters(std::vector<uint8_t>& bytes, std::u16string_view text, bool wide) {
  for (char16_t c : text) {
    // Narrow text keeps only the low byte of each character; wide text adds the high byte after
    // it.
    bytes.push_back(static_cast<uint8_t>(c));
    if (wide) bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
}

// A name: a cell or area, a function call, a sheet before "!", a boolean or a defined name.
void TParseString::Identifier(uint8_t cls) {
  const size_t start = position_;
  if (Peek() == u'$') {
    if (!CellReference(cls, std::nullopt)) UnexpectedChar();
    return;
  }
  size_t end = start;
  while (end < text_.size() && (IsIdentifierChar(text_[end]) || text_[end] == u':')) ++end;
  if (end < text_.size() && text_[end] == u'!') {
    position_ = end + 1;
    SheetReference(text_.substr(start, end - start), cls);
    return;
  }
  end = start;
  while (end < text_.size() && IsIdentifierChar(text_[end])) ++end;
  const std::u16string_view name = text_.substr(start, end - start);
  if (end < text_.size() && text_[end] == u'(') {
    position_ = end;
    FunctionCall(name, cls);
    return;
  }
  // A cell is tried before names are looked up, so text like "AB12" is always a reference and
  // never a defined name.
  if (CellReference(cls, std::nullopt)) return;
  position_ = end;
  const std::u16string upper = WideUpperCase98(name);
  if (upper == u"TRUE" || upper == u"FALSE") {
    Emit({Token::Bool, static_cast<uint8_t>(upper == u"TRUE" ? 1 : 0)});
    return;
  }
  // Defined-name indexes are 1-based; 0 or less means the name is unknown. The Name token stores
  // the index and a zero word.
  if (const int index = context_.DefinedNameIndex(name); index > 0) {
    Emit({WithClass(Token::Name, cls)});
    EmitWord(static_cast<uint16_t>(index));
    EmitWord(0);
    return;
  }
  RaiseXls(XlsMessage::UnexpectedIdentifier, {WideToUtf8(name), WideToUtf8(formula_)});
}

// 'Sheet name'!A1, a doubled quote standing for one.
void TParseString::QuotedSheet(uint8_t cls) {
  ++position_;
  std::u16string sheet;
  for (;;) {
    if (position_ >= text_.size()) UnexpectedEnd();
    const char16_t c = text_[position_++];
    if (c == u'\'') {
      // A doubled quote stands for one quote in the sheet name, so 'It''s'!A1 names the sheet
      // It's.
      if (Peek() != u'\'') break;
      ++position_;
    }
    sheet += c;
  }
  if (Peek() != u'!') UnexpectedChar();
  ++position_;
  SheetReference(sheet, cls);
}

void TParseString::SheetReference(std::u16string_view sheetText, uint8_t cls) {
  const int externSheet = context_.ExternSheetIndex(sheetText);
  if (!CellReference(cls, externSheet)) UnexpectedChar();
}

void TParseString::FunctionCall(std::u16string_view name, uint8_t cls) {
  const std::u16string upper = WideUpperCase98(name);
  const TXlsFunction* function = FindFunction(upper);
  // The add-in lookup runs only when no built-in function matches the upper-cased name.
  const auto addIn = function ? std::nullopt : context_.AddInFunction(upper);
  if (!function && !addIn) RaiseXls(XlsMessage::FunctionNotFound, {WideToUtf8(name), WideToUtf8(formula_)});
  ++position_;  // "("
  if (addIn) {
    // An add-in function is called through function 255 with its name as first argument.
    if (addIn->external) {
      // The name token is emitted before the arguments so that the reader sees it as the first
      // argument of function 255.
      Emit({Token::NameX});
      EmitWord(static_cast<uint16_t>(addIn->externSheet));
    } else {
      Emit({Token::Name});
    }
    EmitWord(static_cast<uint16_t>(addIn->nameIndex));
    EmitWord(0);
  }
  const int count = Arguments(function);
  if (!function) {
    // The argument count byte includes the name, so at most 126 real arguments are allowed.
    if (count + 1 > 0x7F)
      RaiseXls(XlsMessage::InvalidParameterCount, {WideToUtf8(name), 0LL, static_cast<long long>(count)});
    Emit({WithClass(Token::FuncVar, kValueClass), static_cast<uint8_t>(count + 1)});
    EmitWord(kAddInFunction);
    return;
  }
  if (count < function->MinArgs || count > function->MaxArgs)
    RaiseXls(XlsMessage::InvalidParameterCount,
             {WideToUtf8(name), static_cast<long long>(function->MinArgs), static_cast<long long>(count)});
  const uint8_t returnClass = ReturnClass(function->ReturnClass);
  // Functions with a fixed number of arguments use Func, which has no count byte; FuncVar stores
  // the count.
  if (function->MinArgs == function->MaxArgs) {
    Emit({WithClass(Token::Func, returnClass)});
  } else {
    Emit({WithClass(Token::FuncVar, returnClass), static_cast<uint8_t>(count)});
  }
  EmitWord(static_cast<uint16_t>(function->Index));
  (void)cls;
}

// The arguments up to ")": each in the class the function asks for; an empty one is a missing
// argument. Blanks after an argument cannot be stored and are dropped.
int TParseString::Arguments(const TXlsFunction* function) {
  const bool separates = commaSeparatesArguments_;
  commaSeparatesArguments_ = true;
  int count = 0;
  const size_t start = position_;
  SkipSpaces();
  // "F()" and "F(  )" count zero arguments and emit no MissArg.
  if (Peek() == u')') {
    ++position_;
    commaSeparatesArguments_ = separates;
    return 0;
  }
  position_ = start;
  for (;;) {
    const size_t before = position_;
    SkipSpaces();
    // An empty argument emits MissArg, so "IF(A1,,2)" has three arguments with the middle one
    // missing.
    if (Peek() == u',' || Peek() == u')') {
      Emit({Token::MissArg});
    } else {
      position_ = before;
      // Parameter classes are looked up by argument index; add-in arguments are always parsed as
      // values.
      Expression(function ? ArgumentClass(function->ParamType(count)) : kValueClass);
    }
    ++count;
    SkipSpaces();
    // Running out of text inside the argument list is reported as a missing ")".
    if (position_ >= text_.size()) RaiseXls(XlsMessage::MissingClosingParenthesis, {WideToUtf8(formula_)});
    const char16_t c = Peek();
    if (c == u')') break;
    if (c != u',') UnexpectedChar();
    ++position_;
  }
  ++position_;
  commaSeparatesArguments_ = separates;
  return count;
}

// One cell "[$]A[$]1": false (position unchanged) when the text is no cell. A column past IV or
// a row outside 1..65536 is refused.
bool TParseString::Cell(int& row, uint16_t& columnWord) {
  const size_t start = position_;
  const bool absoluteColumn = Peek() == u'$';
  if (absoluteColumn) ++position_;
  int letters = 0, column = 0;
  // At most three letters are read, so that a fourth letter is seen as a name character and the
  // text is refused.
  while (IsLetter(Peek()) && letters < 3) {
    // Letters form a base-26 column: "AB" gives 1*26+2 = 28, stored as 27. "IW" gives 257, which
    // InvalidColumn refuses.
    column = column * 26 + (UpperLetter(Peek()) - u'A' + 1);
    ++letters;
    ++position_;
  }
  const bool absoluteRow = Peek() == u'$';
  if (absoluteRow) ++position_;
  long number = 0;
  int digits = 0;
  while (IsDigit(Peek())) {
    // Stopping accumulation once the value passes 65536 keeps a long digit run from overflowing
    // while still being refused as a row.
    if (number <= 65536) number = number * 10 + (Peek() - u'0');  // reading stops past 65536
    ++digits;
    ++position_;
  }
  // Text like "A1B" or a three-letter column is not a cell, and it falls back to other readings
  // with the position unchanged.
  if (letters == 0 || letters > 2 || digits == 0 || IsIdentifierChar(Peek()) || Peek() == u'(') {
    position_ = start;
    return false;
  }
  if (column > 256) RaiseXls(XlsMessage::InvalidColumn, {static_cast<long long>(column)});
  if (number < 1 || number > 65536) RaiseXls(XlsMessage::InvalidRow, {static_cast<long long>(number)});
  row = static_cast<int>(number) - 1;
  // An absent "$" sets the relative bits: "B$3" gives row 2 and column word 1 | 0x4000.
  columnWord = static_cast<uint16_t>((column - 1) | (absoluteColumn ? 0 : 0x4000) | (absoluteRow ? 0 : 0x8000));
  return true;
}

bool TParseString::CellReference(uint8_t cls, std::optional<int> externSheet) {
  int row1 = 0, row2 = 0;
  uint16_t column1 = 0, column2 = 0;
  if (!Cell(row1, column1)) return false;
  bool area = false;
  if (Peek() == u':') {
    const size_t colon = position_++;
    // If no cell follows ":", the position returns to the colon so that Range can read it as the
    // range operator, as in "A1:B1:C1" or "A1:Name".
    area = Cell(row2, column2);
    if (!area) position_ = colon;
  }
  if (area) PutAreaInOrder(row1, row2, column1, column2);
  // The token carries a sheet word only when a sheet was named, then the row or rows, then the
  // column word or words.
  const uint8_t base = externSheet ? (area ? Token::Area3d : Token::Ref3d) : (area ? Token::Area : Token::Ref);
  Emit({WithClass(base, cls)});
  if (externSheet) EmitWord(static_cast<uint16_t>(*externSheet));
  EmitWord(static_cast<uint16_t>(row1));
  if (area) EmitWord(static_cast<uint16_t>(row2));
  EmitWord(column1);
  if (area) EmitWord(column2);
  return true;
}

// --- Text ---

char16_t TParseString::Peek(size_t ahead) const {
  return position_ + ahead < text_.size() ? text_[position_ + ahead] : u'\0';
}

TParseString::Whitespace TParseString::SkipSpaces() {
  Whitespace whitespace;
  for (; position_ < text_.size(); ++position_) {
    const char16_t c = text_[position_];
    // Blanks and carriage returns are counted; a line feed is skipped without counting, so CRLF
    // counts as one line break.
    if (c == u' ') ++whitespace.spaces;
    else if (c == u'\r') ++whitespace.returns;
    else if (c != u'\n') break;
  }
  return whitespace;
}

bool TParseString::AtOperandStart() const {
  const char16_t c = Peek();
  // Digits, quotes and "{" are not included, so blanks before a number or a string never form an
  // intersection.
  return IsLetter(c) || c == u'$' || c == u'\'' || c == u'(' || c == u'_' || c == u'\\';
}

void TParseString::UnexpectedChar() const {
  // At the end of the text this is reported as an unexpected end, and the 1-based position counts
  // any leading "{".
  if (position_ >= text_.size()) UnexpectedEnd();
  RaiseXls(XlsMessage::UnexpectedChar, {WideToUtf8(std::u16string(1, Peek())),
                                        static_cast<long long>(offset_ + position_ + 1), WideToUtf8(formula_)});
}

void TParseString::UnexpectedEnd() const { RaiseXls(XlsMessage::UnexpectedEndOfFormula, {WideToUtf8(formula_)}); }

// --- Tokens ---

void TParseString::Emit(std::initializer_list<uint8_t> bytes) {
  // Every emitter passes through here, so lastTokenStart_ always marks the latest token. It serves
  // as the anchor for whitespace before an operand.
  lastTokenStart_ = tokens_.size();
  tokens_.insert(tokens_.end(), bytes);
}

void TParseString::EmitWord(uint16_t value) {
  tokens_.push_back(static_cast<uint8_t>(value));
  tokens_.push_back(static_cast<uint8_t>(value >> 8));
}

namespace {

// Space attributes: line breaks (type + 1) first, then blanks, at most 255 of each per token.
std::vector<uint8_t> SpaceTokens(uint8_t type, int spaces, int returns) {
  std::vector<uint8_t> bytes;
  auto add = [&bytes](uint8_t kind, int count) {
    // Runs longer than 255 are split: 300 blanks give one attribute of 255 and one of 45.
    for (; count > 0; count -= 255)
      bytes.insert(bytes.end(), {Token::Attr, AttrFlag::Space, kind, static_cast<uint8_t>(std::min(count, 255))});
  };
  // The line break attribute uses type + 1 and goes before the blank attribute for the same spot.
  add(static_cast<uint8_t>(type + 1), returns);
  add(type, spaces);
  return bytes;
}

}  // namespace

void TParseString::EmitSpaces(uint8_t type, Whitespace whitespace) {
  const std::vector<uint8_t> bytes = SpaceTokens(type, whitespace.spaces, whitespace.returns);
  tokens_.insert(tokens_.end(), bytes.begin(), bytes.end());
}

void TParseString::SpacesBefore(size_t anchor, uint8_t type, Whitespace whitespace) {
  const std::vector<uint8_t> bytes = SpaceTokens(type, whitespace.spaces, whitespace.returns);
  tokens_.insert(tokens_.begin() + static_cast<std::ptrdiff_t>(anchor), bytes.begin(), bytes.end());
  // The insertion moves later tokens along, so the remembered token start moves with them when it
  // is at or after the anchor.
  if (lastTokenStart_ >= anchor) lastTokenStart_ += bytes.size();
}

}  // namespace zav::xls
