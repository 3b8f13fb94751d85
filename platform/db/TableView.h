#pragma once
// One table as one query reads it: a committed state of it, held still while the view lives (its
// read session keeps commits out), or the connection's own table inside its transaction. The
// query asks the view for the columns it compares and sorts and for the rows it returns; the view
// reads them in, and what the query then reads stays readable after the view is gone.

#include <memory>
#include <optional>
#include <vector>

#include "DbfFile.h"
#include "TableReadSession.h"

namespace zav::db {

class TableView {
 public:
  /// A view of a committed state, read through `session` (which the view keeps).
  TableView(std::unique_ptr<TableReadSession> session, std::shared_ptr<const DbfFile> table);
  /// A view of a writer's own table (which reads what it needs through its lock).
  explicit TableView(std::shared_ptr<const DbfFile> table);

  const DbfFile& table() const { return *table_; }
  /// The file's state the view reads; null for a writer's own table.
  const TableFileState* fileState() const { return session_ ? &session_->state() : nullptr; }
  const std::shared_ptr<const DbfFile>& shared() const { return table_; }

  /// Makes sure the columns of these fields (and the deleted flags) are built.
  void needColumns(const std::vector<int>& fields) const;
  /// Makes sure these records can be read whole.
  void needRecords(const std::vector<std::uint32_t>& records) const;
  /// Makes sure every record can be read whole.
  void needAll() const;

 private:
  int fd() const { return session_ ? session_->fd() : -1; }

  std::unique_ptr<TableReadSession> session_;
  std::shared_ptr<const DbfFile> table_;
};

}  // namespace zav::db
