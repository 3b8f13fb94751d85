#pragma once
// Putting a value in place of a keyword of a paragraph's text: the value goes into the text
// element of the keyword's first character, so it takes that character's formatting; the rest of
// the keyword is cut from the elements it spread over. A bold value gets a run of its own; a tab
// in the value becomes a tab, and a line break ends the paragraph and begins a new one with the
// same paragraph and character formatting.

#include <cstddef>
#include <string>

#include "ParagraphText.h"
#include "WordNames.h"

namespace zav::docx {

class ParagraphEditor {
 public:
  explicit ParagraphEditor(const WordNames& names) : names_(names) {}

  /// Replaces chars[begin, end) of the paragraph by `value` (clean XML text; "\r" and "\t" are
  /// the only control characters it may hold). Several replacements of one paragraph must be
  /// made from the last to the first.
  void replace(const ParagraphText& paragraph, std::size_t begin, std::size_t end,
               const std::string& value, bool bold) const;

 private:
  void removeDeletionsBetween(const pugi::xml_node& paragraph, const pugi::xml_node& from,
                              const pugi::xml_node& to) const;
  pugi::xml_node splitRun(pugi::xml_node text, std::size_t at) const;
  pugi::xml_node splitParagraph(pugi::xml_node text, std::size_t at) const;
  void makeBold(pugi::xml_node run) const;
  void expandControls(pugi::xml_node text, std::size_t from, std::size_t to) const;

  const WordNames& names_;
};

}  // namespace zav::docx
