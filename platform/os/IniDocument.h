#pragma once
// The text of an INI settings file: sections in brackets and KEY=value lines. Sections and keys
// are found without regard to letter case; every other line (comments, blank lines, lines this
// code does not understand) is kept as it was when a value is written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav::os {

class IniDocument {
 public:
  /// Parses UTF-8 text with LF or CR LF line ends.
  static IniDocument parse(std::string_view text);

  /// The text with CR LF line ends (UTF-8).
  std::string text() const;

  /// The value of the key, blanks around it removed; nullopt when the section or key is missing.
  /// The first occurrence counts when a key or section is repeated.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;

  /// Sets the value, keeping the key's existing spelling; adds the key at the end of its section,
  /// or the section at the end of the text, when missing. A section, key or value holding a line
  /// break, or a section or key that could not be read back, throws OsError.
  void setValue(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Location {
    std::optional<std::size_t> sectionLine;  // the "[section]" line
    std::optional<std::size_t> keyLine;
    std::size_t sectionEnd = 0;              // one past the section's last non-blank line
  };
  Location find(std::string_view section, std::string_view key) const;

  std::vector<std::string> lines_;
};

}  // namespace zav::os
