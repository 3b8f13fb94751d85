#pragma once
// Another process that takes something (a lock, a writer's transaction) and keeps it until the
// test lets it go: another computer holding on while the test's writer or restore waits.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace zav::test {

/// A child process that runs `hold` and keeps what it took until the parent says so.
class HoldingChild {
 public:
  explicit HoldingChild(const std::function<void()>& hold) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      try {
        hold();
      } catch (...) {
        _exit(3);
      }
      char c = 'r';
      (void)!write(ready[1], &c, 1);
      (void)!read(release[0], &c, 1);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char c = 0;
    ready_ = read(ready[0], &c, 1) == 1;
    close(ready[0]);
  }
  ~HoldingChild() { finish(); }
  bool ready() const { return ready_; }
  /// Lets it go and waits for its end; once only, from whichever thread comes first (a
  /// WaitGuard's watchdog, say).
  void finish() {
    if (finished_.exchange(true) || pid_ <= 0) return;
    char c = 'x';
    (void)!write(release_, &c, 1);
    close(release_);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool ready_ = false;
  std::atomic<bool> finished_{false};
};

}  // namespace zav::test
