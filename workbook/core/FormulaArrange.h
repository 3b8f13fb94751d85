#pragma once
// Moving the references inside formula tokens when rows or columns are inserted, deleted or
// copied, so that formulas keep pointing at the same cells.

#include <cstdint>
#include <span>
#include <vector>

#include "RowColRecords.h"

namespace zav::xls {

/// What changes: rows (columns) at or after RowPos (ColPos) move by RowCount (ColCount), which
/// are negative for deletions; copies move by the offsets (only relative coordinates when
/// CopyMode is set); a base cell turns relative tokens of a shared formula into absolute ones.
struct TArrangeChange {
  int RowPos = 0, RowCount = 0, ColPos = 0, ColCount = 0;
  int RowOffset = 0, ColOffset = 0;
  bool CopyMode = false;
  bool HasBase = false;
  int BaseRow = 0, BaseCol = 0;
};

/// Moves every reference of the tokens that lies on the changed sheet. A reference whose cells
/// are deleted or pushed past the last row or column becomes its "#REF!" form.
void ArrangeTokensInsertRowsAndCols(std::span<uint8_t> tokens, const TSheetInfo& sheetInfo,
                                    const TArrangeChange& change);

/// Moves the references of tokens whose relative parts are offsets from a base cell (the formulas
/// of conditional formats, based on the top-left cell of their ranges): each reference is placed
/// against the base before the change, moved as a reference of the changed sheet, and made
/// relative again to the base after the change.
void ArrangeTokensAgainstBase(std::span<uint8_t> tokens, const TSheetInfo& sheetInfo, const TArrangeChange& change,
                              int oldBaseRow, int oldBaseCol, int newBaseRow, int newBaseCol);

/// What a change of sheets does to formulas: in a copy of a sheet, 3-D references to the copied
/// sheet point at the copy; when names were copied or dropped, name tokens follow NameMap (the
/// new 1-based index of each old one, 0 for a dropped name; names past its end stay).
struct TSheetChange {
  int CopiedSheet = -1;
  int NewSheet = -1;
  TExternSheetResolver* References = nullptr;
  const std::vector<int>* NameMap = nullptr;
};

void ArrangeTokensInsertSheets(std::span<uint8_t> tokens, const TSheetChange& change);

}  // namespace zav::xls
