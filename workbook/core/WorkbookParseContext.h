#pragma once
// What turning formula text into tokens needs from a whole workbook: its sheets for 3-D
// references (found by name, or by the text an existing reference reads as), its defined names
// and the names its add-in calls go through; reading the tokens back uses the workbook's own
// formula context.

#include "FormulaEncoder.h"
#include "Workbook.h"

namespace zav::xls {

class TWorkbookParseContext : public TFormulaParseContext {
 public:
  /// The context of the formulas of a sheet (0-based).
  TWorkbookParseContext(TWorkbook& workbook, int sheet);

  int NameCount() const override { return reader_.NameCount(); }
  std::u16string NameText(int index) const override { return reader_.NameText(index); }
  std::u16string SheetPrefix(int externSheet) const override { return reader_.SheetPrefix(externSheet); }
  std::u16string ExternNameText(int externSheet, int nameIndex) const override {
    return reader_.ExternNameText(externSheet, nameIndex);
  }
  std::u16string ArrayFormulaText(int row, int column) const override { return reader_.ArrayFormulaText(row, column); }
  std::u16string TableInputText(int row, int column) const override { return reader_.TableInputText(row, column); }
  std::u16string AddInFunctionName(std::u16string_view nameText) const override {
    return reader_.AddInFunctionName(nameText);
  }

  int ExternSheetIndex(std::u16string_view sheetText) override;
  int DefinedNameIndex(std::u16string_view name) const override;
  std::optional<AddInName> AddInFunction(std::u16string_view upperName) const override;

 private:
  TWorkbook& workbook_;
  int sheet_;
  TWorkbookFormulaContext reader_;
};

}  // namespace zav::xls
