// Feeds arbitrary text to the formula parser. A formula it accepts must read back, and the text
// it reads back as must parse again to the same tokens and array constants; every failure must
// be the engine's own.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FormulaEncoder.h"
#include "XlsMessages.h"

using namespace zav::xls;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Two sheets, so 3-D references parse too.
class Context : public TFormulaParseContext {
 public:
  int ExternSheetIndex(std::u16string_view text) override {
    if (text == u"S1") return 0;
    if (text == u"S 2") return 1;
    return TFormulaParseContext::ExternSheetIndex(text);
  }
  std::u16string SheetPrefix(int index) const override { return index == 0 ? u"S1!" : u"'S 2'!"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  if (size % 2) text += static_cast<char16_t>(data[size - 1]);
  Context context;
  try {
    TParseString parser(text, context);
    parser.Parse();
    TParseString again(parser.ReadBack(), context);
    again.Parse();
    Check(again.Tokens() == parser.Tokens());
    Check(again.Extra() == parser.Extra());
    Check(again.ReadBack() == parser.ReadBack());
  } catch (const EExcelException&) {
  }
  return 0;
}
