/*
 * Builds small .docx packages in memory with libzip and reads filled ones back. contentTypes,
 * rootRelationships and documentXml give the three parts a minimal package needs, and zipOf packs
 * any list of parts in order. On the reading side, entriesOf unpacks every entry, partOf picks one
 * by name, paragraphsOf parses word/document.xml with pugixml into paragraphs and runs, and
 * textsOf keeps only their texts. pugixml does not resolve namespaces, so element names are
 * matched with the literal "w:" prefix the packages use. Every helper throws std::runtime_error
 * when a package cannot be built or opened, or lacks a part.
 */
#pragma once
// Small .docx packages made by the tests, and what a filled package holds: its parts, and the
// text and bold runs of its paragraphs.

#include <zip.h>

#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zav::docx::test {

// Bound to the "w" prefix by documentXml and by the styles part of docxWithBody.
constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// mainType lets a test declare word/document.xml with another content type; the default is the
// standard WordprocessingML main type.
inline std::string contentTypes(
    const std::string& mainType =
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" ContentType=\"" + mainType + "\"/>"
         "</Types>";
}

// type lets a test point the root relationship at word/document.xml with another relationship type
// than the office document one.
inline std::string rootRelationships(
    const std::string& type =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + type + "\" Target=\"word/document.xml\"/>"
         "</Relationships>";
}

// body is inserted verbatim, so it must be well-formed and use the "w:" prefix; an empty w:sectPr
// always closes the body. ns lets a test bind "w" to another namespace.
inline std::string documentXml(const std::string& body,
                               const std::string& ns = kWordNamespace) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document xmlns:w=\"" + ns + "\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<w:body>" + body + "<w:sectPr/></w:body></w:document>";
}

using Parts = std::vector<std::pair<std::string, std::string>>;

/// A zip of the parts, in order, each deflated except those whose name ends in ".bin" (stored).
inline std::string zipOf(const Parts& parts) {
  // The archive is written into an empty growable buffer source, and its bytes are read back from
  // that source after zip_close.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Keeping the source gives it an extra reference, so zip_close does not free it and its bytes
  // can still be read; the final zip_source_free drops that reference.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip");
  for (const auto& [name, content] : parts) {
    // libzip reads content.data() only when the archive is closed, which works because `parts`
    // outlives zip_close.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // Names must be longer than the suffix: "image1.bin" is stored, while a name that is exactly
    // ".bin" is deflated.
    bool stored = name.size() > 4 && name.substr(name.size() - 4) == ".bin";
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                             stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  }
  // The archive is actually written into the buffer here; a failure throws and leaves the kept
  // buffer unfreed.
  if (zip_close(archive) != 0) throw std::runtime_error("zip close");
  // The finished archive is read back by opening the source, taking its size from stat, and
  // reading that many bytes.
  zip_source_open(buffer);
  zip_stat_t stat;
  zip_source_stat(buffer, &stat);
  std::string bytes(stat.size, '\0');
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

/// A .docx whose body is `body`, with a styles part and a stored binary part beside it.
inline std::string docxWithBody(const std::string& body) {
  // The image part ends in ".bin", so the package mixes stored and deflated entries. Its bytes
  // contain zero bytes, which is why the string is built with an explicit length of 8.
  return zipOf({{"[Content_Types].xml", contentTypes()},
                {"_rels/.rels", rootRelationships()},
                {"word/document.xml", documentXml(body)},
                {"word/styles.xml", "<?xml version=\"1.0\"?>\n<w:styles xmlns:w=\"" +
                                        std::string(kWordNamespace) + "\"/>"},
                {"word/media/image1.bin", std::string("\x89PNG\0\1\2\3", 8)}});
}

// method is the entry's compression method as libzip reports it, for example ZIP_CM_STORE for the
// ".bin" parts that zipOf writes.
struct Entry {
  std::string name;
  std::string content;
  int method = 0;
};

/// Every entry of a zip, uncompressed, in order.
inline std::vector<Entry> entriesOf(const std::string& bytes) {
  // The source wraps `bytes` without copying it, which works because `bytes` outlives the archive
  // within this call.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  // A failed open does not take the source over, so it is freed here before throwing.
  if (archive == nullptr) {
    zip_source_free(source);
    throw std::runtime_error("not a zip");
  }
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // content is sized by the uncompressed size and filled with one zip_fread; the return values
    // of the open and the read are not checked.
    Entry entry{stat.name, std::string(stat.size, '\0'), stat.comp_method};
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, entry.content.data(), entry.content.size());
    zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  // Closes without writing anything back and releases the source along with the archive.
  zip_discard(archive);
  return entries;
}

// Unpacks every entry on each call and returns the first one whose name matches exactly, for
// example "word/document.xml".
inline std::string partOf(const std::string& bytes, const std::string& name) {
  for (const Entry& entry : entriesOf(bytes)) {
    if (entry.name == name) return entry.content;
  }
  throw std::runtime_error("no part " + name);
}

/// A run of a paragraph as a reader sees it.
struct Run {
  // Only w:t and w:tab add text: a w:tab becomes "\t", and other run children such as w:br add
  // nothing.
  std::string text;  // w:t joined, w:tab as "\t"
  bool bold = false;
  // Empty when the run has no w:rPr or no w:rFonts, because pugixml gives empty results for
  // missing nodes.
  std::string font;  // w:rFonts/@w:ascii
  // Presence alone sets it: unlike bold, a w:val on w:i is not read.
  bool italic = false;
};

// text joins every run, while runs keeps only the runs whose text is not empty.
struct Paragraph {
  std::string text;
  std::string style;  // w:pPr/w:pStyle/@w:val
  std::vector<Run> runs;
  bool sectionBreak = false;
};

// Descends through every child other than w:r, w:del and w:pPr. Runs inside insertions, hyperlinks
// or other wrappers are therefore gathered in document order, while deleted runs and paragraph
// properties are skipped.
inline void collectRuns(const pugi::xml_node& container, Paragraph& paragraph) {
  for (pugi::xml_node child : container.children()) {
    std::string name = child.name();
    if (name == "w:r") {
      Run run;
      pugi::xml_node properties = child.child("w:rPr");
      pugi::xml_node bold = properties.child("w:b");
      // A w:b without w:val counts as bold, because as_string then returns "true". Only "0" and
      // "false" turn bold off, so "1", "true" or "on" all leave it on.
      run.bold = bold && std::string(bold.attribute("w:val").as_string("true")) != "0" &&
                 std::string(bold.attribute("w:val").as_string("true")) != "false";
      run.italic = static_cast<bool>(properties.child("w:i"));
      run.font = properties.child("w:rFonts").attribute("w:ascii").as_string();
      for (pugi::xml_node part : child.children()) {
        if (std::string(part.name()) == "w:t") run.text += part.text().get();
        if (std::string(part.name()) == "w:tab") run.text += "\t";
      }
      paragraph.text += run.text;
      if (!run.text.empty()) paragraph.runs.push_back(run);
    } else if (name != "w:del" && name != "w:pPr") {
      collectRuns(child, paragraph);
    }
  }
}

/// The paragraphs of the body, tables included, in order.
inline std::vector<Paragraph> paragraphsOf(const std::string& docx) {
  pugi::xml_document xml;
  std::string main = partOf(docx, "word/document.xml");
  // parse_ws_pcdata keeps text nodes that are only whitespace, so a w:t holding just spaces keeps
  // them in the run text.
  if (!xml.load_buffer(main.data(), main.size(), pugi::parse_default | pugi::parse_ws_pcdata)) {
    throw std::runtime_error("document.xml is not well-formed");
  }
  std::vector<Paragraph> paragraphs;
  // Takes paragraphs at any depth under w:body, including table cells, and leaves out paragraphs
  // inside text boxes.
  for (pugi::xpath_node node : xml.select_nodes("//w:body//w:p[not(ancestor::w:txbxContent)]")) {
    Paragraph paragraph;
    // Empty when the paragraph has no w:pPr/w:pStyle.
    paragraph.style = node.node().child("w:pPr").child("w:pStyle").attribute("w:val").as_string();
    paragraph.sectionBreak = static_cast<bool>(node.node().child("w:pPr").child("w:sectPr"));
    collectRuns(node.node(), paragraph);
    paragraphs.push_back(std::move(paragraph));
  }
  return paragraphs;
}

// Returns one string per paragraph from paragraphsOf, in the same order, so empty paragraphs give
// empty strings.
inline std::vector<std::string> textsOf(const std::string& docx) {
  std::vector<std::string> texts;
  for (const Paragraph& paragraph : paragraphsOf(docx)) texts.push_back(paragraph.text);
  return texts;
}

}  // namespace zav::docx::test
