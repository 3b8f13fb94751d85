#pragma once
// The operating system's reason for a failed file operation, in Romanian, for the messages the
// user reads (the system's own texts are English). The one table of reasons of the whole program:
// the database engine words its failures with it, and so do the layers above it.

#include <string>
#include <system_error>

namespace zav::db {

/// The reason of `error` (an errno value) in Romanian.
std::string systemReason(int error);

inline std::string systemReason(const std::error_code& ec) { return systemReason(ec.value()); }

}  // namespace zav::db
