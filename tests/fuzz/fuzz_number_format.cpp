// Feeds arbitrary number formats, as a file's FORMAT records may hold them, to the rendering of
// a cell's text: the first 8 bytes are the number (an IEEE double), the other bytes the format,
// one character each. Every value kind is rendered through it; every failure must be the
// engine's own, and the text must stay within a bound set by the format's length.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "NumberFormat.h"
#include "XlsMessages.h"

using namespace zav::xls;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  double number = 0;
  std::memcpy(&number, data, sizeof number);
  const std::u16string format(data + 8, data + size);
  const XlsVariant values[] = {number, XlsDateTime{number}, std::u16string(u"Dosar 12"), true, XlsError{0x07}};
  for (const XlsVariant& value : values) {
    try {
      int color = 0;
      bool hasDate = false, hasTime = false;
      const std::u16string shown = XlsFormatValueToWide(value, format, color, hasDate, hasTime);
      // Each character of the format shows at most a long date, a whole number or the text.
      Check(shown.size() <= 400 * (format.size() + 1));
    } catch (const EExcelException&) {
    }
  }
  return 0;
}
