#pragma once
// The operating system's reason for a failed file operation, in Romanian, for the messages the
// user reads (the system's own texts are English).

#include <string>
#include <system_error>

namespace zav::os {

/// The reason of `cod` (an errno value) in Romanian.
std::string TextEroareSistem(int cod);

inline std::string TextEroareSistem(const std::error_code& ec) { return TextEroareSistem(ec.value()); }

}  // namespace zav::os
