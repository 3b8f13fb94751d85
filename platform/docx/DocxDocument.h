#pragma once
// A .docx document model to fill: its keywords are found in the main text (the body with its
// tables), also where the editor that saved it split one over several runs, and each is replaced
// by its value. Only the main document part changes; every other part of the package is copied
// as it was.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zav::docx {

/// A keyword of the document.
struct Keyword {
  std::string text;  // as written: "#nr_act#", "[Primar]"
  std::string key;   // between its first and last character, in upper case: "NR_ACT", "PRIMAR"
};

/// What takes a keyword's place.
struct Replacement {
  /// The text; a line break (CR LF, CR or LF) begins a new paragraph, a tab is a tab.
  std::string text;
  /// The text is set in bold.
  bool bold = false;
};

class DocxDocument {
 public:
  /// Reads a .docx file. Throws DocxError when it cannot be read or is no transitional .docx
  /// (a renamed .doc or .rtf, a strict or macro-enabled document, a damaged package).
  static DocxDocument open(const std::filesystem::path& file);
  /// The same from the file's bytes; `label` names it in messages.
  static DocxDocument fromBytes(std::string bytes, std::string label);

  DocxDocument(DocxDocument&&) noexcept;
  DocxDocument& operator=(DocxDocument&&) noexcept;
  ~DocxDocument();

  /// The keywords in the order they are handled: every "[PRIMAR]", then every "[Secretar]" (in
  /// any letter case), then every key between "#" signs (letters A-Z a-z, digits, "_"), each
  /// kind in document order. Text boxes, headers, footers and notes are not searched.
  const std::vector<Keyword>& keywords() const;

  /// Puts replacements[i] in the place of keywords()[i], with the formatting of the keyword's
  /// first character; a group of the model (KeywordGroups.h) whose keywords are all blank is
  /// removed with its text, the others keep their text without their control. May be called
  /// once.
  void replace(const std::vector<Replacement>& replacements);

  /// The document as .docx bytes.
  std::string bytes() const;

 private:
  struct Impl;
  explicit DocxDocument(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zav::docx
