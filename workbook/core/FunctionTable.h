#pragma once
// The built-in worksheet functions by their stored id: name, argument counts and classes.

#include <array>
#include <cstdint>
#include <string_view>

namespace zav::xls {

constexpr int kFunctionCount = 368;
/// The id of an add-in call: a call of a variable number of arguments whose first argument is a
/// name standing for the function called (functions newer than the format are written so).
constexpr int kAddInFunction = 255;

struct TXlsFunction {
  int Index;
  std::u16string_view Name;
  int MinArgs;
  int MaxArgs;
  bool Volatile;
  uint8_t ReturnClass;  // 0 value, 1 reference, 2 array
  std::u16string_view ParamTypes;

  /// The class letter of an argument ("V", "R", "A", "-"); arguments past the last letter take
  /// the last one.
  char16_t ParamType(int argument) const;
};

/// All functions, position = id.
const std::array<TXlsFunction, kFunctionCount>& FunctionTable();
/// The function of an id, or null outside 0..367.
const TXlsFunction* FunctionById(int id);
/// The function of an upper-case name, or null.
const TXlsFunction* FindFunction(std::u16string_view upperName);

}  // namespace zav::xls
