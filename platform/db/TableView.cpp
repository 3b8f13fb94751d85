/*
 * Stores the session (if any) and the shared table, and forwards each need request to the table
 * along with the session's descriptor.
 */
#include "TableView.h"

namespace zav::db {

TableView::TableView(std::unique_ptr<TableReadSession> session, std::shared_ptr<const DbfFile> table)
    : session_(std::move(session)), table_(std::move(table)) {}

// This view has no session, so fd() passes -1 and the table has to read through whatever it
// already holds.
TableView::TableView(std::shared_ptr<const DbfFile> table) : table_(std::move(table)) {}

void TableView::needColumns(const std::vector<int>& fields) const { table_->readColumns(fd(), fields); }

void TableView::needRecords(const std::vector<std::uint32_t>& records) const { table_->readRecords(fd(), records); }

void TableView::needAll() const { table_->readAll(fd()); }

}  // namespace zav::db
