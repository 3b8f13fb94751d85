// The growth check itself: work whose time grows with its size passes it, work whose time grows
// with the square of its size fails it; and the time it compares is that of one run of the work,
// however many runs it took to measure it.

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "LinearGrowth.h"

namespace zav::test {
namespace {

// Keeps the compiler from dropping work whose result nobody reads.
volatile uint64_t sink = 0;

// Work on `size` numbers: once over them, or over every pair of them.
TimedWork Sum(std::size_t size) {
  return [numbers = std::vector<uint64_t>(size, 3)] {
    sink = sink + std::accumulate(numbers.begin(), numbers.end(), uint64_t{0});
  };
}

TimedWork SumOfPairs(std::size_t size) {
  return [numbers = std::vector<uint64_t>(size, 3)] {
    uint64_t total = 0;
    for (uint64_t a : numbers)
      for (uint64_t b : numbers) total += a ^ b;
    sink = sink + total;
  };
}

TEST(LinearGrowth, ALinearLoopPassesAndAQuadraticOneFails) {
  struct Case {
    const char* name;
    TimedWork (*make)(std::size_t);
    std::size_t size;
    bool passes;
  };
  const Case cases[] = {
      {"one pass", Sum, std::size_t{1} << 20, true},
      {"every pair", SumOfPairs, 4096, false},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<bool>(GrowsLinearly(c.make, c.size)), c.passes) << c.name;
}

// A run that takes a few milliseconds is run again until the measurement has used 50 ms: the
// time of a run is that time divided by the runs, so that eight times the work takes about eight
// times as long, where the time of all the runs would be about 50 ms for both.
TEST(LinearGrowth, TheTimeOfARunIsDividedByTheRuns) {
  const double small = SecondsPerRun(SumOfPairs(512));
  const double large = SecondsPerRun(SumOfPairs(std::size_t{512} * 3));  // nine times the pairs
  EXPECT_GT(large / small, 4.5);
  EXPECT_LT(large / small, 18.0);
}

}  // namespace
}  // namespace zav::test
