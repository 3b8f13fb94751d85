#pragma once
// A cell's text laid out in lines as the spreadsheet program lays it out when the cell wraps its
// text: word by word, a word that does not fit going to the next line, a word longer than a line
// broken after its last letter that fits; on screen and on paper at once, so that the lines
// counted are enough for both.

#include <string_view>

#include "MetriciFont.h"

namespace zav::shell {

/// The room one line of a cell has for its text: on screen, in pixels, and on paper, in
/// hundredths of a twip.
struct LatimeLinie {
  int pixeli = 0;
  int sutimiTwip = 0;
};

/// The room of a line in a column `latime` wide, as the workbook keeps a column's width (in
/// 1/256 of the digit "0" of the default font, `implicit`), the cell's margins taken away.
LatimeLinie LatimeLinieColoana(int latime, const MetriciFont& implicit);

/// The lines `text` takes in a cell of the font `font` that wraps its text, `linie` wide: each of
/// its own lines ("\n", "\r" or "\r\n") on lines of its own, and every line of screen and paper
/// holding what fits on both. A line may end after a blank (not before "!", ")", ",", ".", "/",
/// ":", ";", "?", "\\", "]" or "}" after blanks), "-", "–", "—", "!", "?" and "|", after "/" and
/// "\\" other than between two digits (after "/" only when the letter after it would fit too), and
/// before "%" other than after a digit; a word longer than a line ends it after its last letter
/// that fits.
int RanduriText(std::u16string_view text, const MetriciFont& font, const LatimeLinie& linie);

}  // namespace zav::shell
