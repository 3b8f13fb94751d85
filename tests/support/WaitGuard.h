#pragma once
// Tests of waits for a lock another writer holds: the writers' wait shortened where the other
// holds on until the refusal is seen, and watchdogs that end a wait gone past every deadline, so
// that a wait made unbounded fails its own test soon, by name, instead of hanging the test binary
// until its timeout: a WaitGuard lets the holder go and the test fails on its own assertion; where
// the holder lives in the test's own thread, nothing can let it go, and the test program ends,
// naming the test (TestDeadline, installed in every test program that includes this header).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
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
          waiting_ = true;
          ended_.notify_all();
          if (!ended_.wait_for(lock, limit, [this] { return over_; })) {
            fired_ = true;
            lock.unlock();
            release();
          }
        }) {
    // The test may fork next: the watchdog waits by then, holding no lock a child would inherit.
    std::unique_lock<std::mutex> lock(mutex_);
    ended_.wait(lock, [this] { return waiting_; });
  }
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
  bool waiting_ = false;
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
/// An alarm rather than a thread: tests fork, and a child must not start with a copy of a thread's
/// locks.
class TestDeadline : public ::testing::EmptyTestEventListener {
 public:
  TestDeadline() {
    struct sigaction action {};
    action.sa_handler = &expired;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
  }
  void OnTestStart(const ::testing::TestInfo& info) override {
    const int length = std::snprintf(text().data(), text().size(),
                                     "[  FAILED  ] %s.%s: still running at its deadline: a wait did not "
                                     "end at its deadline\n",
                                     info.test_suite_name(), info.name());
    textLength() = std::min<std::size_t>(length < 0 ? 0 : static_cast<std::size_t>(length), text().size() - 1);
    ::alarm(static_cast<unsigned>(kTestDeadline.count()));
  }
  void OnTestEnd(const ::testing::TestInfo&) override { ::alarm(0); }

 private:
  static std::array<char, 1024>& text() {
    static std::array<char, 1024> t{};
    return t;
  }
  static std::size_t& textLength() {
    static std::size_t n = 0;
    return n;
  }
  static void expired(int) {
    (void)!::write(2, text().data(), textLength());
    ::_exit(1);
  }
};

inline const bool kTestDeadlineInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestDeadline);
  return true;
}();

}  // namespace zav::test
