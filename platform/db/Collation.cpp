#include "Collation.h"

#include <array>
#include <cstdint>
#include <utility>

namespace zav::db {

namespace {

// The Romanian alphabet, in order.
constexpr std::string_view kAlphabet[] = {"a", "ă", "â", "b", "c", "d", "e", "f", "g", "h", "i", "î", "j", "k", "l", "m",
                                          "n", "o", "p", "q", "r", "s", "ș", "t", "ț", "u", "v", "w", "x", "y", "z"};

// The letters of code page 1250 beyond ASCII, both cases, with the letter of the alphabet they sort
// as: the Romanian ones as themselves, the others as their plain letter.
constexpr std::pair<unsigned char, std::string_view> kHighLetters[] = {
    {0xE3, "ă"}, {0xC3, "ă"}, {0xE2, "â"}, {0xC2, "â"}, {0xEE, "î"}, {0xCE, "î"}, {0xBA, "ș"}, {0xAA, "ș"},
    {0xFE, "ț"}, {0xDE, "ț"},
    {0xE1, "a"}, {0xC1, "a"}, {0xE4, "a"}, {0xC4, "a"}, {0xB9, "a"}, {0xA5, "a"},
    {0xE6, "c"}, {0xC6, "c"}, {0xE8, "c"}, {0xC8, "c"}, {0xE7, "c"}, {0xC7, "c"},
    {0xEF, "d"}, {0xCF, "d"}, {0xF0, "d"}, {0xD0, "d"},
    {0xE9, "e"}, {0xC9, "e"}, {0xEB, "e"}, {0xCB, "e"}, {0xEA, "e"}, {0xCA, "e"}, {0xEC, "e"}, {0xCC, "e"},
    {0xED, "i"}, {0xCD, "i"},
    {0xE5, "l"}, {0xC5, "l"}, {0xBE, "l"}, {0xBC, "l"}, {0xB3, "l"}, {0xA3, "l"},
    {0xF1, "n"}, {0xD1, "n"}, {0xF2, "n"}, {0xD2, "n"},
    {0xF3, "o"}, {0xD3, "o"}, {0xF4, "o"}, {0xD4, "o"}, {0xF5, "o"}, {0xD5, "o"}, {0xF6, "o"}, {0xD6, "o"},
    {0xE0, "r"}, {0xC0, "r"}, {0xF8, "r"}, {0xD8, "r"},
    {0x9C, "s"}, {0x8C, "s"}, {0x9A, "s"}, {0x8A, "s"}, {0xDF, "s"},
    {0x9D, "t"}, {0x8D, "t"},
    {0xFA, "u"}, {0xDA, "u"}, {0xF9, "u"}, {0xD9, "u"}, {0xFB, "u"}, {0xDB, "u"}, {0xFC, "u"}, {0xDC, "u"},
    {0xFD, "y"}, {0xDD, "y"},
    {0x9F, "z"}, {0x8F, "z"}, {0x9E, "z"}, {0x8E, "z"}, {0xBF, "z"}, {0xAF, "z"},
};

/// The letter of the alphabet a byte sorts as; -1 for a byte that is no letter.
int letterOf(unsigned char byte) {
  if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte - 'A' + 'a');
  for (int i = 0; i < static_cast<int>(std::size(kAlphabet)); ++i) {
    if (kAlphabet[i].size() == 1 && static_cast<unsigned char>(kAlphabet[i][0]) == byte) return i;
  }
  for (const auto& [high, letter] : kHighLetters) {
    if (high != byte) continue;
    for (int i = 0; i < static_cast<int>(std::size(kAlphabet)); ++i) {
      if (kAlphabet[i] == letter) return i;
    }
  }
  return -1;
}

/// The primary weight of every byte: the bytes that are no letters in their byte order, then the
/// letters in alphabetical order. 0 is left for the end of a text.
std::array<std::uint8_t, 256> makeWeights() {
  std::array<std::uint8_t, 256> weights{};
  int next = 1;
  for (int byte = 0; byte < 256; ++byte) {
    if (letterOf(static_cast<unsigned char>(byte)) < 0) weights[byte] = static_cast<std::uint8_t>(next++);
  }
  for (int byte = 0; byte < 256; ++byte) {
    int letter = letterOf(static_cast<unsigned char>(byte));
    if (letter >= 0) weights[byte] = static_cast<std::uint8_t>(next + letter);
  }
  return weights;
}

const std::array<std::uint8_t, 256>& weights() {
  static const std::array<std::uint8_t, 256> table = makeWeights();
  return table;
}

}  // namespace

int compareCollated(std::string_view a, std::string_view b) {
  const auto& w = weights();
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int x = w[static_cast<unsigned char>(a[i])], y = w[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

void appendCollationKey(std::string_view text, std::string& key) {
  const auto& w = weights();
  const std::size_t start = key.size();
  key.resize(start + 2 * text.size() + 1);
  char* out = key.data() + start;
  for (char c : text) *out++ = static_cast<char>(w[static_cast<unsigned char>(c)]);
  *out++ = '\0';  // a text sorts before the longer ones it begins
  // Texts equal so far have the same length: their bytes follow, to break the tie.
  for (char c : text) *out++ = c;
}

}  // namespace zav::db
