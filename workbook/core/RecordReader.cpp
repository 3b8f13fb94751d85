/*
 * Treats a record and the CONTINUE records chained after it as one run of bytes. A TRecordCursor
 * holds the current record and offset, and each read moves it forward, stepping into the next
 * record of the chain when the current one is used up. ReadMem and ReadStr raise the
 * record-reading error when the chain ends or the cursor lies outside its record.
 */
#include "RecordReader.h"

#include <algorithm>
#include <cstring>

#include "XlsMessages.h"

namespace zav::xls {

namespace {

// Moves to the next record of the chain when the cursor stands at the end of its record.
void EnterNextWhenAtEnd(TRecordCursor& cursor) {
  if (!cursor.record || cursor.position > cursor.record->DataSize()) RaiseXls(XlsMessage::ErrorReadingRecord);
  // Only one step is taken here: entering an empty CONTINUE leaves the cursor at its end, so the
  // caller's loop takes zero bytes and comes back to step again.
  if (cursor.position == cursor.record->DataSize()) {
    const TBaseRecord* next = cursor.record->Continue();
    if (!next) RaiseXls(XlsMessage::ErrorReadingRecord);
    cursor = {next, 0};
  }
}

}  // namespace

bool HasBytes(const TRecordCursor& cursor, size_t count) {
  size_t found = 0;
  size_t position = cursor.position;
  for (const TBaseRecord* record = cursor.record; record && found < count; record = record->Continue()) {
    if (position < record->DataSize()) found += record->DataSize() - position;
    // Only the first record is counted from the cursor's offset; later records count from their
    // start. Example: cursor at 6 in a 10-byte record followed by a 20-byte CONTINUE finds 4 + 20
    // = 24 bytes.
    position = 0;
  }
  return found >= count;
}

void ReadMem(TRecordCursor& cursor, size_t count, void* destination) {
  auto* out = static_cast<uint8_t*>(destination);
  while (count > 0) {
    EnterNextWhenAtEnd(cursor);
    const size_t available = cursor.record->DataSize() - cursor.position;
    const size_t take = std::min(available, count);
    // A null destination skips the bytes.
    if (out && take > 0) {
      std::memcpy(out, cursor.record->Data().data() + cursor.position, take);
      out += take;
    }
    cursor.position += take;
    count -= take;
  }
}

void ReadStr(TRecordCursor& cursor, uint32_t count, bool sixteenBit, bool& wide, std::u16string& text) {
  wide = wide || sixteenBit;
  text.reserve(text.size() + count);
  while (count > 0) {
    if (!cursor.record || cursor.position > cursor.record->DataSize()) RaiseXls(XlsMessage::ErrorReadingRecord);
    if (cursor.position == cursor.record->DataSize()) {
      const TBaseRecord* next = cursor.record->Continue();
      if (!next || next->DataSize() == 0) RaiseXls(XlsMessage::ErrorReadingRecord);
      // Bit 0 of the option byte that opens the CONTINUE sets the width of the remaining
      // characters, and reading resumes after that byte.
      sixteenBit = (next->Data()[0] & 0x01) != 0;
      wide = wide || sixteenBit;
      cursor = {next, 1};
      continue;
    }
    const size_t width = sixteenBit ? 2 : 1;
    const size_t available = (cursor.record->DataSize() - cursor.position) / width;
    // Example: 3 bytes left with 16-bit characters gives one character; 1 byte left gives none and
    // raises, because a character cannot be split across records.
    if (available == 0) RaiseXls(XlsMessage::ErrorReadingRecord);  // half a character
    const size_t take = std::min<size_t>(available, count);
    const uint8_t* bytes = cursor.record->Data().data() + cursor.position;
    for (size_t i = 0; i < take; ++i)
      text += sixteenBit ? static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)) : static_cast<char16_t>(bytes[i]);
    cursor.position += take * width;
    count -= static_cast<uint32_t>(take);
  }
}

}  // namespace zav::xls
