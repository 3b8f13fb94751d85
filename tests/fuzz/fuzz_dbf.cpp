// Fuzz target for the table reader: any bytes are either refused with DbError or read and written
// without reading past the end. An input that ends with a 4-byte little-endian length L and
// "DBT!" carries the memo file too: the L bytes before them; the table is what precedes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "DbError.h"
#include "DbfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zav::db;
  std::string input(reinterpret_cast<const char*>(data), size);
  std::optional<std::string> memo;
  if (input.size() >= 8 && input.compare(input.size() - 4, 4, "DBT!") == 0) {
    std::size_t length = 0;
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<unsigned char>(input[input.size() - 8 + i]);
    if (length <= input.size() - 8) {
      memo = input.substr(input.size() - 8 - length, length);
      input.resize(input.size() - 8 - length);
    }
  }
  try {
    auto table = DbfFile::fromBytes("fuzz.dbf", std::move(input), std::move(memo));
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
