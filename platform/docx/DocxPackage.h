#pragma once
// The zip package of a .docx held in memory: its parts read by name, the main document part
// found through the package relationships and checked to be a transitional WordprocessingML
// document, and the package written again with the main part replaced and every other part
// copied as it was.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct zip;

namespace zav::docx {

class DocxPackage {
 public:
  /// Opens the package over `bytes`, which must outlive it. `label` names the file in messages.
  /// Throws DocxError for a file that is not a .docx: a renamed .doc or .rtf, a damaged zip, a
  /// package without a main document, a strict or macro-enabled document.
  DocxPackage(std::string_view bytes, std::string label);
  ~DocxPackage();
  DocxPackage(const DocxPackage&) = delete;
  DocxPackage& operator=(const DocxPackage&) = delete;

  /// The name of the main document part ("word/document.xml").
  const std::string& mainPart() const { return mainPart_; }
  /// The bytes of the main document part.
  std::string readMainPart() const;

  /// The package with the main part's bytes replaced by `content`.
  std::string withMainPart(std::string_view content) const;

  /// Throws DocxError "not a valid .docx" naming the file, with `detail` after it.
  [[noreturn]] void invalid(const std::string& detail) const;
  /// Throws DocxError "a strict Open XML document" naming the file.
  [[noreturn]] void strict() const;

 private:
  struct ZipCloser {
    void operator()(zip* archive) const;
  };

  std::string read(std::string_view name, std::size_t limit) const;
  void findMainPart();
  void checkContentType() const;

  std::string label_;
  std::unique_ptr<zip, ZipCloser> archive_;
  std::string mainPart_;
};

}  // namespace zav::docx
