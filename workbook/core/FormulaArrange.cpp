#include "FormulaArrange.h"

#include "FormulaTokens.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Turns a reference token into its error form; tokens without one are refused.
void MakeError(uint8_t& id) {
  switch (FoldTokenId(id)) {
    case Token::Ref:
    case Token::Area: id = static_cast<uint8_t>(id + 6); break;
    case Token::Ref3d:
    case Token::Area3d: id = static_cast<uint8_t>(id + 2); break;
    default: RaiseXls(XlsMessage::TokenNotSupported, {static_cast<long long>(id)});
  }
}

struct Coordinates {
  int row1, row2, col1, col2;  // for a single reference row2 = row1, col2 = col1
  uint16_t flags1, flags2;     // the high bits of the column words
};

// Moves a single coordinate by an insertion or deletion; false when it must become an error.
bool MoveSingle(int& value, int position, int count, int maximum) {
  if (value < position) return true;
  if (count < 0 && value < position - count) return false;
  value += count;
  return value >= 0 && value <= maximum;
}

// Moves the two coordinates of an area, rows and columns alike, whichever of them is the
// smaller: on deletion an area loses the deleted part and becomes an error when nothing of it is
// left; false then, or when it is pushed out of the sheet. An area that spans the whole column
// (or row) stays whole on insertion, and its end at the sheet's edge stays there.
bool MoveSpan(int& first, int& last, int position, int count, int maximum) {
  int& low = first <= last ? first : last;
  int& high = first <= last ? last : first;
  if (count >= 0) {
    if (low == 0 && high == maximum) return true;
    if (low >= position) low += count;
    if (high >= position && high != maximum) high += count;
    return low <= maximum && high <= maximum;
  }
  const int n = -count;
  const int end = position + n;  // first coordinate after the deleted block
  if (low >= position && high < end) return false;
  if (low >= end) low -= n;
  else if (low >= position) low = position;
  if (high != maximum) {
    if (high >= end) high -= n;
    else if (high >= position) high = position - 1;
  }
  return true;
}

// A copy can move a relative end of an area past its absolute other end: the smaller row and
// column go first again.
void PutInOrder(Coordinates& c) {
  uint16_t word1 = static_cast<uint16_t>(c.flags1 | c.col1), word2 = static_cast<uint16_t>(c.flags2 | c.col2);
  PutAreaInOrder(c.row1, c.row2, word1, word2);
  c = {c.row1, c.row2, word1 & 0xFF, word2 & 0xFF, static_cast<uint16_t>(word1 & 0xFF00),
       static_cast<uint16_t>(word2 & 0xFF00)};
}

bool Offset(int& value, int offset, int maximum) {
  value += offset;
  return value >= 0 && value <= maximum;
}

void ArrangeReference(uint8_t* token, size_t rowAt, bool area, bool onChangedSheet, const TArrangeChange& change) {
  uint8_t& id = token[0];
  uint8_t* p = token + 1 + rowAt;
  Coordinates c{};
  if (area) {
    c = {GetWord(p, 0), GetWord(p, 2), GetWord(p, 4) & 0xFF, GetWord(p, 6) & 0xFF,
         static_cast<uint16_t>(GetWord(p, 4) & 0xFF00), static_cast<uint16_t>(GetWord(p, 6) & 0xFF00)};
  } else {
    c = {GetWord(p, 0), GetWord(p, 0), GetWord(p, 2) & 0xFF, GetWord(p, 2) & 0xFF,
         static_cast<uint16_t>(GetWord(p, 2) & 0xFF00), static_cast<uint16_t>(GetWord(p, 2) & 0xFF00)};
  }
  bool valid = true;
  if (onChangedSheet) {
    if (area) {
      valid = valid && MoveSpan(c.row1, c.row2, change.RowPos, change.RowCount, kMaxRow);
      valid = valid && MoveSpan(c.col1, c.col2, change.ColPos, change.ColCount, kMaxColumn);
    } else {
      valid = valid && MoveSingle(c.row1, change.RowPos, change.RowCount, kMaxRow);
      valid = valid && MoveSingle(c.col1, change.ColPos, change.ColCount, kMaxColumn);
      c.row2 = c.row1;
      c.col2 = c.col1;
    }
  }
  if (valid && (change.RowOffset != 0 || change.ColOffset != 0)) {
    auto copy = [&](int& row, int& col, uint16_t flags) {
      if (!change.CopyMode || (flags & kRelativeRow)) valid = valid && Offset(row, change.RowOffset, kMaxRow);
      if (!change.CopyMode || (flags & kRelativeColumn)) valid = valid && Offset(col, change.ColOffset, kMaxColumn);
    };
    copy(c.row1, c.col1, c.flags1);
    if (area) copy(c.row2, c.col2, c.flags2);
    if (valid && area) PutInOrder(c);
  }
  if (!valid) {
    MakeError(id);
    return;
  }
  if (area) {
    SetWord(p, 0, static_cast<uint16_t>(c.row1));
    SetWord(p, 2, static_cast<uint16_t>(c.row2));
    SetWord(p, 4, static_cast<uint16_t>(c.flags1 | c.col1));
    SetWord(p, 6, static_cast<uint16_t>(c.flags2 | c.col2));
  } else {
    SetWord(p, 0, static_cast<uint16_t>(c.row1));
    SetWord(p, 2, static_cast<uint16_t>(c.flags1 | c.col1));
  }
}

// A relative token of a shared formula becomes an absolute one for the base cell.
void ApplyBase(uint8_t* token, bool area, const TArrangeChange& change) {
  uint8_t* p = token + 1;
  const int references = area ? 2 : 1;
  for (int k = 0; k < references; ++k) {
    const size_t rowAt = 2 * k, columnAt = 2 * references + 2 * k;
    const uint16_t columnWord = GetWord(p, columnAt);
    if (columnWord & kRelativeRow) SetWord(p, rowAt, static_cast<uint16_t>(GetWord(p, rowAt) + change.BaseRow));
    if (columnWord & kRelativeColumn)
      SetWord(p, columnAt, static_cast<uint16_t>((columnWord & 0xFF00) | ((columnWord + change.BaseCol) & 0xFF)));
  }
  token[0] = static_cast<uint8_t>(token[0] - 8);
}

// The inverse of ApplyBase: the relative parts of an absolute token become offsets from the base.
void RemoveBase(uint8_t* token, bool area, int baseRow, int baseCol) {
  uint8_t* p = token + 1;
  const int references = area ? 2 : 1;
  for (int k = 0; k < references; ++k) {
    const size_t rowAt = 2 * k, columnAt = 2 * references + 2 * k;
    const uint16_t columnWord = GetWord(p, columnAt);
    if (columnWord & kRelativeRow) SetWord(p, rowAt, static_cast<uint16_t>(GetWord(p, rowAt) - baseRow));
    if (columnWord & kRelativeColumn)
      SetWord(p, columnAt, static_cast<uint16_t>((columnWord & 0xFF00) | ((columnWord - baseCol) & 0xFF)));
  }
  token[0] = static_cast<uint8_t>(token[0] + 8);
}

bool OnChangedSheet(const TSheetInfo& sheetInfo) {
  return sheetInfo.InsSheet >= 0 && sheetInfo.InsSheet == sheetInfo.FormulaSheet;
}

}  // namespace

void ArrangeTokensInsertRowsAndCols(std::span<uint8_t> tokens, const TSheetInfo& sheetInfo,
                                    const TArrangeChange& change) {
  for (size_t position = 0; position < tokens.size();) {
    const size_t size = TokenSize(tokens, position);
    uint8_t* token = tokens.data() + position;
    switch (FoldTokenId(token[0])) {
      case Token::RefN:
      case Token::AreaN:
        if (change.HasBase) ApplyBase(token, FoldTokenId(token[0]) == Token::AreaN, change);
        break;
      case Token::Ref:
      case Token::Area:
        ArrangeReference(token, 0, FoldTokenId(token[0]) == Token::Area, OnChangedSheet(sheetInfo), change);
        break;
      case Token::Ref3d:
      case Token::Area3d: {
        const int sheet =
            sheetInfo.References ? sheetInfo.References->SheetOf(GetWord(token, 1)) : -1;
        const bool onChangedSheet = sheetInfo.InsSheet >= 0 && sheet == sheetInfo.InsSheet;
        ArrangeReference(token, 2, FoldTokenId(token[0]) == Token::Area3d, onChangedSheet, change);
        break;
      }
      default: break;
    }
    position += size;
  }
}

void ArrangeTokensAgainstBase(std::span<uint8_t> tokens, const TSheetInfo& sheetInfo, const TArrangeChange& change,
                              int oldBaseRow, int oldBaseCol, int newBaseRow, int newBaseCol) {
  TArrangeChange placed;
  placed.HasBase = true;
  placed.BaseRow = oldBaseRow;
  placed.BaseCol = oldBaseCol;
  for (size_t position = 0; position < tokens.size();) {
    const size_t size = TokenSize(tokens, position);
    uint8_t* token = tokens.data() + position;
    const uint8_t folded = FoldTokenId(token[0]);
    if (folded == Token::RefN || folded == Token::AreaN) {
      const bool area = folded == Token::AreaN;
      ApplyBase(token, area, placed);
      ArrangeReference(token, 0, area, OnChangedSheet(sheetInfo), change);
      // A reference whose cells were deleted stays in its error form.
      if (FoldTokenId(token[0]) == (area ? Token::Area : Token::Ref)) RemoveBase(token, area, newBaseRow, newBaseCol);
    }
    position += size;
  }
  ArrangeTokensInsertRowsAndCols(tokens, sheetInfo, change);
}

void ArrangeTokensInsertSheets(std::span<uint8_t> tokens, const TSheetChange& change) {
  for (size_t position = 0; position < tokens.size();) {
    const size_t size = TokenSize(tokens, position);
    uint8_t* token = tokens.data() + position;
    switch (FoldTokenId(token[0])) {
      case Token::Ref3d:
      case Token::Area3d:
      case Token::RefErr3d:
      case Token::AreaErr3d:
        if (change.References && change.CopiedSheet >= 0 &&
            change.References->SheetOf(GetWord(token, 1)) == change.CopiedSheet) {
          const int copy = change.References->ExternSheetOf(change.NewSheet);
          if (copy >= 0) SetWord(token, 1, static_cast<uint16_t>(copy));
        }
        break;
      case Token::Name:
        if (change.NameMap) {
          const int index = GetWord(token, 1);
          if (index < static_cast<int>(change.NameMap->size())) SetWord(token, 1, static_cast<uint16_t>((*change.NameMap)[index]));
        }
        break;
      default: break;
    }
    position += size;
  }
}

}  // namespace zav::xls
