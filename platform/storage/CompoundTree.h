#pragma once
// The storages and streams of a compound file being built in memory: what the writer lays out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
  /// that the storage holds already (compared as the format compares names). Names are found
  /// through an index, so a storage may hold any number of elements.
  uint32_t add(uint32_t parent, std::u16string_view name, Kind kind);
  /// The child of that name, compared as the format compares names.
  std::optional<uint32_t> find(uint32_t parent, std::u16string_view name) const;

  const Node& node(uint32_t id) const { return nodes_[id]; }
  Node& node(uint32_t id) { return nodes_[id]; }
  size_t size() const { return nodes_.size(); }

 private:
  /// The parent's number followed by the name's key.
  static std::u16string indexKey(uint32_t parent, std::u16string_view name);

  std::vector<Node> nodes_;
  std::unordered_map<std::u16string, uint32_t> index_;
};

}  // namespace zav::storage
