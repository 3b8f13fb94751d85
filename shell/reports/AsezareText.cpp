#include "AsezareText.h"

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

// Whether a line may end between text[i] and the letter after it.
bool RupereDupa(std::u16string_view text, size_t i) {
  const char16_t c = text[i];
  const bool urmeaza = i + 1 < text.size();
  switch (c) {
    case u' ': case u'\t': case u'-': case u'\u2013': case u'\u2014': case u'!': case u'?': case u'|':
      return true;
    case u'/': case u'\\':
      return !(i > 0 && Cifra(text[i - 1]) && urmeaza && Cifra(text[i + 1]));
    default:
      return urmeaza && text[i + 1] == u'%' && !Cifra(c);
  }
}

// The lines of one of the text's own lines, filled a piece at a time: a piece is what lies
// between two places where a line may end. A blank that ends a line may stand past its end; a
// line ends after a "/" only when the letter after it would fit too.
class Linii {
 public:
  Linii(const MetriciFont& font, const LatimeLinie& loc) : font_(font), loc_(loc) {}

  /// Adds a piece; `urmatoarea` is the letter after it (0 at the end).
  void Bucata(std::u16string_view bucata, char16_t urmatoarea) {
    const LatimeLitera toata = Latime(bucata);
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

  int Numar() const { return linii_; }

 private:
  static void Adauga(LatimeLitera& la, LatimeLitera l) {
    la.pixeli += l.pixeli;
    la.twips += l.twips;
  }
  static void Scade(LatimeLitera& din, LatimeLitera l) {
    din.pixeli -= l.pixeli;
    din.twips -= l.twips;
  }
  LatimeLitera Latime(std::u16string_view text) const {
    LatimeLitera latime{};
    for (char16_t c : text) Adauga(latime, font_.Litera(c));
    return latime;
  }
  bool Incape(LatimeLitera peLinie, LatimeLitera inPlus) const {
    return peLinie.pixeli + inPlus.pixeli <= loc_.pixeli && peLinie.twips + inPlus.twips <= loc_.twips;
  }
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

int RanduriParagraf(std::u16string_view paragraf, const MetriciFont& font, const LatimeLinie& linie) {
  Linii linii(font, linie);
  size_t inceput = 0;
  for (size_t i = 0; i < paragraf.size(); ++i) {
    if (!RupereDupa(paragraf, i)) continue;
    linii.Bucata(paragraf.substr(inceput, i + 1 - inceput), i + 1 < paragraf.size() ? paragraf[i + 1] : 0);
    inceput = i + 1;
  }
  if (inceput < paragraf.size()) linii.Bucata(paragraf.substr(inceput), 0);
  return linii.Numar();
}

}  // namespace

LatimeLinie LatimeLinieColoana(int latime, const MetriciFont& implicit) {
  // The spreadsheet program counts a column's width in whole twips, from the whole twips of
  // the default font's "0".
  const double cifra = std::floor(implicit.TwipsCifra());
  const double twips = std::max(0.0, std::floor(latime * cifra / 256 - 0.5));
  return {static_cast<int>(std::floor(twips / (kTwipsPePixel * implicit.ScaraEcran()))) - kPixeliMargini,
          twips - kTwipsMarginiHartie};
}

int RanduriText(std::u16string_view text, const MetriciFont& font, const LatimeLinie& linie) {
  int randuri = 0;
  size_t inceput = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!SfarsitDeLinie(text[i])) continue;
    randuri += RanduriParagraf(text.substr(inceput, i - inceput), font, linie);
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    inceput = i + 1;
  }
  return randuri + RanduriParagraf(text.substr(inceput), font, linie);
}

}  // namespace zav::shell
