/*
 * Holds a table file in memory as its header bytes, its rows in shared blocks of a power-of-two
 * row count, and the bytes after the last row. It also keeps per-field Columns and a deleted-flags
 * column, built on demand. rawField and value prefer a built column to the row. setValue,
 * appendRecord and markDeleted take the disk pages they touch, push an Undo entry, copy any block
 * or column another table still shares, and mark the pages dirty; replaceAll keeps the whole
 * content as its Undo entry. undoTo replays entries newest first, and markWritten clears the
 * change state after a commit.
 */
#include "DbfFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "AsciiCase.h"
#include "Cp1250.h"
#include "DbError.h"
#include "PosixFile.h"

namespace zav::db {

namespace {

// Rows are held in blocks of at most this many bytes (at least one row): small enough that a
// writer copies little when it changes a row, large enough that a table of 100,000 wide rows has
// a few thousand blocks, whose sharing a copy of the table pays for one by one.
constexpr std::size_t kBlockTargetBytes = 256 * 1024;

}  // namespace

DbfFile::DbfFile(std::filesystem::path path, dbf::Layout layout)
    : path_(std::move(path)), fileName_(path_.filename().string()) {
  setLayout(std::move(layout));
}

void DbfFile::setLayout(dbf::Layout layout) {
  content_.layout = std::move(layout);
  unsigned shift = 0;
  while ((std::size_t{2} << shift) * content_.layout.recordLength <= kBlockTargetBytes) ++shift;
  content_.blockShift = shift;
  content_.blockMask = (std::uint32_t{1} << shift) - 1;
  // One slot per field plus a last one for the deleted flags (see isDeleted and markDeleted); each
  // slot stays null until built.
  content_.columns.assign(content_.layout.fields.size() + 1, nullptr);
  indexFieldNames();
}

void DbfFile::indexFieldNames() {
  fieldsByName_.clear();
  for (std::size_t i = 0; i < content_.layout.fields.size(); ++i) {
    std::string upper = content_.layout.fields[i].name;
    for (char& c : upper) c = asciiUpper(c);
    fieldsByName_.emplace(std::move(upper), static_cast<int>(i));  // the first of equal names wins
  }
}

// The disk length and header are taken from the loaded bytes, so dirtyPages and later commits
// start from the file as read. The memo comes after adopt because attachMemo reads the rows.
std::shared_ptr<DbfFile> DbfFile::fromBytes(std::filesystem::path path, std::string bytes,
                                            std::optional<std::string> memo) {
  auto layout = dbf::parseLayout(bytes, path.filename().string());
  auto table = std::shared_ptr<DbfFile>(new DbfFile(std::move(path), std::move(layout)));
  table->adopt(bytes);
  table->diskLength_ = table->length();
  table->diskHeader_ = table->content_.header;
  if (memo) table->attachMemo(std::move(*memo));
  return table;
}

bool DbfFile::hasMemoFields() const {
  for (const FieldDef& field : content_.layout.fields) {
    if (isMemoType(field.type)) return true;
  }
  return false;
}

void DbfFile::attachMemo(std::string bytes) {
  memo_ = MemoFile(std::move(bytes), content_.layout.level);
  const auto& fields = content_.layout.fields;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (!isMemoType(fields[f].type)) continue;
    // Every memo reference of every row is looked up once here, so whatever memo_.at raises for a
    // row comes when the memo is attached, not on a later read.
    for (std::uint32_t r = 0; r < content_.layout.recordCount; ++r) {
      memo_.at(rawField(r, static_cast<int>(f)), fields[f].name, fileName_);
    }
  }
}

std::shared_ptr<DbfFile> DbfFile::copy() const {
  auto table = std::shared_ptr<DbfFile>(new DbfFile(path_, content_.layout));
  std::lock_guard lock(readMutex_);
  // Copying content_ copies the block and column pointers, so both tables share them until one
  // writes. The undo log, dirty pages and kept orders are not copied.
  table->content_ = content_;
  table->memo_ = memo_;
  table->diskLength_ = diskLength_;
  table->diskHeader_ = diskHeader_;
  return table;
}

DbfFile::Block DbfFile::newBlock() const {
  // Room for a whole block even when it is the last, partial one, so appends fill it without
  // growing it; the bytes start uninitialized.
  return Block(new char[blockRecords() * content_.layout.recordLength]);
}

void DbfFile::allocateBlocks() {
  std::size_t count = (std::size_t{content_.layout.recordCount} + content_.blockMask) >> content_.blockShift;
  content_.blocks.assign(count, nullptr);
}

std::size_t DbfFile::rowsOfBlock(std::size_t block) const {
  const std::size_t first = block << content_.blockShift;
  // The last block may be partial: with 256 rows a block and 600 rows, block 2 holds 88.
  return std::min(blockRecords(), std::size_t{content_.layout.recordCount} - first);
}

// bytes must hold every row the layout counts; the rows are copied block by block, and whatever
// follows them becomes the tail.
void DbfFile::adopt(std::string_view bytes) {
  content_.header.assign(bytes.substr(0, content_.layout.headerLength));
  allocateBlocks();
  const std::size_t rowBytes = std::size_t{content_.layout.recordCount} * content_.layout.recordLength;
  const std::size_t blockBytes = blockRecords() * content_.layout.recordLength;
  for (std::size_t i = 0; i < content_.blocks.size(); ++i) {
    std::size_t from = i * blockBytes;
    content_.blocks[i] = newBlock();
    std::memcpy(content_.blocks[i].get(), bytes.data() + content_.layout.headerLength + from,
                std::min(blockBytes, rowBytes - from));
  }
  content_.tail.assign(bytes.substr(content_.layout.headerLength + rowBytes));
}

int DbfFile::fieldIndex(std::string_view name) const {
  // A name longer than the 64-byte buffer could match no field, so it is refused before the copy.
  if (name.size() > 64) return -1;  // longer than any field name
  char upper[64];
  for (std::size_t i = 0; i < name.size(); ++i) upper[i] = asciiUpper(name[i]);
  auto found = fieldsByName_.find(std::string_view(upper, name.size()));
  return found == fieldsByName_.end() ? -1 : found->second;
}

void DbfFile::checkRecord(std::uint32_t record) const {
  if (record >= content_.layout.recordCount) {
    throw DbError("Inregistrarea " + std::to_string(record + 1) + " nu exista in tabelul \"" + fileName_ + "\".");
  }
}

void DbfFile::checkField(int field) const {
  if (field < 0 || static_cast<std::size_t>(field) >= content_.layout.fields.size()) {
    throw DbError("Campul " + std::to_string(field) + " nu exista in tabelul \"" + fileName_ + "\".");
  }
}

bool DbfFile::isDeleted(std::uint32_t record) const {
  checkRecord(record);
  // A row not read is found in the column of deleted flags, when that was built.
  if (!content_.blocks[record >> content_.blockShift]) {
    if (const auto& flags = content_.columns.back()) return *flags->at(record) == dbf::kRecordDeleted;
  }
  return recordData(record)[0] == dbf::kRecordDeleted;
}

std::string_view DbfFile::rawField(std::uint32_t record, int field) const {
  checkRecord(record);
  checkField(field);
  const std::size_t width = static_cast<std::size_t>(content_.layout.fields[field].length);
  // A built column is read first: its values lie together, so a walk down many records touches
  // its bytes only, not every wide row; a row not read is found there too.
  if (const auto& built = content_.columns[field]) return built->view(record);
  return std::string_view(recordData(record) + content_.layout.offsets[field], width);
}

Value DbfFile::value(std::uint32_t record, int field) const {
  const std::string_view raw = rawField(record, field);
  const FieldDef& def = content_.layout.fields[field];
  // A memo field's raw bytes refer into memo_; its text is converted from code page 1250, and a
  // missing memo gives a null Value.
  if (!isMemoType(def.type)) return dbf::decodeField(def, content_.layout.level, raw);
  auto memo = memo_.at(raw, def.name, fileName_);
  return memo ? Value(cp1250::toUtf8(*memo)) : Value();
}

// An index past the fields names the deleted-flags column: one byte wide at offset 0, which is the
// row's first byte.
std::uint32_t DbfFile::columnWidth(std::size_t field) const {
  return field < content_.layout.fields.size() ? static_cast<std::uint32_t>(content_.layout.fields[field].length) : 1;
}

std::uint32_t DbfFile::columnOffset(std::size_t field) const {
  return field < content_.layout.fields.size() ? content_.layout.offsets[field] : 0;
}

std::shared_ptr<const Column> DbfFile::column(int field) const {
  // The field count itself names the deleted-flags column and is checked as field 0, so it passes
  // whenever the table has a field.
  checkField(field == static_cast<int>(fields().size()) ? 0 : field);
  {
    std::lock_guard lock(readMutex_);
    if (const auto& built = content_.columns[field]) return built;
  }
  // The lock is let go around readColumns and taken again to read the slot it filled. Later writes
  // leave the returned column as it was, since writableColumn copies a shared column first.
  readColumns(-1, {field});
  std::lock_guard lock(readMutex_);
  return content_.columns[field];
}

Column* DbfFile::writableColumn(std::size_t field) {
  std::lock_guard lock(readMutex_);
  auto& built = content_.columns[field];
  // Null when the column is not built: callers then have no column to keep in step.
  if (!built) return nullptr;
  if (built.use_count() != 1) built = std::make_shared<Column>(*built);  // shares the chunks
  return built.get();
}

void DbfFile::updateColumns(std::uint32_t record, const char* data) {
  for (std::size_t field = 0; field < content_.columns.size(); ++field) {
    const auto& built = content_.columns[field];
    // Only columns whose bytes differ are copied and set, so an unchanged field copies nothing.
    if (!built || std::memcmp(built->at(record), data + columnOffset(field), columnWidth(field)) == 0) continue;
    writableColumn(field)->set(record, data + columnOffset(field));
  }
}

std::size_t DbfFile::recordsEnd() const {
  return content_.layout.headerLength + std::size_t{content_.layout.recordCount} * content_.layout.recordLength;
}

std::size_t DbfFile::length() const { return recordsEnd() + content_.tail.size(); }

void DbfFile::copyBytes(std::size_t offset, std::size_t count, char* out) const {
  copyHeldBytes(offset, count, out, nullptr);
}

// Copies any span of the file image across header, rows and tail, never crossing a block in one
// step. Take a 100-byte header, 50-byte rows and 4 rows a block, in a table of 8 or more rows.
// Offset 330 is then 30 bytes into record 4, in the block of rows 4 to 7, and up to 170 bytes (to
// offset 500) come from that block. `instead`, laid out like the span, supplies rows whose block
// is not loaded.
void DbfFile::copyHeldBytes(std::size_t offset, std::size_t count, char* out, const char* instead) const {
  const std::size_t start = offset;
  const std::size_t headerLength = content_.header.size();
  const std::size_t rowsEnd = recordsEnd();
  const std::size_t recordLength = content_.layout.recordLength;
  const std::size_t end = offset + count;
  while (offset < end) {
    std::size_t n;
    if (offset < headerLength) {
      n = std::min(end, headerLength) - offset;
      std::memcpy(out, content_.header.data() + offset, n);
    } else if (offset < rowsEnd) {
      auto record = static_cast<std::uint32_t>((offset - headerLength) / recordLength);
      std::size_t blockFirst = record & ~std::size_t{content_.blockMask};
      std::size_t blockEnd = std::min<std::size_t>(blockFirst + blockRecords(), content_.layout.recordCount);
      n = std::min(end, headerLength + blockEnd * recordLength) - offset;
      std::size_t inBlock = offset - headerLength - blockFirst * recordLength;
      if (instead && !content_.blocks[blockFirst >> content_.blockShift]) {
        std::memcpy(out, instead + (offset - start), n);
      } else {
        std::memcpy(out, recordData(static_cast<std::uint32_t>(blockFirst)) + inBlock, n);
      }
    } else {
      n = end - offset;
      // Everything past the rows comes from the tail, so offset plus count must not pass length().
      std::memcpy(out, content_.tail.data() + (offset - rowsEnd), n);
    }
    out += n;
    offset += n;
  }
}

std::string DbfFile::bytes() const {
  std::string out(length(), '\0');
  copyBytes(0, out.size(), out.data());
  return out;
}

char* DbfFile::writableRecord(std::uint32_t record) {
  const std::size_t index = record >> content_.blockShift;
  if (!content_.blocks[index]) loadMissing(index);
  Block& block = content_.blocks[index];
  if (block.use_count() != 1) {
    // Another table (a reader's, or a point to undo to) shares the block: copy the rows it holds.
    Block own = newBlock();
    std::memcpy(own.get(), block.get(), rowsOfBlock(index) * content_.layout.recordLength);
    block = std::move(own);
  }
  return block.get() + static_cast<std::size_t>(record & content_.blockMask) * content_.layout.recordLength;
}

// Writes bytes back into the header and rows, split at row boundaries, keeping built columns in
// step. It pushes no Undo entry and marks nothing dirty; undoTo, its caller here, marks the range
// itself.
void DbfFile::overwrite(std::size_t offset, std::string_view bytes) {
  const std::size_t headerLength = content_.header.size();
  const std::size_t recordLength = content_.layout.recordLength;
  while (!bytes.empty()) {
    std::size_t n;
    if (offset < headerLength) {
      n = std::min(bytes.size(), headerLength - offset);
      std::memcpy(content_.header.data() + offset, bytes.data(), n);
    } else {
      auto record = static_cast<std::uint32_t>((offset - headerLength) / recordLength);
      std::size_t inRecord = (offset - headerLength) % recordLength;
      n = std::min(bytes.size(), recordLength - inRecord);
      char* data = writableRecord(record);
      std::memcpy(data + inRecord, bytes.data(), n);
      updateColumns(record, data);
    }
    bytes.remove_prefix(n);
    offset += n;
  }
}

void DbfFile::setRecordCount(std::uint32_t count) {
  content_.layout.recordCount = count;
  // Slots added by growing are null, rows not read; built columns follow the new count.
  content_.blocks.resize((std::size_t{count} + content_.blockMask) >> content_.blockShift);
  for (std::size_t field = 0; field < content_.columns.size(); ++field) {
    if (Column* built = writableColumn(field)) built->resize(count);
  }
}

// Saves the bytes as they are before a change; undoTo writes them back.
void DbfFile::rememberBytes(std::size_t offset, std::size_t count) {
  Undo undo;
  undo.kind = Undo::Kind::Bytes;
  undo.offset = offset;
  undo.bytes.resize(count);
  copyBytes(offset, count, undo.bytes.data());
  undo_.push_back(std::move(undo));
}

void DbfFile::setValue(std::uint32_t record, int field, const Value& value) {
  checkRecord(record);
  checkField(field);
  // Encoding comes first, so a value encodeField refuses changes nothing. An equal value then
  // returns with no Undo entry and no dirty page.
  std::string encoded = dbf::encodeField(content_.layout.fields[field], content_.layout.level, value);
  const std::size_t inRecord = content_.layout.offsets[field];
  if (std::memcmp(recordData(record) + inRecord, encoded.data(), encoded.size()) == 0) return;
  const std::size_t at = content_.layout.recordOffset(record) + inRecord;
  takeDiskPages(at, at + encoded.size());
  rememberBytes(at, encoded.size());
  std::memcpy(writableRecord(record) + inRecord, encoded.data(), encoded.size());
  if (Column* built = writableColumn(static_cast<std::size_t>(field))) built->set(record, encoded.data());
  markDirty(at, at + encoded.size());
}

std::string DbfFile::blankRecord() const {
  const auto& layout = content_.layout;
  std::string record(layout.recordLength, ' ');
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    auto type = layout.fields[i].type;
    if (type == FieldType::Integer || type == FieldType::Double || type == FieldType::AutoIncrement ||
        type == FieldType::Timestamp) {
      std::memset(&record[layout.offsets[i]], 0, static_cast<std::size_t>(layout.fields[i].length));
    }
  }
  return record;
}

std::uint32_t DbfFile::appendRecord() {
  // The count is 32-bit, so a table already at the largest count can take no more rows.
  if (content_.layout.recordCount == 0xFFFFFFFFu) throw DbError("Tabelul \"" + fileName_ + "\" este plin.");
  const std::uint32_t record = content_.layout.recordCount;
  const std::size_t at = recordsEnd();
  takeDiskPages(0, 8);
  takeDiskPages(at, at + 1);
  // The header's first 8 bytes are remembered in a Bytes entry and the tail in the Append entry
  // after it. undoTo, newest first, drops the row and restores the tail, then the header bytes.
  rememberBytes(0, 8);
  Undo append;
  append.kind = Undo::Kind::Append;
  append.bytes = content_.tail;
  append.recordCount = record;
  undo_.push_back(std::move(append));
  // A new block is needed only when the row starts one; a block made by newBlock already has room
  // for the rest.
  if ((record >> content_.blockShift) == content_.blocks.size()) content_.blocks.push_back(newBlock());
  std::string blank = blankRecord();
  std::memcpy(writableRecord(record), blank.data(), blank.size());
  for (std::size_t field = 0; field < content_.columns.size(); ++field) {
    if (Column* built = writableColumn(field)) {
      // Each built column grows by one record and takes its slice of the blank row; the flags
      // column takes the row's first byte.
      built->resize(record + 1);
      built->set(record, blank.data() + columnOffset(field));
    }
  }
  content_.layout.recordCount = record + 1;
  // Whatever followed the last row (the end-of-file mark) is written anew after the new one.
  content_.tail.assign(1, dbf::kEndOfFile);
  dbf::stampHeader(content_.header, content_.layout.recordCount);
  markDirty(0, 8);
  // From the old end of the rows to the new length: the new row and the end-of-file mark written
  // after it.
  markDirty(at, length());
  return record;
}

void DbfFile::markDeleted(std::uint32_t record) {
  checkRecord(record);
  // A row already deleted leaves no Undo entry and marks nothing.
  if (recordData(record)[0] == dbf::kRecordDeleted) return;
  const std::size_t at = content_.layout.recordOffset(record);
  takeDiskPages(at, at + 1);
  rememberBytes(at, 1);
  writableRecord(record)[0] = dbf::kRecordDeleted;
  if (Column* flags = writableColumn(fields().size())) flags->set(record, &dbf::kRecordDeleted);
  markDirty(at, at + 1);
}

std::shared_ptr<const std::vector<std::uint32_t>> DbfFile::keptOrder(const std::string& orderBy) const {
  std::lock_guard lock(readMutex_);
  // Sort results are kept per orderBy text and shared with callers; markDirty drops them all on
  // any change.
  auto found = orders_.find(orderBy);
  return found == orders_.end() ? nullptr : found->second;
}

void DbfFile::keepOrder(const std::string& orderBy, std::shared_ptr<const std::vector<std::uint32_t>> order) const {
  constexpr std::size_t kKeptOrders = 8;
  std::lock_guard lock(readMutex_);
  // Once eight orders are kept, all of them are dropped rather than one.
  if (orders_.size() >= kKeptOrders) orders_.clear();
  orders_[orderBy] = std::move(order);
}

void DbfFile::markDirty(std::size_t from, std::size_t to) {
  if (to <= from) return;
  {
    std::lock_guard lock(readMutex_);
    orders_.clear();  // the kept orders were of the table before this change
  }
  // Marks every page the byte range [from, to) touches. The range 0 to 8 marks page 0 only; a
  // range from 0 ending one byte past kPageSize marks pages 0 and 1.
  const std::size_t last = (to - 1) / kPageSize;
  for (std::size_t page = from / kPageSize; page <= last; ++page) dirty_.insert(dirty_.end(), page);
  modified_ = true;
}

std::vector<std::size_t> DbfFile::dirtyPages() const {
  std::vector<std::size_t> pages;
  // Pages up to the longer of the memory and disk lengths count, so pages only the file on disk
  // still holds are kept. The loop stops at the first page past that end, relying on dirty_ giving
  // pages in rising order.
  const std::size_t end = std::max(length(), diskLength_);
  for (std::size_t page : dirty_) {
    if (page * kPageSize >= end) break;
    pages.push_back(page);
  }
  return pages;
}

void DbfFile::stampForWrite() {
  // The state bytes are taken, the row count restamped, the incomplete flag cleared and the commit
  // counter raised by one, and those bytes are marked dirty.
  takeDiskPages(0, dbf::kStateBytes);
  dbf::stampHeader(content_.header, content_.layout.recordCount);
  content_.header[dbf::kIncompleteFlagOffset] = 0;
  dbf::setCommitCounter(content_.header, commitCounter() + 1);
  markDirty(0, dbf::kStateBytes);
}

std::uint64_t DbfFile::commitCounter() const { return dbf::commitCounter(content_.header); }

void DbfFile::markWritten(const FileTimes& onDisk) {
  // After a commit the memory image is what the disk holds: no undo, dirty pages or pending flags
  // remain, and the disk length, header and times are taken from it.
  clearUndo();
  dirty_.clear();
  compared_.clear();
  foreign_ = false;
  modified_ = false;
  replaced_ = false;
  diskLength_ = length();
  diskHeader_ = content_.header;
  diskTimes_ = onDisk;
}

std::string DbfFile::rebuiltHeader(const std::vector<FieldDef>& fields, std::uint32_t recordCount) const {
  const int level = content_.layout.level;
  std::string header = dbf::buildTableBytes(level == 7 ? 7 : 3, fields);
  header.pop_back();  // the end-of-file mark; rows follow
  // Keep what the old header says about the file beyond its fields: version, language driver.
  header[0] = content_.header[0];
  header[29] = content_.header[29];
  dbf::setCommitCounter(header, commitCounter());
  if (level == 7) std::memcpy(&header[32], &content_.header[32], 32);
  // The descriptors of the fields kept keep what other programs store in them (the next value
  // of an autoincrement field, flags).
  const std::size_t fixedPart = level == 7 ? 68 : 32;
  const std::size_t descriptor = level == 7 ? 48 : 32;
  const std::size_t kept = std::min(fields.size(), content_.layout.fields.size());
  if (fixedPart + kept * descriptor <= content_.header.size()) {
    std::memcpy(&header[fixedPart], &content_.header[fixedPart], kept * descriptor);
  }
  dbf::stampHeader(header, recordCount);
  return header;
}

std::string DbfFile::withAddedField(const FieldDef& field) const {
  // fieldIndex ignores letter case, so a name differing only in case is refused too.
  if (fieldIndex(field.name) >= 0) {
    throw DbError("Campul " + field.name + " exista deja in tabelul \"" + fileName_ + "\".");
  }
  const auto& layout = content_.layout;
  dbf::checkFieldDefinition(field, layout.level == 7 ? 7 : 3);
  auto fields = layout.fields;
  fields.push_back(field);
  std::string out = rebuiltHeader(fields, layout.recordCount);
  // Every row gets the encoding of a null Value for the new field, appended after its old bytes.
  std::string blank = dbf::encodeField(field, layout.level, Value());
  out.reserve(out.size() + static_cast<std::size_t>(layout.recordCount) * (layout.recordLength + blank.size()) + 1);
  for (std::uint32_t r = 0; r < layout.recordCount; ++r) {
    out.append(recordData(r), layout.recordLength);
    out += blank;
  }
  out += dbf::kEndOfFile;
  return out;
}

std::string DbfFile::withoutDeletedRows() const {
  const auto& layout = content_.layout;
  // The rows go straight after the header, in room taken once; the row count follows them.
  std::string out = rebuiltHeader(layout.fields, layout.recordCount);
  out.reserve(out.size() + std::size_t{layout.recordCount} * layout.recordLength + 1);
  std::uint32_t kept = 0;
  for (std::uint32_t r = 0; r < layout.recordCount; ++r) {
    const char* record = recordData(r);
    if (record[0] == dbf::kRecordDeleted) continue;
    out.append(record, layout.recordLength);
    ++kept;
  }
  out += dbf::kEndOfFile;
  // The header was stamped with the full count; it is stamped again with the number of rows kept.
  dbf::stampHeader(out, kept);
  return out;
}

void DbfFile::replaceAll(std::string bytes) {
  // Parsed first, so bytes that parseLayout refuses leave the table unchanged.
  auto layout = dbf::parseLayout(bytes, fileName_);
  Undo undo;
  undo.kind = Undo::Kind::Whole;
  // The Whole entry holds the entire content, whose blocks and columns stay shared rather than
  // copied.
  undo.whole = std::make_shared<const Content>(content_);
  undo_.push_back(std::move(undo));
  const std::size_t before = length();
  content_ = Content{};
  setLayout(std::move(layout));
  adopt(bytes);
  // Dirty up to the longest of the old, new and disk lengths, so a shorter table still has the old
  // bytes past its new end covered.
  markDirty(0, std::max({before, length(), diskLength_}));
  replaced_ = true;
}

void DbfFile::undoTo(std::size_t mark) {
  // Replays entries newest first down to mark; each replay marks its range dirty again.
  while (undo_.size() > mark) {
    Undo& undo = undo_.back();
    const std::size_t before = length();
    switch (undo.kind) {
      case Undo::Kind::Bytes:
        overwrite(undo.offset, undo.bytes);
        markDirty(undo.offset, undo.offset + undo.bytes.size());
        break;
      case Undo::Kind::Append:
        setRecordCount(undo.recordCount);
        content_.tail = std::move(undo.bytes);
        markDirty(recordsEnd(), std::max(before, length()));
        break;
      case Undo::Kind::Whole:
        content_ = *undo.whole;
        // fieldsByName_ lies outside content_, so it is rebuilt from the restored layout.
        indexFieldNames();
        markDirty(0, std::max({before, length(), diskLength_}));
        break;
    }
    undo_.pop_back();
  }
}

}  // namespace zav::db
