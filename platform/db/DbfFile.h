#pragma once
// A dBase table held in memory: its header, its rows in blocks of whole records, and whatever
// follows the last row. Blocks are shared between copies of a table and copied only when one of
// them writes into a block, so a writer that starts from the table readers hold costs nothing
// until it changes a row, and then costs one block. A writer remembers which pages of the file it
// changed, so that a commit journals and writes only those pages. Scans of a few fields over many
// rows read them from columns built on demand and kept up to date by the writes.
//
// A table may hold only some of its rows: a large table opened for a query is read as far as the
// query needs (the columns it compares and sorts, the rows it returns), through a descriptor whose
// file is known to be in the state the table was opened from (a reader's session, a writer's
// lock). A writer's table reads the rows it has not read yet through its own descriptor.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChangeRecord.h"
#include "Column.h"
#include "DbfFormat.h"
#include "DbfTable.h"
#include "MemoFile.h"

namespace zav::db {

class DbfFile : public DbfTable {
 public:
  /// The unit in which changes are tracked, journaled and written.
  static constexpr std::size_t kPageSize = 4096;

  /// Reads the whole table file. Throws DbError when it cannot be read or is damaged.
  static std::shared_ptr<DbfFile> load(const std::filesystem::path& path);
  /// The same through a descriptor open for reading.
  static std::shared_ptr<DbfFile> load(int fd, const std::filesystem::path& path);
  /// The table's header, with no rows read yet (all of them for a table with memo fields).
  static std::shared_ptr<DbfFile> open(int fd, const std::filesystem::path& path);
  /// A table over the given file bytes (tests and the fuzz target), with the bytes of its memo
  /// file when it has one. Throws DbError when damaged.
  static std::shared_ptr<DbfFile> fromBytes(std::filesystem::path path, std::string bytes,
                                            std::optional<std::string> memo = std::nullopt);

  /// A copy of the table as it is now, sharing its rows until either side writes them; it starts
  /// with no changes to commit or undo, and reads nothing through a descriptor.
  std::shared_ptr<DbfFile> copy() const;

  /// The table after another process's commit changed the given pages of the file, which `fd`
  /// reads now: the pages read again, the rest shared with this table. Null when the change
  /// cannot be applied so (the fields or the header changed): the table must be read anew.
  std::shared_ptr<DbfFile> refreshed(int fd, const std::vector<std::uint32_t>& pages) const;

  const std::filesystem::path& path() const override { return path_; }
  int level() const override { return content_.layout.level; }
  const std::vector<FieldDef>& fields() const override { return content_.layout.fields; }
  int fieldIndex(std::string_view name) const override;

  std::uint32_t recordCount() const override { return content_.layout.recordCount; }
  bool isDeleted(std::uint32_t record) const override;
  Value value(std::uint32_t record, int field) const override;
  std::string_view rawField(std::uint32_t record, int field) const override;

  void setValue(std::uint32_t record, int field, const Value& value) override;
  std::uint32_t appendRecord() override;
  void markDeleted(std::uint32_t record) override;

  const dbf::Layout& layout() const { return content_.layout; }
  /// True when some field's value lies in the memo file.
  bool hasMemoFields() const;

  // --- reading what is not in memory yet (through a descriptor in the table's state) ---

  /// The order of every live record an ORDER BY gave (its fields and directions as `orderBy`),
  /// kept while the table does not change: clicking again on a column the list was sorted by costs
  /// no sort. Null when none is kept.
  std::shared_ptr<const std::vector<std::uint32_t>> keptOrder(const std::string& orderBy) const;
  void keepOrder(const std::string& orderBy, std::shared_ptr<const std::vector<std::uint32_t>> order) const;

  /// True when every row is in memory.
  bool complete() const;
  /// The bytes it holds in memory: rows read, columns built, header and the rest.
  std::size_t memoryBytes() const;
  /// Builds the columns of `fields` not built yet (and the deleted flags): rows in memory are
  /// read there, the others through `fd` in large pieces; a small table keeps the rows it reads.
  void readColumns(int fd, const std::vector<int>& fields) const;
  /// Reads the rows of these records that are not in memory.
  void readRecords(int fd, const std::vector<std::uint32_t>& records) const;
  /// Reads every row not in memory.
  void readAll(int fd) const;
  /// A writer's table reads what it needs through `fd` (its lock's); -1 when that ends.
  void setSource(int fd) { source_ = fd; }

  // --- another program's writes, seen by a writer's table (see DbfFileForeignChanges.cpp) ---

  /// The file's size and times when the table's bytes were read from it: another program that
  /// writes the file in place moves them (this engine's commits are kept out by the writer's lock).
  void setDiskTimes(const FileTimes& times) { diskTimes_ = times; }
  /// Before the pages of [from, to) are first changed, their bytes are compared with the file,
  /// read through the writer's descriptor, and whatever another program changed there since the
  /// table was read is taken in. So a commit never writes back bytes the writer did not read
  /// under its lock. Throws DbError when another program changed the fields or the row count.
  void takeDiskPages(std::size_t from, std::size_t to);
  /// The same for the whole file, read once in large blocks, before a change that rebuilds the
  /// table (ALTER, pack); every row is in memory afterwards.
  void takeWholeFile();
  /// Called by the commit, under the table's lock, before anything is written. When another
  /// program wrote the file since the table was read (its size or times moved), or changed a page
  /// the writer took in, every page the commit does not write is compared with the file and what
  /// differs is taken in: the table the commit hands to this process's readers is what the file
  /// holds. Throws DbError, and the commit must not go on, when a page it writes changed on disk
  /// since it was compared, when the table is rebuilt and the file changed since, or when the
  /// fields or the row count changed.
  void takeDiskChangesBeforeCommit();
  /// True when another program's change was taken in since the last commit.
  bool tookForeignChanges() const { return foreign_; }
  /// Test seam: tables of fewer bytes of rows than this are read whole by their first column scan
  /// (0: the usual limit; 1: none is).
  static void setWholeRowsLimit(std::size_t bytes);

  /// The stored bytes of a record (the deleted flag first): for scans of records in memory that
  /// keep `record` below recordCount().
  const char* recordData(std::uint32_t record) const {
    const Block& block = content_.blocks[record >> content_.blockShift];
    return (block ? block.get() : loadMissing(record >> content_.blockShift)) +
           static_cast<std::size_t>(record & content_.blockMask) * content_.layout.recordLength;
  }

  /// One field of every record (see Column), for scans that read few fields of many records; the
  /// column fields().size() holds each record's deleted flag. Built on first use (see
  /// readColumns); the table keeps it up to date as it changes.
  std::shared_ptr<const Column> column(int field) const;
  std::shared_ptr<const Column> deletedFlags() const { return column(static_cast<int>(fields().size())); }

  /// The file's length as it stands in memory.
  std::size_t length() const;
  /// Copies the file's bytes [offset, offset + count) as they stand in memory; `offset + count`
  /// must not pass length().
  void copyBytes(std::size_t offset, std::size_t count, char* out) const;
  /// The whole file as it stands in memory.
  std::string bytes() const;
  /// The file's length on disk when it was loaded or last committed.
  std::size_t diskLength() const { return diskLength_; }
  bool modified() const { return modified_; }
  /// True when a change replaced the whole content since the last commit (ALTER, pack).
  bool replacedWhole() const { return replaced_; }
  /// Indexes of the pages changed since the load or the last commit, in ascending order.
  std::vector<std::size_t> dirtyPages() const;
  /// Stamps the header with today's date and the next commit counter; called once before the
  /// changes are written.
  void stampForWrite();
  /// The commit counter its header holds (see dbf::commitCounter).
  std::uint64_t commitCounter() const;
  /// The changes are on disk now, and the file's size and times are `onDisk`.
  void markWritten(const FileTimes& onDisk);

  /// A copy of the table with one more (blank) field; every row and value kept.
  std::string withAddedField(const FieldDef& field) const;
  /// A copy of the table without its deleted rows.
  std::string withoutDeletedRows() const;
  /// Replaces the whole content (after ALTER or pack); every page counts as changed.
  void replaceAll(std::string bytes);

  /// The position in the log of changes, for undoing a failed statement inside a transaction.
  std::size_t undoMark() const { return undo_.size(); }
  /// Undoes the changes made since `mark`, latest first.
  void undoTo(std::size_t mark);
  /// Forgets the log of changes (the statement succeeded, or the changes are on disk).
  void clearUndo() { undo_.clear(); }

 private:
  using Block = std::shared_ptr<char[]>;

  /// What the table holds. Block i holds records [i * blockRecords, (i + 1) * blockRecords), as
  /// many of them as there are; every block has room for blockRecords records. A null block has
  /// not been read yet.
  struct Content {
    std::string header;  // the bytes before the first record
    dbf::Layout layout;
    std::vector<Block> blocks;
    std::string tail;  // the bytes after the last record (the end-of-file mark)
    unsigned blockShift = 0;       // blockRecords is 1 << blockShift
    std::uint32_t blockMask = 0;   // blockRecords - 1
    /// Columns built so far (see column()), by field, one more for the deleted flags; shared
    /// with copies, copied before a change.
    std::vector<std::shared_ptr<Column>> columns;
  };

  /// What a change overwrote, to put it back: bytes of the header or of records; the row count
  /// and the tail before an append; the whole content before a replacement.
  struct Undo {
    enum class Kind { Bytes, Append, Whole };
    Kind kind = Kind::Bytes;
    std::size_t offset = 0;
    std::string bytes;  // Bytes: what stood at offset; Append: the tail
    std::uint32_t recordCount = 0;
    std::shared_ptr<const Content> whole;
  };

  DbfFile(std::filesystem::path path, dbf::Layout layout);
  void setLayout(dbf::Layout layout);
  void indexFieldNames();

  void checkRecord(std::uint32_t record) const;
  void checkField(int field) const;
  std::size_t blockRecords() const { return std::size_t{content_.blockMask} + 1; }
  /// The number of records block `block` holds.
  std::size_t rowsOfBlock(std::size_t block) const;
  std::size_t recordsEnd() const;
  Block newBlock() const;
  /// Null blocks for every record (none read yet).
  void allocateBlocks();
  /// Takes the header, rows and tail from the whole file's bytes (the layout already set).
  void adopt(std::string_view bytes);
  /// Reads the rows of block `block` through `fd` into `rows` (room for a block), and brings the
  /// columns built in line with them (see alignColumns). Call with readMutex_ held.
  void readRows(int fd, std::size_t block, char* rows) const;
  /// The same into a new block.
  Block readBlock(int fd, std::size_t block) const;
  /// Reads a block not in memory through the writer's descriptor; fails when there is none.
  const char* loadMissing(std::size_t block) const;
  /// The descriptor to read missing rows through: `fd` when given, else the writer's.
  int readerFd(int fd) const { return fd >= 0 ? fd : source_; }
  /// The record's bytes, writable: its block is copied first when another table shares it.
  char* writableRecord(std::uint32_t record);
  /// Writes `bytes` at `offset` of the header or the records (not the tail), columns included.
  void overwrite(std::size_t offset, std::string_view bytes);
  /// Writes the stored bytes of a whole record into the columns built.
  void updateColumns(std::uint32_t record, const char* data);
  void setRecordCount(std::uint32_t count);
  void markDirty(std::size_t from, std::size_t to);
  /// Rows read from the file after columns were built from it may show another program's
  /// change: the columns built take the values of these `count` rows from `first` on, so the rows
  /// and the columns never disagree, and the change counts as another program's. Call with
  /// readMutex_ held.
  void alignColumns(std::size_t first, std::size_t count, const char* rows) const;
  /// The blocks [first, end) holding rows whose bytes lie in [from, to) of the file.
  std::pair<std::size_t, std::size_t> blocksOverlapping(std::size_t from, std::size_t to) const;
  /// Compares one page of the file (`disk`, at `offset`) with what the table holds there and
  /// takes in what differs; rows whose block is not in memory count as equal.
  void compareDiskPage(std::size_t offset, std::string_view disk);
  /// Takes the file's bytes of one page where they differ from `held`, the table's.
  void adoptDiskBytes(std::size_t offset, std::string_view disk, const char* held);
  /// Throws when `disk`, the file's bytes at `offset`, hold another header layout than the one
  /// the table was read with: rows added or removed, fields changed.
  void refuseForeignLayout(std::size_t offset, std::string_view disk) const;
  /// For a page the commit writes: throws when its bytes on disk are no longer those compared.
  void checkUnchangedSinceCompared(std::size_t page, std::string_view disk) const;
  /// Compares every page of the file with the table, the file read once in large blocks: rows
  /// not in memory are read and their columns aligned (and kept in memory when `keepRows`), the
  /// rest compared page by page, the pages written checked as unchanged since compared.
  void compareWholeFile(bool keepRows);
  /// Copies the held bytes of [offset, offset + count) into `out`, taking those of rows not in
  /// memory from `instead` (the same range's bytes on disk).
  void copyHeldBytes(std::size_t offset, std::size_t count, char* out, const char* instead) const;
  /// The column of `field` if it was built, ready to be changed (copied when shared); else null.
  Column* writableColumn(std::size_t field);
  std::uint32_t columnWidth(std::size_t field) const;
  std::uint32_t columnOffset(std::size_t field) const;
  void rememberBytes(std::size_t offset, std::size_t count);
  std::string blankRecord() const;
  /// Takes the memo file's bytes and checks that every memo field points into it.
  void attachMemo(std::string bytes);
  std::string rebuiltHeader(const std::vector<FieldDef>& fields, std::uint32_t recordCount) const;

  std::filesystem::path path_;
  std::string fileName_;
  std::map<std::string, int, std::less<>> fieldsByName_;  // upper-case names
  // Rows and columns read in later by a const table (see readColumns) go into `content_`, under
  // `readMutex_`: a table may be shared by the readers of one process.
  Content content_;
  MemoFile memo_;
  std::size_t diskLength_ = 0;
  std::string diskHeader_;  // the header as the file holds it, for telling what another program changed
  FileTimes diskTimes_;     // see setDiskTimes
  std::set<std::size_t> dirty_;  // indexes of changed pages
  // Pages compared with the file since the last commit, with what their bytes on disk were then.
  struct ComparedPage {
    std::uint64_t checksum = 0;
    std::size_t bytes = 0;
  };
  std::map<std::size_t, ComparedPage> compared_;
  // Another program's change was taken in (also while reading rows in, hence mutable).
  mutable bool foreign_ = false;
  bool modified_ = false;
  bool replaced_ = false;
  std::vector<Undo> undo_;
  int source_ = -1;
  mutable std::mutex readMutex_;
  mutable std::map<std::string, std::shared_ptr<const std::vector<std::uint32_t>>> orders_;
};

}  // namespace zav::db
