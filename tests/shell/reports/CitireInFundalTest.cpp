// The hand-over of a report's batches from the reading thread to the caller: every batch whole
// and in order on the calling thread, and a failure on either side ending both.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "CitireInFundal.h"

using namespace zav::shell;

namespace {

constexpr size_t kRanduri = 5;

// A batch whose cells all hold the number of the batch and of their row.
void UmpleLot(std::vector<RandRaport>& lot, int numar) {
  lot.resize(kRanduri);
  for (size_t r = 0; r < kRanduri; ++r) lot[r] = RandRaport{static_cast<double>(numar), static_cast<double>(r)};
}

bool EsteLotul(std::span<const RandRaport> lot, int numar) {
  if (lot.size() != kRanduri - numar % 2) return false;
  for (size_t r = 0; r < lot.size(); ++r)
    if (lot[r] != RandRaport{static_cast<double>(numar), static_cast<double>(r)}) return false;
  return true;
}

// Reads `loturi` batches, the odd ones a row short, and fails after `esueazaDupa` of them.
std::function<void(const PredaLot&)> Cititor(int loturi, std::atomic<int>& citite, int esueazaDupa = -1,
                                             std::thread::id* fir = nullptr) {
  return [=, &citite](const PredaLot& preda) {
    if (fir) *fir = std::this_thread::get_id();
    LotRanduri lot;
    for (int numar = 0; numar < loturi; ++numar) {
      if (numar == esueazaDupa) throw std::runtime_error("Tabelul \"Acte.dbf\" nu poate fi citit.");
      UmpleLot(lot.randuri, numar);
      ++citite;
      preda(lot, kRanduri - numar % 2);
    }
  };
}

TEST(CitireInFundal, EveryBatchArrivesWholeAndInOrderOnTheCallingThreadWhileTheNextIsRead) {
  std::atomic<int> citite = 0;
  std::thread::id firCitire;
  const std::thread::id firApelant = std::this_thread::get_id();
  int primite = 0;
  CitesteInFundal(Cititor(300, citite, -1, &firCitire), [&](std::span<const RandRaport> lot, std::span<const int>) {
    EXPECT_EQ(std::this_thread::get_id(), firApelant);
    ASSERT_TRUE(EsteLotul(lot, primite)) << primite;
    // The reading goes on meanwhile: the batch must not change under the caller.
    if (primite % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(EsteLotul(lot, primite)) << primite;
    ++primite;
  });
  EXPECT_EQ(primite, 300);
  EXPECT_NE(firCitire, firApelant);
}

TEST(CitireInFundal, AReadingFailureComesAfterTheBatchesReadBeforeIt) {
  std::atomic<int> citite = 0;
  int primite = 0;
  try {
    CitesteInFundal(Cititor(10, citite, 3), [&](std::span<const RandRaport> lot, std::span<const int>) {
      EXPECT_TRUE(EsteLotul(lot, primite));
      ++primite;
    });
    FAIL() << "the failure was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Tabelul \"Acte.dbf\" nu poate fi citit.");
  }
  EXPECT_EQ(primite, 3);
}

TEST(CitireInFundal, TheCallersFailureStopsTheReading) {
  std::atomic<int> citite = 0;
  EXPECT_THROW(CitesteInFundal(Cititor(1000, citite),
                               [&](std::span<const RandRaport>, std::span<const int>) { throw std::runtime_error("Raportul nu poate fi scris."); }),
               std::runtime_error);
  // One batch taken, the batches read ahead, one being handed over when the reading learnt of
  // the stop.
  EXPECT_LE(citite.load(), static_cast<int>(kLoturiInAvans) + 2);
}

TEST(CitireInFundal, TheReadingRunsOnlyAFewBatchesAhead) {
  std::atomic<int> citite = 0;
  bool primul = true;
  CitesteInFundal(Cititor(1000, citite), [&](std::span<const RandRaport>, std::span<const int>) {
    if (!primul) return;
    primul = false;
    // While the first batch is written, the reading fills the batches it may read ahead and
    // then waits; it would have read them all, given the time, without a bound.
    const auto pana = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (citite.load() < static_cast<int>(kLoturiInAvans) + 1 && std::chrono::steady_clock::now() < pana)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(citite.load(), static_cast<int>(kLoturiInAvans) + 2);
  });
}

TEST(CitireInFundal, NoBatchAtAll) {
  int primite = 0;
  CitesteInFundal([](const PredaLot&) {}, [&](std::span<const RandRaport>, std::span<const int>) { ++primite; });
  EXPECT_EQ(primite, 0);
}

}  // namespace
