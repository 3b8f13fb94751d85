/*
 * Builds the ParagraphText of each body paragraph: collect walks block elements down to each w:p,
 * ParagraphBuilder appends the text of every w:t to `chars` and records where it starts as a
 * Piece, and whatever interrupts the text adds one kBreak. Paragraphs without any w:t are not
 * returned, so each one returned has at least one piece. pieceAt, elementText and setElementText
 * let ParagraphEditor map offsets back to elements and rewrite them.
 */
#include "ParagraphText.h"

#include <array>
#include <algorithm>

namespace zav::docx {

namespace {

/// Inline containers whose content is part of the paragraph's text.
constexpr std::array<std::string_view, 10> kInlineContainers{
    "ins", "moveTo", "hyperlink", "smartTag", "customXml", "sdt", "sdtContent", "fldSimple",
    "dir", "bdo"};

/// Inline elements that hold no text and do not interrupt it.
constexpr std::array<std::string_view, 17> kInlineMarks{
    "proofErr", "bookmarkStart", "bookmarkEnd", "commentRangeStart", "commentRangeEnd",
    "permStart", "permEnd", "moveFromRangeStart", "moveFromRangeEnd", "moveToRangeStart",
    "moveToRangeEnd", "customXmlInsRangeStart", "customXmlInsRangeEnd",
    "customXmlDelRangeStart", "customXmlDelRangeEnd", "customXmlMoveFromRangeStart",
    "customXmlMoveToRangeStart"};

// A linear search; the lists hold 10 and 17 names.
template <std::size_t N>
bool among(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool isProperties(std::string_view local) {
  return local.size() > 2 && local.substr(local.size() - 2) == "Pr";
}

class ParagraphBuilder {
 public:
  ParagraphBuilder(const WordNames& names, ParagraphText& text) : names_(names), text_(text) {}

  // Non-element children are skipped; deleted and moved-from content is skipped whole, so neither
  // its text nor a break reaches `chars`.
  void inlineContent(const pugi::xml_node& container) {
    for (pugi::xml_node child : container.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view local = names_.local(child);
      if (local == "r") {
        run(child);
      } else if (local == "del" || local == "moveFrom") {
        // Deleted text is not part of the document's text.
      } else if (among(local, kInlineContainers)) {
        inlineContent(child);
      } else if (!among(local, kInlineMarks) && !isProperties(local)) {
        addBreak();  // equations, alternate content, anything unknown
      }
    }
  }

 private:
  // Only w:t adds text; rPr and lastRenderedPageBreak are ignored, and any other run child (tab,
  // break, field character, drawing) adds a break.
  void run(const pugi::xml_node& run) {
    for (pugi::xml_node child : run.children()) {
      if (child.type() != pugi::node_element) continue;
      std::string_view local = names_.local(child);
      if (local == "t") {
        addPiece(child);
      } else if (local != "rPr" && local != "lastRenderedPageBreak") {
        addBreak();
      }
    }
  }

  // The start is recorded before the text is appended, so pieces start in non-decreasing order, as
  // pieceAt's binary search needs; an empty w:t gives a piece with the same start as the next.
  void addPiece(const pugi::xml_node& element) {
    text_.pieces.push_back({element, text_.chars.size()});
    for (pugi::xml_node child : element.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        text_.chars += child.value();
      }
    }
  }

  // Consecutive interruptions collapse into one kBreak; at the very start of a paragraph a break
  // is still added.
  void addBreak() {
    if (!text_.chars.empty() && text_.chars.back() == kBreak) return;
    text_.chars.push_back(kBreak);
  }

  const WordNames& names_;
  ParagraphText& text_;
};

// Nodes outside WordprocessingML (empty local name), properties elements and text box content are
// skipped; any other element that is not a paragraph is searched for paragraphs.
void collect(const pugi::xml_node& block, const WordNames& names, std::vector<ParagraphText>& out) {
  for (pugi::xml_node child : block.children()) {
    std::string_view local = names.local(child);
    if (local.empty() || isProperties(local) || local == "txbxContent") continue;
    if (local == "p") {
      ParagraphText text;
      text.paragraph = child;
      ParagraphBuilder(names, text).inlineContent(child);
      if (!text.pieces.empty()) out.push_back(std::move(text));
    } else {
      collect(child, names, out);  // tables, rows, cells, content controls
    }
  }
}

}  // namespace

std::vector<ParagraphText> bodyParagraphs(const pugi::xml_node& body, const WordNames& names) {
  std::vector<ParagraphText> paragraphs;
  collect(body, names, paragraphs);
  return paragraphs;
}

// upper_bound finds the first piece starting after `at`, and the one before it holds the
// character: with starts 0, 2 and 5 and at = 4 it lands on index 2, giving 1. Among empty pieces
// sharing a start, the last one is chosen.
std::size_t ParagraphText::pieceAt(std::size_t at) const {
  auto after = std::upper_bound(pieces.begin(), pieces.end(), at,
                                [](std::size_t position, const Piece& piece) {
                                  return position < piece.start;
                                });
  return static_cast<std::size_t>(after - pieces.begin()) - 1;
}

// Joins text and CDATA children exactly as addPiece does, so its offsets match those of `chars`.
std::string elementText(const pugi::xml_node& text) {
  std::string value;
  for (pugi::xml_node child : text.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      value += child.value();
    }
  }
  return value;
}

// Every child is removed and a single text node is added only for a non-empty value, so an empty
// value leaves an element with no text node.
void setElementText(pugi::xml_node text, const std::string& value) {
  while (pugi::xml_node child = text.first_child()) text.remove_child(child);
  if (!value.empty()) text.append_child(pugi::node_pcdata).set_value(value.c_str());
  pugi::xml_attribute space = text.attribute("xml:space");
  if (!space) space = text.append_attribute("xml:space");
  space.set_value("preserve");
}

}  // namespace zav::docx
