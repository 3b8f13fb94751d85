#include "AsezareText.h"

#include <cmath>
#include <utility>

namespace zav::shell {

namespace {

// What the spreadsheet program takes from a column's width for the cell's margins: 3 pixels on
// each side on screen; 0.71 mm on each side on paper.
constexpr int kPixeliMargini = 6;
constexpr double kTwipsMarginiHartie = 2 * 0.71 / 25.4 * 1440;
constexpr double kTwipsPePixel = 1440.0 / 96.0;

bool Cifra(char16_t c) { return c >= u'0' && c <= u'9'; }
bool Blanc(char16_t c) { return c == u' ' || c == u'\t'; }
bool SfarsitDeLinie(char16_t c) { return c == u'\n' || c == u'\r'; }

// The marks a line never starts with, blanks before them or not: the closing brackets, the marks
// that end a sentence or a part of it, "/" (a number's " / " before its date) and "\".
bool Inchide(char16_t c) {
  switch (c) {
    case u'!': case u')': case u',': case u'.': case u'/': case u':': case u';': case u'?': case u'\\': case u']':
    case u'}':
      return true;
    default:
      return false;
  }
}

// The quotation marks, which stay with what stands on either side of them, blanks aside.
bool Ghilimele(char16_t c) {
  switch (c) {
    case u'"': case u'\'': case u'\u00AB': case u'\u00BB': case u'\u2018': case u'\u2019': case u'\u201C':
    case u'\u201D': case u'\u2039': case u'\u203A':
      return true;
    default:
      return false;
  }
}

// The opening brackets and low quotes, which a line never ends with, the blanks after them
// included.
bool Deschide(char16_t c) { return c == u'(' || c == u'[' || c == u'{' || c == u'\u201A' || c == u'\u201E'; }

// What a line never starts with right after the mark it may end after: the marks above, the
// quotation marks, "-" and "–".
bool NuIncepeDupaSemn(char16_t c) { return Inchide(c) || Ghilimele(c) || c == u'-' || c == u'\u2013'; }

// The letters around the blanks text[i - 1] is one of: the last one before them and the first one
// after them (0 at either end of the text).
std::pair<char16_t, char16_t> InJurulBlancurilor(std::u16string_view text, size_t i) {
  size_t inainte = i - 1, dupa = i;
  while (inainte > 0 && Blanc(text[inainte - 1])) --inainte;
  while (dupa < text.size() && Blanc(text[dupa])) ++dupa;
  return {inainte > 0 ? text[inainte - 1] : u'\0', dupa < text.size() ? text[dupa] : u'\0'};
}

// Whether a line may end between text[i - 1] and text[i], where text[p] is the first letter that
// does not fit on it. Never before a blank, which stays at the end of the line it follows, nor
// after an opening bracket or a quotation mark; else:
// - after blanks, other than after an opening bracket or before a closing mark;
// - before "—";
// - after "—", "-", "–", "!", "?" and "|", after "/" and "\" other than between two digits (and
//   after "/" only when the letter after it fits too), other than before a closing mark, a
//   quotation mark, "-" or "–";
// - before an opening bracket after ".", ",", ")", ";", ":", "]", "}" and "%";
// - before "%" other than after a digit.
bool PoateRupe(std::u16string_view text, size_t i, size_t p) {
  const char16_t inainte = text[i - 1], dupa = text[i];
  if (Blanc(dupa) || Deschide(inainte) || Ghilimele(inainte)) return false;
  const bool intreCifre = i >= 2 && Cifra(text[i - 2]) && Cifra(dupa);
  switch (inainte) {
    case u' ': case u'\t': {
      const auto [primul, urmatorul] = InJurulBlancurilor(text, i);
      return !Deschide(primul) && !Inchide(urmatorul);
    }
    case u'\u2014': case u'-': case u'\u2013': case u'!': case u'?': case u'|':
      return !NuIncepeDupaSemn(dupa);
    case u'\\':
      return !intreCifre && !NuIncepeDupaSemn(dupa);
    case u'/':
      return !intreCifre && i < p && !NuIncepeDupaSemn(dupa);
    case u'.': case u',': case u')': case u';': case u':': case u']': case u'}': case u'%':
      return Deschide(dupa) || dupa == u'%' || dupa == u'\u2014';
    default:
      return (dupa == u'%' && !Cifra(inainte)) || dupa == u'\u2014';
  }
}

// Whether a blank (not a tab) comes before text[k] on its own line of the text.
bool BlancInainte(std::u16string_view text, size_t k) {
  for (size_t i = k; i > 0 && !SfarsitDeLinie(text[i - 1]); --i)
    if (text[i - 1] == u' ') return true;
  return false;
}

// Where the line that starts at `inceput` ends, text[p] being the first letter that does not fit
// on it: at the last place a line may end, a blank that does not fit standing past the end; a
// word longer than a line ends it after its last letter that fits, a letter at least. In a word
// after a blank, a "/" a line may end after, with the letter after it on the line, moves the end
// to the blank before the word, whatever stands around that blank: "Casa 12-B/C1" ends at the
// blank, not after "-" or "/" ("AC-45/2024" still ends after "-"), and so does "Casa ,B/C1"; at
// the text's start, or after a line end, it does not.
size_t SfarsitRand(std::u16string_view text, size_t inceput, size_t p) {
  if (Blanc(text[p])) return p + 1;
  bool inainteDeBara = false;  // text[i - 1] lies before such a "/" of its word
  for (size_t i = p; i > inceput; --i) {
    if (text[i - 1] == u' ') {
      if (inainteDeBara) return i;
    } else if (text[i - 1] == u'/' && i < p && !inainteDeBara)
      inainteDeBara = PoateRupe(text, i, p) && BlancInainte(text, i - 1);
    if (!inainteDeBara && PoateRupe(text, i, p)) return i;
  }
  return std::max(p, inceput + 1);
}

// Where the line after the text's own line end at text[p] starts: "\r\n" is one line end.
size_t DupaSfarsitDeLinie(std::u16string_view text, size_t p) {
  return p + (text[p] == u'\r' && p + 1 < text.size() && text[p + 1] == u'\n' ? 2 : 1);
}

// The lines of a text on one medium (screen or paper), filled letter by letter: `loc` is the room
// of a line, in the unit `latime` gives the width of text[k] in.
template <class Latime>
class Linii {
 public:
  Linii(std::u16string_view text, int loc, Latime latime) : text_(text), loc_(loc), latime_(latime) {}

  /// Puts text[p], `latime` wide, on the line. Only when it does not fit is the place where the
  /// line ends looked for, back from it; the letters after that place start the next line (none
  /// when text[p] ends the line, however narrow the line).
  void Pune(size_t p, int latime) {
    ocupat_ += latime;
    while (ocupat_ > loc_ && inceput_ <= p) {
      // A blank that ends the text, or one of its lines, stands past the end of the line.
      if (Blanc(text_[p]) && (p + 1 == text_.size() || SfarsitDeLinie(text_[p + 1]))) return;
      ++randuri_;
      inceput_ = SfarsitRand(text_, inceput_, p);
      ocupat_ = 0;
      for (size_t k = inceput_; k <= p; ++k) ocupat_ += latime_(k);
    }
  }

  /// One of the text's own lines ends: what follows starts a line.
  void LinieNoua(size_t dupa) {
    ++randuri_;
    inceput_ = dupa;
    ocupat_ = 0;
  }

  int Randuri() const { return randuri_; }

 private:
  std::u16string_view text_;
  int loc_;
  Latime latime_;
  size_t inceput_ = 0;
  int ocupat_ = 0;
  int randuri_ = 1;
};

}  // namespace

LatimeLinie LatimeLinieColoana(int latime, const MetriciFont& implicit) {
  // The spreadsheet program counts a column's width in whole twips, from the whole twips of
  // the default font's "0".
  const double cifra = std::floor(implicit.TwipsCifra());
  const double twips = std::max(0.0, std::floor(latime * cifra / 256 - 0.5));
  return {static_cast<int>(std::floor(twips / (kTwipsPePixel * implicit.ScaraEcran()))) - kPixeliMargini,
          static_cast<int>(std::floor((twips - kTwipsMarginiHartie) * 100))};
}

// Screen and paper are laid out each on its own, as the spreadsheet program lays them out, and
// the row must hold the lines of both: the two may end their lines at different places, and the
// one whose lines are narrower does not always take more of them. Both are filled in one pass
// over the letters.
int RanduriText(std::u16string_view text, const MetriciFont& font, const LatimeLinie& linie) {
  const auto litera = [&](size_t k) { return font.Litera(k > 0 ? text[k - 1] : u'\0', text[k]); };
  Linii ecran(text, linie.pixeli, [&](size_t k) { return litera(k).pixeli; });
  Linii hartie(text, linie.sutimiTwip, [&](size_t k) { return litera(k).sutimiTwip; });
  for (size_t p = 0; p < text.size(); ++p) {
    if (SfarsitDeLinie(text[p])) {
      const size_t dupa = DupaSfarsitDeLinie(text, p);
      ecran.LinieNoua(dupa);
      hartie.LinieNoua(dupa);
      p = dupa - 1;
      continue;
    }
    const LatimeLitera latime = litera(p);
    ecran.Pune(p, latime.pixeli);
    hartie.Pune(p, latime.sutimiTwip);
  }
  return std::max(ecran.Randuri(), hartie.Randuri());
}

}  // namespace zav::shell
