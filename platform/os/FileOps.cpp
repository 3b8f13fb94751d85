#include "FileOps.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

#include "OsError.h"
#include "SystemReason.h"

namespace zav::os {

namespace fs = std::filesystem;

std::string systemErrorText(int errorNumber) { return db::systemReason(errorNumber); }

namespace {

/// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes now; returns false when close reported an error (a delayed write failure).
  bool reset() {
    if (fd_ < 0) return true;
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0;
  }

 private:
  int fd_;
};

[[noreturn]] void failWrite(const fs::path& target, int errorNumber) {
  throw OsError("Nu se poate scrie fisierul " + target.string() + ": " +
                systemErrorText(errorNumber));
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

fs::path temporarySibling(const fs::path& target) {
  static std::mt19937_64 generator{std::random_device{}()};
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%d.%08llx.tmp", static_cast<int>(::getpid()),
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFu));
  return target.parent_path() / ("." + target.filename().string() + suffix);
}

void syncFolder(const fs::path& folder) {
  Descriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());  // best effort: not every file system syncs folders
}

}  // namespace

std::string readFile(const fs::path& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    throw OsError("Nu se poate citi fisierul " + path.string() + ": " + systemErrorText(errno));
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError("Nu se poate citi fisierul " + path.string() + ": " + systemErrorText(errno));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

namespace {

/// New contents written beside their target and flushed, not yet in its place; the temporary
/// file is removed unless it was moved in.
class StagedFile {
 public:
  StagedFile(const fs::path& target, std::string_view bytes, Durability durability)
      : target_(target), temporary_(temporarySibling(target)) {
    Descriptor fd(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.valid()) {
      const int error = errno;
      temporary_.clear();
      failWrite(target_, error);
    }
    int error = 0;
    // The new file keeps the permissions of the one it replaces (a folder shared by several users).
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0) ::fchmod(fd.get(), existing.st_mode & 07777);
    if (!writeAll(fd.get(), bytes) || (durability == Durability::OnDisk && ::fsync(fd.get()) != 0)) {
      error = errno;
    }
    if (!fd.reset() && error == 0) error = errno;
    if (error != 0) {
      ::unlink(temporary_.c_str());  // a constructor that throws runs no destructor
      failWrite(target_, error);
    }
  }
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;
  ~StagedFile() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }

  /// Renames the new contents over the target: 0, or the error number of the failed rename.
  int moveIntoPlace() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
    temporary_.clear();
    return 0;
  }

 private:
  fs::path target_;
  fs::path temporary_;
};

std::function<void(const fs::path&)>& beforeReplacingHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

/// What a file held before replaceFilesTogether changed it.
struct PreviousContents {
  bool existed = false;
  std::string bytes;
};

PreviousContents previousContents(const fs::path& target) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0) {
    if (errno == ENOENT) return {};
    throw OsError("Nu se poate citi fisierul " + target.string() + ": " + systemErrorText(errno));
  }
  return {true, readFile(target)};
}

/// Puts a replaced file back as it was; the text of the failure, empty when it went back.
std::string putBack(const fs::path& target, const PreviousContents& previous) {
  try {
    if (previous.existed) {
      writeFileAtomically(target, previous.bytes);
    } else if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
      throw OsError("Nu se poate sterge fisierul " + target.string() + ": " + systemErrorText(errno));
    }
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

}  // namespace

void setBeforeReplacingHook(std::function<void(const fs::path&)> hook) {
  beforeReplacingHook() = std::move(hook);
}

void writeFileAtomically(const fs::path& target, std::string_view bytes, Durability durability) {
  StagedFile staged(target, bytes, durability);
  if (int error = staged.moveIntoPlace()) failWrite(target, error);
  if (durability == Durability::OnDisk) syncFolder(target.parent_path());
}

void replaceFilesTogether(const std::vector<FileReplacement>& files) {
  std::vector<PreviousContents> previous;
  for (const FileReplacement& file : files) previous.push_back(previousContents(file.target));
  std::vector<std::unique_ptr<StagedFile>> staged;
  for (const FileReplacement& file : files) {
    staged.push_back(std::make_unique<StagedFile>(file.target, file.bytes, Durability::OnDisk));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (beforeReplacingHook()) beforeReplacingHook()(files[i].target);
    const int error = staged[i]->moveIntoPlace();
    if (error == 0) continue;
    std::string message =
        "Nu se poate scrie fisierul " + files[i].target.string() + ": " + systemErrorText(error);
    for (std::size_t done = 0; done < i; ++done) {
      const std::string failure = putBack(files[done].target, previous[done]);
      if (!failure.empty()) message += "\r\nNici fisierul deja scris nu a putut fi refacut: " + failure;
    }
    throw OsError(message);
  }
  for (const FileReplacement& file : files) syncFolder(file.target.parent_path());
}

std::optional<TemporarySibling> temporarySiblingOf(std::string_view fileName) {
  constexpr std::string_view kEnd = ".tmp";
  if (fileName.size() < 1 + kEnd.size() || fileName.front() != '.' || !fileName.ends_with(kEnd)) return std::nullopt;
  std::string_view rest = fileName.substr(1, fileName.size() - 1 - kEnd.size());  // <target>.<pid>.<hex>
  const size_t hexDot = rest.rfind('.');
  if (hexDot == std::string_view::npos || rest.size() - hexDot - 1 != 8 ||
      rest.substr(hexDot + 1).find_first_not_of("0123456789abcdef") != std::string_view::npos)
    return std::nullopt;
  rest = rest.substr(0, hexDot);
  const size_t pidDot = rest.rfind('.');
  if (pidDot == std::string_view::npos || pidDot == 0) return std::nullopt;
  const std::string_view digits = rest.substr(pidDot + 1);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  return TemporarySibling{std::string(rest.substr(0, pidDot)), std::stoi(std::string(digits))};
}

bool processRunning(int process) {
  if (process <= 0) return false;
  return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

namespace {

/// The file system has no rename that refuses to replace (FUSE without rename2, some shares).
bool noReplaceUnsupported(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

/// The file system has no hard links (FAT, some shares).
bool linksUnsupported(int error) {
  return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK;
}

/// A move where the kernel cannot refuse to replace: a hard link, which never replaces, then the
/// old name removed; without links, a check that the name is free, then a rename.
bool moveByLinkOrCheck(const fs::path& from, const fs::path& to) {
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return true;
    int error = errno;
    ::unlink(to.c_str());
    errno = error;
    return false;
  }
  if (!linksUnsupported(errno)) return false;
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) {
    errno = EEXIST;
    return false;
  }
  if (errno != ENOENT) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool moveNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (!noReplaceUnsupported(errno)) return false;
  return moveByLinkOrCheck(from, to);
}

std::size_t maxFileNameLength(const fs::path& folder) {
  long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

}  // namespace zav::os
