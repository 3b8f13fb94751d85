#pragma once
// Lays out a tree of storages and streams as a version 3 compound file (512-byte sectors).
// The output depends only on the tree: entries in a fixed order, siblings in a balanced
// red-black tree, zero timestamps and class ids, zero padding.

#include <cstdint>
#include <vector>

#include "CompoundTree.h"

namespace zav::storage {

/// The bytes of the compound file; throws StorageError(TooLarge) past what version 3 addresses.
std::vector<uint8_t> writeCompoundFile(const CompoundTree& tree);

}  // namespace zav::storage
