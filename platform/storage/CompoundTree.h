#pragma once
// The storages and streams of a compound file being built in memory: what the writer lays out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav::storage {

class CompoundTree {
 public:
  enum class Kind : uint8_t { Root, Storage, Stream };

  struct Node {
    std::u16string name;
    Kind kind = Kind::Stream;
    std::vector<uint32_t> children;  // in the order they were added
    std::vector<uint8_t> data;       // streams only
  };

  /// A tree holding only the root storage (node 0).
  CompoundTree();

  /// Adds a storage or stream under a storage; throws StorageError for an invalid name or one
  /// that the storage holds already (compared as the format compares names).
  uint32_t add(uint32_t parent, std::u16string_view name, Kind kind);
  /// The child of that name, compared as the format compares names.
  std::optional<uint32_t> find(uint32_t parent, std::u16string_view name) const;

  const Node& node(uint32_t id) const { return nodes_[id]; }
  Node& node(uint32_t id) { return nodes_[id]; }
  size_t size() const { return nodes_.size(); }

 private:
  std::vector<Node> nodes_;
};

}  // namespace zav::storage
