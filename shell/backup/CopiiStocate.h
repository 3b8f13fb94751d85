#pragma once
// The copies the backup server lists (its Stoc.dbf), read for the check that follows an upload:
// the protocol has no key that confirms an upload, so a copy counts as stored only when the
// list taken after the upload holds a copy that the list taken before it did not, with the
// remark that was sent.

#include <filesystem>
#include <string>
#include <vector>

namespace zav::shell {

struct CopieStocata {
  std::string id;           // IDSTOC as text
  std::string observatii;   // OBS, without trailing blanks
};

/// The rows of the list `stoc` (a Stoc.dbf the server sent), in its order. Throws the
/// database's error for a table it cannot read.
std::vector<CopieStocata> CitesteCopiiStocate(const std::filesystem::path& stoc);

/// True when `dupa` holds a copy whose id `inainte` does not hold and whose remark is
/// `observatii` (blanks around them ignored).
bool ContineCopieNoua(const std::vector<CopieStocata>& inainte, const std::vector<CopieStocata>& dupa,
                      const std::string& observatii);

}  // namespace zav::shell
