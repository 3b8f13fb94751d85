#pragma once
// A compound file (OLE2 structured storage) held in memory: opened from a file or from bytes for
// reading (major versions 3 and 4), or created empty for writing and then written out as version 3.
// Storages and streams are reached through handles that keep the file alive; names are compared
// without regard to case, as the format compares them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zav::storage {

/// What an element of a storage is.
enum class ElementKind : int { Storage = 1, Stream = 2 };

/// One element of a storage, as listed.
struct Element {
  std::u16string name;
  ElementKind kind;
  uint64_t size = 0;  // streams only
};

enum class SeekOrigin : int { Begin = 0, Current = 1, End = 2 };

struct CompoundFileState;

/// A stream of a compound file: its bytes with a position. In a file opened for reading the
/// content is read (and its chain checked) when the stream is opened.
class Stream {
 public:
  /// Copies up to count bytes from the position; returns how many (fewer only at the end).
  size_t read(void* destination, size_t count);
  /// Writes count bytes at the position, growing the stream (a gap after a seek past the end is
  /// zero-filled); throws StorageError(InvalidOperation) in a file opened for reading.
  size_t write(const void* source, size_t count);
  /// Moves the position and returns it; a position before the start throws StorageError.
  uint64_t seek(int64_t offset, SeekOrigin origin);
  uint64_t position() const { return position_; }
  uint64_t size() const;

 private:
  friend class Storage;
  Stream(std::shared_ptr<CompoundFileState> file, uint32_t node, std::vector<uint8_t> readContent);
  const std::vector<uint8_t>& bytes() const;

  std::shared_ptr<CompoundFileState> file_;
  uint32_t node_;                    // the stream's node in a file being written
  std::vector<uint8_t> readContent_; // the stream's content in a file opened for reading
  uint64_t position_ = 0;
};

/// A storage (the root or a sub-storage) of a compound file.
class Storage {
 public:
  /// The storage's name ("Root Entry" for the root).
  std::u16string name() const;
  /// Its storages and streams, in the order of the file's directory tree.
  std::vector<Element> elements() const;
  /// The sub-storage of that name; throws StorageError(NotFound).
  Storage openStorage(std::u16string_view name) const;
  /// The stream of that name; throws StorageError(NotFound, or Damaged for a broken chain).
  Stream openStream(std::u16string_view name) const;
  /// A new, empty sub-storage; throws StorageError(AlreadyExists, InvalidName, InvalidOperation).
  Storage createStorage(std::u16string_view name);
  /// A new, empty stream; throws as createStorage.
  Stream createStream(std::u16string_view name);

 private:
  friend class CompoundFile;
  Storage(std::shared_ptr<CompoundFileState> file, uint32_t node) : file_(std::move(file)), node_(node) {}
  uint32_t findChild(std::u16string_view name, ElementKind kind) const;

  std::shared_ptr<CompoundFileState> file_;
  uint32_t node_;
};

class CompoundFile {
 public:
  /// True when the file exists and starts with a compound-file header.
  static bool isCompoundFile(const std::filesystem::path& path);
  /// Reads and checks a whole file; throws StorageError (Io, NotCompoundFile, Damaged).
  static CompoundFile open(const std::filesystem::path& path);
  /// Checks a compound file given as bytes; throws StorageError (NotCompoundFile, Damaged).
  static CompoundFile openMemory(std::vector<uint8_t> bytes);
  /// An empty compound file to be filled and then written out.
  static CompoundFile create();

  bool isReadOnly() const;
  /// The major version of an opened file (3 or 4); 3 for a created one.
  int majorVersion() const;
  Storage root() const;

  /// The bytes of a created file, as a version 3 compound file.
  std::vector<uint8_t> toBytes() const;
  /// Writes a created file beside the path and renames it over the path; without overwrite an
  /// existing path is refused with StorageError(AlreadyExists).
  void writeFile(const std::filesystem::path& path, bool overwrite) const;

 private:
  explicit CompoundFile(std::shared_ptr<CompoundFileState> state) : state_(std::move(state)) {}
  std::shared_ptr<CompoundFileState> state_;
};

}  // namespace zav::storage
