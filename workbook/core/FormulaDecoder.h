#pragma once
// Turning the stored tokens of a formula back into formula text.

#include <cstdint>
#include <span>
#include <string>

namespace zav::xls {

/// What the text of some tokens needs from the workbook around the formula. The defaults
/// know no names, no other sheets and no array or table formulas.
class TFormulaContext {
 public:
  virtual ~TFormulaContext() = default;
  /// Number of NAME records (names are 1-based in tokens).
  virtual int NameCount() const { return 0; }
  virtual std::u16string NameText(int index) const { return {}; }
  /// The sheet part of a 3-D reference for an EXTERNSHEET index, "!" included.
  virtual std::u16string SheetPrefix(int externSheet) const;
  /// An external name: its sheet or book prefix and the name.
  virtual std::u16string ExternNameText(int externSheet, int nameIndex) const;
  /// The text ("=..." ) of the array formula whose first cell is (row, column).
  virtual std::u16string ArrayFormulaText(int row, int column) const;
  /// The input cells of the data table whose first cell is (row, column): "A1" or "A1,B1".
  virtual std::u16string TableInputText(int row, int column) const;
  /// The function an add-in call calls, from the text of the name it is called through: the
  /// name without the "_xlfn." that marks functions newer than the format.
  virtual std::u16string AddInFunctionName(std::u16string_view nameText) const;
};

/// The formula text, "=" first, of tokens (and the array constants and memory-area ranges that
/// follow them in extra). A formula that is only a link to an array or data table reads as
/// "{=...}". An add-in call reads as a call of its function by name. The time taken grows with
/// the length of the text, however the formula nests.
std::u16string RPNToString(std::span<const uint8_t> tokens, std::span<const uint8_t> extra,
                           const TFormulaContext& context);

/// A formula number: shortest text that reads back to the same value, "." as decimal separator.
std::u16string FmlaFloatToStr(double value);

/// The text of a cell error code ("#N/A", ...), "#XLS_UNKNOWN" for an unknown code.
std::u16string ErrorCodeText(uint8_t code);

/// "A1", "$A$1", ...: a cell reference from a row and a column word whose bit 0x4000 marks a
/// relative column and bit 0x8000 a relative row.
std::u16string CellReferenceText(int row, uint16_t columnWord);

}  // namespace zav::xls
