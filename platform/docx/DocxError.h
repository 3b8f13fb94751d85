#pragma once

#include <stdexcept>
#include <string>

namespace zav::docx {

/// A document that cannot be read, filled or written; what() is the Romanian text shown to the
/// user.
class DocxError : public std::runtime_error {
 public:
  explicit DocxError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zav::docx
