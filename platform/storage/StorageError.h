#pragma once

#include <stdexcept>
#include <string>

namespace zav::storage {

/// Every failure of the compound-file layer; what() is the Romanian text shown to the user, and
/// kind() lets callers tell a missing element or a file of another format from damage.
class StorageError : public std::runtime_error {
 public:
  enum class Kind {
    NotCompoundFile,  // the bytes do not start with a compound-file header
    Damaged,          // the header, a table or a chain contradicts itself or the file's size
    NotFound,         // no element of that name in the storage
    AlreadyExists,    // an element (or the target file) of that name exists already
    InvalidName,      // a name the format cannot hold
    InvalidOperation, // writing into a file opened for reading, seeking before the start
    TooLarge,         // more than the format's version 3 can address
    Io,               // the file could not be read or written
  };

  StorageError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace zav::storage
