#pragma once
// How the registry's tests print a date in a failure message.

#include <ostream>
#include <string>

#include "Value.h"

namespace zav::db {
inline void PrintTo(const Date& date, std::ostream* out) {
  *out << (date.isValid() ? date.toString() : std::string("(fara data)"));
}
}  // namespace zav::db
