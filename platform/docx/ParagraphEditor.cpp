/*
 * Carries out ParagraphEditor::replace: the keyword's span is mapped to text elements through
 * ParagraphText::pieceAt, the value is written into the first piece and the rest of the span is
 * cut from the following ones. splitRun and makeBold then give a bold value a run of its own, and
 * expandControls turns its tabs and line breaks into w:tab elements and new paragraphs through
 * splitParagraph. Every step edits the element tree in place, so only the offsets of text before
 * the edited span stay valid afterwards.
 */
#include "ParagraphEditor.h"

#include <string_view>
#include <vector>

namespace zav::docx {

namespace {

// The part of a qualified name after its first colon, or the whole name when it has none: "w:rPr"
// gives "rPr".
std::string_view localPart(std::string_view name) {
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A local name ending in "Pr" and longer than two characters counts, so "rPr", "pPr" and "sdtPr"
// match but a bare "Pr" does not; splitParagraph copies these into the containers it creates.
bool isProperties(const pugi::xml_node& node) {
  std::string_view local = localPart(node.name());
  return node.type() == pugi::node_element && local.size() > 2 &&
         local.substr(local.size() - 2) == "Pr";
}

// Copies every attribute under its qualified name; with `paragraph` set, paraId and textId are
// skipped whatever their prefix.
void copyAttributes(const pugi::xml_node& from, pugi::xml_node to, bool paragraph) {
  for (pugi::xml_attribute attribute : from.attributes()) {
    std::string_view local = localPart(attribute.name());
    // Paragraph ids must stay unique in a document.
    if (paragraph && (local == "paraId" || local == "textId")) continue;
    to.append_attribute(attribute.name()).set_value(attribute.value());
  }
}

/// Moves `first` and every sibling after it to the end of `to`.
void moveFrom(pugi::xml_node first, pugi::xml_node to) {
  // The next sibling is read before the move, because append_move takes `node` out of the sibling
  // list being walked.
  for (pugi::xml_node node = first; node;) {
    pugi::xml_node next = node.next_sibling();
    to.append_move(node);
    node = next;
  }
}

}  // namespace

void ParagraphEditor::replace(const ParagraphText& paragraph, std::size_t begin, std::size_t end,
                              const std::string& value, bool bold) const {
  // Uses `end - 1`, the keyword's last character, so an end that falls right at a piece boundary
  // names the piece holding that character and not the next one.
  const std::size_t first = paragraph.pieceAt(begin);
  const std::size_t last = paragraph.pieceAt(end - 1);
  // Offsets within the first and last piece: for pieces starting at 0 ("Nu") and 2 ("me ") and a
  // keyword [1, 4), first = 0, last = 1, start = 1 and stop = 2, so the pieces become "N" + value
  // and " ".
  const std::size_t start = begin - paragraph.pieces[first].start;
  const std::size_t stop = end - paragraph.pieces[last].start;
  pugi::xml_node text = paragraph.pieces[first].element;
  const std::string firstText = elementText(text);
  if (first == last) {
    setElementText(text, firstText.substr(0, start) + value + firstText.substr(stop));
  } else {
    setElementText(text, firstText.substr(0, start) + value);
    // Pieces wholly inside the keyword keep their elements but lose all their text.
    for (std::size_t p = first + 1; p < last; ++p) setElementText(paragraph.pieces[p].element, {});
    pugi::xml_node lastText = paragraph.pieces[last].element;
    setElementText(lastText, elementText(lastText).substr(stop));
    removeDeletionsBetween(paragraph.paragraph, text, lastText);
  }
  // Where the value begins inside `text`; it becomes 0 once a bold value sits at the start of its
  // own element.
  std::size_t from = start;
  if (bold && !value.empty()) {
    // splitRun puts the text from `start` on into a new run; when anything follows the value in
    // that run (more text or further run children), a second split moves it out so only the value
    // is bold.
    pugi::xml_node boldText = splitRun(text, start);
    if (value.size() < elementText(boldText).size() || boldText.next_sibling()) {
      splitRun(boldText, value.size());
    }
    makeBold(boldText.parent());
    text = boldText;
    from = 0;
  }
  // Only the value's bytes are scanned, so the text around it is left as it was.
  expandControls(text, from, from + value.size());
}

// Walks the paragraph depth first in document order with an explicit stack (children pushed last
// to first, so the first child is popped first); w:del and w:moveFrom met after `from` and before
// `to` are collected without descending into them, and removed only after the walk so the
// traversal never sees a detached node.
void ParagraphEditor::removeDeletionsBetween(const pugi::xml_node& paragraph,
                                             const pugi::xml_node& from,
                                             const pugi::xml_node& to) const {
  // A revision that deleted text inside the keyword goes with the keyword.
  std::vector<pugi::xml_node> deletions;
  bool inside = false;
  std::vector<pugi::xml_node> pending{paragraph};
  while (!pending.empty()) {
    pugi::xml_node node = pending.back();
    pending.pop_back();
    if (node == to) break;
    if (node == from) inside = true;
    if (inside && (names_.is(node, "del") || names_.is(node, "moveFrom"))) {
      deletions.push_back(node);
      continue;
    }
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling()) {
      pending.push_back(child);
    }
  }
  for (pugi::xml_node deletion : deletions) deletion.parent().remove_child(deletion);
}

// Splits the run of `text` at byte `at`: a new run after it, with the same attributes and a copy
// of rPr, gets a new text element holding the text from `at` on, and every run child after `text`
// moves with it. Returns the new text element; at = 0 leaves `text` empty, at = its size leaves
// the new one empty.
pugi::xml_node ParagraphEditor::splitRun(pugi::xml_node text, std::size_t at) const {
  pugi::xml_node run = text.parent();
  pugi::xml_node newRun = run.parent().insert_child_after(run.name(), run);
  copyAttributes(run, newRun, false);
  if (pugi::xml_node properties = run.child(names_.name("rPr").c_str())) {
    newRun.append_copy(properties);
  }
  pugi::xml_node newText = newRun.append_child(text.name());
  copyAttributes(text, newText, false);
  const std::string value = elementText(text);
  setElementText(newText, value.substr(at));
  setElementText(text, value.substr(0, at));
  if (pugi::xml_node after = text.next_sibling()) moveFrom(after, newRun);
  return newText;
}

pugi::xml_node ParagraphEditor::splitParagraph(pugi::xml_node text, std::size_t at) const {
  pugi::xml_node newText = splitRun(text, at);
  pugi::xml_node moved = newText.parent();
  pugi::xml_node container = moved.parent();
  // Hyperlinks, revisions and content controls around the run are split with it.
  while (container && !names_.is(container, "p")) {
    pugi::xml_node copy = container.parent().insert_child_after(container.name(), container);
    copyAttributes(container, copy, false);
    for (pugi::xml_node child = container.first_child(); child && child != moved;
         child = child.next_sibling()) {
      if (isProperties(child)) copy.append_copy(child);
    }
    moveFrom(moved, copy);
    moved = copy;
    container = copy.parent();
  }
  // Without a w:p ancestor only the run and container splits are made.
  if (!container) return newText;
  // The new paragraph takes the attributes except its ids, and a copy of pPr, so it keeps the
  // paragraph formatting.
  pugi::xml_node newParagraph = container.parent().insert_child_after(container.name(), container);
  copyAttributes(container, newParagraph, true);
  if (pugi::xml_node properties = container.child(names_.name("pPr").c_str())) {
    newParagraph.append_copy(properties);
    // A section break belongs to the section's last paragraph, now the new one.
    if (pugi::xml_node section = properties.child(names_.name("sectPr").c_str())) {
      properties.remove_child(section);
    }
  }
  moveFrom(moved, newParagraph);
  return newText;
}

// Switches on w:b and w:bCs: an existing mark loses its val attribute, so a val that turned bold
// off no longer does, and a missing one is inserted after the last rStyle or rFonts, or first when
// there is neither; bCs goes right after b.
void ParagraphEditor::makeBold(pugi::xml_node run) const {
  const std::string rPr = names_.name("rPr");
  pugi::xml_node properties = run.child(rPr.c_str());
  // A new rPr is prepended, since it must be the first child of a run.
  if (!properties) properties = run.prepend_child(rPr.c_str());
  // The schema orders character properties: style and fonts come before bold.
  pugi::xml_node after;
  for (pugi::xml_node child : properties.children()) {
    if (names_.is(child, "rStyle") || names_.is(child, "rFonts")) after = child;
  }
  for (const char* local : {"b", "bCs"}) {
    const std::string name = names_.name(local);
    pugi::xml_node mark = properties.child(name.c_str());
    if (mark) {
      mark.remove_attribute(names_.name("val").c_str());
    } else {
      mark = after ? properties.insert_child_after(name.c_str(), after)
                   : properties.prepend_child(name.c_str());
    }
    after = mark;
  }
}

// Scans bytes [from, to) of `text` for tabs and "\r": a tab splits the text element around a new
// w:tab in the same run, a "\r" splits the paragraph and is dropped, and the scan goes on in the
// element holding the rest. For "a\tb" with from = 0 and to = 3, the tab at 1 leaves "a", a tab
// and "b", to becomes 1 and no control remains.
void ParagraphEditor::expandControls(pugi::xml_node text, std::size_t from, std::size_t to) const {
  for (;;) {
    const std::string value = elementText(text);
    std::size_t at = value.find_first_of("\t\r", from);
    if (at == std::string::npos || at >= to) return;
    pugi::xml_node rest;
    if (value[at] == '\t') {
      pugi::xml_node run = text.parent();
      pugi::xml_node tab = run.insert_child_after(names_.name("tab").c_str(), text);
      rest = run.insert_child_after(text.name(), tab);
      copyAttributes(text, rest, false);
      setElementText(rest, value.substr(at + 1));
      setElementText(text, value.substr(0, at));
    } else {
      rest = splitParagraph(text, at);
      setElementText(rest, elementText(rest).substr(1));  // the line break itself
    }
    text = rest;
    // `to` is shifted by the bytes now behind, the control included, because `rest` begins right
    // after it.
    to -= at + 1;
    from = 0;
  }
}

}  // namespace zav::docx
