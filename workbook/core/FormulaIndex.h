#pragma once
// The formula cells of a sheet, filed under the last row their references reach, so that rows
// inserted or deleted near the end of a long sheet visit only the formulas that point at the
// change or past it, not every formula of the sheet.

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zav::xls {

class TFormulaRecord;

class TFormulaIndex {
 public:
  void Add(TFormulaRecord* formula);
  void Remove(TFormulaRecord* formula);
  /// Files a formula again after its references changed.
  void Update(TFormulaRecord* formula);
  void Clear();

  /// Every formula, in no particular order.
  std::vector<TFormulaRecord*> All() const;
  /// The formulas with a reference to the row or a later one.
  std::vector<TFormulaRecord*> Reaching(int row) const;
  /// The formulas with a reference that names a sheet (which may be another one).
  std::vector<TFormulaRecord*> NamingSheets() const;

 private:
  using ByRow = std::multimap<int, TFormulaRecord*>;
  std::unordered_map<TFormulaRecord*, ByRow::iterator> filed_;
  ByRow byLastRow_;
  std::unordered_set<TFormulaRecord*> namingSheets_;
};

}  // namespace zav::xls
