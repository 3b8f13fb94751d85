#include "Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "DbError.h"
#include "DbfFile.h"
#include "FileLock.h"

namespace zav::db {

namespace {

// Journal file: magic, original table length (8 bytes), master path length (4) and path, checksum
// of what precedes it (8); then entries: offset (8), length (4), the original bytes, checksum (8).
// Numbers are little-endian. An entry whose checksum fails ends the journal (a torn write).
constexpr std::string_view kMagic = "ZAV4JRN1";
constexpr std::size_t kBufferLimit = 1 << 20;

std::function<void(int)>& progressHook() {
  static std::function<void(int)> hook;
  return hook;
}

void notifyProgress(int pages) {
  if (progressHook()) progressHook()(pages);
}

std::uint64_t checksum(std::string_view bytes, std::uint64_t hash = 1469598103934665603ull) {
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void putNumber(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool getNumber(std::string_view in, std::size_t& at, int bytes, std::uint64_t& value) {
  if (in.size() - at < static_cast<std::size_t>(bytes) || at > in.size()) return false;
  value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(in[at + i]);
  at += static_cast<std::size_t>(bytes);
  return true;
}

std::string nameOf(const std::filesystem::path& path) { return path.filename().string(); }

/// A journal being written by a committer, locked for its whole life.
class JournalWriter {
 public:
  JournalWriter(const std::filesystem::path& table, int tableFd, std::size_t originalLength,
                const std::filesystem::path& master)
      : table_(table), path_(journalPathFor(table)), tableFd_(tableFd) {
    file_ = FileHandle::open(path_, O_RDWR | O_CREAT | O_TRUNC, "pentru jurnal");
    if (!tryLockExclusive(file_.get(), 0, 0)) {
      throw DbError("Jurnalul tabelului \"" + nameOf(table) + "\" este folosit de alta operatie.");
    }
    std::string header(kMagic);
    putNumber(header, originalLength, 8);
    std::string masterText = master.string();
    putNumber(header, masterText.size(), 4);
    header += masterText;
    putNumber(header, checksum(header), 8);
    buffer_ = std::move(header);
  }

  /// Saves the table's bytes now on disk in [offset, offset + length).
  void saveOriginal(off_t offset, std::size_t length) {
    std::string original = readAt(tableFd_, offset, length);
    std::string entry;
    putNumber(entry, static_cast<std::uint64_t>(offset), 8);
    putNumber(entry, original.size(), 4);
    entry += original;
    putNumber(entry, checksum(entry), 8);
    buffer_ += entry;
    if (buffer_.size() >= kBufferLimit) flushBuffer();
  }

  void sync() {
    flushBuffer();
    syncFile(file_.get(), nameOf(path_));
  }

  /// Removes the journal: for a lone table, the moment its commit takes effect.
  void remove() {
    if (removed_) return;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
      throw DbError("Jurnalul \"" + path_.string() + "\" nu poate fi sters: " + systemReason(errno) + ".");
    }
    removed_ = true;
    syncFolder(path_.parent_path());
  }

  /// Puts the table back from what this journal saved, then removes the journal.
  void rollBack() {
    flushBuffer();
    std::string journal = readAt(file_.get(), 0, static_cast<std::size_t>(fileSize(file_.get())));
    restoreFromJournal(journal);
    remove();
  }

  void restoreFromJournal(std::string_view journal);

 private:
  void flushBuffer() {
    writeAt(file_.get(), static_cast<off_t>(written_), buffer_.data(), buffer_.size(), nameOf(path_));
    written_ += buffer_.size();
    buffer_.clear();
  }

  std::filesystem::path table_;
  std::filesystem::path path_;
  int tableFd_;
  FileHandle file_;
  std::string buffer_;
  std::size_t written_ = 0;
  bool removed_ = false;
};

struct ParsedHeader {
  std::uint64_t originalLength = 0;
  std::filesystem::path master;
  std::size_t entriesAt = 0;
};

bool parseHeader(std::string_view journal, ParsedHeader& header) {
  if (journal.substr(0, kMagic.size()) != kMagic) return false;
  std::size_t at = kMagic.size();
  std::uint64_t masterLength = 0, sum = 0;
  if (!getNumber(journal, at, 8, header.originalLength) || !getNumber(journal, at, 4, masterLength)) return false;
  if (journal.size() - at < masterLength) return false;
  header.master = std::string(journal.substr(at, masterLength));
  at += masterLength;
  std::size_t checked = at;
  if (!getNumber(journal, at, 8, sum) || sum != checksum(journal.substr(0, checked))) return false;
  header.entriesAt = at;
  return true;
}

/// Writes the saved bytes back into the table and gives it its old length.
void applyJournal(std::string_view journal, const ParsedHeader& header, int tableFd, const std::string& tableName) {
  std::size_t at = header.entriesAt;
  while (at < journal.size()) {
    std::size_t start = at;
    std::uint64_t offset = 0, length = 0, sum = 0;
    if (!getNumber(journal, at, 8, offset) || !getNumber(journal, at, 4, length)) break;
    if (journal.size() - at < length) break;
    std::string_view bytes = journal.substr(at, length);
    at += length;
    std::size_t checked = at;
    if (!getNumber(journal, at, 8, sum) || sum != checksum(journal.substr(start, checked - start))) break;
    writeAt(tableFd, static_cast<off_t>(offset), bytes.data(), bytes.size(), tableName);
  }
  if (::ftruncate(tableFd, static_cast<off_t>(header.originalLength)) != 0) {
    throw DbError("Tabelul \"" + tableName + "\" nu poate fi refacut: " + systemReason(errno) + ".");
  }
  syncFile(tableFd, tableName);
}

void JournalWriter::restoreFromJournal(std::string_view journal) {
  ParsedHeader header;
  if (!parseHeader(journal, header)) return;  // not complete: the table was not touched yet
  applyJournal(journal, header, tableFd_, nameOf(table_));
}

/// Removes a master journal once none of the table journals it lists is left.
void removeMasterWhenDone(const std::filesystem::path& master) {
  std::string list;
  try {
    list = readWholeFile(master);
  } catch (const DbError&) {
    return;
  }
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::filesystem::path child = list.substr(start, end - start);
    std::error_code ec;
    if (!child.empty() &&
        std::filesystem::exists(master.parent_path() / child.filename(), ec)) {
      return;
    }
    start = end + 1;
  }
  ::unlink(master.c_str());
}

std::filesystem::path newMasterPath(const std::filesystem::path& folder) {
  std::random_device random;
  char name[64];
  std::snprintf(name, sizeof name, "ZAV4-%08x%08x.mjournal", random(), random());
  return folder / name;
}

/// Writes the table's changed pages, the header page last so that a reader never sees a row
/// count before the rows, and gives the file its new length.
void writeTable(DbfFile& table, int fd, int& pagesWritten) {
  const std::size_t length = table.length();
  const std::string name = nameOf(table.path());
  auto pages = table.dirtyPages();
  char buffer[DbfFile::kPageSize];
  auto writePage = [&](std::size_t page) {
    std::size_t offset = page * DbfFile::kPageSize;
    if (offset >= length) return;
    std::size_t count = std::min(DbfFile::kPageSize, length - offset);
    table.copyBytes(offset, count, buffer);
    writeAt(fd, static_cast<off_t>(offset), buffer, count, name);
    notifyProgress(++pagesWritten);
  };
  for (std::size_t page : pages) {
    if (page != 0) writePage(page);
  }
  if (!pages.empty() && pages.front() == 0) writePage(0);
  if (length < table.diskLength() && ::ftruncate(fd, static_cast<off_t>(length)) != 0) {
    throw DbError("Fisierul \"" + name + "\" nu poate fi scris: " + systemReason(errno) + ".");
  }
  syncFile(fd, name);
}

bool recoverWithTableFd(const std::filesystem::path& table, int tableFd) {
  auto path = journalPathFor(table);
  int raw = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (raw < 0) return false;
  FileHandle journalFile(raw);
  if (!tryLockExclusive(journalFile.get(), 0, 0)) return false;  // its writer is alive
  struct stat opened{}, named{};
  if (::fstat(journalFile.get(), &opened) != 0 || ::stat(path.c_str(), &named) != 0 ||
      opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
    return false;  // removed or replaced meanwhile by someone else's recovery
  }
  std::string journal = readAt(journalFile.get(), 0, static_cast<std::size_t>(fileSize(journalFile.get())));
  ParsedHeader header;
  bool restore = parseHeader(journal, header);
  // The master lies beside the table; only its name counts, so a data folder moved or copied
  // after a crash is still put back.
  std::filesystem::path master;
  if (!header.master.empty()) master = table.parent_path() / std::filesystem::path(header.master).filename();
  std::error_code ec;
  if (restore && !master.empty() && !std::filesystem::exists(master, ec)) {
    restore = false;  // the master is gone: that commit took effect
  }
  if (restore) applyJournal(journal, header, tableFd, nameOf(table));
  ::unlink(path.c_str());
  syncFolder(path.parent_path());
  if (!master.empty()) removeMasterWhenDone(master);
  return restore;
}

}  // namespace

std::filesystem::path journalPathFor(const std::filesystem::path& table) {
  auto path = table;
  path += "-journal";
  return path;
}

bool recoverHotJournalLocked(const std::filesystem::path& table, int tableFd) {
  return recoverWithTableFd(table, tableFd);
}

bool recoverHotJournal(const std::filesystem::path& table) {
  std::error_code ec;
  if (!std::filesystem::exists(journalPathFor(table), ec)) return false;
  std::unique_ptr<TableWriteLock> lock;
  try {
    lock = std::make_unique<TableWriteLock>(table);
  } catch (const DbError&) {
    return false;  // a writer holds the table; it recovers the journal itself
  }
  return recoverWithTableFd(table, lock->fd());
}

void setCommitProgressHook(std::function<void(int pagesWritten)> hook) { progressHook() = std::move(hook); }

void commitChanges(const std::vector<TableChange>& changes) {
  if (changes.empty()) return;
  std::filesystem::path master;
  if (changes.size() > 1) {
    master = newMasterPath(changes.front().table->path().parent_path());
    std::string list;
    for (const auto& change : changes) list += journalPathFor(change.table->path()).string() + "\n";
    FileHandle file = FileHandle::open(master, O_WRONLY | O_CREAT | O_EXCL, "pentru jurnal");
    writeAt(file.get(), 0, list.data(), list.size(), nameOf(master));
    syncFile(file.get(), nameOf(master));
    syncFolder(master.parent_path());
  }
  std::vector<std::unique_ptr<JournalWriter>> journals;
  try {
    for (const auto& change : changes) {
      DbfFile& table = *change.table;
      table.stampForWrite();
      auto journal = std::make_unique<JournalWriter>(table.path(), change.fd, table.diskLength(), master);
      for (std::size_t page : table.dirtyPages()) {
        std::size_t offset = page * DbfFile::kPageSize;
        if (offset < table.diskLength()) {
          journal->saveOriginal(static_cast<off_t>(offset), std::min(DbfFile::kPageSize, table.diskLength() - offset));
        }
      }
      journal->sync();
      journals.push_back(std::move(journal));
    }
    syncFolder(changes.front().table->path().parent_path());
    int pagesWritten = 0;
    notifyProgress(0);
    for (const auto& change : changes) writeTable(*change.table, change.fd, pagesWritten);
  } catch (...) {
    bool allRestored = true;
    for (auto it = journals.rbegin(); it != journals.rend(); ++it) {
      try {
        (*it)->rollBack();
      } catch (const DbError&) {
        // The journal stays on disk and is hot once this writer lets go of it: the next open
        // puts the table back. The master must then stay too.
        allRestored = false;
      }
    }
    if (!master.empty() && allRestored) ::unlink(master.c_str());
    throw;
  }
  if (!master.empty()) {
    if (::unlink(master.c_str()) != 0) {
      throw DbError("Jurnalul \"" + master.string() + "\" nu poate fi sters: " + systemReason(errno) + ".");
    }
    syncFolder(master.parent_path());
  }
  for (auto& journal : journals) {
    try {
      journal->remove();
    } catch (const DbError&) {
      if (master.empty()) throw;  // a lone table's journal is its commit point
      // With a master gone, a leftover table journal is no longer hot; the next open removes it.
    }
  }
  for (const auto& change : changes) change.table->markWritten();
}

}  // namespace zav::db
