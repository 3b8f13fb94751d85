#include "FormulaIndex.h"

#include <algorithm>
#include <iterator>

#include "FormulaRecords.h"
#include "FormulaTokens.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

// A data table or an array moves with its own cells, and tokens that cannot be walked are met
// again when the formula is moved (and refused there): such formulas reach every row.
TFormulaReach TFormulaIndex::ReachOf(const TFormulaRecord& formula) {
  if (formula.Table() || formula.Array()) return {kMaxRow, false};
  TFormulaReach reach;
  auto reaches = [&reach](int row) { reach.LastRow = std::max(reach.LastRow, row); };
  try {
    const std::span<const uint8_t> tokens = formula.Tokens();
    for (size_t position = 0; position < tokens.size();) {
      const size_t size = TokenSize(tokens, position);
      const uint8_t* token = tokens.data() + position;
      switch (FoldTokenId(token[0])) {
        case Token::Ref: reaches(GetWord(token, 1)); break;
        case Token::Area: reaches(std::max(GetWord(token, 1), GetWord(token, 3))); break;
        case Token::Ref3d:
          reach.NamesSheet = true;
          reaches(GetWord(token, 3));
          break;
        case Token::Area3d:
          reach.NamesSheet = true;
          reaches(std::max(GetWord(token, 3), GetWord(token, 5)));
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

void TFormulaIndex::Add(TFormulaRecord* formula) { File(formula, ReachOf(*formula)); }

void TFormulaIndex::File(TFormulaRecord* formula, const TFormulaReach& reach) {
  next_ = std::next(byLastRow_.emplace_hint(next_, reach.LastRow, formula));
  if (reach.NamesSheet) namingSheets_.insert(formula);
}

void TFormulaIndex::Remove(TFormulaRecord* formula) { Erase(formula, ReachOf(*formula)); }

// A formula whose references moved (the most common change) has its entry itself filed again
// under its new last row.
void TFormulaIndex::Moved(TFormulaRecord* formula, const TFormulaReach& before) {
  const TFormulaReach after = ReachOf(*formula);
  if (after == before) return;
  ByLastRow::node_type entry;
  if (after.NamesSheet == before.NamesSheet) entry = byLastRow_.extract({before.LastRow, formula});
  if (entry.empty()) {
    Erase(formula, before);
    File(formula, after);
    return;
  }
  entry.value().first = after.LastRow;
  next_ = std::next(byLastRow_.insert(std::move(entry)).position);
}

// A formula filed under another reach than the one given (its references changed unseen) is
// still found, by a walk of the whole index, so the index never keeps a formula that is gone.
void TFormulaIndex::Erase(TFormulaRecord* formula, const TFormulaReach& reach) {
  next_ = byLastRow_.end();
  if (byLastRow_.erase({reach.LastRow, formula}) == 0)
    std::erase_if(byLastRow_, [formula](const auto& filed) { return filed.second == formula; });
  namingSheets_.erase(formula);
}

void TFormulaIndex::Clear() {
  byLastRow_.clear();
  next_ = byLastRow_.end();
  namingSheets_.clear();
}

std::vector<TFormulaRecord*> TFormulaIndex::All() const {
  std::vector<TFormulaRecord*> all;
  all.reserve(byLastRow_.size());
  for (const auto& [row, formula] : byLastRow_) all.push_back(formula);
  return all;
}

std::vector<TFormulaRecord*> TFormulaIndex::Reaching(int row) const {
  std::vector<TFormulaRecord*> reaching;
  for (auto at = byLastRow_.lower_bound({row, nullptr}); at != byLastRow_.end(); ++at) reaching.push_back(at->second);
  return reaching;
}

}  // namespace zav::xls
