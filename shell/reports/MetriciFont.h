#pragma once
// The widths of a font's letters and the height of its lines, as the spreadsheet program lays a
// cell's text out: on a screen of 96 dots per inch it places each letter on a whole pixel, on
// paper on a whole dot of 720 dots per inch, as wide as the font is hinted to be at that many
// dots (unhinted at a size of no whole number of dots). A font is measured once, with the font
// the desktop has under its name, on the thread that may use the desktop's fonts (the calling
// one); what was measured is read afterwards from any thread.

#include <array>
#include <cstdint>

#include "XlsFormat.h"

namespace zav::shell {

/// A letter's width on a screen, in whole pixels, and on paper, in hundredths of a twip (a twip is
/// 1/1440 inch): whole numbers, which a text's letters add up to quickly and exactly.
struct LatimeLitera {
  int pixeli = 0;
  int sutimiTwip = 0;
};

class MetriciFont {
 public:
  /// Measures the font of a cell (its name, size, bold and italic) as the desktop draws it: the
  /// installed font of that name, or the one the desktop puts in its place. Needs the program's
  /// graphical interface (a QGuiApplication); without it raises.
  static MetriciFont Masoara(const xls::TXlsFont& font);

  LatimeLitera Litera(char16_t litera) const {
    if (litera < kLitereLatine) return latine_[litera];
    if (litera >= kPrimaPunctuatie && litera < kPrimaPunctuatie + kPunctuatie)
      return punctuatie_[litera - kPrimaPunctuatie];
    return ceaMaiLata_;
  }
  /// A letter's width after the letter before it: after "f" a font may draw both as one glyph
  /// (a ligature, as "fi" and "fl"), whose width is not the sum of theirs.
  LatimeLitera Litera(char16_t inainte, char16_t litera) const {
    if (inainte == u'f' && litera >= u' ' && litera < kDupaF) return dupaF_[litera];
    return Litera(litera);
  }
  /// The widest letter measured: it stands for every letter that was not.
  LatimeLitera CeaMaiLata() const { return ceaMaiLata_; }
  /// The height of one line, in twips: the taller of the screen's and the paper's.
  double TwipsLinie() const { return twipsLinie_; }
  /// The width of the digit "0" on paper, in twips.
  double TwipsCifra() const { return twipsCifra_; }
  /// How much wider on paper than on screen the alphabet and the digits of this font are: the
  /// spreadsheet program stretches the screen's pixels by it, in the workbook of which this is
  /// the default font, so that a column shows on screen about what it prints.
  double ScaraEcran() const { return scaraEcran_; }

 private:
  // Measured one by one: every letter below U+0300 (the Latin ones, with the Romanian ș ț Ș Ț),
  // and the dashes, quotes, marks and signs from U+2000 (those of code page 1250 among them).
  static constexpr char16_t kLitereLatine = 0x300;
  static constexpr char16_t kPrimaPunctuatie = 0x2000;
  static constexpr char16_t kPunctuatie = 0x130;
  // The letters measured after "f" (those of ASCII), each with the width the pair takes beyond
  // the "f".
  static constexpr char16_t kDupaF = 0x80;

  std::array<LatimeLitera, kLitereLatine> latine_{};
  std::array<LatimeLitera, kPunctuatie> punctuatie_{};
  std::array<LatimeLitera, kDupaF> dupaF_{};
  LatimeLitera ceaMaiLata_;
  double twipsLinie_ = 0;
  double twipsCifra_ = 0;
  double scaraEcran_ = 1;
};

}  // namespace zav::shell
