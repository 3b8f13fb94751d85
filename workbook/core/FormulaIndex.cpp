#include "FormulaIndex.h"

#include <algorithm>

#include "FormulaRecords.h"
#include "FormulaTokens.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

struct Reach {
  int lastRow = -1;
  bool namesSheet = false;
};

// The last row the references of a formula reach. A data table or an array moves with its own
// cells, and tokens that cannot be walked are met again when the formula is moved (and refused
// there): such formulas reach every row.
Reach ReachOf(const TFormulaRecord& formula) {
  Reach reach;
  if (formula.Table() || formula.Array()) return {kMaxRow, false};
  try {
    const std::span<const uint8_t> tokens = formula.Tokens();
    for (size_t position = 0; position < tokens.size();) {
      const size_t size = TokenSize(tokens, position);
      const uint8_t* token = tokens.data() + position;
      switch (FoldTokenId(token[0])) {
        case Token::Ref: reach.lastRow = std::max<int>(reach.lastRow, GetWord(token, 1)); break;
        case Token::Area: reach.lastRow = std::max<int>(reach.lastRow, GetWord(token, 3)); break;
        case Token::Ref3d:
          reach.namesSheet = true;
          reach.lastRow = std::max<int>(reach.lastRow, GetWord(token, 3));
          break;
        case Token::Area3d:
          reach.namesSheet = true;
          reach.lastRow = std::max<int>(reach.lastRow, GetWord(token, 5));
          break;
        default: break;
      }
      position += size;
    }
  } catch (const EExcelException&) {
    return {kMaxRow, true};
  }
  return reach;
}

}  // namespace

void TFormulaIndex::Add(TFormulaRecord* formula) {
  if (filed_.contains(formula)) return;
  const Reach reach = ReachOf(*formula);
  filed_.emplace(formula, byLastRow_.emplace(reach.lastRow, formula));
  if (reach.namesSheet) namingSheets_.insert(formula);
}

void TFormulaIndex::Remove(TFormulaRecord* formula) {
  const auto found = filed_.find(formula);
  if (found == filed_.end()) return;
  byLastRow_.erase(found->second);
  filed_.erase(found);
  namingSheets_.erase(formula);
}

void TFormulaIndex::Update(TFormulaRecord* formula) {
  Remove(formula);
  Add(formula);
}

void TFormulaIndex::Clear() {
  filed_.clear();
  byLastRow_.clear();
  namingSheets_.clear();
}

std::vector<TFormulaRecord*> TFormulaIndex::All() const {
  std::vector<TFormulaRecord*> all;
  all.reserve(filed_.size());
  for (const auto& [formula, at] : filed_) all.push_back(formula);
  return all;
}

std::vector<TFormulaRecord*> TFormulaIndex::Reaching(int row) const {
  std::vector<TFormulaRecord*> reaching;
  for (auto at = byLastRow_.lower_bound(row); at != byLastRow_.end(); ++at) reaching.push_back(at->second);
  return reaching;
}

std::vector<TFormulaRecord*> TFormulaIndex::NamingSheets() const {
  return {namingSheets_.begin(), namingSheets_.end()};
}

}  // namespace zav::xls
