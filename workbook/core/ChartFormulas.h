#pragma once
// The formulas of charts (the AI records of a chart's series, titles and categories) move their
// references when rows, columns or sheets change, as cell formulas do.

#include "BaseRecord.h"
#include "FormulaArrange.h"

namespace zav::xls {

/// Moves the references of a chart AI record for rows or columns changed; other records are
/// left alone.
void ArrangeChartFormula(TBaseRecord& record, const TSheetInfo& sheetInfo, const TArrangeChange& change);
/// Moves the sheet references of a chart AI record for a change of sheets.
void ArrangeChartFormulaSheets(TBaseRecord& record, const TSheetChange& change);

}  // namespace zav::xls
