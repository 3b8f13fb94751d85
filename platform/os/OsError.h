#pragma once

#include <stdexcept>
#include <string>

namespace zav::os {

/// A failure of a file or folder operation; what() is the Romanian text shown to the user.
class OsError : public std::runtime_error {
 public:
  explicit OsError(const std::string& message) : std::runtime_error(message) {}
};

/// The system's text for an errno value, for the end of a message.
std::string systemErrorText(int errorNumber);

}  // namespace zav::os
