#pragma once
// Grouping rules of the data grid: a row whose cell text the form's expression handler accepts is
// drawn as one band across the row, in the rule's font and colour.

#include <QFont>
#include <QString>
#include <vector>

#include "ZvDBGridTypes.h"

namespace zav::widgets {

class TZvGrouping {
 public:
  /// A rule with the grid's font made bold, in the button text colour.
  explicit TZvGrouping(const QFont& gridFont) : Font(gridFont) { Font.setBold(true); }

  QString Expression;
  QFont Font;
  TColor FontColor = clBtnText;
  TColor Color = clBtnFace;

  void Assign(const TZvGrouping& other) {
    Expression = other.Expression;
    Font = other.Font;
    FontColor = other.FontColor;
    Color = other.Color;
  }
};

using TZvGroupings = std::vector<TZvGrouping>;

}  // namespace zav::widgets
