#pragma once
// The clipboard as the workbook sees it: a copied range travels both as a small workbook in the
// "Biff8" format, which spreadsheet programs paste with its formats, and as tab-separated text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zav::xls {

class IXlsClipboard {
 public:
  virtual ~IXlsClipboard() = default;
  /// Replaces what the clipboard holds: the workbook's bytes (when given) and the text.
  virtual void Put(const std::vector<uint8_t>* biff8, const std::u16string& text) = 0;
  /// The workbook the clipboard holds in the "Biff8" format, if any.
  virtual std::optional<std::vector<uint8_t>> Biff8() const = 0;
  /// The plain text the clipboard holds, if any.
  virtual std::optional<std::u16string> Text() const = 0;
};

}  // namespace zav::xls
