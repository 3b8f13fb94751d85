// A library preloaded into test processes to make the local disk behave like file systems the
// program meets on shared folders:
//   ZAV4_SHIM_COARSE_TIMES=1  file times in whole seconds (network shares, 128-byte ext4 inodes);
//   ZAV4_SHIM_COARSE_TIMES=2  file times in steps of two seconds (FAT);
//   ZAV4_SHIM_READ_ONLY=1     every open for writing or creating refused with EROFS (a read-only
//                             file system);
//   ZAV4_SHIM_NO_RENAME2=1    renames with flags refused with EINVAL (FUSE without rename2);
//   ZAV4_SHIM_NO_LINKS=1      hard links refused with EPERM (FAT, some shares);
//   ZAV4_SHIM_LOG=<file>      every positioned write, flush and rename appended to <file> as a
//                             line "<call> <path>" ("rename <from> <to>"), in the order made, so
//                             that tests check what reaches the disk before what.

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/syscall.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool enabled(const char* name) {
  const char* value = std::getenv(name);
  return value && std::strcmp(value, "1") == 0;
}

template <typename Function>
Function real(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

/// The step of file times in seconds: 0 when they are left as they are.
long timesStep() {
  const char* value = std::getenv("ZAV4_SHIM_COARSE_TIMES");
  if (!value) return 0;
  return std::strcmp(value, "1") == 0 ? 1 : std::strcmp(value, "2") == 0 ? 2 : 0;
}

template <typename Time>
void roundDown(Time& time, long step) {
  time.tv_sec -= time.tv_sec % step;
  time.tv_nsec = 0;
}

void coarsen(struct stat* st) {
  const long step = timesStep();
  if (step == 0) return;
  roundDown(st->st_atim, step);
  roundDown(st->st_mtim, step);
  roundDown(st->st_ctim, step);
}

void coarsen(struct statx* stx) {
  const long step = timesStep();
  if (step == 0) return;
  roundDown(stx->stx_atime, step);
  roundDown(stx->stx_mtime, step);
  roundDown(stx->stx_ctime, step);
  roundDown(stx->stx_btime, step);
}

/// True when the open must fail as on a read-only file system.
bool refusedAsReadOnly(int flags) {
  return enabled("ZAV4_SHIM_READ_ONLY") && ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0);
}

int readOnlyFailure() {
  errno = EROFS;
  return -1;
}

/// The mode argument of open(2), present only when a file may be created.
template <typename Arguments>
mode_t modeOf(int flags, Arguments& arguments) {
  const bool given = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return given ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

template <typename Result>
Result coarsened(Result result, struct stat* st) {
  if (result == 0) coarsen(st);
  return result;
}

/// The path an open descriptor names.
std::string pathOf(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n < 0 ? std::string("?") : std::string(target, static_cast<std::size_t>(n));
}

/// Appends one line to the log through raw system calls, which the shim does not intercept.
void logCall(const char* call, const std::string& first, const std::string& second = {}) {
  const char* log = std::getenv("ZAV4_SHIM_LOG");
  if (!log || !*log) return;
  int saved = errno;
  std::string line = std::string(call) + " " + first + (second.empty() ? "" : " " + second) + "\n";
  long fd = ::syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ::syscall(SYS_write, fd, line.data(), line.size());
    ::syscall(SYS_close, fd);
  }
  errno = saved;
}

}  // namespace

extern "C" {

ssize_t pwrite(int fd, const void* data, size_t count, off_t offset) {
  logCall("pwrite", pathOf(fd));
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, count, offset);
}
ssize_t pwrite64(int fd, const void* data, size_t count, off_t offset) {
  logCall("pwrite", pathOf(fd));
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, data, count, offset);
}
int fsync(int fd) {
  logCall("fsync", pathOf(fd));
  return real<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd) {
  logCall("fdatasync", pathOf(fd));
  return real<int (*)(int)>("fdatasync")(fd);
}
int rename(const char* from, const char* to) noexcept {
  logCall("rename", from, to);
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int stat(const char* path, struct stat* st) noexcept {
  return coarsened(real<int (*)(const char*, struct stat*)>("stat")(path, st), st);
}
int lstat(const char* path, struct stat* st) noexcept {
  return coarsened(real<int (*)(const char*, struct stat*)>("lstat")(path, st), st);
}
int fstat(int fd, struct stat* st) noexcept {
  return coarsened(real<int (*)(int, struct stat*)>("fstat")(fd, st), st);
}
int fstatat(int dirfd, const char* path, struct stat* st, int flags) noexcept {
  return coarsened(real<int (*)(int, const char*, struct stat*, int)>("fstatat")(dirfd, path, st, flags), st);
}
// On 64-bit Linux the 64-bit variants have the same layout.
int stat64(const char* path, struct stat64* st) noexcept {
  auto* plain = reinterpret_cast<struct stat*>(st);
  return coarsened(real<int (*)(const char*, struct stat*)>("stat64")(path, plain), plain);
}
int lstat64(const char* path, struct stat64* st) noexcept {
  auto* plain = reinterpret_cast<struct stat*>(st);
  return coarsened(real<int (*)(const char*, struct stat*)>("lstat64")(path, plain), plain);
}
int fstat64(int fd, struct stat64* st) noexcept {
  auto* plain = reinterpret_cast<struct stat*>(st);
  return coarsened(real<int (*)(int, struct stat*)>("fstat64")(fd, plain), plain);
}
int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) noexcept {
  auto* plain = reinterpret_cast<struct stat*>(st);
  return coarsened(real<int (*)(int, const char*, struct stat*, int)>("fstatat64")(dirfd, path, plain, flags), plain);
}
int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* stx) noexcept {
  int result = real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx")(dirfd, path, flags, mask, stx);
  if (result == 0) coarsen(stx);
  return result;
}

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return refusedAsReadOnly(flags) ? readOnlyFailure() : real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return refusedAsReadOnly(flags) ? readOnlyFailure() : real<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeOf(flags, arguments);
  va_end(arguments);
  return refusedAsReadOnly(flags) ? readOnlyFailure()
                                  : real<int (*)(int, const char*, int, ...)>("openat")(dirfd, path, flags, mode);
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) noexcept {
  if (flags != 0 && enabled("ZAV4_SHIM_NO_RENAME2")) {
    errno = EINVAL;
    return -1;
  }
  return real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2")(olddirfd, oldpath, newdirfd,
                                                                                    newpath, flags);
}

int link(const char* oldpath, const char* newpath) noexcept {
  if (enabled("ZAV4_SHIM_NO_LINKS")) {
    errno = EPERM;
    return -1;
  }
  return real<int (*)(const char*, const char*)>("link")(oldpath, newpath);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags) noexcept {
  if (enabled("ZAV4_SHIM_NO_LINKS")) {
    errno = EPERM;
    return -1;
  }
  return real<int (*)(int, const char*, int, const char*, int)>("linkat")(olddirfd, oldpath, newdirfd, newpath, flags);
}

}  // extern "C"
