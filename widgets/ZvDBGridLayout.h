#pragma once
// The saved column layout of a grid: the comma-separated values it is stored as, and the file it
// is kept in. A token holding a comma, a double quote, a backslash or a line break is written in
// double quotes, with "" for a quote, \\ for a backslash and \r, \n for line breaks, so that every
// caption comes back as it was.

#include <QFont>
#include <QString>
#include <QStringList>
#include <filesystem>

#include "ZvDBGridTypes.h"

namespace zav::widgets {

/// The token as written in a layout value.
QString quoteLayoutToken(const QString& token);

/// The tokens of a layout value, read left to right; a quoted token loses its quotes and escapes.
QStringList splitLayoutTokens(const QString& value);

/// The file the grids' layouts are kept in (in the computer's settings folder).
std::filesystem::path gridLayoutFile();

/// A font with its colour, a cell colour and an alignment, as one layout value.
struct TZvLayoutLook {
  QFont font;
  TColor fontColor = clWindowText;
  TColor color = clWindow;
  TAlignment alignment = TAlignment::taLeftJustify;
};
QString formatLayoutLook(const TZvLayoutLook& look);
/// Applies the non-empty tokens of `value` over `look` (integers that do not read keep the value).
void parseLayoutLook(const QString& value, TZvLayoutLook& look);

}  // namespace zav::widgets
