#include "ChartFormulas.h"

#include <vector>

#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr uint16_t kChartAI = 0x1051;

// An AI record: link kind and options, then the size of its tokens (u16 at 6) and the tokens
// from 8. Records too short for their tokens are left as they are.
template <class Change>
void ChangeTokens(TBaseRecord& record, Change change) {
  if (record.Id() != kChartAI || record.DataSize() < 8) return;
  const size_t size = record.GetWordAt(6);
  if (size == 0 || 8 + size > record.DataSize()) return;
  std::vector<uint8_t> data(record.Data());
  change(std::span<uint8_t>(data.data() + 8, size));
  record.SetData(std::move(data));
}

}  // namespace

void ArrangeChartFormula(TBaseRecord& record, const TSheetInfo& sheetInfo, const TArrangeChange& change) {
  ChangeTokens(record, [&](std::span<uint8_t> tokens) { ArrangeTokensInsertRowsAndCols(tokens, sheetInfo, change); });
}

void ArrangeChartFormulaSheets(TBaseRecord& record, const TSheetChange& change) {
  ChangeTokens(record, [&](std::span<uint8_t> tokens) { ArrangeTokensInsertSheets(tokens, change); });
}

}  // namespace zav::xls
