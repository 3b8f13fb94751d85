#pragma once
// Finding the keywords of a document's text: "[PRIMAR]" and "[Secretar]" in any letter case, and
// a key of letters A-Z a-z, digits and underscores between two "#" signs.

#include <cstddef>
#include <string>
#include <vector>

#include "ParagraphText.h"

namespace zav::docx {

struct FoundKeyword {
  std::size_t paragraph = 0;  // index into the paragraphs searched
  std::size_t begin = 0;      // bytes of ParagraphText::chars
  std::size_t end = 0;
  std::string text;           // as written in the document
  std::string key;            // between the first and the last character, in upper case
};

/// The keywords in the order they are handled: every "[PRIMAR]", then every "[Secretar]", then
/// the keywords between "#" signs, each kind in document order. A text that one keyword took is
/// no longer searched for the next kinds, so no two keywords overlap.
std::vector<FoundKeyword> findKeywords(const std::vector<ParagraphText>& paragraphs);

}  // namespace zav::docx
