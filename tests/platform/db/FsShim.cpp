// A library preloaded into test processes to make the local disk behave like file systems the
// program meets on shared folders:
//   ZAV4_SHIM_COARSE_TIMES=1  file times in whole seconds (network shares, 128-byte ext4 inodes);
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

void coarsen(struct stat* st) {
  if (!enabled("ZAV4_SHIM_COARSE_TIMES")) return;
  st->st_atim.tv_nsec = 0;
  st->st_mtim.tv_nsec = 0;
  st->st_ctim.tv_nsec = 0;
}

void coarsen(struct statx* stx) {
  if (!enabled("ZAV4_SHIM_COARSE_TIMES")) return;
  stx->stx_atime.tv_nsec = 0;
  stx->stx_mtime.tv_nsec = 0;
  stx->stx_ctime.tv_nsec = 0;
  stx->stx_btime.tv_nsec = 0;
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
