/*
 * Handles content controls whose tag marks them as groups; each group decides from its keywords'
 * values whether its content is printed or removed. The constructor collects the groups in
 * document order, each with the index of the group around it. It then assigns every keyword to the
 * innermost group holding its first character and lists the keyword in that group and every
 * enclosing one. decide must run before dropped, unwrapPrinted and removeDropped. removeDropped
 * also tidies the paragraph or table cell left behind.
 */
#include "KeywordGroups.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "XmlText.h"

namespace zav::docx {

namespace {

/// Whether the content control is a group; the keys its tag names go into `keys`.
bool readTag(const pugi::xml_node& control, const WordNames& names, std::vector<std::string>& keys) {
  pugi::xml_node properties = control.child(names.name("sdtPr").c_str());
  pugi::xml_node tag = properties.child(names.name("tag").c_str());
  // The tag value is split on whitespace. The first word must equal kGroupTag; the remaining words
  // become keys in upper case, so a tag holding only that word gives no keys.
  std::istringstream words(tag.attribute(names.name("val").c_str()).value());
  std::string word;
  if (!(words >> word) || word != kGroupTag) return false;
  while (words >> word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    keys.push_back(word);
  }
  return true;
}

/// Whether a paragraph shows nothing: no text but blanks, nothing else in its runs, no section
/// break.
bool showsNothing(const pugi::xml_node& paragraph, const WordNames& names) {
  for (pugi::xml_node child : paragraph.children()) {
    std::string_view local = names.local(child);
    if (child.type() != pugi::node_element) continue;
    if (local == "pPr") {
      if (child.child(names.name("sectPr").c_str())) return false;
      continue;
    }
    if (local == "bookmarkStart" || local == "bookmarkEnd" || local == "proofErr") continue;
    if (local != "r") return false;
    for (pugi::xml_node part : child.children()) {
      if (part.type() != pugi::node_element) continue;
      std::string_view inRun = names.local(part);
      if (inRun == "rPr") continue;
      if (inRun != "t" || !isBlankText(elementText(part))) return false;
    }
  }
  return true;
}

}  // namespace

KeywordGroups::KeywordGroups(const pugi::xml_node& body, const WordNames& names,
                             const std::vector<ParagraphText>& paragraphs,
                             const std::vector<FoundKeyword>& found)
    : names_(names), found_(found), groupOfKeyword_(found.size(), -1) {
  // Groups in document order, each after the group around it.
  std::map<pugi::xml_node_struct*, int> index;
  // An explicit stack of (node, enclosing group). Children are pushed in reverse so they pop in
  // document order, which gives a preorder walk in which each group is numbered after the one
  // around it.
  std::vector<std::pair<pugi::xml_node, int>> pending{{body, -1}};
  while (!pending.empty()) {
    auto [node, parent] = pending.back();
    pending.pop_back();
    std::vector<std::pair<pugi::xml_node, int>> children;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      int around = parent;
      std::vector<std::string> keys;
      if (names.is(child, "sdt") && readTag(child, names, keys)) {
        around = static_cast<int>(groups_.size());
        index.emplace(child.internal_object(), around);
        // The fields are the control, its enclosing group, its keys, its keywords (filled below)
        // and a printed flag that starts true.
        groups_.push_back({child, parent, std::move(keys), {}, true});
      }
      children.emplace_back(child, around);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
  if (groups_.empty()) return;
  for (std::size_t k = 0; k < found.size(); ++k) {
    const ParagraphText& paragraph = paragraphs[found[k].paragraph];
    // Starts from the element holding the keyword's first byte and climbs toward the body; the
    // first group control met is the innermost one.
    pugi::xml_node node = paragraph.pieces[paragraph.pieceAt(found[k].begin)].element;
    for (; node && node != body; node = node.parent()) {
      auto it = index.find(node.internal_object());
      if (it == index.end()) continue;
      groupOfKeyword_[k] = it->second;
      break;
    }
    // Listing the keyword in every enclosing group lets an outer group's decision weigh the
    // keywords of nested groups.
    for (int g = groupOfKeyword_[k]; g >= 0; g = groups_[static_cast<std::size_t>(g)].parent) {
      groups_[static_cast<std::size_t>(g)].inside.push_back(k);
    }
  }
}

// A group is printed when at least one deciding keyword inside it is not blank; a group without
// keys lets every keyword inside it decide. For example, a group keyed NR that holds a blank #nr#
// and a filled #data# is dropped, because #data# does not decide.
void KeywordGroups::decide(const std::vector<bool>& blank) {
  for (Group& group : groups_) {
    group.printed = false;
    for (std::size_t k : group.inside) {
      const bool decides =
          group.keys.empty() ||
          std::find(group.keys.begin(), group.keys.end(), found_[k].key) != group.keys.end();
      if (decides && !blank[k]) group.printed = true;
    }
  }
}

// True if the group or any group around it is not printed; -1, meaning no group, gives false.
bool KeywordGroups::droppedAround(int group) const {
  for (int g = group; g >= 0; g = groups_[static_cast<std::size_t>(g)].parent) {
    if (!groups_[static_cast<std::size_t>(g)].printed) return true;
  }
  return false;
}

bool KeywordGroups::dropped(std::size_t keyword) const {
  return droppedAround(groupOfKeyword_[keyword]);
}

// Skips groups inside a dropped one, since removeDropped takes those out with it. The content is
// moved out before the control, so the text keeps its place.
void KeywordGroups::unwrapPrinted() {
  for (const Group& group : groups_) {
    if (droppedAround(group.parent) || !group.printed) continue;
    pugi::xml_node control = group.control;
    pugi::xml_node parent = control.parent();
    pugi::xml_node content = control.child(names_.name("sdtContent").c_str());
    while (pugi::xml_node child = content.first_child()) parent.insert_move_before(child, control);
    parent.remove_child(control);
  }
}

void KeywordGroups::removeDropped() {
  for (const Group& group : groups_) {
    // A group inside one that goes, goes with it.
    if (group.printed || droppedAround(group.parent)) continue;
    pugi::xml_node container = group.control.parent();
    // The nearest paragraph around the control is checked after the removal, because it may then
    // show nothing.
    pugi::xml_node paragraph = container;
    while (paragraph && !names_.is(paragraph, "p")) paragraph = paragraph.parent();
    // Before a control leaves a cell, the cell is made to still end in a paragraph.
    if (names_.is(container, "tc")) keepCellParagraph(container, group.control);
    container.remove_child(group.control);
    if (paragraph) removeIfEmpty(paragraph);
  }
}

void KeywordGroups::keepCellParagraph(pugi::xml_node cell, const pugi::xml_node& leaving) const {
  // A table cell must end in a paragraph; word processors call a cell without one damaged.
  pugi::xml_node last;
  for (pugi::xml_node child : cell.children()) {
    if (child.type() == pugi::node_element && child != leaving && !names_.is(child, "tcPr")) {
      last = child;
    }
  }
  // Nothing needs adding when the last remaining element is already a paragraph.
  if (last && names_.is(last, "p")) return;
  pugi::xml_node paragraph = cell.append_child(names_.name("p").c_str());
  // It takes the look of the first paragraph that goes, so the row keeps its height.
  pugi::xml_node first = leaving.find_node([this](const pugi::xml_node& n) { return names_.is(n, "p"); });
  pugi::xml_node properties = first.child(names_.name("pPr").c_str());
  if (properties) paragraph.append_copy(properties);
}

void KeywordGroups::removeIfEmpty(pugi::xml_node paragraph) const {
  if (!showsNothing(paragraph, names_)) return;
  pugi::xml_node container = paragraph.parent();
  if (names_.is(container, "tc")) {
    // A table cell keeps at least one paragraph.
    int paragraphs = 0;
    for (pugi::xml_node child : container.children()) paragraphs += names_.is(child, "p");
    // For example, a cell holding one paragraph keeps it even when that paragraph shows nothing.
    if (paragraphs < 2) return;
  }
  container.remove_child(paragraph);
}

}  // namespace zav::docx
