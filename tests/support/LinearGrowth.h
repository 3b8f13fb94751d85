#pragma once
// Checks that a piece of work takes time in proportion to its size: the work of a size N and of a
// size k·N are timed in the same run, and the larger may take at most k times the smaller, with
// slack. What such a test guards is growth, not speed: a machine twice as slow slows both sizes
// alike, the time spent waiting for a busy processor is not counted, and both pass; a loop that
// grows with the square of the size makes the larger case k² times the smaller and fails.

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>

namespace zav::test {

/// One piece of work of a given size, made ready (its input built) before it is timed. It is run
/// as often as the measurement needs, so it leaves nothing behind that changes the next run.
using TimedWork = std::function<void()>;

/// The processor time the calling thread has used, in seconds. Growth is measured in it rather
/// than by the clock on the wall: on a busy machine, or at a low priority, the test waits for the
/// processor in stretches longer than a small case takes, and waiting is not work.
inline double ThreadSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The processor seconds one run of the work takes: a short work is run again until it has used
/// 50 ms, so that the clock's resolution weighs little.
inline double SecondsPerRun(const TimedWork& work) {
  const double start = ThreadSeconds();
  int runs = 0;
  double seconds = 0;
  do {
    work();
    ++runs;
    seconds = ThreadSeconds() - start;
  } while (seconds < 0.05);
  return seconds / runs;
}

/// Times `makeWork(size)` against `makeWork(size / 16)` (a callable taking the size and returning
/// a TimedWork): the larger must take less than 16 times the smaller, times a slack of 3 for
/// caches and allocators that fare worse on larger data; a quadratic loop makes it 256 times.
/// The two are timed in turn and the fastest run of each counts; while the ratio is over the
/// bound they are timed again, up to five rounds, so that a moment when other programs crowd the
/// processor's caches does not fail the check.
template <class MakeWork>
::testing::AssertionResult GrowsLinearly(MakeWork makeWork, std::size_t size) {
  constexpr std::size_t kFactor = 16;
  constexpr double kBound = 3 * kFactor;
  constexpr int kRounds = 5;
  const TimedWork small = makeWork(size / kFactor);
  const TimedWork large = makeWork(size);
  small();  // first-use costs (tables built once, memory first touched) are not growth
  double smallSeconds = std::numeric_limits<double>::infinity();
  double largeSeconds = std::numeric_limits<double>::infinity();
  for (int round = 0; round < kRounds; ++round) {
    smallSeconds = std::min(smallSeconds, SecondsPerRun(small));
    largeSeconds = std::min(largeSeconds, SecondsPerRun(large));
    if (largeSeconds < kBound * smallSeconds) return ::testing::AssertionSuccess();
  }
  std::ostringstream why;
  why << std::setprecision(3) << "size " << size << " used " << largeSeconds << " s, " << largeSeconds / smallSeconds
      << " times size " << size / kFactor << " (" << smallSeconds << " s); the bound is " << kBound << " times";
  return ::testing::AssertionFailure() << why.str();
}

}  // namespace zav::test
