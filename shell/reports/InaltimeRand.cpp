#include "InaltimeRand.h"

#include <algorithm>
#include <array>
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

// The width of a letter in units, by its shape; every letter of a report's texts is measured,
// so the letters below 128 are looked up in a table.
double LatimeCalculata(char16_t litera) {
  if (u" .,;:'!|iljtfrI()[]-/"sv.find(litera) != std::u16string_view::npos) return 0.55;
  if (litera == u'm' || litera == u'w') return 1.4;
  if (litera == u'M' || litera == u'W') return 1.6;
  if (litera >= u'0' && litera <= u'9') return 1.1;
  if ((litera >= u'A' && litera <= u'Z') || u"ĂÂÎȘȚŞŢ"sv.find(litera) != std::u16string_view::npos) return 1.3;
  return 1.0;
}

double Latime(char16_t litera) {
  static const std::array<double, 128> ascii = [] {
    std::array<double, 128> tabel{};
    for (char16_t c = 0; c < tabel.size(); ++c) tabel[c] = LatimeCalculata(c);
    return tabel;
  }();
  return litera < ascii.size() ? ascii[litera] : LatimeCalculata(litera);
}

int Randuri(std::u16string_view text, double unitatiPeRand) {
  int randuri = 0;
  while (true) {
    const size_t sfarsit = text.find(u'\n');
    double latime = 0;
    for (char16_t litera : text.substr(0, sfarsit)) latime += Latime(litera);
    randuri += std::max(1, static_cast<int>(latime / unitatiPeRand + 0.999));
    if (sfarsit == std::u16string_view::npos) return randuri;
    text.remove_prefix(sfarsit + 1);
  }
}

}  // namespace

int InaltimeRand(const RandRaport& valori, const std::vector<int>& latimiColoane, int inaltimeMinima) {
  int randuri = 1;
  for (size_t c = 0; c < valori.size() && c < latimiColoane.size(); ++c) {
    const auto* text = std::get_if<std::u16string>(&valori[c]);
    if (!text || text->empty() || latimiColoane[c] <= 0) continue;
    const double unitati = latimiColoane[c] / 256.0 * kUnitatiPeCaracterColoana - kUnitatiPierdutePeRand;
    randuri = std::max(randuri, Randuri(*text, std::max(1.0, unitati)));
  }
  return std::max(inaltimeMinima, randuri == 1 ? 0 : randuri * kTwipsRand + kTwipsMargini);
}

}  // namespace zav::shell
