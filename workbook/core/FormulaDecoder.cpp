#include "FormulaDecoder.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "FormulaTokens.h"
#include "FunctionTable.h"
#include "TextStacks.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

std::u16string TFormulaContext::SheetPrefix(int) const { return u"#REF!"; }
std::u16string TFormulaContext::ExternNameText(int, int) const { return u"#NAME?"; }
std::u16string TFormulaContext::ArrayFormulaText(int, int) const { RaiseXls(XlsMessage::CantFindSharedFormula); }
std::u16string TFormulaContext::TableInputText(int, int) const { RaiseXls(XlsMessage::CantFindSharedFormula); }

std::u16string FmlaFloatToStr(double value) {
  char buffer[400];
  // Plain digits from 0.00001 up to 15 integer digits, an exponent beyond.
  const double magnitude = std::fabs(value);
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
    default: return u"#XLS_UNKNOWN";
  }
}

std::u16string CellReferenceText(int row, uint16_t columnWord) {
  std::u16string text;
  if (!(columnWord & 0x4000)) text += u'$';
  text += Utf8ToWide(EncodeColumn((columnWord & 0xFF) + 1));
  if (!(columnWord & 0x8000)) text += u'$';
  text += Utf8ToWide(std::to_string(row + 1));
  return text;
}

namespace {

std::u16string Quoted(std::u16string_view text) {
  std::u16string result = u"\"";
  for (char16_t c : text) {
    if (c == u'"') result += u'"';
    result += c;
  }
  return result + u'"';
}

// Reads bytes of the array constants that follow the tokens.
class ExtraReader {
 public:
  explicit ExtraReader(std::span<const uint8_t> extra) : extra_(extra) {}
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
        case 0x00: extra.Take(8); break;
        case 0x01: text += FmlaFloatToStr(GetDouble(extra.Take(8), 0)); break;
        case 0x02: {
          const uint16_t count = GetWord(extra.Take(2), 0);
          const bool wide = *extra.Take(1) & 0x01;
          const uint8_t* chars = extra.Take(size_t{count} * (wide ? 2 : 1));
          std::u16string value(count, u'\0');
          for (size_t i = 0; i < count; ++i) value[i] = wide ? GetWord(chars, 2 * i) : chars[i];
          text += Quoted(value);
          break;
        }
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
  return kOperators[folded - Token::Add];
}

// Pops count arguments and joins them in their original order.
std::u16string PopArguments(TFormulaStack& stack, int count) {
  std::vector<std::u16string> arguments(static_cast<size_t>(count));
  for (int i = count - 1; i >= 0; --i) arguments[static_cast<size_t>(i)] = stack.Pop();
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += u',';
    text += arguments[static_cast<size_t>(i)];
  }
  return text;
}

const TXlsFunction& FunctionOf(uint16_t id, uint8_t tokenId) {
  const TXlsFunction* function = FunctionById(id);
  if (!function) RaiseXls(XlsMessage::TokenNotSupported, {static_cast<long long>(tokenId)});
  return *function;
}

void RecordSpaces(TFormulaStack& stack, uint8_t type, uint8_t count) {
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

std::u16string RPNToString(std::span<const uint8_t> tokens, std::span<const uint8_t> extra,
                           const TFormulaContext& context) {
  TFormulaStack stack;
  ExtraReader extraReader(extra);
  bool linkedFormula = false;
  auto pushOperand = [&stack](std::u16string text) { stack.Push(stack.BeforeOperand + text); };

  size_t position = 0;
  while (position < tokens.size()) {
    const size_t size = TokenSize(tokens, position);
    const uint8_t id = tokens[position];
    const uint8_t folded = FoldTokenId(id);
    const uint8_t* data = tokens.data() + position + 1;
    switch (folded) {
      case Token::Exp:
        pushOperand(u"{" + context.ArrayFormulaText(GetWord(data, 0), GetWord(data, 2)) + u"}");
        linkedFormula = true;
        break;
      case Token::Tbl:
        pushOperand(u"{=TABLE(" + context.TableInputText(GetWord(data, 0), GetWord(data, 2)) + u")}");
        linkedFormula = true;
        break;
      case Token::UPlus:
      case Token::UMinus: {
        const std::u16string operand = stack.Pop();
        pushOperand((folded == Token::UPlus ? u"+" : u"-") + operand);
        break;
      }
      case Token::Percent: {
        const std::u16string operand = stack.Pop();
        pushOperand(operand + u"%");
        break;
      }
      case Token::Paren: {
        const std::u16string operand = stack.Pop();
        const std::u16string opening = stack.BeforeOpening, closing = stack.BeforeClosing;
        pushOperand(opening + u"(" + operand + closing + u")");
        break;
      }
      case Token::MissArg: pushOperand(u""); break;
      case Token::Str: {
        const size_t count = data[0];
        const bool wide = data[1] & 0x01;
        std::u16string text(count, u'\0');
        for (size_t i = 0; i < count; ++i) text[i] = wide ? GetWord(data + 2, 2 * i) : data[2 + i];
        pushOperand(Quoted(text));
        break;
      }
      case Token::Attr:
        if (data[0] & AttrFlag::Sum) {
          const std::u16string operand = stack.Pop();
          pushOperand(std::u16string(FunctionById(4)->Name) + u"(" + operand + u")");
        } else if (data[0] & AttrFlag::Space) {
          RecordSpaces(stack, data[1], data[2]);
        }
        break;
      case 0x1A:
      case 0x1B:
      case Token::MemNoMem:
      case Token::MemNoMemN:
      case Token::MemArea:
      case Token::MemAreaN:
      case Token::MemErr:
      case Token::MemFunc: break;
      case Token::Err: pushOperand(ErrorCodeText(data[0])); break;
      case Token::Bool: pushOperand(data[0] ? u"TRUE" : u"FALSE"); break;
      case Token::Int: pushOperand(Utf8ToWide(std::to_string(GetWord(data, 0)))); break;
      case Token::Num: pushOperand(FmlaFloatToStr(GetDouble(data, 0))); break;
      case Token::Array: pushOperand(ArrayConstantText(extraReader)); break;
      case Token::Func:
      case Token::FuncVar: {
        const bool variable = folded == Token::FuncVar;
        const TXlsFunction& function = FunctionOf(GetWord(data, variable ? 1 : 0), id);
        const int count = variable ? (data[0] & 0x7F) : function.MinArgs;
        const std::u16string arguments = PopArguments(stack, count);
        pushOperand(std::u16string(function.Name) + u"(" + arguments + u")");
        break;
      }
      case Token::Name: {
        const int index = GetWord(data, 0);
        if (index < 1 || index > context.NameCount())
          RaiseXls(XlsMessage::IndexOutOfRange,
                   {static_cast<long long>(index), std::string("Name"), 1LL, static_cast<long long>(context.NameCount())});
        pushOperand(context.NameText(index));
        break;
      }
      case Token::NameX: pushOperand(context.ExternNameText(GetWord(data, 0), GetWord(data, 2))); break;
      case Token::Ref:
      case Token::RefN: pushOperand(CellReferenceText(GetWord(data, 0), GetWord(data, 2))); break;
      case Token::Area:
      case Token::AreaN:
        pushOperand(CellReferenceText(GetWord(data, 0), GetWord(data, 4)) + u":" +
                    CellReferenceText(GetWord(data, 2), GetWord(data, 6)));
        break;
      case Token::RefErr:
      case Token::AreaErr:
      case Token::RefErr3d:
      case Token::AreaErr3d: pushOperand(u"#REF!"); break;
      case Token::Ref3d:
        pushOperand(context.SheetPrefix(GetWord(data, 0)) + CellReferenceText(GetWord(data, 2), GetWord(data, 4)));
        break;
      case Token::Area3d:
        pushOperand(context.SheetPrefix(GetWord(data, 0)) + CellReferenceText(GetWord(data, 2), GetWord(data, 6)) +
                    u":" + CellReferenceText(GetWord(data, 4), GetWord(data, 8)));
        break;
      default:
        if (folded >= Token::Add && folded <= Token::Range) {
          const std::u16string right = stack.Pop();
          const std::u16string left = stack.Pop();
          const std::u16string spaces = stack.BeforeOperand;
          stack.Push(left + spaces + BinaryOperator(folded) + right);
        } else {
          RaiseXls(XlsMessage::TokenNotSupported, {static_cast<long long>(id)});
        }
    }
    position += size;
  }
  const std::u16string text = stack.Pop();
  return linkedFormula ? text : u"=" + text;
}

}  // namespace zav::xls
