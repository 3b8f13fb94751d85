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
  const auto id = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back(Node{std::u16string(name), kind, {}, {}});
  nodes_[parent].children.push_back(id);
  return id;
}

std::optional<uint32_t> CompoundTree::find(uint32_t parent, std::u16string_view name) const {
  for (uint32_t child : nodes_[parent].children) {
    if (sameEntryName(nodes_[child].name, name)) return child;
  }
  return std::nullopt;
}

}  // namespace zav::storage
