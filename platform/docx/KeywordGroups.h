#pragma once
// Groups of a model: a content control tagged "ZAV4_GRUP" holds a label together with its
// keywords, so that the label goes when they have no value. A group is printed when one of its
// keywords (those of the groups inside it included) has a value that is not blank; a tag that
// names keys after the word ("ZAV4_GRUP CISERIASOL CINRSOL") lets only those keywords decide. A
// group that is printed is unwrapped, so the filled document holds its text and no control; one
// that is not is removed, and so is a paragraph it leaves without any text. A group may hold
// part of a paragraph or whole paragraphs.

#include <cstddef>
#include <string>
#include <vector>

#include "KeywordFinder.h"
#include "ParagraphText.h"
#include "WordNames.h"

namespace zav::docx {

/// The tag of a group's content control, alone or followed by the keys that decide.
constexpr std::string_view kGroupTag = "ZAV4_GRUP";

class KeywordGroups {
 public:
  KeywordGroups(const pugi::xml_node& body, const WordNames& names,
                const std::vector<ParagraphText>& paragraphs,
                const std::vector<FoundKeyword>& found);

  /// Decides every group from which keywords are blank (blank[i] for found[i]).
  void decide(const std::vector<bool>& blank);

  /// Whether found[i] lies in a group that is not printed.
  bool dropped(std::size_t keyword) const;

  /// Takes the text of the printed groups out of their controls. Called before the values are
  /// put in, so the positions of the keywords stay valid.
  void unwrapPrinted();

  /// Removes the groups that are not printed, and the paragraphs they leave empty.
  void removeDropped();

 private:
  struct Group {
    pugi::xml_node control;          // w:sdt
    int parent = -1;                 // the nearest group around it
    std::vector<std::string> keys;   // the keys that decide; empty: all of its keywords
    std::vector<std::size_t> inside; // found keywords within it, nested groups included
    bool printed = true;
  };

  bool droppedAround(int group) const;
  void removeIfEmpty(pugi::xml_node paragraph) const;
  /// Before `leaving` goes from the table cell, gives the cell an empty paragraph when it would
  /// be left without one at its end.
  void keepCellParagraph(pugi::xml_node cell, const pugi::xml_node& leaving) const;

  const WordNames& names_;
  const std::vector<FoundKeyword>& found_;
  std::vector<Group> groups_;
  std::vector<int> groupOfKeyword_;  // the innermost group of each keyword, -1 for none
};

}  // namespace zav::docx
