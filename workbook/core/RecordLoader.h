#pragma once
// Reading the next record of a workbook stream into the class of its id, with the records that
// belong to it (CONTINUE chain, a formula's ARRAY or TABLE, a hyperlink's screen tip).

#include <cstdint>
#include <memory>

#include "BaseRecord.h"
#include "XlsStream.h"

namespace zav::xls {

struct TRecordHeader {
  uint16_t Id = 0;
  uint16_t Size = 0;
};

/// Reads a 4-byte record header; false when fewer than 4 bytes are left.
bool ReadRecordHeader(TXlsStream& stream, TRecordHeader& header);

/// The record whose header the caller has just read, its data read from the stream. Short
/// data, a misplaced TABLE, ARRAY, screen tip or STRING raise "Error reading Excel records. File
/// invalid"; an encrypted workbook "File is password protected"; a malformed record "Record
/// with ID 0x%x is invalid".
std::unique_ptr<TBaseRecord> LoadRecord(TXlsStream& stream, const TRecordHeader& header);

/// The record of an id made from its data, without reading anything after it.
std::unique_ptr<TBaseRecord> CreateRecord(uint16_t id, std::vector<uint8_t> data);

}  // namespace zav::xls
