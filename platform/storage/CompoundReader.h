#pragma once
// Reads a compound file (major versions 3 and 4) held in memory. The constructor checks the
// header, the sector tables and the directory; a stream's chain is checked when it is read. Every
// sector number is checked against the file's size and every chain against cycles, so damaged
// input raises StorageError and never reads past the end or loops.

#include <cstdint>
#include <string>
#include <vector>

namespace zav::storage {

class CompoundReader {
 public:
  /// One reachable directory entry.
  struct Entry {
    std::u16string name;
    uint8_t type = 0;                // format::kTypeStorage, kTypeStream or kTypeRoot
    uint32_t startSector = 0;
    uint64_t size = 0;               // streams only
    std::vector<uint32_t> children;  // storages: child entries in the directory tree's order
  };

  /// Parses the image; throws StorageError (NotCompoundFile or Damaged).
  explicit CompoundReader(std::vector<uint8_t> image);

  /// True when the bytes start with the compound-file signature.
  static bool hasSignature(const uint8_t* data, size_t size);

  int majorVersion() const { return majorVersion_; }
  /// The root storage is entry 0.
  const Entry& entry(uint32_t id) const { return entries_[id]; }
  /// The content of a stream entry; throws StorageError(Damaged) when its chain is broken.
  std::vector<uint8_t> readStream(uint32_t id) const;

 private:
  void readHeader();
  void readFat();
  std::vector<uint32_t> collectFatSectors() const;
  void readMiniFat();
  void readDirectory();
  void linkDirectoryTree();
  std::vector<uint32_t> siblingsInOrder(uint32_t first, std::vector<bool>& claimed) const;

  /// The sectors of a chain of the regular FAT: `count` sectors when given, else up to its end.
  std::vector<uint32_t> regularChain(uint32_t start, uint64_t count, bool countKnown) const;
  std::vector<uint32_t> miniChain(uint32_t start, uint64_t count) const;
  /// Starts a new chain walk: every sector counts as not yet seen in it.
  uint32_t beginWalk() const;
  uint64_t sectorOffset(uint32_t sector) const { return (static_cast<uint64_t>(sector) + 1) << sectorShift_; }
  /// Throws unless `length` bytes at `offset` lie inside the image.
  void requireInImage(uint64_t offset, uint64_t length) const;
  [[noreturn]] static void damaged(const std::string& what);

  std::vector<uint8_t> image_;
  int majorVersion_ = 3;
  uint32_t sectorShift_ = 9;
  uint32_t sectorSize_ = 512;
  uint32_t sectorCount_ = 0;  // sectors whose first byte lies inside the image
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> miniFat_;
  std::vector<uint32_t> miniStreamSectors_;
  uint64_t miniStreamSize_ = 0;

  std::vector<Entry> entries_;  // indexed by directory entry number
  // Which sectors the current chain walk has passed: a sector is seen when its mark equals the
  // walk's number. Kept between walks so that checking a chain costs only its own length.
  mutable std::vector<uint32_t> regularMarks_;
  mutable std::vector<uint32_t> miniMarks_;
  mutable uint32_t walk_ = 0;
  struct Links {
    uint32_t left, right, child;
  };
  std::vector<Links> links_;
};

}  // namespace zav::storage
