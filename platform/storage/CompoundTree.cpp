/*
 * Builds the tree of storages and streams in memory and keeps a map from parent number and name
 * key to node, so duplicates are found without scanning children.
 */
#include "CompoundTree.h"

#include "EntryName.h"
#include "StorageError.h"

namespace zav::storage {

CompoundTree::CompoundTree() { nodes_.push_back(Node{u"Root Entry", Kind::Root, {}, {}}); }

uint32_t CompoundTree::add(uint32_t parent, std::u16string_view name, Kind kind) {
  checkEntryName(name);
  if (find(parent, name)) {
    throw StorageError(StorageError::Kind::AlreadyExists,
                       "Elementul \"" + toUtf8(name) + "\" exista deja in fisierul compus.");
  }
  // A node's number is its index, since nodes are only appended.
  const auto id = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back(Node{std::u16string(name), kind, {}, {}});
  nodes_[parent].children.push_back(id);
  index_.emplace(indexKey(parent, name), id);
  return id;
}

std::u16string CompoundTree::indexKey(uint32_t parent, std::u16string_view name) {
  // Two fixed-length units ahead of the name key keep different storages' keys apart: parent
  // 0x00010002 gives 0x0001, 0x0002.
  std::u16string key{static_cast<char16_t>(parent >> 16), static_cast<char16_t>(parent & 0xFFFF)};
  return key + entryNameKey(name);
}

std::optional<uint32_t> CompoundTree::find(uint32_t parent, std::u16string_view name) const {
  const auto found = index_.find(indexKey(parent, name));
  if (found == index_.end()) return std::nullopt;
  return found->second;
}

}  // namespace zav::storage
