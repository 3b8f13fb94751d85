#pragma once
// Sums of money as clerks type them (fines, investment values): the one rule by which the act
// editor checks them, documents print them and reports write them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zav::registry {

/// A sum in hundredths of a leu.
using Bani = std::int64_t;

/// A sum as typed: digits with at most one decimal mark, "," or ".", and at most two decimals;
/// blanks around it are ignored. Empty when the text is no such sum (no digits, other characters,
/// a second mark, three decimals, or more than twelve whole digits, which words cannot name).
std::optional<Bani> CitesteSuma(std::string_view text);

/// The sum written with "." before its decimals, as few as it needs: "150", "150.5", "150.25".
std::string TextSuma(Bani suma);

/// A number as a document prints it, with the decimal comma a Romanian reader expects: a text
/// that is a number by CitesteSuma (a sum, a surface) has its "." written as "," ("250.5" prints
/// "250,5", "250,50" stays); any other text is printed as it is ("1.500" is no such number).
std::string CuVirgulaZecimala(std::string_view text);

}  // namespace zav::registry
