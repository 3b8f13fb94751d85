/*
 * Opens a .docx held in memory with libzip, finds and checks its main document part, and writes a
 * new package in which only that part differs. The constructor refuses renamed .doc and .rtf files
 * by their leading bytes, then opens the zip read-only with consistency checks. findMainPart must
 * run before checkContentType, because the latter reads mainPart_. read caps the size of every
 * part it reads. withMainPart copies each entry of the open archive into a fresh in-memory zip.
 * Every failure ends in a DocxError carrying a message for the user.
 */
#include "DocxPackage.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <vector>

#include "DocxError.h"

namespace zav::docx {

namespace {

// Caps on the uncompressed bytes read from one part, so a small zip cannot expand into an
// unbounded allocation: 4u << 20 is 4 MiB and 128u << 20 is 128 MiB.
constexpr std::size_t kMaxSmallPart = 4u << 20;   // relationships and content types
constexpr std::size_t kMaxMainPart = 128u << 20;  // the document's text

constexpr std::string_view kTransitionalOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr std::string_view kStrictOfficeDocument =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
constexpr std::string_view kDocumentContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
// A main part whose type begins with this prefix gets the macro message instead of the general
// one.
constexpr std::string_view kMacroContentTypeStart = "application/vnd.ms-word.";

// The deleters release sources and open part files on every exit, including the throws from
// invalid().
struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

struct FileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

/// A libzip error structure freed on every path.
class ZipErrorHolder {
 public:
  ZipErrorHolder() { zip_error_init(&error_); }
  ~ZipErrorHolder() { zip_error_fini(&error_); }
  ZipErrorHolder(const ZipErrorHolder&) = delete;
  ZipErrorHolder& operator=(const ZipErrorHolder&) = delete;
  zip_error_t* get() { return &error_; }
  std::string text() { return zip_error_strerror(&error_); }
  int code() { return zip_error_code_zip(&error_); }

 private:
  zip_error_t error_;
};

// substr clamps to the text's length, so a text shorter than the prefix just compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Lengths must match first; letters are then folded byte by byte with tolower on unsigned values.
bool equalNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Searches for the last "." or "/", so a dot in a folder name does not count: "word/document.xml"
// gives "xml", and "a.b/doc" gives "".
std::string lowerExtension(std::string_view name) {
  std::size_t dot = name.find_last_of("./");
  if (dot == std::string_view::npos || name[dot] != '.') return {};
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

/// A relationship target of the package's root, as a part name: "/word/document.xml" and
/// "./word/document.xml" give "word/document.xml".
std::string rootTarget(std::string_view target) {
  while (!target.empty() && target.front() == '/') target.remove_prefix(1);
  while (startsWith(target, "./")) target.remove_prefix(2);
  return std::string(target);
}

// A part that fails to parse yields an empty document. Its empty document_element means the
// callers' loops find no entries, and they report the missing main part or type.
pugi::xml_document parseXml(const std::string& bytes) {
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default)) return {};
  return document;
}

/// The local part of an element name ("Relationship" of "r:Relationship").
std::string_view localName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

}  // namespace

// zip_discard closes without writing anything, for the read-only archive as for a writer abandoned
// on error.
void DocxPackage::ZipCloser::operator()(zip* archive) const { zip_discard(archive); }

DocxPackage::DocxPackage(std::string_view bytes, std::string label) : label_(std::move(label)) {
  // These checks run before libzip, so a renamed file is named for what it is rather than reported
  // as a zip error.
  if (startsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    throw DocxError("Fisierul nu este un document DOCX, ci un document Word 97-2003 (.doc) "
                    "redenumit. Deschideti-l si salvati-l in format DOCX:\r\n" + label_);
  }
  if (startsWith(bytes, "{\\rtf")) {
    throw DocxError("Fisierul nu este un document DOCX, ci un document RTF redenumit. "
                    "Deschideti-l si salvati-l in format DOCX:\r\n" + label_);
  }
  ZipErrorHolder error;
  // The source reads the caller's bytes in place, and the 0 flag means libzip never frees them;
  // this is why the bytes must outlive the package.
  SourcePtr source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, error.get()));
  if (!source) invalid(error.text());
  // If the open fails, source is not yet released, so SourcePtr frees it. ZIP_ER_NOZIP gets a
  // short message of its own.
  zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, error.get());
  if (archive == nullptr) {
    invalid(error.code() == ZIP_ER_NOZIP ? std::string("nu este o arhiva zip") : error.text());
  }
  source.release();  // the archive owns it now
  archive_.reset(archive);
  // findMainPart sets mainPart_, which checkContentType then reads.
  findMainPart();
  checkContentType();
}

DocxPackage::~DocxPackage() = default;

void DocxPackage::invalid(const std::string& detail) const {
  std::string message = "Fisierul nu este un document DOCX valid:\r\n" + label_;
  if (!detail.empty()) message += "\r\n(" + detail + ")";
  throw DocxError(message);
}

void DocxPackage::strict() const {
  throw DocxError("Documentul este salvat in formatul Strict Open XML, pe care programul nu il "
                  "poate completa. Salvati-l ca document DOCX obisnuit:\r\n" + label_);
}

// Finds the part regardless of case and reads it in 64 KiB chunks. The limit is checked before
// each append: with kMaxSmallPart, a part of exactly 4 MiB is read, and one byte more fails.
std::string DocxPackage::read(std::string_view name, std::size_t limit) const {
  zip_int64_t index = zip_name_locate(archive_.get(), std::string(name).c_str(), ZIP_FL_NOCASE);
  if (index < 0) invalid("lipseste partea " + std::string(name));
  std::unique_ptr<zip_file_t, FileClose> file(
      zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
  if (!file) invalid(std::string(name) + ": " + zip_strerror(archive_.get()));
  std::string content;
  char buffer[65536];
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
    if (n < 0) invalid(std::string(name) + ": " + zip_file_strerror(file.get()));
    if (n == 0) break;
    if (content.size() + static_cast<std::size_t>(n) > limit) {
      invalid(std::string(name) + " este prea mare");
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

std::string DocxPackage::readMainPart() const { return read(mainPart_, kMaxMainPart); }

// Takes the first transitional officeDocument relationship. A strict one is only remembered, so a
// package with only strict relationships gets the strict message, and one with neither is invalid.
void DocxPackage::findMainPart() {
  pugi::xml_document relationships = parseXml(read("_rels/.rels", kMaxSmallPart));
  bool strictFound = false;
  for (pugi::xml_node node : relationships.document_element().children()) {
    if (localName(node) != "Relationship") continue;
    std::string_view type = node.attribute("Type").value();
    if (type == kTransitionalOfficeDocument) {
      mainPart_ = rootTarget(node.attribute("Target").value());
      if (mainPart_.empty()) invalid("documentul principal nu are nume");
      return;
    }
    strictFound = strictFound || type == kStrictOfficeDocument;
  }
  if (strictFound) strict();
  invalid("lipseste documentul principal");
}

// An Override naming the main part wins and stops the search. A Default for its extension is used
// only while no type is set, so the first matching Default stands unless an Override follows.
void DocxPackage::checkContentType() const {
  pugi::xml_document types = parseXml(read("[Content_Types].xml", kMaxSmallPart));
  std::string contentType;
  const std::string extension = lowerExtension(mainPart_);
  for (pugi::xml_node node : types.document_element().children()) {
    if (localName(node) == "Override" &&
        equalNoCase(rootTarget(node.attribute("PartName").value()), mainPart_)) {
      contentType = node.attribute("ContentType").value();
      break;
    }
    if (localName(node) == "Default" && contentType.empty() &&
        equalNoCase(node.attribute("Extension").value(), extension)) {
      contentType = node.attribute("ContentType").value();
    }
  }
  // Only the exact main document type passes. Any other type is refused, with the type named when
  // there is one.
  if (contentType == kDocumentContentType) return;
  if (startsWith(contentType, kMacroContentTypeStart)) {
    throw DocxError("Documentul contine macrocomenzi (format DOCM). Salvati-l ca document DOCX "
                    "fara macrocomenzi:\r\n" + label_);
  }
  invalid(contentType.empty() ? std::string("documentul principal nu are tip")
                              : "documentul principal este de tipul " + contentType);
}

std::string DocxPackage::withMainPart(std::string_view content) const {
  ZipErrorHolder error;
  // The new zip is built in an empty in-memory buffer source.
  SourcePtr output(zip_source_buffer_create(nullptr, 0, 0, error.get()));
  if (!output) throw DocxError("Documentul nu poate fi scris: " + error.text());
  zip_source_keep(output.get());  // kept after the archive writing into it is closed
  std::unique_ptr<zip, ZipCloser> writer(zip_open_from_source(output.get(), ZIP_TRUNCATE, error.get()));
  if (!writer) {
    zip_source_free(output.get());  // the reference the failed open did not take
    throw DocxError("Documentul nu poate fi scris: " + error.text());
  }
  // A throw leaves writer to ZipCloser, which discards the half-written archive.
  auto fail = [&](const char* what) {
    throw DocxError(std::string("Documentul nu poate fi scris (") + what + "): " +
                    zip_strerror(writer.get()));
  };
  const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    // ZIP_FL_ENC_RAW keeps the stored name bytes, so the copy does not re-encode them.
    const char* name = zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (name == nullptr || zip_stat_index(archive_.get(), index, 0, &stat) != 0) fail("citire");
    // Matched without regard to case, as read matched it when locating the part.
    const bool main = equalNoCase(name, mainPart_);
    // The other parts keep their compressed bytes; the main part is compressed again.
    zip_source_t* part = main ? zip_source_buffer(writer.get(), content.data(), content.size(), 0)
                              : zip_source_zip(writer.get(), archive_.get(), index,
                                               ZIP_FL_COMPRESSED, 0, -1);
    if (part == nullptr) fail(name);
    zip_int64_t added = zip_file_add(writer.get(), name, part, ZIP_FL_ENC_RAW);
    // zip_file_add takes ownership of the part only on success, so a failed add frees it here.
    if (added < 0) {
      zip_source_free(part);
      fail(name);
    }
    // The main part is compressed for speed: a filled document is written at every printing.
    const auto method = main ? ZIP_CM_DEFLATE : static_cast<zip_int32_t>(stat.comp_method);
    // Copied entries keep their original method, so their compressed bytes stay valid; the main
    // part is deflated at level 1. The modification time is carried over when the stat has one.
    if (zip_set_file_compression(writer.get(), static_cast<zip_uint64_t>(added), method,
                                 main ? 1 : 0) != 0 ||
        ((stat.valid & ZIP_STAT_MTIME) &&
         zip_file_set_mtime(writer.get(), static_cast<zip_uint64_t>(added), stat.mtime, 0) != 0)) {
      fail(name);
    }
  }
  // zip_close writes the archive into output, which survives the close because of zip_source_keep.
  if (zip_close(writer.get()) != 0) fail("inchidere");
  (void)writer.release();  // zip_close freed it

  zip_stat_t stat;
  // The finished buffer is reopened to copy it out. Its size must be known and read in a single
  // call; otherwise bytes stays empty and the function throws below.
  if (zip_source_open(output.get()) != 0) throw DocxError("Documentul nu poate fi scris.");
  std::string bytes;
  if (zip_source_stat(output.get(), &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
    bytes.resize(stat.size);
    zip_int64_t n = zip_source_read(output.get(), bytes.data(), bytes.size());
    if (n < 0 || static_cast<zip_uint64_t>(n) != stat.size) bytes.clear();
  }
  // The kept reference to output is released by SourcePtr when the function returns.
  zip_source_close(output.get());
  if (bytes.empty()) throw DocxError("Documentul nu poate fi scris.");
  return bytes;
}

}  // namespace zav::docx
