#pragma once
// The names of the computer and of the logged-on user, as the change log and the backup account
// show them.

#include <string>

namespace zav::registry {

/// The computer's name (its host name without the domain); empty when the system cannot tell.
std::string NumeCalculator();

/// The logged-on user's name, or "Unknown" when the system cannot tell.
std::string NumeUtilizator();

}  // namespace zav::registry
