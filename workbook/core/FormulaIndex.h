#pragma once
// The formula cells of a sheet, filed under the last row their references reach, so that rows
// inserted or deleted near the end of a long sheet visit only the formulas that point at the
// change or past it, not every formula of the sheet.

#include <memory_resource>
#include <set>
#include <utility>
#include <vector>

namespace zav::xls {

class TFormulaRecord;

/// How far a formula's references reach: the last row they name (-1 for none) and whether one
/// of them names a sheet (which may be another one).
struct TFormulaReach {
  int LastRow = -1;
  bool NamesSheet = false;
  friend bool operator==(const TFormulaReach&, const TFormulaReach&) = default;
};

class TFormulaIndex {
 public:
  /// The reach of a formula's references as they are now.
  static TFormulaReach ReachOf(const TFormulaRecord& formula);

  void Add(TFormulaRecord* formula);
  void Remove(TFormulaRecord* formula);
  /// Files a formula again after its references changed; `before` is its reach before the
  /// change.
  void Moved(TFormulaRecord* formula, const TFormulaReach& before);
  void Clear();

  /// Every formula, in no particular order.
  std::vector<TFormulaRecord*> All() const;
  /// The formulas with a reference to the row or a later one.
  std::vector<TFormulaRecord*> Reaching(int row) const;
  /// The formulas with a reference that names a sheet.
  std::vector<TFormulaRecord*> NamingSheets() const { return {namingSheets_.begin(), namingSheets_.end()}; }

 private:
  void File(TFormulaRecord* formula, const TFormulaReach& reach);
  void Erase(TFormulaRecord* formula, const TFormulaReach& reach);

  // The entries live in pools of their own: a sheet's formulas are filed, moved and dropped by
  // the tens of thousands, without a call to the allocator for each.
  std::pmr::unsynchronized_pool_resource entries_;
  using ByLastRow = std::pmr::set<std::pair<int, TFormulaRecord*>>;
  ByLastRow byLastRow_{&entries_};
  // Where the next formula is likely filed: after the one filed last. Copies of a row's formulas
  // are filed one after another, so most are filed without a search.
  ByLastRow::iterator next_ = byLastRow_.end();
  std::pmr::set<TFormulaRecord*> namingSheets_{&entries_};
};

}  // namespace zav::xls
