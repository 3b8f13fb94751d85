/*
 * Converts between UTF-8 and code page 1250 through one 128-entry table for the high bytes. toUtf8
 * indexes the table directly, while encoding scans it after sending four letters to the bytes of
 * their counterparts. fromUtf8 copies ASCII bytes without decoding and throws DbError on malformed
 * or unencodable text. canEncode, charactersNotEncodable and firstNotReadBack walk the same
 * decoder and report instead of throwing.
 */
#include "Cp1250.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "DbError.h"

namespace zav::cp1250 {
namespace {

// Unicode of the bytes 0x80..0xFF. The five bytes that the code page leaves undefined map to the
// C1 control of the same number, so that any byte read from a file can be written back unchanged.
constexpr std::array<char32_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x0218, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xAA: Ș
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x0219, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xBA: ș
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x021A, 0x00DF,  // 0xDE: Ț
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x021B, 0x02D9,  // 0xFE: ț
};

// ASCII stands for itself; any other character is sought among the 128 entries of kHigh, the first
// match giving the byte, and nullopt comes when none matches.
std::optional<unsigned char> encodeOne(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  switch (c) {  // the cedilla letters share their bytes with the comma-below letters
    case 0x015E: return 0xAA;
    case 0x015F: return 0xBA;
    case 0x0162: return 0xDE;
    case 0x0163: return 0xFE;
    default: break;
  }
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

// Decodes one UTF-8 sequence at `pos`, advancing it; nullopt on a malformed sequence.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& pos) {
  auto lead = static_cast<unsigned char>(s[pos]);
  std::size_t extra = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // Too few bytes are left for the sequence: a three-byte lead with only itself and one more byte
  // left gives nullopt. Callers keep pos below the size.
  if (s.size() - pos <= extra) return std::nullopt;
  for (std::size_t k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(s[pos + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // pos moves only on success, so a caller that goes on after a failure must step past the bad
  // byte itself.
  pos += extra + 1;
  return c;
}

// Writes one, two or three bytes; its one caller passes entries of kHigh.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string fromUtf8(std::string_view utf8) {
  std::string out;
  // Each character becomes one byte, so the output is never longer than the input.
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      out += utf8[pos++];
      continue;
    }
    std::size_t start = pos;
    auto c = decodeUtf8(utf8, pos);
    if (!c) throw db::DbError("Textul contine o secventa UTF-8 invalida.");
    auto b = encodeOne(*c);
    if (!b) {
      // The message quotes the character's own UTF-8 bytes, from its start to where decoding
      // stopped.
      throw db::DbError("Caracterul \"" + std::string(utf8.substr(start, pos - start)) +
                        "\" nu poate fi salvat (nu exista in setul de caractere al datelor).");
    }
    out += static_cast<char>(*b);
  }
  return out;
}

std::string toUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      appendUtf8(out, kHigh[b - 0x80]);
    }
  }
  return out;
}

bool canEncode(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    auto c = decodeUtf8(utf8, pos);
    if (!c || !encodeOne(*c)) return false;
  }
  return true;
}

std::vector<char32_t> charactersNotEncodable(std::string_view utf8) {
  std::vector<char32_t> found;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    std::optional<char32_t> c = decodeUtf8(utf8, pos);
    if (!c) {
      // A malformed sequence skips one byte and counts as U+FFFD, listed once however many there
      // are.
      pos = start + 1;
      c = U'\uFFFD';
    } else if (encodeOne(*c)) {
      continue;
    }
    // The linear search keeps each character once, in the order first met.
    if (std::find(found.begin(), found.end(), *c) == found.end()) found.push_back(*c);
  }
  return found;
}

std::string firstNotReadBack(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    auto c = decodeUtf8(utf8, pos);
    if (!c) return std::string(utf8.substr(start, 1));
    auto b = encodeOne(*c);
    // A high byte whose table entry is not the character reads back as a different character, as
    // the cedilla letters do once encodeOne sends them to the comma-below bytes.
    if (!b || (*b >= 0x80 && kHigh[*b - 0x80] != *c)) {
      return std::string(utf8.substr(start, pos - start));
    }
  }
  return {};
}

}  // namespace zav::cp1250
