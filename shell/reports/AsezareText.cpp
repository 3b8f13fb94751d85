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

// Whether a line may end between text[i - 1] and text[i], where text[p] is the first letter that
// does not fit on it: after a blank, "-", "–", "—", "!", "?" and "|"; after "/" and "\" other
// than between two digits, and after "/" only when the letter after it fits too; before "%"
// other than after a digit.
bool PoateRupe(std::u16string_view text, size_t i, size_t p) {
  const char16_t inainte = text[i - 1], dupa = text[i];
  const bool intreCifre = i >= 2 && Cifra(text[i - 2]) && Cifra(dupa);
  switch (inainte) {
    case u' ': case u'\t': case u'-': case u'\u2013': case u'\u2014': case u'!': case u'?': case u'|':
      return true;
    case u'\\':
      return !intreCifre;
    case u'/':
      return !intreCifre && i < p;
    default:
      return dupa == u'%' && !Cifra(inainte);
  }
}

// Where the line that starts at `inceput` ends, text[p] being the first letter that does not fit
// on it: at the last place a line may end, a blank that does not fit standing past the end; a
// word longer than a line ends it after its last letter that fits, a letter at least.
size_t SfarsitRand(std::u16string_view text, size_t inceput, size_t p) {
  if (Blanc(text[p])) return p + 1;
  for (size_t i = p; i > inceput; --i)
    if (PoateRupe(text, i, p)) return i;
  return std::max(p, inceput + 1);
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

// Each line is filled letter by letter until one does not fit, on screen or on paper; only then
// is the place where it ends looked for, back from that letter.
int RanduriText(std::u16string_view text, const MetriciFont& font, const LatimeLinie& linie) {
  int randuri = 1;
  size_t inceput = 0;
  for (;;) {
    int pixeli = 0, sutimi = 0;
    size_t p = inceput;
    for (; p < text.size() && !SfarsitDeLinie(text[p]); ++p) {
      const LatimeLitera litera = font.Litera(text[p]);
      pixeli += litera.pixeli;
      sutimi += litera.sutimiTwip;
      if (pixeli > linie.pixeli || sutimi > linie.sutimiTwip) break;
    }
    // A blank that ends the text, or one of its lines, stands past the end of the line.
    if (p < text.size() && Blanc(text[p]) && (p + 1 == text.size() || SfarsitDeLinie(text[p + 1]))) ++p;
    if (p == text.size()) return randuri;
    ++randuri;
    if (!SfarsitDeLinie(text[p])) inceput = SfarsitRand(text, inceput, p);
    else inceput = p + (text[p] == u'\r' && p + 1 < text.size() && text[p + 1] == u'\n' ? 2 : 1);
  }
}

}  // namespace zav::shell
