#pragma once
// The element names of WordprocessingML under the prefix a document binds to its namespace
// ("w" in practice, but any prefix, or none, is valid).

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace zav::docx {

class WordNames {
 public:
  /// The names under `prefix` (empty for the default namespace).
  explicit WordNames(std::string prefix = "w");

  /// "w:" + local.
  std::string name(std::string_view local) const;
  /// The local name of a WordprocessingML element; empty for any other node.
  std::string_view local(const pugi::xml_node& node) const;
  bool is(const pugi::xml_node& node, std::string_view localName) const {
    return local(node) == localName;
  }

  const std::string& prefix() const { return prefix_; }

 private:
  std::string prefix_;
  std::string start_;  // "w:", or empty
};

}  // namespace zav::docx
