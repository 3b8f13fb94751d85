#include "DbfFile.h"

#include <cctype>
#include <cstring>

#include "DbError.h"
#include "PosixFile.h"

namespace zav::db {

namespace {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

DbfFile::DbfFile(std::filesystem::path path, std::string bytes)
    : path_(std::move(path)), fileName_(path_.filename().string()), bytes_(std::move(bytes)) {
  layout_ = dbf::parseLayout(bytes_, fileName_);
  diskLength_ = bytes_.size();
}

std::shared_ptr<DbfFile> DbfFile::load(const std::filesystem::path& path) {
  return fromBytes(path, readWholeFile(path));
}

std::shared_ptr<DbfFile> DbfFile::fromBytes(std::filesystem::path path, std::string bytes) {
  return std::shared_ptr<DbfFile>(new DbfFile(std::move(path), std::move(bytes)));
}

int DbfFile::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    if (sameNameIgnoringCase(layout_.fields[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

void DbfFile::checkRecord(std::uint32_t record) const {
  if (record >= layout_.recordCount) {
    throw DbError("Inregistrarea " + std::to_string(record + 1) + " nu exista in tabelul \"" + fileName_ + "\".");
  }
}

void DbfFile::checkField(int field) const {
  if (field < 0 || static_cast<std::size_t>(field) >= layout_.fields.size()) {
    throw DbError("Campul " + std::to_string(field) + " nu exista in tabelul \"" + fileName_ + "\".");
  }
}

bool DbfFile::isDeleted(std::uint32_t record) const {
  checkRecord(record);
  return bytes_[layout_.recordOffset(record)] == dbf::kRecordDeleted;
}

std::string_view DbfFile::rawField(std::uint32_t record, int field) const {
  checkRecord(record);
  checkField(field);
  std::size_t at = layout_.recordOffset(record) + layout_.offsets[field];
  return std::string_view(bytes_).substr(at, static_cast<std::size_t>(layout_.fields[field].length));
}

Value DbfFile::value(std::uint32_t record, int field) const {
  return dbf::decodeField(layout_.fields[field], layout_.level, rawField(record, field));
}

void DbfFile::setValue(std::uint32_t record, int field, const Value& value) {
  checkRecord(record);
  checkField(field);
  std::string encoded = dbf::encodeField(layout_.fields[field], layout_.level, value);
  std::size_t at = layout_.recordOffset(record) + layout_.offsets[field];
  if (bytes_.compare(at, encoded.size(), encoded) == 0) return;
  remember(at, encoded.size());
  bytes_.replace(at, encoded.size(), encoded);
  markDirty(at, at + encoded.size());
}

std::string DbfFile::blankRecord() const {
  std::string record(layout_.recordLength, ' ');
  for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
    auto type = layout_.fields[i].type;
    if (type == FieldType::Integer || type == FieldType::Double) {
      std::memset(&record[layout_.offsets[i]], 0, static_cast<std::size_t>(layout_.fields[i].length));
    }
  }
  return record;
}

std::uint32_t DbfFile::appendRecord() {
  if (layout_.recordCount == 0xFFFFFFFFu) throw DbError("Tabelul \"" + fileName_ + "\" este plin.");
  std::uint32_t record = layout_.recordCount;
  std::size_t at = layout_.recordOffset(record);
  remember(0, 8);
  remember(at, bytes_.size() - std::min(at, bytes_.size()));
  bytes_.resize(at);  // whatever followed the last row (the end-of-file mark) is written anew
  bytes_ += blankRecord();
  bytes_ += dbf::kEndOfFile;
  layout_.recordCount = record + 1;
  dbf::stampHeader(bytes_, layout_.recordCount);
  markDirty(0, 8);
  markDirty(at, bytes_.size());
  return record;
}

void DbfFile::markDeleted(std::uint32_t record) {
  checkRecord(record);
  std::size_t at = layout_.recordOffset(record);
  if (bytes_[at] == dbf::kRecordDeleted) return;
  remember(at, 1);
  bytes_[at] = dbf::kRecordDeleted;
  markDirty(at, at + 1);
}

void DbfFile::markDirty(std::size_t from, std::size_t to) {
  if (to <= from) return;
  std::size_t last = (to - 1) / kPageSize;
  if (dirty_.size() <= last) dirty_.resize(last + 1, false);
  for (std::size_t page = from / kPageSize; page <= last; ++page) dirty_[page] = true;
  modified_ = true;
}

std::vector<std::size_t> DbfFile::dirtyPages() const {
  std::vector<std::size_t> pages;
  for (std::size_t page = 0; page < dirty_.size(); ++page) {
    if (dirty_[page] && page * kPageSize < std::max(bytes_.size(), diskLength_)) pages.push_back(page);
  }
  return pages;
}

void DbfFile::stampForWrite() {
  dbf::stampHeader(bytes_, layout_.recordCount);
  markDirty(0, 8);
}

void DbfFile::markWritten() {
  clearUndo();
  dirty_.clear();
  modified_ = false;
  diskLength_ = bytes_.size();
}

std::string DbfFile::rebuiltHeader(const std::vector<FieldDef>& fields, std::uint32_t recordCount) const {
  std::string header = dbf::buildTableBytes(layout_.level == 7 ? 7 : 3, fields);
  header.pop_back();  // the end-of-file mark; rows follow
  // Keep what the old header says about the file beyond its fields: version, language driver.
  header[0] = bytes_[0];
  header[29] = bytes_[29];
  if (layout_.level == 7) std::memcpy(&header[32], &bytes_[32], 32);
  dbf::stampHeader(header, recordCount);
  return header;
}

std::string DbfFile::withAddedField(const FieldDef& field) const {
  if (fieldIndex(field.name) >= 0) {
    throw DbError("Campul " + field.name + " exista deja in tabelul \"" + fileName_ + "\".");
  }
  dbf::checkFieldDefinition(field, layout_.level == 7 ? 7 : 3);
  auto fields = layout_.fields;
  fields.push_back(field);
  std::string out = rebuiltHeader(fields, layout_.recordCount);
  std::string blank = dbf::encodeField(field, layout_.level, Value());
  out.reserve(out.size() + static_cast<std::size_t>(layout_.recordCount) * (layout_.recordLength + blank.size()) + 1);
  for (std::uint32_t r = 0; r < layout_.recordCount; ++r) {
    out.append(bytes_, layout_.recordOffset(r), layout_.recordLength);
    out += blank;
  }
  out += dbf::kEndOfFile;
  return out;
}

std::string DbfFile::withoutDeletedRows() const {
  std::uint32_t kept = 0;
  std::string rows;
  for (std::uint32_t r = 0; r < layout_.recordCount; ++r) {
    std::size_t at = layout_.recordOffset(r);
    if (bytes_[at] == dbf::kRecordDeleted) continue;
    rows.append(bytes_, at, layout_.recordLength);
    ++kept;
  }
  std::string out = rebuiltHeader(layout_.fields, kept);
  out += rows;
  out += dbf::kEndOfFile;
  return out;
}

void DbfFile::replaceAll(std::string bytes) {
  auto layout = dbf::parseLayout(bytes, fileName_);
  undo_.push_back({0, std::move(bytes_), 0, 0, std::make_shared<const dbf::Layout>(layout_)});
  layout_ = std::move(layout);
  bytes_ = std::move(bytes);
  markDirty(0, std::max(bytes_.size(), diskLength_));
}

void DbfFile::remember(std::size_t offset, std::size_t length) {
  undo_.push_back({offset, bytes_.substr(offset, length), bytes_.size(), layout_.recordCount, nullptr});
}

void DbfFile::undoTo(std::size_t mark) {
  while (undo_.size() > mark) {
    Undo& undo = undo_.back();
    if (undo.wholeLayout) {
      bytes_ = std::move(undo.bytes);
      layout_ = *undo.wholeLayout;
      markDirty(0, std::max(bytes_.size(), diskLength_));
    } else {
      std::size_t before = bytes_.size();
      bytes_.resize(std::max(before, undo.offset + undo.bytes.size()));
      bytes_.replace(undo.offset, undo.bytes.size(), undo.bytes);
      bytes_.resize(undo.length);
      layout_.recordCount = undo.recordCount;
      markDirty(undo.offset, undo.offset + undo.bytes.size());
      markDirty(std::min(before, undo.length), std::max(before, undo.length));
    }
    undo_.pop_back();
  }
}

}  // namespace zav::db
