/*
 * Gives the formula conversion's stacks their checked reads: Peek and Pop raise an error on an
 * empty stack, and a push onto the formula stack first stores the text and then empties its three
 * pending whitespace texts.
 */
#include "TextStacks.h"

#include "XlsMessages.h"

namespace zav::xls {

const std::u16string& TStringStack::Peek() const {
  if (items_.empty()) RaiseXls(XlsMessage::StringStackEmpty);
  return items_.back();
}

std::u16string TStringStack::Pop() {
  if (items_.empty()) RaiseXls(XlsMessage::StringStackEmpty);
  // Moving the top out before pop_back hands the caller the string without copying it.
  std::u16string top = std::move(items_.back());
  items_.pop_back();
  return top;
}

void TFormulaStack::Push(std::u16string text) {
  TStringStack::Push(std::move(text));
  BeforeOperand.clear();
  BeforeOpening.clear();
  BeforeClosing.clear();
}

uint16_t TWhiteSpaceStack::Peek() const {
  if (items_.empty()) RaiseXls(XlsMessage::WhiteSpaceStackEmpty);
  return items_.back();
}

uint16_t TWhiteSpaceStack::Pop() {
  if (items_.empty()) RaiseXls(XlsMessage::WhiteSpaceStackEmpty);
  const uint16_t top = items_.back();
  items_.pop_back();
  return top;
}

}  // namespace zav::xls
