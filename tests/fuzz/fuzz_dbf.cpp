// Fuzz target for the table reader: any bytes are either refused with DbError or read and written
// without reading past the end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "DbError.h"
#include "DbfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zav::db;
  try {
    auto table = DbfFile::fromBytes("fuzz.dbf", std::string(reinterpret_cast<const char*>(data), size));
    const int fields = static_cast<int>(table->fields().size());
    const std::uint32_t rows = std::min<std::uint32_t>(table->recordCount(), 64);
    for (std::uint32_t r = 0; r < rows; ++r) {
      table->isDeleted(r);
      for (int f = 0; f < fields; ++f) {
        Value value = table->value(r, f);
        try {
          table->setValue(r, f, value);  // what was read must be writable again, or refused
        } catch (const DbError&) {
        }
      }
    }
    auto record = table->appendRecord();
    try {
      table->setValue(record, 0, Value("x"));
    } catch (const DbError&) {
    }
    table->withoutDeletedRows();
    try {
      table->withAddedField(FieldDef{"FUZZ", FieldType::Char, 3, 0});
    } catch (const DbError&) {
    }
  } catch (const DbError&) {
  }
  return 0;
}
