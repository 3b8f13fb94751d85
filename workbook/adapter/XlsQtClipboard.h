#pragma once
// The system clipboard through Qt: the "Biff8" workbook under the names Windows and LibreOffice
// give that format, and plain text.

#include "XlsClipboard.h"

namespace zav::xls {

class TXlsQtClipboard : public IXlsClipboard {
 public:
  void Put(const std::vector<uint8_t>* biff8, const std::u16string& text) override;
  std::optional<std::vector<uint8_t>> Biff8() const override;
  std::optional<std::u16string> Text() const override;
};

}  // namespace zav::xls
