#include "InaltimeRand.h"

#include <algorithm>
#include <string>

namespace zav::shell {

namespace {

// The template's texts are 9 point Arial; a column's width counts characters of the 10 point
// default font. A line is taken to hold fewer characters than it does (wide letters, words that
// do not fit at a line's end), and to be taller than it is.
constexpr double kCaractereDePunct = 0.8;  // characters of a line per character of the width
constexpr int kTwipsRand = 215;            // one line of 9 point text
constexpr int kTwipsMargini = 45;          // above and below the lines

int Randuri(const std::u16string& text, int caracterePeRand) {
  int randuri = 0;
  size_t inceput = 0;
  while (true) {
    const size_t sfarsit = text.find(u'\n', inceput);
    const size_t lungime = (sfarsit == std::u16string::npos ? text.size() : sfarsit) - inceput;
    randuri += std::max<int>(1, static_cast<int>((lungime + caracterePeRand - 1) / caracterePeRand));
    if (sfarsit == std::u16string::npos) return randuri;
    inceput = sfarsit + 1;
  }
}

}  // namespace

int InaltimeRand(const RandRaport& valori, const std::vector<int>& latimiColoane, int inaltimeMinima) {
  int randuri = 1;
  for (size_t c = 0; c < valori.size() && c < latimiColoane.size(); ++c) {
    const auto* text = std::get_if<std::u16string>(&valori[c]);
    if (!text || text->empty() || latimiColoane[c] <= 0) continue;
    const int caracterePeRand = std::max(1, static_cast<int>(latimiColoane[c] / 256.0 * kCaractereDePunct) - 1);
    randuri = std::max(randuri, Randuri(*text, caracterePeRand));
  }
  return std::max(inaltimeMinima, randuri == 1 ? 0 : randuri * kTwipsRand + kTwipsMargini);
}

}  // namespace zav::shell
