#pragma once
// The look and options every grid of the program's forms has: read-only, whole-row selection,
// white and coloured rows, a gradient title, no record popup menu, a horizontal scroll bar only.
// The forms differ only in the even-row colour, the title's end colour, the footer colour and
// the bands.

#include "ZvColor.h"
#include "ZvDBGridTypes.h"

namespace zav::widgets {

class TZvDBGrid;

/// The program's grid options: Enter like Tab, selection kept, the long-text editor and
/// word-wrapped titles (plus the bands row where a form has bands). Never the record menu.
inline constexpr TExOptions kProgramExOptions =
    eoENTERlikeTAB | eoKeepSelection | eoBLOBEditor | eoTitleWordWrap;

struct ProgramGridColors {
  TColor evenColor = 0xE4E4E4;
  TColor titleEndColor = 0xD8E7D1;
  TColor footerColor = clBtnFace;
};

/// Applies the program's grid settings; `bands` adds the bands row (eoDrawBands).
void applyProgramLook(TZvDBGrid& grid, const ProgramGridColors& colors, bool bands);

}  // namespace zav::widgets
