/*
 * Measures the tokens of a stored formula so that a reader can step from one token to the next.
 * FoldTokenId strips an id's class bits so that every class of a token shares one kind. TokenSize
 * handles the two kinds whose length depends on their data, strings and attributes, and takes
 * every other kind's length from FixedDataSize. It raises when the bytes run short or the kind is
 * unknown. PutAreaInOrder swaps an area's corners so the smaller row and column come first, moving
 * each corner's relative flags along with it.
 */
#include "FormulaTokens.h"

#include <utility>

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

uint8_t FoldTokenId(uint8_t id) {
  if (id >= 0x80) return 0xFF;
  // An id with bit 0x40 set gets bit 0x20 added, so 0x44 and 0x64 both fold to 0x24 (Ref), as 0x24
  // itself does.
  return (id & 0x40) ? static_cast<uint8_t>((id | 0x20) & 0x3F) : static_cast<uint8_t>(id & 0x3F);
}

namespace {

// Size of the data after the id, or -1 for ids that are not tokens.
int FixedDataSize(uint8_t folded) {
  // The operators from Add through MissArg carry no data after their id.
  if (folded >= Token::Add && folded <= Token::MissArg) return 0;
  switch (folded) {
    case Token::Exp:
    case Token::Tbl: return 4;
    case 0x1A:
    case 0x1B: return 0;
    case Token::Err:
    case Token::Bool: return 1;
    case Token::Int: return 2;
    case Token::Num: return 8;
    case Token::Array: return 7;
    case Token::Func: return 2;
    case Token::FuncVar: return 3;
    case Token::Name: return 4;
    case Token::Ref:
    case Token::RefErr:
    case Token::RefN: return 4;
    case Token::Area:
    case Token::AreaErr:
    case Token::AreaN: return 8;
    case Token::MemArea:
    case Token::MemErr:
    case Token::MemNoMem: return 6;
    case Token::MemFunc:
    case Token::MemAreaN:
    case Token::MemNoMemN: return 2;
    case Token::NameX: return 6;
    case Token::Ref3d:
    case Token::RefErr3d: return 6;
    case Token::Area3d:
    case Token::AreaErr3d: return 10;
    default: return -1;
  }
}

}  // namespace

void PutAreaInOrder(int& row1, int& row2, uint16_t& columnWord1, uint16_t& columnWord2) {
  // Swaps the given bits of the two column words.
  auto swapBits = [&](uint16_t mask) {
    const uint16_t first = columnWord1 & mask;
    columnWord1 = static_cast<uint16_t>((columnWord1 & ~mask) | (columnWord2 & mask));
    columnWord2 = static_cast<uint16_t>((columnWord2 & ~mask) | first);
  };
  if (row1 > row2) {
    std::swap(row1, row2);
    swapBits(kRelativeRow);
  }
  // Only the low 8 bits of each word are the column, and the mask moves the relative-column flag
  // with them. For example, words 0x4005 and 0x0002 become 0x0002 and 0x4005.
  if ((columnWord1 & 0xFF) > (columnWord2 & 0xFF)) swapBits(static_cast<uint16_t>(kRelativeColumn | 0xFF));
}

size_t TokenSize(std::span<const uint8_t> tokens, size_t position) {
  // The position must lie inside tokens, since tokens[position] is read without a check.
  const size_t left = tokens.size() - position;
  auto need = [left](size_t bytes) {
    if (bytes > left) RaiseXls(XlsMessage::ErrorReadingRecord);
  };
  const uint8_t id = tokens[position];
  const uint8_t folded = FoldTokenId(id);
  if (folded == Token::Str) {
    need(3);
    const size_t count = tokens[position + 1];
    // A character count of 5 with flag bit 0x01 set takes 3 + 10 = 13 bytes; without the flag it
    // takes 8.
    const size_t size = 3 + count * ((tokens[position + 2] & 0x01) ? 2 : 1);
    need(size);
    return size;
  }
  if (folded == Token::Attr) {
    need(4);
    size_t size = 4;
    // A Choose attribute is followed by a table of count + 1 words, so a count of 3 takes 4 + 8 =
    // 12 bytes.
    if (tokens[position + 1] & AttrFlag::Choose) size += 2 * (static_cast<size_t>(GetWord(tokens.data(), position + 2)) + 1);
    need(size);
    return size;
  }
  const int data = FixedDataSize(folded);
  if (data < 0) RaiseXls(XlsMessage::TokenNotSupported, {static_cast<long long>(id)});
  // The id byte plus its fixed data must fit in what is left.
  need(1 + static_cast<size_t>(data));
  return 1 + static_cast<size_t>(data);
}

}  // namespace zav::xls
