/*
 * Range checks that raise an EExcelException through RaiseXls. Each bound is inclusive at both
 * ends: 0..kMaxRow, 0..kMaxColumn, or the caller's first..last.
 */
#include "XlsArguments.h"

#include <string>

#include "RowColRecords.h"
#include "XlsMessages.h"

namespace zav::xls {

void CheckRow(long long row) {
  if (row < 0 || row > kMaxRow) RaiseXls(XlsMessage::InvalidRow, {row});
}

void CheckColumn(long long column) {
  if (column < 0 || column > kMaxColumn) RaiseXls(XlsMessage::InvalidColumn, {column});
}

void CheckProperty(long long value, std::string_view property, long long first, long long last) {
  if (value < first || value > last) RaiseXls(XlsMessage::IndexOutOfRange, {value, std::string(property), first, last});
}

}  // namespace zav::xls
