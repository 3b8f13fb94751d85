#pragma once
// A report's acts are read on a thread of their own while the calling thread writes the rows
// read before: a few batches are read ahead while one is written, so that the writing never
// waits on a reading thread that another program kept off the processor for a while.

#include <functional>
#include <span>
#include <vector>

#include "RaportActe.h"

namespace zav::shell {

/// The most batches read and not yet taken.
inline constexpr size_t kLoturiInAvans = 8;

/// A batch of rows, with the height each row needs in the workbook when the reading measured
/// them (empty when it did not).
struct LotRanduri {
  std::vector<RandRaport> randuri;
  std::vector<int> inaltimi;
};

/// Hands a batch over: the first `marime` rows of `lot` (and their heights, if measured) are
/// taken, and `lot` comes back as another batch (one that held an earlier batch, or an empty one)
/// to fill next.
using PredaLot = std::function<void(LotRanduri& lot, size_t marime)>;

/// What the calling thread takes: the rows of a batch and their heights (empty when not measured).
using PrimesteLot = std::function<void(std::span<const RandRaport> randuri, std::span<const int> inaltimi)>;

/// Runs `citeste` on a thread of its own; every batch it hands to its PredaLot reaches `primeste`
/// on the calling thread, in order, while the next ones are read (at most kLoturiInAvans ahead). A failure of either side stops
/// the other and reaches the caller; the reading thread has ended when this returns.
void CitesteInFundal(const std::function<void(const PredaLot&)>& citeste, const PrimesteLot& primeste);

}  // namespace zav::shell
