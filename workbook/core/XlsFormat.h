#pragma once
// A cell's format and font as callers describe them; the XF and FONT records are built from
// these and read back into them. Colour indexes are palette positions counted from 1.

#include <cstdint>
#include <string>

namespace zav::xls {

enum class XlsFontStyle : uint8_t { Bold = 1, Italic = 2, StrikeOut = 4, Superscript = 8, Subscript = 16 };
enum class XlsUnderline : uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };

struct TXlsFont {
  std::u16string Name = u"Arial";
  uint16_t Size20 = 200;
  int ColorIndex = 0;
  uint8_t Style = 0;  // XlsFontStyle bits
  XlsUnderline Underline = XlsUnderline::None;
  uint8_t Family = 0;
  uint8_t CharSet = 0;

  bool Has(XlsFontStyle s) const { return Style & static_cast<uint8_t>(s); }
  friend bool operator==(const TXlsFont&, const TXlsFont&) = default;
};

struct TXlsBorder {
  uint8_t Style = 0;  // 0 none .. 15
  int ColorIndex = 0;
  friend bool operator==(const TXlsBorder&, const TXlsBorder&) = default;
};

/// Which diagonals a cell draws.
enum class XlsDiagonal : uint8_t { None = 0, Down = 1, Up = 2, Both = 3 };

struct TXlsFormat {
  TXlsFont Font;
  std::u16string Format;  // number format, empty = general
  TXlsBorder Left, Right, Top, Bottom;
  XlsDiagonal Diagonals = XlsDiagonal::None;
  TXlsBorder Diagonal;
  uint8_t FillPattern = 1;  // 1 = no fill, 2 = solid, ...
  int FillForeground = 0;
  int FillBackground = 0;
  uint8_t HAlign = 0;  // 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify, 6 centre across
  uint8_t VAlign = 2;  // 0 top, 1 centre, 2 bottom, 3 justify
  bool Wrap = false;
  uint8_t Rotation = 0;
  uint8_t Indent = 0;  // 0..15
  bool ShrinkToFit = false;
  bool Locked = true;
  bool Hidden = false;
  int ParentStyleXF = 0;
  friend bool operator==(const TXlsFormat&, const TXlsFormat&) = default;
};

}  // namespace zav::xls
