#pragma once
// Tests of waits for a lock another writer holds: the writers' wait shortened where the other
// holds on until the refusal is seen, and watchdogs that end a wait gone past every deadline, so
// that a wait made unbounded fails its own test soon, by name, instead of hanging the test binary
// until its timeout: a WaitGuard lets the holder go and the test fails on its own assertion; where
// the holder lives in the test's own thread, nothing can let it go, and the test program ends,
// naming the test (TestDeadline, installed in every test program that includes this header).

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "FileLock.h"

namespace zav::test {

/// A writer's wait short enough for tests whose other writer holds on until the refusal is seen.
inline constexpr std::chrono::milliseconds kShortWriterWait{200};

/// For the life of the object, a writer waits `wait` for a lock another writer holds (0: the
/// program's own few seconds), then the wait before it holds again. Child processes forked
/// meanwhile wait as long.
class WriterWait {
 public:
  explicit WriterWait(std::chrono::milliseconds wait = kShortWriterWait)
      : before_(db::setWriterWait(wait)) {}
  ~WriterWait() { db::setWriterWait(before_); }
  WriterWait(const WriterWait&) = delete;
  WriterWait& operator=(const WriterWait&) = delete;

 private:
  std::chrono::milliseconds before_;
};

/// Runs `release` once `limit` has passed, unless the guard goes first: `release` lets go of what
/// the awaited holder holds (kills it, say), so that a wait that would not end by itself returns,
/// and the test fails on fired(). `limit` stands far beyond any wait of the test and well under the
/// test binary's timeout.
class WaitGuard {
 public:
  WaitGuard(std::chrono::milliseconds limit, std::function<void()> release)
      : watchdog_([this, limit, release = std::move(release)] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!ended_.wait_for(lock, limit, [this] { return over_; })) {
            fired_ = true;
            lock.unlock();
            release();
          }
        }) {}
  ~WaitGuard() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    ended_.notify_all();
    watchdog_.join();
  }
  WaitGuard(const WaitGuard&) = delete;
  WaitGuard& operator=(const WaitGuard&) = delete;

  /// True when the limit passed: a wait did not end at its deadline.
  bool fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool over_ = false;
  bool fired_ = false;
  std::thread watchdog_;  // last: it starts once the members it uses are made
};

/// The limit of a WaitGuard: far beyond the waits of the tests (a fraction of a second to a few
/// seconds), well under the test binary's timeout.
inline constexpr std::chrono::seconds kWaitGuardLimit{60};

/// The longest a test of these programs may run, also under AddressSanitizer: beyond a
/// WaitGuard's limit, well under the test binary's timeout.
inline constexpr std::chrono::seconds kTestDeadline{150};

/// Ends the test program when a test runs past kTestDeadline, after printing which test and why.
class TestDeadline : public ::testing::EmptyTestEventListener {
 public:
  ~TestDeadline() override {
    // A process forked by a test holds a copy of the watchdog's handle, with no thread behind it.
    if (watchdog_ && owner_ != ::getpid()) (void)watchdog_.release();
    stop();
  }
  void OnTestStart(const ::testing::TestInfo& info) override {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = std::string(info.test_suite_name()) + "." + info.name();
    deadline_ = std::chrono::steady_clock::now() + kTestDeadline;
    running_ = true;
    if (!watchdog_) {
      owner_ = ::getpid();
      watchdog_ = std::make_unique<std::thread>([this] { watch(); });
    }
    changed_.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    changed_.notify_all();
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { stop(); }

 private:
  void stop() {
    if (!watchdog_) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
      changed_.notify_all();
    }
    watchdog_->join();
    watchdog_.reset();
  }

  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!over_) {
      if (!running_) {
        changed_.wait(lock);
      } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && running_ &&
                 std::chrono::steady_clock::now() >= deadline_) {
        std::fprintf(
            stderr,
            "[  FAILED  ] %s: still running after %lld s: a wait did not end at its deadline\n",
            name_.c_str(), static_cast<long long>(kTestDeadline.count()));
        std::fflush(stderr);
        ::_exit(1);
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string name_;
  std::chrono::steady_clock::time_point deadline_;
  bool running_ = false;
  bool over_ = false;
  pid_t owner_ = 0;
  std::unique_ptr<std::thread> watchdog_;
};

inline const bool kTestDeadlineInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestDeadline);
  return true;
}();

}  // namespace zav::test
