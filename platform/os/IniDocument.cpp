/*
 * Keeps an INI text as its list of lines and edits it in place. parse splits the text into lines,
 * find walks them to locate a section and a key inside it, value and setValue build on find, and
 * text joins the lines back. Section headers, keys and comments are recognised afresh on each
 * lookup, so lines that match none of them pass through unchanged. setValue checks its arguments
 * before touching the lines, so a refused call leaves the document as it was.
 */
#include "IniDocument.h"

#include "OsError.h"

namespace zav::os {

namespace {

constexpr std::string_view kBlanks = " \t";

// An all-blank text gives an empty view; otherwise the span from the first to the last character
// that is not a space or tab, so "  a b\t" gives "a b".
std::string_view trim(std::string_view text) {
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Only A to Z are folded, so any byte outside ASCII, such as part of a UTF-8 accented letter, must
// match exactly.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

/// The name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
  auto text = trim(line);
  // After trimming, a line must start with "[" and hold at least one more character to be a
  // header.
  if (text.size() < 2 || text.front() != '[') return std::nullopt;
  // Text after the first "]" is ignored, so "[Main] ; note" names "Main"; "[]" gives an empty name
  // and "[ab" is no header.
  auto close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(text.substr(1, close - 1));
}

bool isComment(std::string_view line) {
  auto text = trim(line);
  return !text.empty() && (text.front() == ';' || text.front() == '#');
}

/// The key of a "key=value" line, or nullopt for any other line.
std::optional<std::string_view> keyName(std::string_view line) {
  // Comments are ruled out first, so "; a=b" is not read as the key "; a".
  if (isComment(line)) return std::nullopt;
  auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // The key is everything before the first "=", trimmed, so " Port = 5" gives "Port".
  return trim(line.substr(0, equals));
}

void refuseLineBreaks(std::string_view what, std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    throw OsError("Valoarea pentru " + std::string(what) +
                  " nu poate contine sfarsit de linie in fisierul de setari.");
  }
}

}  // namespace

// Splits on LF and drops one CR before it, so LF and CR LF files give the same lines. A final line
// end adds no empty line, because the loop stops once the text is used up; an empty text gives no
// lines.
IniDocument IniDocument::parse(std::string_view text) {
  IniDocument document;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    document.lines_.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return document;
}

std::string IniDocument::text() const {
  std::string out;
  for (const auto& line : lines_) {
    out += line;
    // Every line, the last included, gets CR LF, so a parsed text that lacked a final line end
    // gains one.
    out += "\r\n";
  }
  return out;
}

// Lines before the wanted section are skipped, its first header opens it, and the next header of
// any name closes it. keyLine is set only when the key appears before the section closes;
// sectionLine stays empty when no header matches.
IniDocument::Location IniDocument::find(std::string_view section, std::string_view key) const {
  Location where;
  bool inside = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (auto name = sectionName(lines_[i])) {
      if (inside) return where;  // the section ended without the key
      if (equalsIgnoringCase(*name, section)) {
        inside = true;
        where.sectionLine = i;
        where.sectionEnd = i + 1;
      }
      continue;
    }
    if (!inside) continue;
    // Blank lines do not move sectionEnd, but comments do. For "[A]", "x=1", "" the end is 2, so
    // an added key goes before the trailing blank line.
    if (!trim(lines_[i]).empty()) where.sectionEnd = i + 1;
    auto name = keyName(lines_[i]);
    if (name && equalsIgnoringCase(*name, key)) {
      where.keyLine = i;
      return where;
    }
  }
  return where;
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
  auto where = find(section, key);
  if (!where.keyLine) return std::nullopt;
  std::string_view line = lines_[*where.keyLine];
  // The line holds "=", since keyName matched it; the value is everything after the first "=", so
  // "a=b=c" gives "b=c".
  return std::string(trim(line.substr(line.find('=') + 1)));
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
  // A line break in any part would split the written line into several when the text is read back.
  refuseLineBreaks("sectiune", section);
  refuseLineBreaks(key, key);
  refuseLineBreaks(key, value);
  // Such names could not be found again by find: a "]" ends the header early, an "=" splits the
  // key, and a key starting with "[", ";" or "#" reads as a header or a comment.
  if (trim(section) != section || section.empty() || section.find(']') != std::string_view::npos ||
      trim(key) != key || key.empty() || key.find('=') != std::string_view::npos ||
      key.front() == '[' || key.front() == ';' || key.front() == '#') {
    throw OsError("Nume de sectiune sau de cheie nepermis in fisierul de setari: [" +
                  std::string(section) + "] " + std::string(key));
  }
  auto where = find(section, key);
  if (where.keyLine) {
    std::string& line = lines_[*where.keyLine];
    // The line is rebuilt from the existing key's trimmed spelling, so " PORT = 1" set through
    // "port" becomes "PORT=" and the new value.
    line = std::string(trim(line.substr(0, line.find('=')))) + "=" + std::string(value);
    return;
  }
  std::string newLine = std::string(key) + "=" + std::string(value);
  if (where.sectionLine) {
    // Inserts just after the section's last non-blank line, before any blank lines that separate
    // it from the next section.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(where.sectionEnd), newLine);
    return;
  }
  lines_.push_back("[" + std::string(section) + "]");
  lines_.push_back(newLine);
}

}  // namespace zav::os
