#pragma once
// A small deterministic random source: the same seed gives the same data folder on every machine
// and compiler (the standard distributions are not specified bit for bit, so none is used).

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace zav::bench {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  /// The next 64 random bits (splitmix64).
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  /// A whole number in [0, bound); bound must be positive.
  std::uint64_t below(std::uint64_t bound) {
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(next()) * bound) >> 64);
  }

  /// A whole number in [low, high].
  int between(int low, int high) { return low + static_cast<int>(below(high - low + 1)); }

  /// True with the given probability (0..1).
  bool chance(double probability) { return below(1000000) < probability * 1000000; }

  /// One element of a non-empty array or container, each equally likely.
  template <typename Container>
  const auto& pick(const Container& items) { return items[below(std::size(items))]; }

 private:
  std::uint64_t state_;
};

}  // namespace zav::bench
