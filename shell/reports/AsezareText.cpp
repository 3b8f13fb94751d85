#include "AsezareText.h"

#include <array>
#include <cmath>

namespace zav::shell {

namespace {

// What the spreadsheet program takes from a column's width for the cell's margins: 3 pixels on
// each side on screen; 0.71 mm on each side on paper, counted here as 0.75 mm.
constexpr int kPixeliMargini = 6;
constexpr double kTwipsMarginiHartie = 2 * 0.75 / 25.4 * 1440;
constexpr double kTwipsPePixel = 1440.0 / 96.0;

bool Cifra(char16_t c) { return c >= u'0' && c <= u'9'; }
bool Blanc(char16_t c) { return c == u' ' || c == u'\t'; }
bool SfarsitDeLinie(char16_t c) { return c == u'\n' || c == u'\r'; }

// What a letter of code below 128 does to the lines: most, nothing.
enum Rupere : uint8_t {
  kNu,
  kDupa,               // a line may end after it: a blank, "-", "!", "?", "|"
  kDupaFaraCifre,      // after it, other than between two digits: "/", "\"
  kInainteFaraCifra,   // before it, other than after a digit: "%"
  kSfarsitLinie,       // the text's own line ends: "\n", "\r"
};

constexpr std::array<uint8_t, 128> kRupere = [] {
  std::array<uint8_t, 128> t{};
  for (char c : {' ', '\t', '-', '!', '?', '|'}) t[static_cast<uint8_t>(c)] = kDupa;
  t['/'] = t['\\'] = kDupaFaraCifre;
  t['%'] = kInainteFaraCifra;
  t['\n'] = t['\r'] = kSfarsitLinie;
  return t;
}();

uint8_t RupereLa(char16_t c) {
  if (c < kRupere.size()) return kRupere[c];
  return c == u'\u2013' || c == u'\u2014' ? kDupa : kNu;  // the dashes
}

void Adauga(LatimeLitera& la, LatimeLitera l) {
  la.pixeli += l.pixeli;
  la.sutimiTwip += l.sutimiTwip;
}

void Scade(LatimeLitera& din, LatimeLitera l) {
  din.pixeli -= l.pixeli;
  din.sutimiTwip -= l.sutimiTwip;
}

bool IncapePe(const LatimeLinie& loc, LatimeLitera peLinie, LatimeLitera inPlus) {
  return peLinie.pixeli + inPlus.pixeli <= loc.pixeli && peLinie.sutimiTwip + inPlus.sutimiTwip <= loc.sutimiTwip;
}

// The lines of a text, filled a piece at a time: a piece is what lies between two places where
// a line may end. A blank that ends a line may stand past its end; a line ends after a "/" only
// when the letter after it would fit too.
class Linii {
 public:
  Linii(const MetriciFont& font, const LatimeLinie& loc) : font_(font), loc_(loc) {}

  /// Adds a piece `toata` wide; `urmatoarea` is the letter after it (0 at the end of its line).
  void Bucata(std::u16string_view bucata, LatimeLitera toata, char16_t urmatoarea) {
    // What must fit for the line to be able to end after the piece.
    LatimeLitera necesar = toata;
    if (Blanc(bucata.back())) Scade(necesar, font_.Litera(bucata.back()));
    const LatimeLitera peLinieGoala = necesar;
    if (bucata.back() == u'/' && urmatoarea != 0) Adauga(necesar, font_.Litera(urmatoarea));
    if (Incape(linie_, gol_ ? peLinieGoala : necesar)) return Pune(toata);
    if (!gol_) {
      LinieNoua();
      if (Incape(linie_, peLinieGoala)) return Pune(toata);
    }
    // Longer than a line: broken after its last letter that fits, a letter at least on a line.
    for (size_t i = 0; i < bucata.size(); ++i) {
      const LatimeLitera litera = font_.Litera(bucata[i]);
      const bool blancFinal = i + 1 == bucata.size() && Blanc(bucata[i]);
      if (!gol_ && !blancFinal && !Incape(linie_, litera)) LinieNoua();
      Pune(litera);
    }
  }

  /// One of the text's own lines ends: what follows starts a line.
  void SfarsitLinie() { LinieNoua(); }

  int Numar() const { return linii_; }

 private:
  bool Incape(LatimeLitera peLinie, LatimeLitera inPlus) const { return IncapePe(loc_, peLinie, inPlus); }
  void Pune(LatimeLitera l) {
    Adauga(linie_, l);
    gol_ = false;
  }
  void LinieNoua() {
    ++linii_;
    linie_ = {};
    gol_ = true;
  }

  const MetriciFont& font_;
  const LatimeLinie& loc_;
  LatimeLitera linie_{};
  bool gol_ = true;
  int linii_ = 1;
};

// Whether the text is one line that fits: most texts of a report are, and are laid out no
// further. It stops at the first letter that does not fit.
bool IncapePeOLinie(std::u16string_view text, const MetriciFont& font, const LatimeLinie& linie) {
  LatimeLitera latime{};
  for (char16_t c : text) {
    if (SfarsitDeLinie(c)) return false;
    Adauga(latime, font.Litera(c));
    if (!IncapePe(linie, {}, latime)) return false;
  }
  return true;
}

}  // namespace

LatimeLinie LatimeLinieColoana(int latime, const MetriciFont& implicit) {
  // The spreadsheet program counts a column's width in whole twips, from the whole twips of
  // the default font's "0".
  const double cifra = std::floor(implicit.TwipsCifra());
  const double twips = std::max(0.0, std::floor(latime * cifra / 256 - 0.5));
  return {static_cast<int>(std::floor(twips / (kTwipsPePixel * implicit.ScaraEcran()))) - kPixeliMargini,
          static_cast<int>(std::floor((twips - kTwipsMarginiHartie) * 100))};
}

// One pass over the letters: each adds its width to the piece it ends or continues.
int RanduriText(std::u16string_view text, const MetriciFont& font, const LatimeLinie& linie) {
  if (IncapePeOLinie(text, font, linie)) return 1;
  Linii linii(font, linie);
  size_t inceput = 0;  // of the piece
  LatimeLitera bucata{};
  const auto termina = [&](size_t sfarsit, char16_t urmatoarea) {
    if (sfarsit > inceput) linii.Bucata(text.substr(inceput, sfarsit - inceput), bucata, urmatoarea);
    inceput = sfarsit;
    bucata = {};
  };
  const auto urmatoarea = [&](size_t i) {
    return i + 1 < text.size() && !SfarsitDeLinie(text[i + 1]) ? text[i + 1] : char16_t{0};
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const uint8_t rupere = RupereLa(c);
    if (rupere == kNu) {
      Adauga(bucata, font.Litera(c));
      continue;
    }
    if (rupere == kSfarsitLinie) {
      termina(i, 0);
      linii.SfarsitLinie();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      inceput = i + 1;
      continue;
    }
    if (rupere == kInainteFaraCifra && i > inceput && !Cifra(text[i - 1])) termina(i, c);
    Adauga(bucata, font.Litera(c));
    if (rupere == kDupa || (rupere == kDupaFaraCifre && !(i > 0 && Cifra(text[i - 1]) && Cifra(urmatoarea(i)))))
      termina(i + 1, urmatoarea(i));
  }
  termina(text.size(), 0);
  return linii.Numar();
}

}  // namespace zav::shell
