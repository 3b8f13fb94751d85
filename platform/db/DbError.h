#pragma once

#include <stdexcept>
#include <string>

namespace zav::db {

/// Every failure of the database engine; what() is the Romanian text shown to the user.
class DbError : public std::runtime_error {
 public:
  explicit DbError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zav::db
