/*
 * Turns a formula's token stream, stored in reverse Polish order, into formula text. RPNToString
 * walks the tokens from first to last, each sized by TokenSize. Operands push their text onto an
 * OperandStack, and operators and function calls pop their operands and push the joined result.
 * Each stack entry is only an index into a TextTree, so the whole text is written out once at the
 * end. Array constants and memory-area ranges are read from the extra bytes in the order their
 * tokens appear, and TFormulaContext supplies sheet, name, array and table text.
 */
#include "FormulaDecoder.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "FormulaTokens.h"
#include "FunctionTable.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

// The default context writes "#REF!" for any sheet prefix and "#NAME?" for any external name, and
// raises for array and table formulas.
std::u16string TFormulaContext::SheetPrefix(int) const { return u"#REF!"; }
std::u16string TFormulaContext::ExternNameText(int, int) const { return u"#NAME?"; }
std::u16string TFormulaContext::ArrayFormulaText(int, int) const { RaiseXls(XlsMessage::CantFindSharedFormula); }
std::u16string TFormulaContext::TableInputText(int, int) const { RaiseXls(XlsMessage::CantFindSharedFormula); }

std::u16string FmlaFloatToStr(double value) {
  char buffer[400];
  // Plain digits from 0.00001 up to 15 integer digits, an exponent beyond.
  const double magnitude = std::fabs(value);
  // 1e15 itself is not plain: it becomes "1E15", while 999999999999999 stays in digits and 0 is
  // written as "0".
  const bool plain = value == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 plain ? std::chars_format::fixed : std::chars_format::scientific)
                       .ptr;
  std::string text(buffer, end);
  // Exponents are written as "1E-7" and "1E20".
  if (const auto e = text.find('e'); e != std::string::npos) {
    std::string mantissa = text.substr(0, e), exponent = text.substr(e + 1);
    std::string sign;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') sign = "-";
      exponent.erase(0, 1);
    }
    // Leading zeros go, but at least one digit stays: "00" has no non-zero digit, so the erase
    // count is size - 1 and "0" remains.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    text = mantissa + "E" + sign + exponent;
  }
  return Utf8ToWide(text);
}

std::u16string ErrorCodeText(uint8_t code) {
  switch (code) {
    case 0x00: return u"#NULL!";
    case 0x07: return u"#DIV/0!";
    case 0x0F: return u"#VALUE!";
    case 0x17: return u"#REF!";
    case 0x1D: return u"#NAME?";
    case 0x24: return u"#NUM!";
    case 0x2A: return u"#N/A";
    // Any other code, such as 0x01, is written as "#XLS_UNKNOWN" and does not raise.
    default: return u"#XLS_UNKNOWN";
  }
}

// A clear bit 0x4000 makes the column absolute and a clear bit 0x8000 makes the row absolute. For
// example, row 4 with word 0x0002 gives "$", the text for column 3, "$5". The column byte is
// 0-based and is passed to EncodeColumn plus one.
std::u16string CellReferenceText(int row, uint16_t columnWord) {
  std::u16string text;
  if (!(columnWord & 0x4000)) text += u'$';
  text += Utf8ToWide(EncodeColumn((columnWord & 0xFF) + 1));
  if (!(columnWord & 0x8000)) text += u'$';
  text += Utf8ToWide(std::to_string(row + 1));
  return text;
}

namespace {

// Reads bytes of the array constants that follow the tokens.
class ExtraReader {
 public:
  explicit ExtraReader(std::span<const uint8_t> extra) : extra_(extra) {}
  // Raises ErrorReadingRecord when fewer than count bytes remain. The subtraction cannot wrap
  // because position_ only grows by counts that passed this check.
  const uint8_t* Take(size_t count) {
    if (count > extra_.size() - position_) RaiseXls(XlsMessage::ErrorReadingRecord);
    const uint8_t* bytes = extra_.data() + position_;
    position_ += count;
    return bytes;
  }

 private:
  std::span<const uint8_t> extra_;
  size_t position_ = 0;
};

std::u16string ArrayConstantText(ExtraReader& extra) {
  // The first byte is the column count less one and the following word is the row count less one.
  // A 2 by 2 array with values 1, 2, 3 and 4 reads as "{1,2;3,4}".
  const uint8_t* size = extra.Take(3);
  const int columns = size[0] + 1;
  const int rows = GetWord(size, 1) + 1;
  std::u16string text = u"{";
  for (int r = 0; r < rows; ++r) {
    if (r > 0) text += u';';
    for (int c = 0; c < columns; ++c) {
      if (c > 0) text += u',';
      const uint8_t kind = *extra.Take(1);
      switch (kind) {
        // An empty value uses 8 bytes and adds no text between its commas.
        case 0x00: extra.Take(8); break;
        case 0x01: text += FmlaFloatToStr(GetDouble(extra.Take(8), 0)); break;
        case 0x02: {
          const uint16_t count = GetWord(extra.Take(2), 0);
          const bool wide = *extra.Take(1) & 0x01;
          const uint8_t* chars = extra.Take(size_t{count} * (wide ? 2 : 1));
          std::u16string value(count, u'\0');
          // Narrow strings store one byte per character and wide ones a 2-byte word each, chosen
          // by bit 0 of the flag byte.
          for (size_t i = 0; i < count; ++i) value[i] = wide ? GetWord(chars, 2 * i) : chars[i];
          text += QuotedText(value, u'"');
          break;
        }
        // Booleans and errors also take 8 bytes each, and only the first byte is read.
        case 0x04: text += *extra.Take(8) ? u"TRUE" : u"FALSE"; break;
        case 0x10: text += ErrorCodeText(*extra.Take(8)); break;
        default: RaiseXls(XlsMessage::ErrorReadingRecord);
      }
    }
  }
  return text + u'}';
}

std::u16string BinaryOperator(uint8_t folded) {
  static const char16_t* const kOperators[] = {u"+", u"-", u"*", u"/", u"^", u"&", u"<", u"<=", u"=",
                                                u">=", u">", u"<>", u" ", u",", u":"};
  // Folded ids from Token::Add onward index this table in order, so the table's order must follow
  // the token numbering.
  return kOperators[folded - Token::Add];
}

// The texts of the operands as they are built: each is a node that is either a piece of text or
// a sequence of other nodes. Operators join their operands without copying them, and the whole
// formula is written out once at the end, so its text costs time in proportion to its length
// however deep it nests.
class TextTree {
 public:
  int Leaf(std::u16string text) {
    nodes_.push_back({std::move(text), {}});
    return static_cast<int>(nodes_.size()) - 1;
  }
  int Join(std::vector<int> parts) {
    nodes_.push_back({{}, std::move(parts)});
    return static_cast<int>(nodes_.size()) - 1;
  }
  // Walks the tree depth first with an explicit path instead of recursion, so deep nesting cannot
  // overflow the call stack. A node's own text is written before its parts, and the part counter
  // is advanced before the child is pushed.
  std::u16string Write(int root) const {
    std::u16string text;
    std::vector<std::pair<int, size_t>> path{{root, 0}};
    while (!path.empty()) {
      auto& [node, next] = path.back();
      const Node& current = nodes_[static_cast<size_t>(node)];
      if (next == 0) text += current.text;
      if (next < current.parts.size()) {
        const int child = current.parts[next++];
        path.push_back({child, 0});
      } else {
        path.pop_back();
      }
    }
    return text;
  }

 private:
  struct Node {
    std::u16string text;
    std::vector<int> parts;
  };
  std::vector<Node> nodes_;
};

// One operand on the stack: its text, and the name it stands for when it is a defined or
// external name (an add-in call names its function so).
struct Operand {
  // An index of a node in the TextTree.
  int text;
  std::optional<std::u16string> name;
};

// The operand stack with the whitespace waiting for the next operand or parenthesis; every
// push takes the pending whitespace away.
class OperandStack {
 public:
  explicit OperandStack(TextTree& tree) : tree_(tree) {}
  // Clearing all three strings here keeps spaces recorded for one operand from attaching to a
  // later one.
  void Push(int text, std::optional<std::u16string> name = std::nullopt) {
    items_.push_back({text, std::move(name)});
    BeforeOperand.clear();
    BeforeOpening.clear();
    BeforeClosing.clear();
  }
  /// Pushes an operand after the spaces recorded before it.
  void PushOperand(std::vector<int> parts, std::optional<std::u16string> name = std::nullopt) {
    // The pending spaces become the first part, ahead of the operand's own text.
    if (!BeforeOperand.empty()) parts.insert(parts.begin(), tree_.Leaf(BeforeOperand));
    Push(tree_.Join(std::move(parts)), std::move(name));
  }
  Operand Pop() {
    if (items_.empty()) RaiseXls(XlsMessage::StringStackEmpty);
    Operand top = std::move(items_.back());
    items_.pop_back();
    return top;
  }
  /// Pops count operands, in their original order.
  std::vector<Operand> PopMany(int count) {
    std::vector<Operand> operands(static_cast<size_t>(count));
    // Fills from the back because the top of the stack holds the last argument. Asking for more
    // operands than the stack holds raises StringStackEmpty.
    for (int i = count - 1; i >= 0; --i) operands[static_cast<size_t>(i)] = Pop();
    return operands;
  }
  std::u16string BeforeOperand, BeforeOpening, BeforeClosing;

 private:
  TextTree& tree_;
  std::vector<Operand> items_;
};

const TXlsFunction& FunctionOf(uint16_t id, uint8_t tokenId) {
  const TXlsFunction* function = FunctionById(id);
  if (!function) RaiseXls(XlsMessage::TokenNotSupported, {static_cast<long long>(tokenId)});
  return *function;
}

// Types 0 and 1 come before an operand, 2 and 3 before an opening parenthesis, and 4 and 5 before
// a closing one. Odd types repeat a carriage return and even types a space, count times, and other
// types are ignored.
void RecordSpaces(OperandStack& stack, uint8_t type, uint8_t count) {
  const std::u16string text(count, (type & 1) ? u'\r' : u' ');
  switch (type) {
    case 0:
    case 1: stack.BeforeOperand += text; break;
    case 2:
    case 3: stack.BeforeOpening += text; break;
    case 4:
    case 5: stack.BeforeClosing += text; break;
    default: break;
  }
}

}  // namespace

namespace {

// NAME(argument, argument, ...) of a function call.
void PushCall(OperandStack& stack, TextTree& tree, std::u16string_view name, const std::vector<Operand>& arguments) {
  // For example, a function named SUM with operands "A1" and "2" becomes the parts "SUM(", A1,
  // ",", 2, ")".
  std::vector<int> parts{tree.Leaf(std::u16string(name) + u"(")};
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) parts.push_back(tree.Leaf(u","));
    parts.push_back(arguments[i].text);
  }
  parts.push_back(tree.Leaf(u")"));
  stack.PushOperand(std::move(parts));
}

// An add-in call is function 255 whose first argument is the name of the function it calls.
void PushAddInCall(OperandStack& stack, TextTree& tree, const TFormulaContext& context,
                   std::vector<Operand> arguments) {
  // Without a leading name operand, the call is written under function 255's own name with all of
  // its arguments.
  if (arguments.empty() || !arguments[0].name) {
    PushCall(stack, tree, FunctionById(kAddInFunction)->Name, arguments);
    return;
  }
  const std::u16string name = context.AddInFunctionName(*arguments[0].name);
  arguments.erase(arguments.begin());
  PushCall(stack, tree, name, arguments);
}

// The cell ranges a memory-area token keeps after the tokens: a count, then 8 bytes each.
void SkipMemAreaRanges(ExtraReader& extra) {
  const uint16_t count = GetWord(extra.Take(2), 0);
  // The ranges are only skipped, which keeps later array constants read from the right offset.
  extra.Take(size_t{count} * 8);
}

}  // namespace

std::u16string TFormulaContext::AddInFunctionName(std::u16string_view nameText) const {
  constexpr std::u16string_view kFuturePrefix = u"_xlfn.";
  // For example, "_xlfn.CONCAT" becomes "CONCAT", and names without the prefix stay as they are.
  if (nameText.starts_with(kFuturePrefix)) nameText.remove_prefix(kFuturePrefix.size());
  return std::u16string(nameText);
}

std::u16string RPNToString(std::span<const uint8_t> tokens, std::span<const uint8_t> extra,
                           const TFormulaContext& context) {
  TextTree tree;
  OperandStack stack(tree);
  ExtraReader extraReader(extra);
  // Set by Exp and Tbl tokens, whose text already comes in braces, so no "=" is put in front of
  // the result.
  bool linkedFormula = false;
  auto leaf = [&tree](std::u16string text) { return tree.Leaf(std::move(text)); };
  auto pushText = [&](std::u16string text) { stack.PushOperand({leaf(std::move(text))}); };

  size_t position = 0;
  while (position < tokens.size()) {
    const size_t size = TokenSize(tokens, position);
    const uint8_t id = tokens[position];
    const uint8_t folded = FoldTokenId(id);
    const uint8_t* data = tokens.data() + position + 1;
    switch (folded) {
      case Token::Exp:
        pushText(u"{" + context.ArrayFormulaText(GetWord(data, 0), GetWord(data, 2)) + u"}");
        linkedFormula = true;
        break;
      case Token::Tbl:
        pushText(u"{=TABLE(" + context.TableInputText(GetWord(data, 0), GetWord(data, 2)) + u")}");
        linkedFormula = true;
        break;
      case Token::UPlus:
      case Token::UMinus: {
        const Operand operand = stack.Pop();
        stack.PushOperand({leaf(folded == Token::UPlus ? u"+" : u"-"), operand.text});
        break;
      }
      case Token::Percent: {
        const Operand operand = stack.Pop();
        stack.PushOperand({operand.text, leaf(u"%")});
        break;
      }
      case Token::Paren: {
        const Operand operand = stack.Pop();
        // The whitespace is copied here because PushOperand clears it.
        const std::u16string opening = stack.BeforeOpening, closing = stack.BeforeClosing;
        stack.PushOperand({leaf(opening + u"("), operand.text, leaf(closing + u")")});
        break;
      }
      case Token::MissArg: pushText(u""); break;
      case Token::Str: {
        // The first byte is the character count and bit 0 of the second byte marks wide
        // characters, which start at data + 2.
        const size_t count = data[0];
        const bool wide = data[1] & 0x01;
        std::u16string text(count, u'\0');
        for (size_t i = 0; i < count; ++i) text[i] = wide ? GetWord(data + 2, 2 * i) : data[2 + i];
        pushText(QuotedText(text, u'"'));
        break;
      }
      case Token::Attr:
        // A sum attribute wraps the single top operand in a call to function 4. A space attribute
        // only records whitespace, and any other attribute adds nothing.
        if (data[0] & AttrFlag::Sum) {
          const Operand operand = stack.Pop();
          PushCall(stack, tree, FunctionById(4)->Name, {operand});
        } else if (data[0] & AttrFlag::Space) {
          RecordSpaces(stack, data[1], data[2]);
        }
        break;
      case Token::MemArea: SkipMemAreaRanges(extraReader); break;
      case 0x1A:
      case 0x1B:
      case Token::MemNoMem:
      case Token::MemNoMemN:
      case Token::MemAreaN:
      case Token::MemErr:
      case Token::MemFunc: break;
      case Token::Err: pushText(ErrorCodeText(data[0])); break;
      case Token::Bool: pushText(data[0] ? u"TRUE" : u"FALSE"); break;
      // The word is unsigned, so integers run from 0 to 65535.
      case Token::Int: pushText(Utf8ToWide(std::to_string(GetWord(data, 0)))); break;
      case Token::Num: pushText(FmlaFloatToStr(GetDouble(data, 0))); break;
      case Token::Array: pushText(ArrayConstantText(extraReader)); break;
      case Token::Func:
      case Token::FuncVar: {
        const bool variable = folded == Token::FuncVar;
        // A variable call keeps its argument count in the low 7 bits of its first byte and its
        // function number after it. A fixed call has no count and takes the function's MinArgs
        // operands.
        const uint16_t functionId = GetWord(data, variable ? 1 : 0);
        if (variable && functionId == kAddInFunction) {
          PushAddInCall(stack, tree, context, stack.PopMany(data[0] & 0x7F));
          break;
        }
        const TXlsFunction& function = FunctionOf(functionId, id);
        const int count = variable ? (data[0] & 0x7F) : function.MinArgs;
        PushCall(stack, tree, function.Name, stack.PopMany(count));
        break;
      }
      case Token::Name: {
        const int index = GetWord(data, 0);
        // Names are numbered from 1, and any index outside 1..NameCount raises IndexOutOfRange.
        if (index < 1 || index > context.NameCount())
          RaiseXls(XlsMessage::IndexOutOfRange,
                   {static_cast<long long>(index), std::string("Name"), 1LL, static_cast<long long>(context.NameCount())});
        std::u16string name = context.NameText(index);
        // The name is kept with the operand so that an add-in call can use it as its function's
        // name.
        stack.PushOperand({leaf(name)}, name);
        break;
      }
      case Token::NameX: {
        std::u16string name = context.ExternNameText(GetWord(data, 0), GetWord(data, 2));
        stack.PushOperand({leaf(name)}, name);
        break;
      }
      case Token::Ref:
      case Token::RefN: pushText(CellReferenceText(GetWord(data, 0), GetWord(data, 2))); break;
      case Token::Area:
      case Token::AreaN:
        // Area tokens hold their two rows first and then their two column words, so rows are read
        // at 0 and 2 and columns at 4 and 6.
        pushText(CellReferenceText(GetWord(data, 0), GetWord(data, 4)) + u":" +
                 CellReferenceText(GetWord(data, 2), GetWord(data, 6)));
        break;
      case Token::RefErr:
      case Token::AreaErr:
      case Token::RefErr3d:
      case Token::AreaErr3d: pushText(u"#REF!"); break;
      case Token::Ref3d:
        // The 3-D forms put the sheet word first, so their row and column words start two bytes
        // later.
        pushText(context.SheetPrefix(GetWord(data, 0)) + CellReferenceText(GetWord(data, 2), GetWord(data, 4)));
        break;
      case Token::Area3d:
        pushText(context.SheetPrefix(GetWord(data, 0)) + CellReferenceText(GetWord(data, 2), GetWord(data, 6)) + u":" +
                 CellReferenceText(GetWord(data, 4), GetWord(data, 8)));
        break;
      default:
        if (folded >= Token::Add && folded <= Token::Range) {
          const Operand right = stack.Pop();
          const Operand left = stack.Pop();
          // Pending spaces were recorded after the right operand was pushed, so they go before the
          // symbol. For example, Int 1, Int 2, a space attribute of type 0 and count 1, and then
          // Add give "1 +2".
          const std::u16string spaces = stack.BeforeOperand;
          stack.Push(tree.Join({left.text, leaf(spaces + BinaryOperator(folded)), right.text}));
        } else {
          RaiseXls(XlsMessage::TokenNotSupported, {static_cast<long long>(id)});
        }
    }
    position += size;
  }
  const std::u16string text = tree.Write(stack.Pop().text);
  // Array and table formulas are returned in braces without the leading "=".
  return linkedFormula ? text : u"=" + text;
}

}  // namespace zav::xls
