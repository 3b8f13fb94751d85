// A library preloaded into test processes to make the local disk behave like file systems the
// program meets on shared folders:
//   ZAV4_SHIM_COARSE_TIMES=1  file times in whole seconds (network shares, 128-byte ext4 inodes);
//   ZAV4_SHIM_NO_RENAME2=1    renames with flags refused with EINVAL (FUSE without rename2);
//   ZAV4_SHIM_NO_LINKS=1      hard links refused with EPERM (FAT, some shares).

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

}  // namespace

extern "C" {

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
