/*
 * Plain enumerations take the values 0, 1, 2… in the order written, while each option enumerator
 * holds one bit of a 32-bit word. A set of options is the bitwise OR of its enumerators, kept in
 * the plain integer aliases TGridOptions and TExOptions. kDefaultExOptions is one such preset set.
 * All names except TAlignment's are unscoped, so they sit directly in zav::widgets.
 */
#pragma once
// The enumerations and option sets of the data grid, its columns and its style.

#include <cstdint>

#include "ZvColor.h"

namespace zav::widgets {

// Values follow the order written (gsNormal 0, gsCustom 1, gsPriceList 2), so a name inserted in
// the middle renumbers every style after it.
enum TZvGridStyle {
  gsNormal, gsCustom, gsPriceList, gsMSMoney, gsBrick, gsDesert, gsEggplant, gsLilac, gsMaple,
  gsMarine, gsRose, gsSpruce, gsWheat, gsSoftWheat, gsSoftRose, gsAquaBlue, gsSoftMaple,
  gsSoftLilac, gsSoftDesert, gsSoftEggPlant, gsSoftBrick, gsSoftSpruce, gsSoftYellowGreen,
  gsSoftGray
};

enum TZvGradientDirection { fdNone, fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

enum TZvDBGTitleHeightKind { hkAuto, hkLineCount, hkPixelCount };

enum TZvSortType { stNone, stAscending, stDescending };

enum TZvInplaceEditorType { ieStandard, ieImageList, ieProgressbar, iePassword, ieHyperlink, ieButton };

enum TZvFooterType { ftCustom, ftSum, ftCount, ftAverage, ftMin, ftMax };

enum TZvTextEllipsis { teNone, teEnd, teMiddle };

// A scoped enum, unlike the others: its names are written TAlignment::taLeftJustify and do not
// convert to int without a cast.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

/// The grid options: titles, indicator, lines, row selection, confirmation and the like.
enum TGridOption : std::uint32_t {
  // Each option is one bit, so sets combine with | and are tested with &: dgTitles | dgIndicator
  // is 4 | 8 = 12, and (12 & dgTitles) != 0.
  dgEditing = 1u << 0,
  dgAlwaysShowEditor = 1u << 1,
  dgTitles = 1u << 2,
  dgIndicator = 1u << 3,
  dgColumnResize = 1u << 4,
  dgColLines = 1u << 5,
  dgRowLines = 1u << 6,
  dgTabs = 1u << 7,
  dgRowSelect = 1u << 8,
  dgAlwaysShowSelection = 1u << 9,
  dgConfirmDelete = 1u << 10,
  dgCancelOnExit = 1u << 11,
  dgMultiSelect = 1u << 12,
};
using TGridOptions = std::uint32_t;

/// The grid's extended options.
enum TExOption : std::uint32_t {
  // The bits run from 0 to 27. A new flag takes the next free bit, and a shift of 32 or more would
  // not fit the 32-bit type.
  eoAutoWidth = 1u << 0,
  eoBooleanAsCheckBox = 1u << 1,
  eoCheckBoxSelect = 1u << 2,
  eoCellHint = 1u << 3,
  eoDisableDelete = 1u << 4,
  eoDisableInsert = 1u << 5,
  eoDrawGraphicField = 1u << 6,
  eoENTERlikeTAB = 1u << 7,
  eoFixedLikeColumn = 1u << 8,
  eoKeepSelection = 1u << 9,
  eoLayout = 1u << 10,
  eoRowNumber = 1u << 11,
  eoRowSizing = 1u << 12,
  eoSelectedTitle = 1u << 13,
  eoShowFooter = 1u << 14,
  eoShowGlyphs = 1u << 15,
  eoShowLookup = 1u << 16,
  eoShowRecNo = 1u << 17,
  eoStandardPopup = 1u << 18,
  eoTitleButtons = 1u << 19,
  eoAutoSave = 1u << 20,
  eoAutoLoad = 1u << 21,
  eoDrawBands = 1u << 22,
  eoHotTrack = 1u << 23,
  eoBLOBEditor = 1u << 24,
  eoBandsOverTitles = 1u << 25,
  eoRowHeightAutofit = 1u << 26,
  eoTitleWordWrap = 1u << 27,
};
using TExOptions = std::uint32_t;

// Bits 7, 9, 18, 24 and 27 are set, which gives 151257728. Every other extended option, such as
// eoShowFooter, starts off.
inline constexpr TExOptions kDefaultExOptions =
    eoENTERlikeTAB | eoKeepSelection | eoStandardPopup | eoBLOBEditor | eoTitleWordWrap;

/// System colours the grid uses besides those of ZvColor.h (resolved when drawn).
inline constexpr TColor clHighlight = 0x8000000D;
inline constexpr TColor clHighlightText = 0x8000000E;
inline constexpr TColor clBtnHighlight = 0x80000014;
inline constexpr TColor cl3DLight = 0x80000016;
inline constexpr TColor clInfoBk = 0x80000018;

/// Scroll bars a grid shows.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

}  // namespace zav::widgets
