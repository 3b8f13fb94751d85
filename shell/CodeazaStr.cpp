/*
 * Scrambles a byte string deterministically. The sum of its bytes seeds a linear congruential
 * generator, which then decides how many filler characters to insert and where, and which pairs of
 * positions to swap. The same input always gives the same output, so a password is checked by
 * scrambling the typed one again and comparing the results.
 */
#include "CodeazaStr.h"

#include <cstdint>

#include "Cp1250.h"

namespace zav::shell {

namespace {

/// The linear congruential generator whose sequence the stored passwords depend on.
class Generator {
 public:
  explicit Generator(std::uint32_t samanta) : stare_(samanta) {}
  /// A number from 0 to n - 1 (0 when n is 0).
  std::uint32_t Urmator(std::uint32_t n) {
    stare_ = stare_ * 134775813u + 1u;
    // Scales the 32-bit state into 0 .. n - 1 by keeping the high half of state times n; e.g.
    // state 2^31 with n 30 gives 15.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(stare_) * n) >> 32);
  }

 private:
  std::uint32_t stare_;
};

}  // namespace

std::string CodeazaStr(std::string_view text) {
  std::uint32_t suma = 0;
  for (unsigned char c : text) suma += c;
  Generator aleator(suma);
  std::string rezultat(text);
  // Between 6 and 35 filler characters, each with a byte value from 32 to 181.
  const std::uint32_t inserari = aleator.Urmator(30) + 6;
  for (std::uint32_t i = 0; i < inserari; ++i) {
    std::uint32_t pozitie = aleator.Urmator(static_cast<std::uint32_t>(rezultat.size()));
    char c = static_cast<char>(aleator.Urmator(150) + 32);
    rezultat.insert(rezultat.begin() + pozitie, c);
  }
  const std::uint32_t schimbari = aleator.Urmator(50) + 50;
  // Position 0 serves as the scratch slot for the swaps below; afterwards it holds whatever passed
  // through it last.
  rezultat.insert(rezultat.begin(), ' ');
  // At least seven characters are present here (six inserted plus the leading space), so the
  // subtraction cannot wrap, even for empty text.
  const auto interval = static_cast<std::uint32_t>(rezultat.size() - 2);
  for (std::uint32_t s = 0; s < schimbari; ++s) {
    std::size_t i = aleator.Urmator(interval) + 1;  // 0-based positions 1 .. length - 2
    std::size_t j = aleator.Urmator(interval) + 1;
    rezultat[0] = rezultat[i];
    rezultat[i] = rezultat[j];
    rezultat[j] = rezultat[0];
  }
  return rezultat;
}

}  // namespace zav::shell
