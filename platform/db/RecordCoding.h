#pragma once
// Numbers and checksums in the engine's own small files (journals, the record of commits):
// little-endian numbers, and a checksum that tells a whole entry from a torn one.

#include <cstdint>
#include <string>
#include <string_view>

namespace zav::db::coding {

inline constexpr std::uint64_t kChecksumBasis = 1469598103934665603ull;

/// FNV-1a over the bytes, from `hash` (another basis gives another checksum of the same bytes).
inline std::uint64_t checksum(std::string_view bytes, std::uint64_t hash = kChecksumBasis) {
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

/// Appends the `bytes` low bytes of `value`, little-endian.
inline void put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

/// Reads `bytes` bytes at `at` as a little-endian number and moves past them; false when the
/// input ends first.
inline bool get(std::string_view in, std::size_t& at, int bytes, std::uint64_t& value) {
  if (at > in.size() || in.size() - at < static_cast<std::size_t>(bytes)) return false;
  value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(in[at + i]);
  at += static_cast<std::size_t>(bytes);
  return true;
}

}  // namespace zav::db::coding
