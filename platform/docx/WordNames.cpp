#include "WordNames.h"

namespace zav::docx {

WordNames::WordNames(std::string prefix)
    : prefix_(std::move(prefix)), start_(prefix_.empty() ? std::string() : prefix_ + ":") {}

std::string WordNames::name(std::string_view local) const {
  return start_ + std::string(local);
}

std::string_view WordNames::local(const pugi::xml_node& node) const {
  if (node.type() != pugi::node_element) return {};
  std::string_view full = node.name();
  if (full.substr(0, start_.size()) != start_) return {};
  std::string_view rest = full.substr(start_.size());
  // Without a prefix, a name with a colon belongs to another namespace.
  if (start_.empty() && rest.find(':') != std::string_view::npos) return {};
  return rest;
}

}  // namespace zav::docx
