#include "Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "ChangeRecord.h"
#include "DbError.h"
#include "DbfFile.h"
#include "DbfFormat.h"
#include "FileLock.h"
#include "RecordCoding.h"

namespace zav::db {

namespace {

// Journal file: magic, a random number of this commit (8 bytes), original table length (8),
// master path length (4) and path, checksum of what precedes it (8); then entries: offset (8),
// length (4), the original bytes, checksum of the entry seeded with the commit's number (8).
// Numbers are little-endian. An entry whose checksum fails ends the journal: a torn write, or what
// an earlier commit left further on in the file, which a commit reuses. A commit ends by zeroing
// the magic. Journals of the first format (no commit number) are still played back.
constexpr std::string_view kMagic = "ZAV4JRN2";
constexpr std::string_view kFirstMagic = "ZAV4JRN1";
// A journal file larger than this is emptied once its commit is done, not kept for the next.
constexpr std::size_t kKeptJournalBytes = 64 * 1024;
constexpr std::size_t kBufferLimit = 1 << 20;
// Consecutive changed pages are journaled this many at a time at most.
constexpr std::size_t kRunPages = 256;
constexpr std::string_view kMasterPrefix = "ZAV4-";
constexpr std::string_view kMasterSuffix = ".mjournal";

std::function<void(int)>& progressHook() {
  static std::function<void(int)> hook;
  return hook;
}

void notifyProgress(int pages) {
  if (progressHook()) progressHook()(pages);
}

std::function<void()>& recoveryHook() {
  static std::function<void()> hook;
  return hook;
}

using coding::checksum;

void putNumber(std::string& out, std::uint64_t value, int bytes) { coding::put(out, value, bytes); }

bool getNumber(std::string_view in, std::size_t& at, int bytes, std::uint64_t& value) {
  return coding::get(in, at, bytes, value);
}

std::string nameOf(const std::filesystem::path& path) { return path.filename().string(); }

/// A random number, from a generator seeded once per thread.
std::uint64_t randomNumber() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator();
}

bool fileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

/// True when the open file is still the one the path names (not removed or replaced meanwhile).
bool stillNamed(int fd, const std::filesystem::path& path) {
  struct stat opened{}, named{};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

struct ParsedHeader {
  std::uint64_t nonce = 0;
  std::uint64_t originalLength = 0;
  std::filesystem::path master;
  std::size_t entriesAt = 0;
};

bool parseHeader(std::string_view journal, ParsedHeader& header) {
  const bool first = journal.substr(0, kFirstMagic.size()) == kFirstMagic;
  if (!first && journal.substr(0, kMagic.size()) != kMagic) return false;
  std::size_t at = kMagic.size();
  std::uint64_t masterLength = 0, sum = 0;
  if (!first && !getNumber(journal, at, 8, header.nonce)) return false;
  if (!getNumber(journal, at, 8, header.originalLength) || !getNumber(journal, at, 4, masterLength)) return false;
  if (journal.size() - at < masterLength) return false;
  header.master = std::string(journal.substr(at, masterLength));
  at += masterLength;
  std::size_t checked = at;
  if (!getNumber(journal, at, 8, sum) || sum != checksum(journal.substr(0, checked))) return false;
  header.entriesAt = at;
  return true;
}

/// The checksum of an entry of the commit numbered `nonce`.
std::uint64_t entryChecksum(std::string_view entry, std::uint64_t nonce) {
  return checksum(entry, coding::kChecksumBasis ^ nonce);
}

/// The master a journal names, looked for beside the table: only its name counts, so a data
/// folder moved or copied after a crash is still put back. Empty when it names none.
std::filesystem::path masterBeside(const std::filesystem::path& table, const ParsedHeader& header) {
  if (header.master.empty()) return {};
  return table.parent_path() / header.master.filename();
}

/// A journal that must be played back: complete, and either alone or with its master still there.
bool isHot(const std::filesystem::path& table, std::string_view journal, ParsedHeader& header) {
  if (!parseHeader(journal, header)) return false;  // torn before the table was touched
  std::filesystem::path master = masterBeside(table, header);
  return master.empty() || fileExists(master);  // a master gone means that commit took effect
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
    if (!getNumber(journal, at, 8, sum) || sum != entryChecksum(journal.substr(start, checked - start), header.nonce)) {
      break;
    }
    writeAt(tableFd, static_cast<off_t>(offset), bytes.data(), bytes.size(), tableName);
  }
  if (::ftruncate(tableFd, static_cast<off_t>(header.originalLength)) != 0) {
    throw DbError("Tabelul \"" + tableName + "\" nu poate fi refacut: " + systemReason(errno) + ".");
  }
  syncFile(tableFd, tableName);
}

std::string wholeFile(int fd) { return readAt(fd, 0, static_cast<std::size_t>(fileSize(fd))); }

/// Opens a table's journal (see openRegularFile); something else at its name is refused, naming
/// it and the table that cannot be used meanwhile.
FileHandle openJournalFile(const std::filesystem::path& journal, const std::filesystem::path& table, int flags) {
  return openRegularFile(journal, flags, "Jurnalul",
                         "Tabelul \"" + nameOf(table) +
                             "\" nu poate fi folosit pana cand acesta nu este sters sau mutat din dosarul datelor.");
}

/// The whole of one of the engine's files (see openRegularFile). Throws DbError when it cannot be
/// read.
std::string readEngineFile(const std::filesystem::path& path) {
  FileHandle file = openRegularFile(path, O_RDONLY);
  if (!file.valid()) {
    throw DbError("Fisierul \"" + path.string() + "\" nu poate fi citit: " + systemReason(errno) + ".");
  }
  return wholeFile(file.get());
}

/// The first bytes of a journal, which hold its header (a journal ended by its commit has no
/// magic there): enough to tell whether it matters, without reading the pages it saved.
std::string journalHead(int fd) {
  constexpr std::size_t kHeadBytes = 8192;
  return readAt(fd, 0, kHeadBytes);
}

/// A journal being written by a committer, locked for its whole life.
class JournalWriter {
 public:
  JournalWriter(const std::filesystem::path& table, int tableFd, std::size_t originalLength,
                const std::filesystem::path& master)
      : table_(table), path_(journalPathFor(table)), tableFd_(tableFd) {
    // The journal a commit leaves is taken again: the folder does not change, and its blocks
    // are written over rather than given back and taken again.
    // Never through a symbolic link: the journal would be written elsewhere.
    file_ = openJournalFile(path_, table, O_RDWR);
    if (!file_.valid() && errno == ENOENT) {
      file_ = openJournalFile(path_, table, O_RDWR | O_CREAT | O_EXCL);
      created_ = file_.valid();
    }
    if (!file_.valid()) {
      throw DbError("Fisierul \"" + path_.string() + "\" nu poate fi deschis pentru jurnal: " +
                    systemReason(errno) + ".");
    }
    if (!tryLockExclusive(file_.get(), 0, 0)) {
      throw DbError("Jurnalul tabelului \"" + nameOf(table) + "\" este folosit de alta operatie.");
    }
    nonce_ = randomNumber() | 1;  // never 0, the first format's
    std::string header(kMagic);
    putNumber(header, nonce_, 8);
    putNumber(header, originalLength, 8);
    std::string masterText = master.string();
    putNumber(header, masterText.size(), 4);
    header += masterText;
    putNumber(header, checksum(header), 8);
    header_ = header;
    buffer_ = std::move(header);
  }

  /// Saves the table's bytes now on disk in [offset, offset + length), read straight into the
  /// entry.
  void saveOriginal(off_t offset, std::size_t length) {
    const std::size_t start = buffer_.size();
    putNumber(buffer_, static_cast<std::uint64_t>(offset), 8);
    const std::size_t lengthAt = buffer_.size();
    putNumber(buffer_, length, 4);
    buffer_.resize(lengthAt + 4 + length);
    const std::size_t read = readInto(tableFd_, offset, buffer_.data() + lengthAt + 4, length);
    if (read < length) {  // the file ends before
      buffer_.resize(lengthAt);
      putNumber(buffer_, read, 4);
      buffer_.resize(lengthAt + 4 + read);
    }
    putNumber(buffer_, entryChecksum(std::string_view(buffer_).substr(start), nonce_), 8);
    if (buffer_.size() >= kBufferLimit) flushBuffer();
  }

  void sync() {
    flushBuffer();
    syncFile(file_.get(), nameOf(path_));
  }

  /// True when this commit created the journal's file (the folder changed).
  bool created() const { return created_; }

  /// Ends the journal by zeroing its magic, flushed to disk when `flush`: for a lone table, the
  /// moment its commit takes effect. The file stays for the table's next commit (emptied when
  /// large).
  void clear(bool flush) {
    const std::string zeros(kMagic.size(), '\0');
    writeAt(file_.get(), 0, zeros.data(), zeros.size(), nameOf(path_));
    if (flush) syncFile(file_.get(), nameOf(path_));
    if (static_cast<std::size_t>(fileSize(file_.get())) > kKeptJournalBytes) ::ftruncate(file_.get(), 0);
  }

  /// Removes the journal.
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
    // A commit that failed while ending the journal may have zeroed its magic: write it again.
    writeAt(file_.get(), 0, header_.data(), header_.size(), nameOf(path_));
    std::string journal = wholeFile(file_.get());
    ParsedHeader header;
    if (parseHeader(journal, header)) applyJournal(journal, header, tableFd_, nameOf(table_));
    remove();
  }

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
  std::string header_;
  std::size_t written_ = 0;
  std::uint64_t nonce_ = 0;
  bool removed_ = false;
  bool created_ = false;
};

/// The master journal of a commit over several tables, locked by its committer for the whole
/// commit, so that a folder's clean-up never takes it for one left by a dead writer.
class MasterJournal {
 public:
  MasterJournal(const std::filesystem::path& folder, const std::vector<TableChange>& changes) {
    std::string list;
    for (const auto& change : changes) list += journalPathFor(change.table->path()).string() + "\n";
    for (int attempt = 0;; ++attempt) {
      char name[64];
      std::snprintf(name, sizeof name, "%.*s%016llx%.*s", static_cast<int>(kMasterPrefix.size()),
                    kMasterPrefix.data(), static_cast<unsigned long long>(randomNumber()),
                    static_cast<int>(kMasterSuffix.size()), kMasterSuffix.data());
      path_ = folder / name;
      int raw = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (raw < 0) {
        if (errno == EEXIST && attempt < 100) continue;
        throw DbError("Fisierul \"" + path_.string() + "\" nu poate fi deschis pentru jurnal: " +
                      systemReason(errno) + ".");
      }
      file_ = FileHandle(raw);
      // Between its creation and the lock, a clean-up may have taken the file for an orphan.
      if (tryLockExclusive(file_.get(), 0, 0) && stillNamed(file_.get(), path_)) break;
      file_ = FileHandle();
      if (attempt >= 100) throw DbError("Jurnalul principal nu poate fi creat.");
    }
    writeAt(file_.get(), 0, list.data(), list.size(), nameOf(path_));
    syncFile(file_.get(), nameOf(path_));
    syncFolder(folder);
  }

  const std::filesystem::path& path() const { return path_; }

  /// Removes the master: the moment the commit takes effect.
  void remove() {
    if (::unlink(path_.c_str()) != 0) {
      throw DbError("Jurnalul \"" + path_.string() + "\" nu poate fi sters: " + systemReason(errno) + ".");
    }
    syncFolder(path_.parent_path());
  }

  /// Removes the master after a commit that was undone; it is no longer needed.
  void discard() { ::unlink(path_.c_str()); }

 private:
  std::filesystem::path path_;
  FileHandle file_;
};

/// Removes a master journal once none of the table journals it lists is left.
void removeMasterWhenDone(const std::filesystem::path& master) {
  std::string list;
  try {
    list = readEngineFile(master);
  } catch (const DbError&) {
    return;
  }
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::filesystem::path child = list.substr(start, end - start);
    if (!child.empty() && fileExists(master.parent_path() / child.filename())) return;
    start = end + 1;
  }
  ::unlink(master.c_str());
}

/// True when a table journal of the master's list is there and names that master: the master is
/// still needed to play it back.
bool namedByAHotJournal(const std::filesystem::path& master, std::string_view list) {
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::filesystem::path journal = master.parent_path() / std::filesystem::path(list.substr(start, end - start)).filename();
    start = end + 1;
    if (journal.filename().empty() || !fileExists(journal)) continue;
    std::string bytes;
    try {
      bytes = readEngineFile(journal);
    } catch (const DbError&) {
      return true;  // unreadable: keep the master rather than guess
    }
    ParsedHeader header;
    if (parseHeader(bytes, header) && header.master.filename() == master.filename()) return true;
  }
  return false;
}

/// The changed pages as runs [first, end) of consecutive pages below `endOffset` of the file, each
/// of at most kRunPages pages: the unit in which a commit journals them.
std::vector<std::pair<std::size_t, std::size_t>> pageRuns(const std::vector<std::size_t>& pages, std::size_t endOffset) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t page : pages) {
    if (page * DbfFile::kPageSize >= endOffset) break;
    if (!runs.empty() && runs.back().second == page && page - runs.back().first < kRunPages) {
      ++runs.back().second;
    } else {
      runs.emplace_back(page, page + 1);
    }
  }
  return runs;
}

/// Writes the table's changed pages: the incomplete-transaction flag first, then the pages, the
/// header page last (so that a reader that ignores the gate never sees a row count before the
/// rows), then gives the file its new length. Returns what other processes need to know of it.
CommitRecord writeTable(DbfFile& table, int fd, int& pagesWritten) {
  const std::size_t length = table.length();
  const std::string name = nameOf(table.path());
  auto pages = table.dirtyPages();
  CommitRecord commit;
  commit.counter = table.commitCounter();
  commit.before = fileTimesOf(fd);
  // Another program wrote the file: a process that read the table before may have missed that
  // (where times come in whole seconds, nothing but this says so), on pages this commit does not
  // write. Readers of other processes read the table anew.
  commit.whole = table.replacedWhole() || table.tookForeignChanges();
  commit.pages.assign(pages.begin(), pages.end());
  const char incomplete = 1;
  writeAt(fd, static_cast<off_t>(dbf::kIncompleteFlagOffset), &incomplete, 1, name);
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
  writePage(0);  // clears the flag again
  if (length < table.diskLength() && ::ftruncate(fd, static_cast<off_t>(length)) != 0) {
    throw DbError("Fisierul \"" + name + "\" nu poate fi scris: " + systemReason(errno) + ".");
  }
  syncFile(fd, name);
  commit.after = fileTimesOf(fd);
  return commit;
}

/// Opens the table's journal; an invalid handle when it does not exist. Any other failure to
/// open it throws: a journal that cannot be looked at may hold a commit to put back.
FileHandle openJournal(const std::filesystem::path& table, int flags) {
  const auto path = journalPathFor(table);
  FileHandle file = openJournalFile(path, table, flags);
  if (!file.valid() && errno != ENOENT) {
    throw DbError("Jurnalul \"" + path.string() + "\" nu poate fi deschis: " + systemReason(errno) +
                  ". Tabelul \"" + nameOf(table) + "\" nu poate fi citit pana cand jurnalul nu este accesibil.");
  }
  return file;
}

/// Reads the journal (its head, or all of it), naming it when it cannot be read.
std::string readJournal(int fd, const std::filesystem::path& table, bool whole) {
  try {
    return whole ? wholeFile(fd) : journalHead(fd);
  } catch (const DbError& e) {
    throw DbError("Jurnalul \"" + journalPathFor(table).string() + "\" nu poate fi citit: " + e.what());
  }
}

bool recoverWithTableFd(const std::filesystem::path& table, int tableFd) {
  auto path = journalPathFor(table);
  FileHandle journalFile = openJournal(table, O_RDWR);
  if (!journalFile.valid()) return false;
  ParsedHeader header;
  // Ended by its commit (the usual case), or torn before the table changed: left for the next.
  // Only the holder of the table's write lock writes its journal, and that is this process now.
  if (!parseHeader(readJournal(journalFile.get(), table, false), header)) return false;
  // The gate for the whole recovery: a reader that holds it finds the journal hot and waits; one
  // that comes later waits for the gate and finds the table whole.
  TableCommitGate gate(tableFd, table);
  if (!tryLockExclusive(journalFile.get(), 0, 0)) return false;  // its writer is alive
  if (!stillNamed(journalFile.get(), path)) return false;  // removed meanwhile by another recovery
  std::string journal = readJournal(journalFile.get(), table, true);
  if (!parseHeader(journal, header)) return false;
  if (recoveryHook()) recoveryHook()();
  bool restore = isHot(table, journal, header);
  if (restore) applyJournal(journal, header, tableFd, nameOf(table));
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    // A folder where files cannot be removed: the journal is ended in place, as a commit ends it.
    const std::string zeros(kMagic.size(), '\0');
    writeAt(journalFile.get(), 0, zeros.data(), zeros.size(), nameOf(path));
    syncFile(journalFile.get(), nameOf(path));
  }
  syncFolder(path.parent_path());
  std::filesystem::path master = masterBeside(table, header);
  if (!master.empty()) removeMasterWhenDone(master);
  return restore;
}

[[noreturn]] void refuseUnrecoverable(const std::filesystem::path& table, int error) {
  const std::string torn = "Tabelul \"" + nameOf(table) +
                           "\" a ramas nefinalizat dupa o scriere intrerupta si trebuie refacut inainte de "
                           "a fi citit, dar ";
  struct statvfs folder{};
  if (error == EROFS || (::statvfs(table.parent_path().c_str(), &folder) == 0 && (folder.f_flag & ST_RDONLY))) {
    // Nobody may write there, whatever their rights.
    throw DbError(torn + "dosarul datelor \"" + table.parent_path().string() +
                  "\" este numai pentru citire. Copiati dosarul intr-un loc in care se poate scrie si "
                  "deschideti datele de acolo.");
  }
  throw DbError(torn + "nu poate fi deschis pentru scriere: " + systemReason(error) +
                ". Deschideti datele cu un utilizator care are dreptul sa le modifice.");
}

}  // namespace

std::filesystem::path journalPathFor(const std::filesystem::path& table) {
  auto path = table;
  path += "-journal";
  return path;
}

JournalStatus journalStatus(const std::filesystem::path& table) {
  FileHandle journalFile = openJournal(table, O_RDONLY);
  if (!journalFile.valid()) return JournalStatus::None;
  const std::string head = readJournal(journalFile.get(), table, false);
  ParsedHeader header;
  if (!parseHeader(head, header)) return JournalStatus::None;  // ended, or torn before any write
  // Under the gate a locked journal is a committer's that waits for the gate: a recovery locks it
  // only while it holds the gate itself.
  if (writeLockedByAnother(journalFile.get(), 0, 0)) return JournalStatus::Live;
  return isHot(table, head, header) ? JournalStatus::Hot : JournalStatus::None;
}

bool recoverHotJournalLocked(const std::filesystem::path& table, int tableFd) {
  return recoverWithTableFd(table, tableFd);
}

Recovery recoverHotJournal(const std::filesystem::path& table) {
  int raw = ::open(table.c_str(), O_RDWR | O_CLOEXEC);
  if (raw < 0) {
    const int error = errno;
    // Put back meanwhile by another process, once the caller let go of the gate (it looks again
    // under the gate).
    if (journalStatus(table) != JournalStatus::Hot) return Recovery::Done;
    FileHandle reader(::open(table.c_str(), O_RDONLY | O_CLOEXEC));
    if (reader.valid() && tableWriteLockedByAnother(reader.get())) return Recovery::Busy;
    refuseUnrecoverable(table, error);
  }
  auto lock = TableWriteLock::tryTake(FileHandle(raw), table);
  if (!lock) return Recovery::Busy;  // a writer holds the table; it puts it back itself
  recoverWithTableFd(table, lock->fd());
  return Recovery::Done;
}

bool isMasterJournal(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return name.starts_with(kMasterPrefix) && name.ends_with(kMasterSuffix);
}

void removeOrphanMasterJournals(const std::filesystem::path& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
    if (!isMasterJournal(entry->path())) continue;
    FileHandle file;
    try {
      file = openRegularFile(entry->path(), O_RDWR);  // something else by that name is no master
      if (!file.valid() || !tryLockExclusive(file.get(), 0, 0)) continue;  // its committer is alive
    } catch (const DbError&) {
      continue;
    }
    if (!stillNamed(file.get(), entry->path())) continue;
    std::string list;
    try {
      list = wholeFile(file.get());
    } catch (const DbError&) {
      continue;
    }
    if (!namedByAHotJournal(entry->path(), list)) ::unlink(entry->path().c_str());
  }
}

void setCommitProgressHook(std::function<void(int pagesWritten)> hook) { progressHook() = std::move(hook); }

void setRecoveryHook(std::function<void()> hook) { recoveryHook() = std::move(hook); }

void commitChanges(const std::vector<TableChange>& changes) {
  if (changes.empty()) return;
  // Under the tables' locks, which a restore of the data folder holds while it moves the tables:
  // a table moved or replaced since it was opened is no longer the table of its name, and its
  // journal would go beside another file.
  for (const auto& change : changes) {
    if (!stillNamed(change.fd, change.table->path())) {
      throw DbError("Tabelul \"" + nameOf(change.table->path()) +
                    "\" a fost mutat sau inlocuit in timpul acestei operatii (de o restaurare a datelor sau de "
                    "alt program), asa ca modificarea nu a fost scrisa. Reincercati.");
    }
  }
  const std::filesystem::path folder = changes.front().table->path().parent_path();
  // Released in the reverse order: the journals first, then the gates, so that no reader finds
  // a table journal of this commit with its writer gone, then the master.
  std::optional<MasterJournal> master;
  std::vector<std::unique_ptr<TableCommitGate>> gates;
  std::vector<std::unique_ptr<JournalWriter>> journals;
  std::vector<CommitRecord> commits;
  if (changes.size() > 1) {
    master.emplace(folder, changes);
    notifyProgress(-1);
  }
  const std::filesystem::path masterPath = master ? master->path() : std::filesystem::path();
  try {
    for (const auto& change : changes) {
      DbfFile& table = *change.table;
      table.stampForWrite();
      auto journal = std::make_unique<JournalWriter>(table.path(), change.fd, table.diskLength(), masterPath);
      for (auto [first, end] : pageRuns(table.dirtyPages(), table.diskLength())) {
        const std::size_t offset = first * DbfFile::kPageSize;
        journal->saveOriginal(static_cast<off_t>(offset), std::min(end * DbfFile::kPageSize, table.diskLength()) - offset);
      }
      journal->sync();
      journals.push_back(std::move(journal));
    }
    // A journal file that did not exist must be in the folder before the table changes.
    if (std::any_of(journals.begin(), journals.end(), [](const auto& j) { return j->created(); })) syncFolder(folder);
    notifyProgress(0);
    for (const auto& change : changes) {
      gates.push_back(std::make_unique<TableCommitGate>(change.fd, change.table->path()));
    }
    int pagesWritten = 0;
    for (const auto& change : changes) commits.push_back(writeTable(*change.table, change.fd, pagesWritten));
    if (master) {
      master->remove();
    } else {
      journals.front()->clear(true);
    }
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
    if (master && allRestored) master->discard();
    throw;
  }
  if (master) {
    for (auto& journal : journals) {
      try {
        journal->clear(false);
      } catch (const DbError&) {
        // With the master gone, a table journal is no longer hot; the next commit takes it over.
      }
    }
  }
  // Still under the gates: a reader that finds the new counter finds the commit recorded.
  for (std::size_t i = 0; i < changes.size(); ++i) recordCommit(changes[i].table->path(), commits[i]);
  for (std::size_t i = 0; i < changes.size(); ++i) changes[i].table->markWritten(commits[i].after);
}

}  // namespace zav::db
