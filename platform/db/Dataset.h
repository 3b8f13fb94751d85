#pragma once
// What a view bound to a dataset (the data grid, a form's buttons) sees of it: its state, change
// notifications, bookmarks and a read-only view of one row.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "Value.h"

namespace zav::db {

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum class DatasetEvent {
  Opened,
  Closed,
  CursorMoved,   // another row became current
  DataChanged,   // rows or values changed (also the one notification after enableControls)
  StateChanged,  // edit or insert began or ended
};

/// Told about every change of a dataset, except while its controls are disabled.
class DatasetObserver {
 public:
  virtual ~DatasetObserver() = default;
  virtual void datasetChanged(DatasetEvent event) = 0;
};

/// A row's identity that survives filtering, sorting of the view and the other rows' changes.
struct Bookmark {
  static constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t key = kNone;
  bool isValid() const { return key != kNone; }
  friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

/// One row as a filter predicate or a calculated-fields callback sees it.
class RowView {
 public:
  virtual ~RowView() = default;
  /// The value of a column or a calculated field by name (ignoring case); throws DbError for an
  /// unknown name.
  virtual Value value(std::string_view name) const = 0;
};

/// The row a calculated-fields callback fills.
class CalculatedRow : public RowView {
 public:
  /// Sets one of the dataset's calculated fields for this row.
  virtual void setValue(std::string_view name, Value value) = 0;
};

}  // namespace zav::db
