/*
 * Wraps the POSIX calls the engine uses on its files. FileHandle owns one descriptor and closes it
 * when destroyed or assigned over; release hands the descriptor to the caller. Reads and writes
 * use pread and pwrite at explicit offsets, so no shared file position moves, and they loop over
 * EINTR and short transfers. Locks are open-file-description locks. tryLock sorts each outcome
 * into Taken, Busy or Unsupported, and waitForLock and tryLockExclusive build on it. Failures the
 * caller cannot handle throw DbError with systemReason(errno).
 */
#include "PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "DbError.h"

namespace zav::db {

// The self check matters: without it, self-assignment would close fd_ and then take back the
// closed number.
FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

// Leaves the handle invalid, so its destructor no longer closes the descriptor the caller now
// owns.
int FileHandle::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

FileHandle FileHandle::open(const std::filesystem::path& path, int flags, const std::string& purpose) {
  // O_CLOEXEC keeps the descriptor out of programs this process runs. The mode applies only when
  // flags create the file, and the umask still reduces it.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    throw DbError("Fisierul \"" + path.string() + "\" nu poate fi deschis " + purpose + ": " +
                  systemReason(errno) + ".");
  }
  return FileHandle(fd);
}

namespace {

/// What a file that is not a regular one is, in Romanian.
std::string fileKind(mode_t mode) {
  if (S_ISLNK(mode)) return "o legatura simbolica";
  if (S_ISFIFO(mode)) return "un FIFO";
  if (S_ISDIR(mode)) return "un dosar";
  if (S_ISSOCK(mode)) return "un socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "un dispozitiv";
  return "un fisier special";
}

}  // namespace

FileHandle openRegularFile(const std::filesystem::path& path, int flags, const std::string& what,
                           const std::string& consequence) {
  auto refuseIrregular = [&](const std::filesystem::path& file, mode_t mode) {
    throw DbError(what + " \"" + file.string() + "\" nu este un fisier obisnuit, ci " + fileKind(mode) + ". " +
                  consequence);
  };
  // O_NONBLOCK makes opening a FIFO for writing with no reader fail at once with ENXIO instead of
  // waiting. The fstat test then still refuses any FIFO that did open.
  FileHandle file(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  // Saved at once, because fstat, lstat and fcntl below may overwrite errno before the caller
  // reads it.
  const int error = errno;
  struct stat st{};
  if (file.valid()) {
    // An invalid handle is returned with errno from fstat. The descriptor just opened is closed by
    // `file`'s destructor.
    if (::fstat(file.get(), &st) != 0) return FileHandle();
    // Throws, and `file` closes the descriptor during unwinding.
    if (!S_ISREG(st.st_mode)) refuseIrregular(path, st.st_mode);
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    return file;
  }
  // A symbolic link (ELOOP, or EEXIST when creating), a FIFO without a reader (ENXIO), a folder
  // (EISDIR): said as what it is.
  if (error != ENOENT && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) refuseIrregular(path, st.st_mode);
  // Restores open's error, which the caller checks (ENOENT: no such file).
  errno = error;
  return file;
}

off_t fileSize(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) throw DbError("Dimensiunea fisierului nu poate fi aflata: " + systemReason(errno) + ".");
  return st.st_size;
}

// Each retry continues at offset + done. A zero-byte pread means end of file, so fewer than
// `length` bytes come back only there.
std::size_t readInto(int fd, off_t offset, char* out, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    ssize_t n = ::pread(fd, out + done, length - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw DbError("Fisierul nu poate fi citit: " + systemReason(errno) + ".");
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::string readAt(int fd, off_t offset, std::size_t length) {
  std::string out(length, '\0');
  // The buffer is allocated at full length, then trimmed to the bytes actually read.
  out.resize(readInto(fd, offset, out.data(), length));
  return out;
}

std::string readWholeFile(const std::filesystem::path& path) {
  FileHandle file = FileHandle::open(path, O_RDONLY, "pentru citire");
  // Read until the end rather than trusting the size: the file may grow while it is read.
  std::string out = readAt(file.get(), 0, static_cast<std::size_t>(fileSize(file.get())));
  return out;
}

void writeAt(int fd, off_t offset, const char* data, std::size_t length, const std::string& fileName) {
  std::size_t done = 0;
  while (done < length) {
    // After a short write, the remainder is written at offset + done.
    ssize_t n = ::pwrite(fd, data + done, length - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw DbError("Fisierul \"" + fileName + "\" nu poate fi scris: " + systemReason(errno) + ".");
    }
    done += static_cast<std::size_t>(n);
  }
}

void syncFile(int fd, const std::string& fileName) {
  // The data and the size: the file's times need not survive a crash.
  if (::fdatasync(fd) != 0) {
    throw DbError("Fisierul \"" + fileName + "\" nu poate fi salvat pe disc: " + systemReason(errno) + ".");
  }
}

void syncFolder(const std::filesystem::path& folder) {
  // An empty folder path, from a bare file name, means the current directory.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // some file systems do not open folders; the files themselves are flushed
  ::fsync(fd);
  ::close(fd);
}

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
  ec.clear();
  // RENAME_NOREPLACE fails with EEXIST in the same step that checks `to`, so nothing can slip in
  // between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int error = errno;
  // Only a kernel or file system that lacks the flag moves on to the next way. Every other error,
  // EEXIST among them, is reported as it is.
  if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) {
    ec.assign(error, std::generic_category());
    return false;
  }
  // link() never replaces a file either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    // Both names now refer to the file, so removing `from` completes the move.
    if (::unlink(from.c_str()) == 0) return true;
    error = errno;
    ::unlink(to.c_str());
    ec.assign(error, std::generic_category());
    return false;
  }
  error = errno;
  // EPERM, EOPNOTSUPP or ENOSYS from link means the file system has no hard links. Any other
  // error, EEXIST among them, is reported.
  if (error != EPERM && error != EOPNOTSUPP && error != ENOSYS) {
    ec.assign(error, std::generic_category());
    return false;
  }
  struct stat st{};
  // lstat counts even a dangling symbolic link at `to` as taken.
  if (::lstat(to.c_str(), &st) == 0) {
    ec.assign(EEXIST, std::generic_category());
    return false;
  }
  // A plain rename would replace `to`. It is reached only after the check above, which holds only
  // if nobody creates `to` in between.
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  ec.assign(errno, std::generic_category());
  return false;
}

LockResult tryLock(int fd, off_t start, off_t length, LockKind kind) {
  struct flock lock{};
  lock.l_type = kind == LockKind::Shared ? F_RDLCK : F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  // A length of 0 covers everything from `start` to the end of the file, including bytes appended
  // later.
  lock.l_len = length;
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    // fcntl may report a conflicting lock with either EAGAIN or EACCES.
    if (errno == EAGAIN || errno == EACCES) return LockResult::Busy;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return LockResult::Unsupported;
    throw DbError("Fisierul nu poate fi blocat: " + systemReason(errno) + ".");
  }
  return LockResult::Taken;
}

LockResult waitForLock(int fd, off_t start, off_t length, LockKind kind,
                       std::chrono::steady_clock::time_point deadline) {
  // The pause doubles after each busy try, 50, 100, 200 microseconds and so on, up to 5 ms.
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    const LockResult result = tryLock(fd, start, length, kind);
    // The deadline is checked only after a try, so at least one try is made, and the wait can pass
    // the deadline by up to one pause.
    if (result != LockResult::Busy || std::chrono::steady_clock::now() > deadline) return result;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(5000));
  }
}

bool tryLockExclusive(int fd, off_t start, off_t length) {
  switch (tryLock(fd, start, length, LockKind::Exclusive)) {
    case LockResult::Taken:
      return true;
    case LockResult::Busy:
      return false;
    case LockResult::Unsupported:
      break;
  }
  // Reached only on Unsupported, so here a file system without locks becomes an error, with errno
  // left by tryLock's failed fcntl.
  throw DbError("Fisierul nu poate fi blocat: " + systemReason(errno) + ".");
}

bool writeLockedByAnother(int fd, off_t start, off_t length) {
  struct flock lock{};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  // GETLK asks whether a shared lock could be set and writes F_UNLCK into l_type when nothing
  // conflicts. If the query itself fails, the range counts as not locked.
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

void unlock(int fd, off_t start, off_t length) {
  struct flock lock{};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  ::fcntl(fd, F_OFD_SETLK, &lock);
}

}  // namespace zav::db
