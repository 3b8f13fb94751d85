#pragma once
// The parsed tokens of a formula as stored: ids, their classes and their sizes.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zav::xls {

/// Token ids with the class bits folded away.
namespace Token {
constexpr uint8_t Exp = 0x01, Tbl = 0x02, Add = 0x03, Range = 0x11, UPlus = 0x12, UMinus = 0x13,
                  Percent = 0x14, Paren = 0x15, MissArg = 0x16, Str = 0x17, Attr = 0x19, Err = 0x1C,
                  Bool = 0x1D, Int = 0x1E, Num = 0x1F, Array = 0x20, Func = 0x21, FuncVar = 0x22,
                  Name = 0x23, Ref = 0x24, Area = 0x25, MemArea = 0x26, MemErr = 0x27, MemNoMem = 0x28,
                  MemFunc = 0x29, RefErr = 0x2A, AreaErr = 0x2B, RefN = 0x2C, AreaN = 0x2D,
                  MemAreaN = 0x2E, MemNoMemN = 0x2F, NameX = 0x39, Ref3d = 0x3A, Area3d = 0x3B,
                  RefErr3d = 0x3C, AreaErr3d = 0x3D;
}  // namespace Token

/// Attribute token flags.
namespace AttrFlag {
constexpr uint8_t Volatile = 0x01, If = 0x02, Choose = 0x04, Goto = 0x08, Sum = 0x10, Space = 0x40;
}  // namespace AttrFlag

/// The base id of a token: class bits folded away (a value-class id maps to its reference-class
/// twin). Ids of 0x80 and above fold to 0xFF, which no token has.
uint8_t FoldTokenId(uint8_t id);

/// Bits of a reference's column word: the row and the column are relative (written without "$").
constexpr uint16_t kRelativeRow = 0x8000;
constexpr uint16_t kRelativeColumn = 0x4000;

/// Puts an area's smaller row and smaller column first, as an area written "A5:A1" means
/// "A1:A5": the rows swap when the first is the larger, each keeping its "$" (the relative-row
/// bit of its column word), and the columns likewise with the relative-column bits.
void PutAreaInOrder(int& row1, int& row2, uint16_t& columnWord1, uint16_t& columnWord2);

/// Bytes the token at position takes, its id included. A token that is not known, or one that
/// runs past the end of the tokens, raises "Error reading formula, Token Id: 0x%2x is not
/// supported" or "Error reading record".
size_t TokenSize(std::span<const uint8_t> tokens, size_t position);

}  // namespace zav::xls
