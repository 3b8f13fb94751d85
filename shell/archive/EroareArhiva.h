#pragma once

#include <stdexcept>
#include <string>

namespace zav::shell {

/// A failure while packing, unpacking or restoring a saved-database archive; what() is the
/// Romanian text shown to the user.
class EroareArhiva : public std::runtime_error {
 public:
  explicit EroareArhiva(const std::string& mesaj) : std::runtime_error(mesaj) {}
};

}  // namespace zav::shell
