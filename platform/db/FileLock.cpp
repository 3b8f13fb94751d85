#include "FileLock.h"

#include <fcntl.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "DbError.h"
#include "FolderMoveMark.h"
#include "Journal.h"

namespace zav::db {

namespace {

// The bytes locked in a table file, past any table the format can describe: the writer's lock,
// the commit gate and a waiting committer's claim on it.
constexpr off_t kTableLockOffset = off_t{1} << 62;
constexpr off_t kGateOffset = kTableLockOffset + 1;
constexpr off_t kGateClaimOffset = kTableLockOffset + 2;

// A commit holds the gate for the time it writes its pages; a reader holds it for one read of the
// table. Either waits for the other at most this long.
constexpr auto kGateWaitLimit = std::chrono::seconds(60);

/// Takes one byte's lock, waiting while others hold conflicting ones. False when the file system
/// does not lock.
bool waitForLock(int fd, off_t offset, LockKind kind, const std::filesystem::path& table) {
  switch (waitForLock(fd, offset, 1, kind, std::chrono::steady_clock::now() + kGateWaitLimit)) {
    case LockResult::Taken:
      return true;
    case LockResult::Unsupported:
      return false;
    case LockResult::Busy:
      break;
  }
  throw DbError("Tabelul \"" + table.filename().string() +
                "\" este ocupat de alta operatie de prea mult timp. Reincercati.");
}

// How long a writer waits for another one that holds the lock it needs: a save of the other
// computer lasts a moment, and a busy folder must not refuse a save it could make.
constexpr std::chrono::milliseconds kWriterWait = std::chrono::seconds(5);
std::atomic<std::chrono::milliseconds::rep> writerWait{kWriterWait.count()};

/// Takes a writer's exclusive lock, waiting at most the writer's wait for another holder. False
/// when it is held still; a folder whose files are being moved is refused with its own reason
/// rather than waited for in vain.
bool waitAsAWriter(int fd, off_t offset, off_t length, const std::filesystem::path& folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(writerWait.load());
  switch (waitForLock(fd, offset, length, LockKind::Exclusive, deadline)) {
    case LockResult::Taken:
      return true;
    case LockResult::Busy:
      refuseWhileFilesMove(folder);
      return false;
    case LockResult::Unsupported:
      break;
  }
  throw DbError("Fisierul nu poate fi blocat: " + systemReason(errno) + ".");
}

}  // namespace

std::chrono::milliseconds setWriterWait(std::chrono::milliseconds wait) {
  return std::chrono::milliseconds(writerWait.exchange((wait.count() == 0 ? kWriterWait : wait).count()));
}

ExclusiveLockFile::ExclusiveLockFile(const std::filesystem::path& path)
    : path_(path), file_(FileHandle::open(path, O_RDWR | O_CREAT, "pentru blocare")) {
  if (!waitAsAWriter(file_.get(), 0, 0, path.parent_path())) {
    throw DbError("Fisierul de blocare \"" + path.string() + "\" este folosit de alta operatie.");
  }
  refuseWhileFilesMove(path.parent_path());
  removeOrphanMasterJournals(path.parent_path());
}

TableWriteLock::TableWriteLock(const std::filesystem::path& table)
    : table_(table), file_(FileHandle::open(table, O_RDWR, "pentru scriere")) {
  if (!waitAsAWriter(file_.get(), kTableLockOffset, 1, table.parent_path())) {
    throw DbError("Tabelul \"" + table.filename().string() +
                  "\" este folosit de alta operatie de scriere. Reincercati.");
  }
  refuseWhileFilesMove(table.parent_path());
}

TableWriteLock::TableWriteLock(FileHandle file, const std::filesystem::path& table)
    : table_(table), file_(std::move(file)) {}

std::unique_ptr<TableWriteLock> TableWriteLock::tryTake(FileHandle file, const std::filesystem::path& table) {
  if (!tryLockExclusive(file.get(), kTableLockOffset, 1)) return nullptr;
  return std::unique_ptr<TableWriteLock>(new TableWriteLock(std::move(file), table));
}

bool tableWriteLockedByAnother(int fd) { return writeLockedByAnother(fd, kTableLockOffset, 1); }

TableWriteLock::~TableWriteLock() {
  if (file_.valid()) unlock(file_.get(), kTableLockOffset, 1);
}

FolderWriteBarrier::FolderWriteBarrier(const std::filesystem::path& lockFile, std::chrono::milliseconds maxWait)
    : maxWait_(maxWait), folderLock_(FileHandle::open(lockFile, O_RDWR | O_CREAT, "pentru blocare")) {
  const auto deadline = std::chrono::steady_clock::now() + maxWait_;
  if (waitForLock(folderLock_.get(), 0, 0, LockKind::Exclusive, deadline) == LockResult::Busy) {
    throw DbError("Datele din \"" + lockFile.parent_path().string() +
                  "\" sunt folosite de alta operatie de scriere.");
  }
}

void FolderWriteBarrier::holdTable(const std::filesystem::path& table) {
  // Not blocking: a FIFO by that name would wait for a writer for ever.
  FileHandle file(::open(table.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) {
    if (errno == ENOENT) return;
    throw DbError("Tabelul \"" + table.filename().string() + "\" nu poate fi deschis pentru blocare: " +
                  systemReason(errno) + ".");
  }
  struct stat st{};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || held_.count({st.st_dev, st.st_ino})) return;
  const auto deadline = std::chrono::steady_clock::now() + maxWait_;
  if (waitForLock(file.get(), kTableLockOffset, 1, LockKind::Shared, deadline) == LockResult::Busy) {
    throw DbError("Tabelul \"" + table.filename().string() + "\" este folosit de alta operatie de scriere.");
  }
  held_.insert({st.st_dev, st.st_ino});
  tables_.push_back(std::move(file));
}

TableReadGate::TableReadGate(int fd, const std::filesystem::path& table) : fd_(fd) {
  // Wait behind a committer that claimed the gate, then let go of the claim at once: it only
  // orders the reader after that committer.
  if (!waitForLock(fd_, kGateClaimOffset, LockKind::Shared, table)) return;
  try {
    held_ = waitForLock(fd_, kGateOffset, LockKind::Shared, table);
  } catch (...) {
    unlock(fd_, kGateClaimOffset, 1);
    throw;
  }
  unlock(fd_, kGateClaimOffset, 1);
}

TableReadGate::~TableReadGate() {
  if (held_) unlock(fd_, kGateOffset, 1);
}

TableCommitGate::TableCommitGate(int fd, const std::filesystem::path& table) : fd_(fd) {
  intent_ = waitForLock(fd_, kGateClaimOffset, LockKind::Exclusive, table);
  if (!intent_) return;
  try {
    held_ = waitForLock(fd_, kGateOffset, LockKind::Exclusive, table);
  } catch (...) {
    unlock(fd_, kGateClaimOffset, 1);
    throw;
  }
}

TableCommitGate::~TableCommitGate() {
  if (held_) unlock(fd_, kGateOffset, 1);
  if (intent_) unlock(fd_, kGateClaimOffset, 1);
}

}  // namespace zav::db
