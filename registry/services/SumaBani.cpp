/*
 * Reads, writes and reprints sums held in hundredths. CitesteSuma is the only check, TextSuma
 * writes its result back with ".", and CuVirgulaZecimala changes only texts that CitesteSuma
 * accepts.
 */
#include "SumaBani.h"

#include "TextRegistru.h"

namespace zav::registry {

namespace {
constexpr int kCifreIntregi = 12;  // the largest amount that can be written in words
}  // namespace

std::optional<Bani> CitesteSuma(std::string_view text) {
  const std::string_view suma = Taie(text);
  Bani intregi = 0;
  int cifreIntregi = 0, zecimale = 0, bani = 0;
  bool marca = false;
  for (char c : suma) {
    const bool cifra = c >= '0' && c <= '9';
    // Trace "12,5": the digits make 12, the comma sets the mark, and 5 is one decimal, scaled to
    // 50 below, so the result is 1250. ",5" and "12." also pass; a thirteenth whole digit, a third
    // decimal or a second mark is rejected.
    if ((c == ',' || c == '.') && !marca) {
      marca = true;
    } else if (cifra && !marca && cifreIntregi < kCifreIntregi) {
      intregi = intregi * 10 + (c - '0');
      ++cifreIntregi;
    } else if (cifra && marca && zecimale < 2) {
      bani = bani * 10 + (c - '0');
      ++zecimale;
    } else {
      return std::nullopt;
    }
  }
  if (cifreIntregi + zecimale == 0) return std::nullopt;
  if (zecimale == 1) bani *= 10;
  return intregi * 100 + bani;
}

std::string TextSuma(Bani suma) {
  std::string text = std::to_string(suma / 100);
  const Bani bani = suma % 100;
  if (bani != 0) {
    text += '.';
    text += static_cast<char>('0' + bani / 10);
    if (bani % 10 != 0) text += static_cast<char>('0' + bani % 10);
  }
  return text;
}

std::string CuVirgulaZecimala(std::string_view text) {
  std::string tiparit(text);
  if (!CitesteSuma(text)) return tiparit;
  if (const std::size_t punct = tiparit.find('.'); punct != std::string::npos) tiparit[punct] = ',';
  return tiparit;
}

}  // namespace zav::registry
