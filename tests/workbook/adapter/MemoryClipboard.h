#pragma once
// A clipboard in memory for the file object's tests: what was put on it stays readable.

#include <optional>
#include <string>
#include <vector>

#include "TXLSAdapter.h"

namespace zav::xls::test {

class MemoryClipboard : public IXlsClipboard {
 public:
  std::optional<std::vector<uint8_t>> biff8;
  std::optional<std::u16string> text;
  void Put(const std::vector<uint8_t>* workbook, const std::u16string& plain) override {
    biff8 = workbook ? std::optional(*workbook) : std::nullopt;
    text = plain;
  }
  std::optional<std::vector<uint8_t>> Biff8() const override { return biff8; }
  std::optional<std::u16string> Text() const override { return text; }
};

}  // namespace zav::xls::test
