// The document filler on malformed input. The first byte chooses what the rest is: a whole
// package (zip damage, missing or strange parts), or the main document's XML, which the target
// wraps into a valid package so that the text walk and the edits meet every shape of markup.
// Every keyword found is replaced by a value with a line break and a tab, or by a bold mark, and
// the document is written again.

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DocxDocument.h"
#include "DocxError.h"

namespace {

std::string packageAround(const std::string& mainPart) {
  static const std::string types =
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-"
      "officedocument.wordprocessingml.document.main+xml\"/></Types>";
  static const std::string relationships =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
  for (const auto& [name, content] : {std::pair{"[Content_Types].xml", &types},
                                      {"_rels/.rels", &relationships},
                                      {"word/document.xml", &mainPart}}) {
    zip_source_t* source = zip_source_buffer(archive, content->data(), content->size(), 0);
    zip_int64_t index = zip_file_add(archive, name, source, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  std::string bytes;
  zip_stat_t stat;
  if (zip_source_open(buffer) == 0 && zip_source_stat(buffer, &stat) == 0) {
    bytes.resize(stat.size);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string package = (data[0] & 1) ? packageAround(rest) : rest;
  try {
    auto document = zav::docx::DocxDocument::fromBytes(std::move(package), "fuzz.docx");
    std::vector<zav::docx::Replacement> replacements;
    for (std::size_t i = 0; i < document.keywords().size(); ++i) {
      replacements.push_back(i % 3 == 0 ? zav::docx::Replacement{"X", true}
                                        : zav::docx::Replacement{"unu\r\ndoi\ttrei", false});
    }
    document.replace(replacements);
    std::string written = document.bytes();
    // What was written is a package the filler reads again.
    zav::docx::DocxDocument::fromBytes(std::move(written), "written.docx");
  } catch (const zav::docx::DocxError&) {
  }
  return 0;
}
