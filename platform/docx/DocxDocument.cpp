/*
 * Loads a .docx into memory, parses its main part with pugixml and finds the keywords of its body,
 * then fills them in and writes the package back. fromBytes stores the bytes in Impl before load
 * builds a DocxPackage over them, because the package reads those bytes for its whole life. load
 * parses the main part, checks its root, and collects the body's paragraphs and their keywords.
 * replace edits those same paragraphs through the found positions, so it runs once and after load.
 * bytes serialises the tree and has the package copy every other part around it.
 */
#include "DocxDocument.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

#include "DocxError.h"
#include "DocxPackage.h"
#include "KeywordFinder.h"
#include "KeywordGroups.h"
#include "ParagraphEditor.h"
#include "ParagraphText.h"
#include "SystemReason.h"
#include "WordNames.h"
#include "XmlText.h"

namespace zav::docx {

namespace {

constexpr std::string_view kTransitionalMain =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kStrictMain = "http://purl.oclc.org/ooxml/wordprocessingml/main";

/// Deeper nesting than any real document has; refused so that no walk runs out of stack.
constexpr std::size_t kMaxDepth = 400;

// Whitespace-only text, declarations, comments and processing instructions are kept, so writing
// the tree back loses none of them; parse_ws_pcdata keeps a run text made only of spaces.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol |
                                   pugi::parse_ws_pcdata | pugi::parse_declaration |
                                   pugi::parse_comments | pugi::parse_pi;

// Walks with an explicit stack instead of recursion, so measuring a deep part cannot itself
// overflow the call stack. Only nodes that have children are pushed, since a leaf adds no depth.
// It returns true as soon as a node with children lies more than 400 levels below the root.
bool tooDeep(const pugi::xml_node& root) {
  std::vector<std::pair<pugi::xml_node, std::size_t>> pending{{root, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxDepth) return true;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.first_child()) pending.emplace_back(child, depth + 1);
    }
  }
  return false;
}

// Collects pugixml's output in memory, so the main part can be passed to DocxPackage::withMainPart
// as a string.
class StringWriter : public pugi::xml_writer {
 public:
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

}  // namespace

struct DocxDocument::Impl {
  std::string bytes;  // the file, which the package reads
  std::unique_ptr<DocxPackage> package;
  pugi::xml_document xml;
  // Built by checkRoot from the root's prefix; every element name looked up in the body goes
  // through it.
  WordNames names;
  // FoundKeyword::paragraph indexes into this list, and replace edits these paragraphs in place.
  std::vector<ParagraphText> paragraphs;
  std::vector<FoundKeyword> found;
  std::vector<Keyword> keywords;
  bool replaced = false;

  void load(std::string label);
  void checkRoot();
};

void DocxDocument::Impl::load(std::string label) {
  package = std::make_unique<DocxPackage>(bytes, std::move(label));
  const std::string main = package->readMainPart();
  pugi::xml_parse_result parsed = xml.load_buffer(main.data(), main.size(), kParseOptions);
  // invalid and strict both throw, so each failed check ends the load here.
  if (!parsed) package->invalid(package->mainPart() + ": " + parsed.description());
  if (tooDeep(xml)) package->invalid(package->mainPart() + ": prea multe niveluri");
  checkRoot();
  // The text is written back as UTF-8, whatever encoding the part was in.
  for (pugi::xml_node node : xml.children()) {
    if (node.type() == pugi::node_declaration && node.attribute("encoding")) {
      node.attribute("encoding").set_value("UTF-8");
    }
  }
  // The body is looked up under the prefix that checkRoot found on the root.
  pugi::xml_node body = xml.document_element().child(names.name("body").c_str());
  paragraphs = bodyParagraphs(body, names);
  found = findKeywords(paragraphs);
  keywords.reserve(found.size());
  // keywords() exposes only text and key, in the same order as found, so replacements[i] lines up
  // with found[i].
  for (const FoundKeyword& keyword : found) keywords.push_back({keyword.text, keyword.key});
}

// Reads the namespace bound to the root's own prefix: a root named "w:document" looks up the
// attribute "xmlns:w", and an unprefixed root looks up "xmlns". The strict namespace gets its own
// message first. Any other namespace, or a local name other than "document", is refused.
void DocxDocument::Impl::checkRoot() {
  pugi::xml_node root = xml.document_element();
  std::string_view name = root.name();
  std::size_t colon = name.find(':');
  std::string prefix(colon == std::string_view::npos ? std::string_view() : name.substr(0, colon));
  std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
  std::string_view space =
      root.attribute((prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix).c_str()).value();
  if (space == kStrictMain) package->strict();
  if (space != kTransitionalMain || local != "document") {
    package->invalid(package->mainPart() + ": nu este un document WordprocessingML");
  }
  names = WordNames(prefix);
}

DocxDocument::DocxDocument(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DocxDocument::DocxDocument(DocxDocument&&) noexcept = default;
DocxDocument& DocxDocument::operator=(DocxDocument&&) noexcept = default;
DocxDocument::~DocxDocument() = default;

DocxDocument DocxDocument::open(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // errno is read right after the failed open, so the system's reason reaches the message.
  if (!in) {
    throw DocxError("Fisierul nu poate fi citit:\r\n" + file.string() + "\r\n(" +
                    zav::db::systemReason(errno) + ")");
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw DocxError("Fisierul nu poate fi citit:\r\n" + file.string());
  return fromBytes(std::move(content).str(), file.string());
}

DocxDocument DocxDocument::fromBytes(std::string bytes, std::string label) {
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  impl->load(std::move(label));
  return DocxDocument(std::move(impl));
}

const std::vector<Keyword>& DocxDocument::keywords() const { return impl_->keywords; }

void DocxDocument::replace(const std::vector<Replacement>& replacements) {
  // A count that differs from keywords(), or a second call, is treated as a programming error
  // (logic_error), not as a DocxError for the user.
  if (impl_->replaced || replacements.size() != impl_->found.size()) {
    throw std::logic_error("DocxDocument::replace: one replacement per keyword, once");
  }
  // The flag is set before any editing, so a call that throws partway still blocks a later call.
  impl_->replaced = true;
  // Within a paragraph the keywords are replaced from the last to the first, so the positions of
  // those before stay valid.
  std::map<std::pair<std::size_t, std::size_t>, std::size_t, std::greater<>> order;
  // The map is keyed by (paragraph, begin) in descending order. For example, keywords at (0,3),
  // (2,5) and (2,20) are edited in the order (2,20), (2,5), (0,3). Keys never repeat, because
  // found keywords do not overlap.
  for (std::size_t i = 0; i < impl_->found.size(); ++i) {
    order.emplace(std::pair{impl_->found[i].paragraph, impl_->found[i].begin}, i);
  }
  pugi::xml_node body = impl_->xml.document_element().child(impl_->names.name("body").c_str());
  KeywordGroups groups(body, impl_->names, impl_->paragraphs, impl_->found);
  std::vector<bool> blank;
  blank.reserve(replacements.size());
  for (const Replacement& replacement : replacements) {
    blank.push_back(isBlankText(replacement.text));
  }
  // decide must run first, because dropped, unwrapPrinted and removeDropped all read each group's
  // printed flag.
  groups.decide(blank);
  groups.unwrapPrinted();
  ParagraphEditor editor(impl_->names);
  for (const auto& [position, i] : order) {
    const FoundKeyword& keyword = impl_->found[i];
    // A keyword of a group that goes is only emptied: its line breaks must not split the group.
    const bool dropped = groups.dropped(i);
    // A dropped keyword gets empty text and no bold, since it leaves nothing to format.
    editor.replace(impl_->paragraphs[keyword.paragraph], keyword.begin, keyword.end,
                   dropped ? std::string() : cleanValueText(replacements[i].text),
                   replacements[i].bold && !dropped);
  }
  // Dropped groups are removed only after every keyword is edited, so no edit works on nodes that
  // have already left the tree.
  groups.removeDropped();
}

// May be called before or after replace. format_raw adds no indentation, so the document's
// whitespace is unchanged. encoding_utf8 matches the declaration that load rewrote.
std::string DocxDocument::bytes() const {
  StringWriter writer;
  impl_->xml.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return impl_->package->withMainPart(writer.out);
}

}  // namespace zav::docx
