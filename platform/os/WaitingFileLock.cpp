/*
 * Takes an exclusive open-file-description lock on a lock file, retrying with growing pauses until
 * a deadline, and releases it by closing the descriptor in the destructor.
 */
#include "WaitingFileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "OsError.h"

namespace zav::os {

namespace {

bool tryLock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

WaitingFileLock::WaitingFileLock(const std::filesystem::path& lockFile,
                                 std::chrono::milliseconds maxWait,
                                 const std::string& busyMessage,
                                 const std::string& unreachableMessage) {
  // The lock file is left on disk after use, so only the lock on it, not its existence, shows
  // whether it is held.
  fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    throw OsError((unreachableMessage.empty() ? busyMessage : unreachableMessage) + " (" +
                  systemErrorText(errno) + ")");
  }
  // Polling with a short sleep bounds the wait; F_OFD_SETLKW alone would wait for ever.
  auto deadline = std::chrono::steady_clock::now() + maxWait;
  auto pause = std::chrono::microseconds(200);
  while (!tryLock(fd_)) {
    int error = errno;
    // EAGAIN and EACCES mean another holder; EINTR is retried the same way. Any other error ends
    // the wait at once, adding the system's reason.
    bool busy = error == EAGAIN || error == EACCES || error == EINTR;
    if (!busy || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      fd_ = -1;
      throw OsError(busy ? busyMessage : busyMessage + " (" + systemErrorText(error) + ")");
    }
    std::this_thread::sleep_for(pause);
    // Pauses double from 200 microseconds: 200, 400, 800 and so on up to 12.8 ms, then 25.6 ms,
    // after which they stay the same.
    if (pause < std::chrono::milliseconds(20)) pause *= 2;
  }
}

WaitingFileLock::~WaitingFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the description releases its lock
}

}  // namespace zav::os
