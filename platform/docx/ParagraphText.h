#pragma once
// The text of the document's paragraphs as a reader sees it: the characters of their text
// elements joined across runs, revision marks, proofing marks, bookmarks, hyperlinks and
// content controls, so that a keyword split over several runs is still one piece of text. Each
// character remembers the text element and byte it came from. Whatever else a run holds (a tab,
// a break, a field code, a picture) stands as a break that no keyword crosses.

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "WordNames.h"

namespace zav::docx {

/// The character that stands for a break in ParagraphText::chars (never part of a text).
constexpr char kBreak = '\0';

struct ParagraphText {
  /// A text element and where its text begins in `chars`.
  struct Piece {
    pugi::xml_node element;
    std::size_t start = 0;
  };

  pugi::xml_node paragraph;
  std::string chars;          // the text, one byte per byte of UTF-8
  std::vector<Piece> pieces;  // the text elements (w:t) in order

  /// The piece that holds chars[at] (which must not be a break).
  std::size_t pieceAt(std::size_t at) const;
};

/// The text of every paragraph of the body, with its tables and content controls, in document
/// order. Text boxes are a story of their own and are left out, as are deleted revisions.
std::vector<ParagraphText> bodyParagraphs(const pugi::xml_node& body, const WordNames& names);

/// The text of a text element (w:t).
std::string elementText(const pugi::xml_node& text);

/// Replaces the text of a text element, keeping its blanks (xml:space="preserve").
void setElementText(pugi::xml_node text, const std::string& value);

}  // namespace zav::docx
