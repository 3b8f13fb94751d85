#pragma once
// A cell's text laid out in lines as the spreadsheet program lays it out when the cell wraps its
// text: word by word, a word that does not fit going to the next line, a word longer than a line
// broken after its last letter that fits; on screen and on paper, each laid out on its own, so
// that the lines counted are enough for both.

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
/// its own lines ("\n", "\r" or "\r\n") on lines of its own, laid out on screen and on paper each
/// on its own, the larger count taken. A line ends where the spreadsheet program may end it: after
/// blanks, dashes, "!", "?", "|", "/" and "\", before "—", "%" and, after a closing mark, an
/// opening bracket; never before a blank, at blanks after an opening bracket or before a closing
/// mark, nor next to a quotation mark. A word after a blank whose "/" a line could end after, the
/// letter after the "/" fitting too, ends the line at that blank, whatever stands around it. A
/// word longer than a line ends it after its last letter that fits, a letter at least.
int RanduriText(std::u16string_view text, const MetriciFont& font, const LatimeLinie& linie);

}  // namespace zav::shell
