// Reading a table file into a DbfFile: whole, or as far as a query needs it, and again after
// another process's commit changed some of its pages.

#include <fcntl.h>

#include <algorithm>
#include <cstring>

#include "DbError.h"
#include "DbfFile.h"
#include "PosixFile.h"

namespace zav::db {

namespace {

// A table of at most this many bytes of rows is read whole by the first scan of a column: its rows
// will be wanted soon and cost little memory. A larger one keeps only its columns and the rows
// that queries return.
constexpr std::size_t kKeepRowsBytes = std::size_t{64} << 20;
// The limit readColumns compares with at each scan; it is one variable for the whole process, so
// setWholeRowsLimit changes it for every table at once.
std::size_t keepRowsBytes = kKeepRowsBytes;

// Two layouts match when the header length, the record length and each field's name, type, length
// and decimals agree in order; the record count and version byte are not compared, so refreshed
// can accept a file that only gained rows.
bool sameFields(const dbf::Layout& a, const dbf::Layout& b) {
  if (a.headerLength != b.headerLength || a.recordLength != b.recordLength || a.fields.size() != b.fields.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.fields.size(); ++i) {
    const FieldDef& x = a.fields[i];
    const FieldDef& y = b.fields[i];
    if (x.name != y.name || x.type != y.type || x.length != y.length || x.decimals != y.decimals) return false;
  }
  return true;
}

/// The records whose bytes lie in the given pages of the file, as ranges [first, last].
std::vector<std::pair<std::uint32_t, std::uint32_t>> recordsInPages(const std::vector<std::uint32_t>& pages,
                                                                   const dbf::Layout& layout) {
  // Neighbouring pages merge into one range only because refreshed passes the pages sorted and
  // without duplicates.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  const std::size_t rowsStart = layout.headerLength;
  const std::size_t rowsEnd = rowsStart + std::size_t{layout.recordCount} * layout.recordLength;
  for (std::uint32_t page : pages) {
    std::size_t from = std::max<std::size_t>(std::size_t{page} * DbfFile::kPageSize, rowsStart);
    std::size_t to = std::min<std::size_t>((std::size_t{page} + 1) * DbfFile::kPageSize, rowsEnd);
    // A page that lies wholly in the header or past the last row holds no records and adds no
    // range.
    if (from >= to) continue;
    auto first = static_cast<std::uint32_t>((from - rowsStart) / layout.recordLength);
    // `to` is exclusive, so the byte before it names the record the page ends in; a record that
    // straddles two pages is counted in both.
    auto last = static_cast<std::uint32_t>((to - 1 - rowsStart) / layout.recordLength);
    // A range that begins at or just after the previous range's last record extends it, so a
    // record shared by two pages is read once.
    if (!ranges.empty() && first <= ranges.back().second + 1) {
      ranges.back().second = std::max(ranges.back().second, last);
    } else {
      ranges.emplace_back(first, last);
    }
  }
  return ranges;
}

}  // namespace

// The stored limit is one below `bytes`, and readColumns keeps rows only while their total is at
// most the limit: a value of 1000 keeps a table of 999 bytes of rows but not one of 1000. Zero
// restores the 64 MiB default.
void DbfFile::setWholeRowsLimit(std::size_t bytes) { keepRowsBytes = bytes == 0 ? kKeepRowsBytes : bytes - 1; }

std::shared_ptr<DbfFile> DbfFile::load(const std::filesystem::path& path) {
  FileHandle file = FileHandle::open(path, O_RDONLY, "pentru citire");
  return load(file.get(), path);
}

// open reads the header and tail (and, for memo tables, already every row); readAll then reads any
// block still missing, so the returned table holds all its rows.
std::shared_ptr<DbfFile> DbfFile::load(int fd, const std::filesystem::path& path) {
  auto table = open(fd, path);
  table->readAll(fd);
  return table;
}

std::shared_ptr<DbfFile> DbfFile::open(int fd, const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // If the file is shorter than fileSize said by the time the header is read, size drops to what
  // was read, so that parseLayout judges the bytes actually held and refuses rows the shortened
  // file cannot hold.
  std::size_t size = static_cast<std::size_t>(fileSize(fd));
  std::string head = readAt(fd, 0, std::min(size, dbf::kMaxHeaderLength));
  if (head.size() < std::min(size, dbf::kMaxHeaderLength)) size = head.size();  // shortened meanwhile
  auto table = std::shared_ptr<DbfFile>(new DbfFile(path, dbf::parseLayout(head, size, name)));
  Content& content = table->content_;
  // Only the declared header length is kept; any bytes read past it belong to rows, which are read
  // by blocks.
  content.header = head.substr(0, content.layout.headerLength);
  // diskHeader_ starts as the header as read; the checks for other programs' writes compare the
  // file with it.
  table->diskHeader_ = content.header;
  table->allocateBlocks();
  const std::size_t rowsEnd = table->recordsEnd();
  // Bytes after the last row are kept as the tail, so a table written back reproduces them.
  if (size > rowsEnd) content.tail = readAt(fd, static_cast<off_t>(rowsEnd), size - rowsEnd);
  table->diskLength_ = table->length();
  // A table with memo fields is read whole at once, and its memo file must exist beside it; the
  // error names the .dbt file expected.
  if (table->hasMemoFields()) {
    std::filesystem::path memo = findMemoFile(path);
    if (memo.empty()) {
      throw DbError("Fisierul de memo al tabelului \"" + name + "\" lipseste (" + path.stem().string() + ".dbt).");
    }
    table->readAll(fd);
    table->attachMemo(readWholeFile(memo));
  }
  return table;
}

// The block's first record is block << blockShift: with a shift of 10, block 3 starts at record
// 3072. A short read throws; after a full one, alignColumns brings any column already built into
// line with the rows as read, so a column never disagrees with rows read later.
void DbfFile::readRows(int fd, std::size_t block, char* rows) const {
  const std::size_t count = rowsOfBlock(block);
  const std::size_t first = block << content_.blockShift;
  const std::size_t bytes = count * content_.layout.recordLength;
  const std::size_t offset = content_.layout.recordOffset(static_cast<std::uint32_t>(first));
  if (readInto(fd, static_cast<off_t>(offset), rows, bytes) < bytes) {
    throw DbError("Fisierul \"" + fileName_ + "\" s-a scurtat in timpul citirii.");
  }
  alignColumns(first, count, rows);
}

DbfFile::Block DbfFile::readBlock(int fd, std::size_t block) const {
  Block rows = newBlock();
  readRows(fd, block, rows.get());
  return rows;
}

// The check runs again after taking readMutex_, so two threads that want the same block read it
// from the file once.
const char* DbfFile::loadMissing(std::size_t block) const {
  if (source_ < 0) {
    // Every reader reads what it needs before it reads a row: this would be a fault of the engine.
    throw DbError("Randurile tabelului \"" + fileName_ + "\" nu au fost citite din fisier.");
  }
  std::lock_guard lock(readMutex_);
  auto& blocks = const_cast<Content&>(content_).blocks;  // filled in once, then shared
  if (!blocks[block]) blocks[block] = readBlock(source_, block);
  return blocks[block].get();
}

bool DbfFile::complete() const {
  std::lock_guard lock(readMutex_);
  return std::all_of(content_.blocks.begin(), content_.blocks.end(), [](const Block& b) { return b != nullptr; });
}

// Each block in memory counts as blockRecords full rows, even a last block that holds fewer, so
// the figure can exceed the bytes of rows held.
std::size_t DbfFile::memoryBytes() const {
  std::lock_guard lock(readMutex_);
  std::size_t bytes = content_.header.size() + content_.tail.size();
  for (const Block& block : content_.blocks) {
    if (block) bytes += blockRecords() * content_.layout.recordLength;
  }
  for (const auto& column : content_.columns) {
    if (column) bytes += column->memoryBytes();
  }
  return bytes;
}

// Records in blocks past the end are ignored; a missing block with no file to read from throws.
void DbfFile::readRecords(int fd, const std::vector<std::uint32_t>& records) const {
  fd = readerFd(fd);
  std::lock_guard lock(readMutex_);
  auto& blocks = const_cast<Content&>(content_).blocks;
  for (std::uint32_t record : records) {
    std::size_t block = record >> content_.blockShift;
    if (block < blocks.size() && !blocks[block]) {
      if (fd < 0) throw DbError("Randurile tabelului \"" + fileName_ + "\" nu au fost citite din fisier.");
      blocks[block] = readBlock(fd, block);
    }
  }
}

void DbfFile::readAll(int fd) const {
  fd = readerFd(fd);
  std::lock_guard lock(readMutex_);
  auto& blocks = const_cast<Content&>(content_).blocks;
  for (std::size_t block = 0; block < blocks.size(); ++block) {
    if (blocks[block]) continue;
    if (fd < 0) throw DbError("Randurile tabelului \"" + fileName_ + "\" nu au fost citite din fisier.");
    blocks[block] = readBlock(fd, block);
  }
}

// Builds the columns not yet built for the given fields, plus the deleted-flags column at index
// fields.size(), each only once. Missing blocks are kept when the table's rows are small enough,
// or else read into one scratch buffer reused for every block. The built columns go into content
// only after every block is read, so a throw leaves none half filled.
void DbfFile::readColumns(int fd, const std::vector<int>& fields) const {
  fd = readerFd(fd);
  std::lock_guard lock(readMutex_);
  Content& content = const_cast<Content&>(content_);
  std::vector<std::size_t> missing;
  auto want = [&](std::size_t field) {
    if (!content.columns[field] && std::find(missing.begin(), missing.end(), field) == missing.end()) {
      missing.push_back(field);
    }
  };
  for (int field : fields) want(static_cast<std::size_t>(field));
  want(content.layout.fields.size());  // the deleted flags go with every scan
  if (missing.empty()) return;
  const std::size_t recordLength = content.layout.recordLength;
  const std::size_t rowBytes = std::size_t{content.layout.recordCount} * recordLength;
  const bool keepRows = rowBytes <= keepRowsBytes;
  std::vector<std::shared_ptr<Column>> built;
  for (std::size_t field : missing) built.push_back(std::make_shared<Column>(columnWidth(field), content.layout.recordCount));
  std::unique_ptr<char[]> scratch;
  for (std::size_t block = 0; block < content.blocks.size(); ++block) {
    const char* rows = content.blocks[block].get();
    if (!rows) {
      if (fd < 0) throw DbError("Randurile tabelului \"" + fileName_ + "\" nu au fost citite din fisier.");
      if (keepRows) {
        content.blocks[block] = readBlock(fd, block);
        rows = content.blocks[block].get();
      } else {
        if (!scratch) scratch.reset(new char[blockRecords() * recordLength]);
        readRows(fd, block, scratch.get());
        rows = scratch.get();
      }
    }
    const std::size_t first = block << content.blockShift;
    const std::size_t count = rowsOfBlock(block);
    for (std::size_t k = 0; k < missing.size(); ++k) {
      const std::size_t width = columnWidth(missing[k]);
      const char* from = rows + columnOffset(missing[k]);
      Column& column = *built[k];
      for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(column.writable(static_cast<std::uint32_t>(first + i)), from + i * recordLength, width);
      }
    }
  }
  for (std::size_t k = 0; k < missing.size(); ++k) content.columns[missing[k]] = std::move(built[k]);
}

// Returns nullptr when the fields changed or rows were removed, so the caller must read the table
// anew. Otherwise a copy takes the new header and record count and rereads only the records on the
// given pages and any rows added since.
std::shared_ptr<DbfFile> DbfFile::refreshed(int fd, const std::vector<std::uint32_t>& pages) const {
  const std::size_t size = static_cast<std::size_t>(fileSize(fd));
  std::string head = readAt(fd, 0, std::min(size, dbf::kMaxHeaderLength));
  dbf::Layout layout = dbf::parseLayout(head, size, fileName_);
  if (!sameFields(layout, content_.layout) || layout.recordCount < content_.layout.recordCount) return nullptr;
  const bool wasComplete = complete();
  auto table = copy();
  Content& content = table->content_;
  const std::uint32_t oldCount = content.layout.recordCount;
  content.header = head.substr(0, layout.headerLength);
  table->setRecordCount(layout.recordCount);
  std::vector<std::uint32_t> read = pages;
  // Rows appended since are read in any case, with the page they begin in.
  for (std::size_t at = content.layout.recordOffset(oldCount) / kPageSize; at * kPageSize < table->recordsEnd(); ++at) {
    read.push_back(static_cast<std::uint32_t>(at));
  }
  std::sort(read.begin(), read.end());
  read.erase(std::unique(read.begin(), read.end()), read.end());
  const std::size_t recordLength = layout.recordLength;
  for (auto [first, last] : recordsInPages(read, content.layout)) {
    const std::size_t bytes = (std::size_t{last} - first + 1) * recordLength;
    std::string rows = readAt(fd, static_cast<off_t>(content.layout.recordOffset(first)), bytes);
    if (rows.size() < bytes) throw DbError("Fisierul \"" + fileName_ + "\" s-a scurtat in timpul citirii.");
    for (std::uint32_t record = first; record <= last; ++record) {
      const char* data = rows.data() + (record - first) * recordLength;
      const std::size_t block = record >> content.blockShift;
      if (record < oldCount && content.blocks[block] &&
          std::memcmp(table->recordData(record), data, recordLength) == 0) {
        continue;  // a row of a changed page that is itself unchanged: its block stays shared
      }
      // A table that held every block keeps doing so, so an added row gets a new block; in a table
      // that did not, rows of blocks not in memory change only the columns, and the block is read
      // from the file when wanted.
      if (!content.blocks[block] && wasComplete) content.blocks[block] = table->newBlock();
      if (content.blocks[block]) std::memcpy(table->writableRecord(record), data, recordLength);
      table->updateColumns(record, data);
    }
  }
  const std::size_t rowsEnd = table->recordsEnd();
  // The tail is read again, or emptied when the rows now reach the file's end.
  content.tail = size > rowsEnd ? readAt(fd, static_cast<off_t>(rowsEnd), size - rowsEnd) : std::string();
  table->diskLength_ = table->length();
  table->diskHeader_ = content.header;
  return table;
}

}  // namespace zav::db

