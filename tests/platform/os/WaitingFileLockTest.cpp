/*
 * Checks that while one WaitingFileLock holds a file, a second one on the same file waits out its
 * own timeout and then throws OsError with the given message. It also checks that the lock is
 * released when the first holder goes out of scope.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "OsError.h"
#include "TestEnv.h"
#include "WaitingFileLock.h"

namespace {

using namespace std::chrono_literals;

TEST(WaitingFileLock, ASecondHolderWaitsAndThenGivesUp) {
  zav::test::TempDir dir;
  auto file = dir / "ZAV4.set.lock";
  {
    zav::os::WaitingFileLock first(file, 1s, "ocupat");
    auto start = std::chrono::steady_clock::now();
    try {
      zav::os::WaitingFileLock second(file, 100ms, "ocupat");
      FAIL() << "two holders at once";
    } catch (const zav::os::OsError& error) {
      EXPECT_STREQ(error.what(), "ocupat");
    }
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 100ms);
    // The upper bound shows that the second holder gives up after its own 100 ms and does not wait
    // for the first holder to release.
    EXPECT_LT(waited, 2s);
  }
  zav::os::WaitingFileLock again(file, 100ms, "ocupat");  // released with the first holder
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
