#pragma once

#include <stdexcept>
#include <string>

namespace zav::registry {

/// A rule or data failure of the registry; what() is the Romanian text shown to the user.
class EroareRegistru : public std::runtime_error {
 public:
  explicit EroareRegistru(const std::string& mesaj) : std::runtime_error(mesaj) {}
};

}  // namespace zav::registry
