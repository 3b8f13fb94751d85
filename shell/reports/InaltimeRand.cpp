#include "InaltimeRand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

using namespace std::string_view_literals;

namespace zav::shell {

namespace {

// The template's texts are 9 point Arial. Widths are counted in units of half its em (4.5
// points, an average small letter); a column's width counts the digit "0" of the workbook's
// default font, 5.56 points at the least (10 point Arial). A line is taken to hold two units less
// than that (a word that does not fit goes to the next line), and to be a little taller than it
// is, so that a text is never cut.
constexpr double kUnitatiPeCaracterColoana = 5.56 / 4.5;
constexpr double kUnitatiPierdutePeRand = 2;
constexpr int kTwipsRand = 240;    // one line of 9 point text, with its spacing
constexpr int kTwipsMargini = 60;  // above and below the lines

// The width of a letter in units, by its shape.
constexpr double LatimeCalculata(char16_t litera) {
  if (u" .,;:'!|iljtfrI()[]-/"sv.find(litera) != std::u16string_view::npos) return 0.55;
  if (litera == u'm' || litera == u'w') return 1.4;
  if (litera == u'M' || litera == u'W') return 1.6;
  if (litera >= u'0' && litera <= u'9') return 1.1;
  if ((litera >= u'A' && litera <= u'Z') || u"ĂÂÎȘȚŞŢ"sv.find(litera) != std::u16string_view::npos) return 1.3;
  return 1.0;
}

// Every letter of a report's texts is measured: the letters whose width is not 1 all lie below
// U+0300, so a table of them, made when the program is compiled, answers for every letter. The
// widths are kept in twentieths of a unit, which they all are whole numbers of.
constexpr char16_t kLitereInTabel = 0x300;
constexpr std::array<uint8_t, kLitereInTabel> kDouazecimi = [] {
  std::array<uint8_t, kLitereInTabel> t{};
  for (char16_t c = 0; c < t.size(); ++c) t[c] = static_cast<uint8_t>(LatimeCalculata(c) * 20 + 0.5);
  return t;
}();

uint32_t Douazecimi(char16_t litera) { return litera < kLitereInTabel ? kDouazecimi[litera] : 20; }

int RanduriDinLatime(double latime, double unitatiPeRand) {
  return std::max(1, static_cast<int>(latime / unitatiPeRand + 0.999));
}

// The lines of one line of text, whose letters add up to `douazecimi` twentieths of a unit.
// The widths have always been added up as doubles, one letter after the other, and a row's
// height must not change with how they are added now: the sum is made exactly, in twentieths (a
// chain of integer additions, several times quicker), and the doubles are added only when that
// sum lies so near a change in the number of lines that their rounding could decide it.
int RanduriLinie(std::u16string_view linie, uint32_t douazecimi, double unitatiPeRand) {
  const double randuri = douazecimi / 20.0 / unitatiPeRand + 0.999;
  const double celMaiAproape = static_cast<double>(static_cast<long>(randuri + 0.5));
  if (std::abs(randuri - celMaiAproape) > 1e-6) return RanduriDinLatime(douazecimi / 20.0, unitatiPeRand);
  double latime = 0;
  // n / 20.0 is the very double the width was written as (0.55, 1.1, ...).
  for (char16_t litera : linie) latime += Douazecimi(litera) / 20.0;
  return RanduriDinLatime(latime, unitatiPeRand);
}

// No letter is wider than an M.
constexpr double kLatimeMaxima = 1.6;

// The most lines a text without line breaks can take, whatever its letters: a little more than
// RanduriDinLatime of its widest form, so that no rounding takes it below the lines counted.
int RanduriCelMult(std::u16string_view text, double unitatiPeRand) {
  return RanduriDinLatime(text.size() * kLatimeMaxima + 1e-6 * unitatiPeRand, unitatiPeRand);
}

// The lines of a text: each of its lines measured in one pass over its letters.
int Randuri(std::u16string_view text, double unitatiPeRand) {
  int randuri = 0;
  uint32_t douazecimi = 0;
  size_t inceput = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n') {
      douazecimi += Douazecimi(text[i]);
      continue;
    }
    randuri += RanduriLinie(text.substr(inceput, i - inceput), douazecimi, unitatiPeRand);
    douazecimi = 0;
    inceput = i + 1;
  }
  return randuri + RanduriLinie(text.substr(inceput), douazecimi, unitatiPeRand);
}

}  // namespace

int InaltimeRand(const RandRaport& valori, const std::vector<int>& latimiColoane, int inaltimeMinima) {
  int randuri = 1;
  for (size_t c = 0; c < valori.size() && c < latimiColoane.size(); ++c) {
    const auto* text = std::get_if<std::u16string>(&valori[c]);
    if (!text || text->empty() || latimiColoane[c] <= 0) continue;
    const double unitati =
        std::max(1.0, latimiColoane[c] / 256.0 * kUnitatiPeCaracterColoana - kUnitatiPierdutePeRand);
    // A text that cannot take more lines than another already does is not measured.
    if (RanduriCelMult(*text, unitati) <= randuri && text->find(u'\n') == std::u16string::npos) continue;
    randuri = std::max(randuri, Randuri(*text, unitati));
  }
  return std::max(inaltimeMinima, randuri == 1 ? 0 : randuri * kTwipsRand + kTwipsMargini);
}

}  // namespace zav::shell
