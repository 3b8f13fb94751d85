#pragma once
// Reading a record's data as one sequence of bytes across its CONTINUE chain.

#include <cstddef>
#include <cstdint>
#include <string>

#include "BaseRecord.h"

namespace zav::xls {

/// Where reading stands: a record of a chain and a position in its data.
struct TRecordCursor {
  const TBaseRecord* record = nullptr;
  size_t position = 0;
};

/// True when the chain holds at least count bytes from the cursor on. It looks only as far as
/// those bytes reach, so checking before each read keeps reading a chain linear.
bool HasBytes(const TRecordCursor& cursor, size_t count);

/// Copies count bytes to destination (or skips them when destination is null), moving into the
/// CONTINUE records as needed. Reading past the chain raises "Error reading record".
void ReadMem(TRecordCursor& cursor, size_t count, void* destination);

/// Reads count characters of a BIFF8 string into text. Each CONTINUE entered while characters
/// remain starts with an option byte that gives the width of the characters after it.
/// sixteenBit is the width of the characters at the cursor; wide becomes true as soon as any
/// part of the string is 16-bit.
void ReadStr(TRecordCursor& cursor, uint32_t count, bool sixteenBit, bool& wide, std::u16string& text);

}  // namespace zav::xls
