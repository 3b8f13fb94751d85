/*
 * Turns a table name into a path and falls back to a case-insensitive match inside the target
 * folder.
 */
#include "TablePath.h"

#include <cctype>
#include <string>
#include <system_error>

#include "AsciiCase.h"
#include "DbError.h"

namespace zav::db {

std::filesystem::path resolveTablePath(const std::filesystem::path& folder, std::string_view name) {
  std::string text(name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  // This also catches a name of nothing but spaces, since the trimming above leaves it empty.
  if (text.empty()) throw DbError("Numele tabelului lipseste.");
  for (auto& c : text) {
    if (c == '\\') c = '/';
  }
  std::filesystem::path path(text);
  // An extension the user wrote is kept; only a bare name such as "clienti" becomes "clienti.dbf".
  if (!path.has_extension()) path += ".dbf";
  // An absolute name ignores `folder` entirely.
  if (path.is_relative()) path = folder / path;
  path = path.lexically_normal();

  std::error_code ec;
  // An error from exists counts as absent, so the folder scan below still runs.
  if (std::filesystem::exists(path, ec)) return path;
  const std::string wanted = path.filename().string();
  // If the folder cannot be opened, the loop never runs and the path is returned as written.
  std::filesystem::directory_iterator entry(path.parent_path(), ec);
  for (; !ec && entry != std::filesystem::directory_iterator(); entry.increment(ec)) {
    // When several names differ only in case, the first one in directory order wins.
    if (equalIgnoringAsciiCase(entry->path().filename().string(), wanted)) return entry->path();
  }
  return path;
}

}  // namespace zav::db
