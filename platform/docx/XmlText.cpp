/*
 * Decodes the UTF-8 of a value one code point at a time and never fails: a malformed sequence
 * gives U+FFFD for a single byte, and decoding resumes at the next byte. cleanValueText re-encodes
 * the characters it keeps, with every kind of line ending made one "\r", and isBlankText checks
 * each character against a short list of blanks.
 */
#include "XmlText.h"

#include <cstdint>

namespace zav::docx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Decodes one UTF-8 sequence at `i`, advancing past it; an invalid one gives U+FFFD and
/// advances one byte.
char32_t decode(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // A lead byte from 0x80 to 0xBF is a continuation byte and begins no sequence.
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  // `0x7F >> length` keeps the payload bits of the lead: 0x1F, 0x0F or 0x07. For 0xC3 0xA9, 0xC3 &
  // 0x1F = 3 and (3 << 6) | 0x29 = 0xE9.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, values above U+10FFFF and surrogates are rejected.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return code;
}

void encode(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string cleanValueText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = decode(text, i);
    if (code == '\r' || code == '\n') {
      // "\r\n" is consumed as a single line break.
      if (code == '\r' && i < text.size() && text[i] == '\n') ++i;
      out += '\r';
    } else if (code == '\t' || (code >= 0x20 && code != 0x7F && code != 0xFFFE && code != 0xFFFF)) {
      encode(code, out);
    }
  }
  return out;
}

// Empty text is blank; an invalid byte decodes to U+FFFD, which is not blank.
bool isBlankText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    switch (decode(text, i)) {
      case ' ':
      case '\t':
      case '\r':
      case '\n':
      case 0x00A0:
      case 0x2007:
      case 0x202F: break;
      default: return false;
    }
  }
  return true;
}

}  // namespace zav::docx
