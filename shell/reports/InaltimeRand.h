#pragma once
// The height a report row needs for its texts: the template's cells wrap their texts, and a row
// must be tall enough for the longest of them, on screen and on paper (the spreadsheet programs
// keep the height a file gives a row). Each cell is laid out in the font and the width the
// template gives its column.

#include <memory>
#include <vector>

#include "AsezareText.h"
#include "RaportActe.h"

namespace zav::xls {
class TExcelFile;
}

namespace zav::shell {

/// How a column of the row shows its texts.
struct ColoanaRand {
  std::shared_ptr<const MetriciFont> font;
  LatimeLinie linie;
  bool incadreaza = false;  // wraps its text over several lines
  bool ascunsa = false;     // shows nothing
};

class InaltimeRand {
 public:
  /// `coloane` from column 1; the row is never lower than `twipsMinim`.
  InaltimeRand(std::vector<ColoanaRand> coloane, int twipsMinim);

  /// The columns of a row of the open workbook's active sheet, from 1 to `coloane`: each with
  /// the font, the width and the wrapping its cell has; the lowest height is the row's own, and
  /// one line of any of the row's fonts and of the workbook's default font. Measures the fonts
  /// not measured before in the program's run: call it on the thread of the program's graphical
  /// interface.
  static InaltimeRand DinRand(xls::TExcelFile& carte, int rand, int coloane);

  /// The height, in twips, that shows every line of the row's texts. Reads only what was
  /// measured: any thread may call it.
  int Masoara(const RandRaport& valori) const;

  /// How each column shows its texts, from column 1; and the lowest height of a row.
  const std::vector<ColoanaRand>& Coloane() const { return coloane_; }
  int TwipsMinim() const { return twipsMinim_; }

 private:
  std::vector<ColoanaRand> coloane_;
  int twipsMinim_;
};

}  // namespace zav::shell
