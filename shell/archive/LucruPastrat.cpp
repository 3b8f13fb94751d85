/*
 * Writes and checks the mark file of a working folder that holds unsaved work; only the file's
 * existence counts, and its text is for whoever opens the folder.
 */
#include "LucruPastrat.h"

#include <fstream>
#include <system_error>

namespace zav::shell {

namespace fs = std::filesystem;

bool MarcheazaLucruPastrat(const fs::path& folderLucru, const fs::path& arhiva) {
  std::ofstream marcaj(folderLucru / kMarcajLucruPastrat, std::ios::binary | std::ios::trunc);
  marcaj << "Salvarea " << arhiva.string() << " nu a putut fi scrisa la inchidere.\n"
         << "Datele lucrate sunt in folderul Data de aici.\n";
  marcaj.close();
  // True only when the stream survived closing and the mark is found again.
  return static_cast<bool>(marcaj) && EsteLucruPastrat(folderLucru);
}

bool EsteLucruPastrat(const fs::path& folder) {
  std::error_code ec;
  return fs::exists(folder / kMarcajLucruPastrat, ec);
}

}  // namespace zav::shell
