/*
 * Sets one grid's options, style, colours, sizes and scroll bars in a single pass. Only the three
 * colours and the bands flag come from the caller.
 */
#include "ProgramGridLook.h"

#include "TZvDBGrid.h"

namespace zav::widgets {

void applyProgramLook(TZvDBGrid& grid, const ProgramGridColors& colors, bool bands) {
  grid.setReadOnly(true);
  grid.setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                  dgRowSelect);
  grid.setFlat(false);
  TZvDBGridStyle& style = grid.GridStyle();
  style.setStyle(gsCustom);
  style.setOddColor(clWhite);
  style.setEvenColor(colors.evenColor);
  style.Title().setDirection(fdTopToBottom);
  style.Title().setEndColor(colors.titleEndColor);
  style.Wallpaper().setDirection(fdNone);
  style.Wallpaper().setStartColor(0xFDF8F4);
  style.Wallpaper().setEndColor(0xF1CBB8);
  grid.TitleHeight().setKind(hkAuto);
  grid.TitleHeight().setPixelCount(24);
  grid.setFooterColor(colors.footerColor);
  // bands only adds eoDrawBands; every other option is the same for all forms.
  grid.setExOptions(bands ? kProgramExOptions | eoDrawBands : kProgramExOptions);
  grid.setWidthOfIndicator(11);
  grid.setDefaultRowHeight(17);
  grid.setScrollBars(ssHorizontal);
}

}  // namespace zav::widgets
