/*
 * Upper-cases single UTF-16 units for Latin, Greek and Cyrillic letters, and uses that mapping to
 * order sibling names, build lookup keys, validate names and turn them into UTF-8 for error
 * messages. compareEntryNames and entryNameKey both rely on upperUnit, and both need equal
 * lengths, so two names have equal keys exactly when the comparison returns zero.
 */
#include "EntryName.h"

#include "CompoundFormat.h"
#include "StorageError.h"

namespace zav::storage {

namespace {

/// Latin Extended-A pairs an upper-case letter with the lower-case one after it, with the
/// pairing shifted by one between U+0138 and U+0148 and again from U+0179. The dotless i is the
/// exception: its capital is the plain I, not the dotted capital before it.
char16_t upperLatinExtendedA(char16_t unit) {
  // Checked before the range test: U+0131 is odd, so the pairing rule would otherwise give U+0130.
  if (unit == 0x0131) return u'I';
  // In these ranges the capital is even and its small letter odd, so U+0101 gives U+0100 and an
  // even unit is returned unchanged.
  if ((unit >= 0x0100 && unit <= 0x0137) || (unit >= 0x014A && unit <= 0x0177)) {
    return (unit & 1) ? static_cast<char16_t>(unit - 1) : unit;
  }
  // Here the pairing is shifted: the capital is odd, so U+013A gives U+0139. U+0138, U+0149,
  // U+0178 and U+017F fall outside every range and come back unchanged.
  if ((unit >= 0x0139 && unit <= 0x0148) || (unit >= 0x0179 && unit <= 0x017E)) {
    return (unit & 1) ? unit : static_cast<char16_t>(unit - 1);
  }
  // U+00FF lies below Latin Extended-A but reaches this helper because the Latin-1 range in
  // upperUnit stops at U+00FE.
  if (unit == 0x00FF) return 0x0178;
  return unit;
}

}  // namespace

char16_t upperUnit(char16_t unit) {
  if (unit < 0x80) return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - 0x20) : unit;
  // Latin-1 small letters sit 0x20 above their capitals; U+00F7 is the division sign and has no
  // capital.
  if (unit >= 0x00E0 && unit <= 0x00FE && unit != 0x00F7) return static_cast<char16_t>(unit - 0x20);
  if (unit <= 0x017F) return upperLatinExtendedA(unit);
  if (unit >= 0x0218 && unit <= 0x021B) return static_cast<char16_t>(unit & ~1);  // Ș ș Ț ț
  // Final sigma U+03C2 is left as it is; the other small letters from alpha to omega sit 0x20
  // above their capitals.
  if (unit >= 0x03B1 && unit <= 0x03C9 && unit != 0x03C2) return static_cast<char16_t>(unit - 0x20);
  if (unit >= 0x0430 && unit <= 0x044F) return static_cast<char16_t>(unit - 0x20);
  // This block sits 0x50 above its capitals, so U+0451 gives U+0401.
  if (unit >= 0x0450 && unit <= 0x045F) return static_cast<char16_t>(unit - 0x50);
  return unit;
}

int compareEntryNames(std::u16string_view a, std::u16string_view b) {
  // Length decides first, so "ZZ" sorts before "AAA". Units are compared only when the lengths are
  // equal, as unsigned values of their upper-case forms.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t ua = upperUnit(a[i]);
    const char16_t ub = upperUnit(b[i]);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return 0;
}

std::u16string entryNameKey(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& unit : key) unit = upperUnit(unit);
  return key;
}

void checkEntryName(std::u16string_view name) {
  // A NUL unit anywhere is also rejected; the loop keeps going after a bad unit because only the
  // final flag matters.
  bool valid = !name.empty() && name.size() <= format::kMaxNameUnits;
  for (char16_t unit : name) {
    if (unit == u'/' || unit == u'\\' || unit == u':' || unit == u'!' || unit == 0) valid = false;
  }
  if (!valid) {
    throw StorageError(StorageError::Kind::InvalidName,
                       "Numele \"" + toUtf8(name) + "\" nu poate fi dat unui element al fisierului compus.");
  }
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    // A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      // Two-byte form, for example U+00E9 gives 0xC3 0xA9.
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
  return out;
}

}  // namespace zav::storage
