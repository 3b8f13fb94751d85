#pragma once
// The small stacks the formula text conversion works with.

#include <cstdint>
#include <string>
#include <vector>

namespace zav::xls {

/// A stack of texts; Peek and Pop on an empty stack raise "String Stack is empty".
class TStringStack {
 public:
  virtual ~TStringStack() = default;
  virtual void Push(std::u16string text) { items_.push_back(std::move(text)); }
  const std::u16string& Peek() const;
  std::u16string Pop();
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<std::u16string> items_;
};

/// The formula text stack: three pending whitespace texts that every push empties.
class TFormulaStack : public TStringStack {
 public:
  void Push(std::u16string text) override;
  /// Whitespace waiting to go before the next operand, opening or closing parenthesis.
  std::u16string BeforeOperand, BeforeOpening, BeforeClosing;
};

/// A stack of 16-bit values; Peek and Pop on an empty stack raise "WhiteSpace Stack is empty".
class TWhiteSpaceStack {
 public:
  void Push(uint16_t value) { items_.push_back(value); }
  uint16_t Peek() const;
  uint16_t Pop();
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<uint16_t> items_;
};

}  // namespace zav::xls
