#pragma once
// A dBase table held as the bytes of its file. Readers load the file in one block and decode only
// the fields asked for; a writer changes the bytes in memory and remembers which pages changed, so
// that a commit journals and writes only those pages.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DbfFormat.h"
#include "DbfTable.h"

namespace zav::db {

class DbfFile : public DbfTable {
 public:
  /// The unit in which changes are tracked, journaled and written.
  static constexpr std::size_t kPageSize = 4096;

  /// Reads the table file. Throws DbError when it cannot be read or is damaged.
  static std::shared_ptr<DbfFile> load(const std::filesystem::path& path);
  /// A table over the given file bytes (tests and the fuzz target). Throws DbError when damaged.
  static std::shared_ptr<DbfFile> fromBytes(std::filesystem::path path, std::string bytes);

  const std::filesystem::path& path() const override { return path_; }
  int level() const override { return layout_.level; }
  const std::vector<FieldDef>& fields() const override { return layout_.fields; }
  int fieldIndex(std::string_view name) const override;

  std::uint32_t recordCount() const override { return layout_.recordCount; }
  bool isDeleted(std::uint32_t record) const override;
  Value value(std::uint32_t record, int field) const override;
  std::string_view rawField(std::uint32_t record, int field) const override;

  void setValue(std::uint32_t record, int field, const Value& value) override;
  std::uint32_t appendRecord() override;
  void markDeleted(std::uint32_t record) override;

  /// The whole file as it stands in memory.
  const std::string& bytes() const { return bytes_; }
  /// The file's length on disk when it was loaded or last committed.
  std::size_t diskLength() const { return diskLength_; }
  bool modified() const { return modified_; }
  /// Indexes of the pages changed since the load or the last commit, in ascending order.
  std::vector<std::size_t> dirtyPages() const;
  /// Stamps the header with today's date; called once before the changes are written.
  void stampForWrite();
  /// The changes are on disk now.
  void markWritten();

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
  DbfFile(std::filesystem::path path, std::string bytes);
  void checkRecord(std::uint32_t record) const;
  void checkField(int field) const;
  void markDirty(std::size_t from, std::size_t to);
  std::string blankRecord() const;
  std::string rebuiltHeader(const std::vector<FieldDef>& fields, std::uint32_t recordCount) const;

  std::filesystem::path path_;
  std::string fileName_;
  std::string bytes_;
  dbf::Layout layout_;
  std::size_t diskLength_ = 0;
  void remember(std::size_t offset, std::size_t length);

  /// What a change overwrote: the bytes at `offset`, and the file's length and row count before;
  /// for a replacement of the whole content, that content and its layout.
  struct Undo {
    std::size_t offset;
    std::string bytes;
    std::size_t length;
    std::uint32_t recordCount;
    std::shared_ptr<const dbf::Layout> wholeLayout;
  };
  std::vector<bool> dirty_;
  bool modified_ = false;
  std::vector<Undo> undo_;
};

}  // namespace zav::db
