/*
 * Reads the server's list of stored copies from a dBase table, and decides whether an upload added
 * a copy. A row counts when its id is new and its remark matches the one sent, once both remarks
 * are brought to the server's form.
 */
#include "CopiiStocate.h"

#include <algorithm>
#include <string_view>

#include "Connection.h"
#include "Cp1250.h"
#include "Query.h"

namespace zav::shell {

namespace {

/// A remark as the server keeps it: in code page 1250 (where the cedilla and comma-below
/// letters are one byte), without the blanks around it.
std::string dePotrivit(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Text the code page cannot hold stays in UTF-8, so such a remark can only match a stored remark
  // with the same bytes.
  return cp1250::canEncode(text) ? cp1250::fromUtf8(text) : std::string(text);
}

}  // namespace

std::vector<CopieStocata> CitesteCopiiStocate(const std::filesystem::path& stoc) {
  // The connection opens the table's folder, and the query names the table file by its full path.
  db::Connection conexiune(stoc.parent_path());
  db::Query lista(conexiune);
  lista.setSqlLines({"SELECT IDSTOC, OBS", "FROM \"" + stoc.string() + "\""});
  lista.open();
  std::vector<CopieStocata> copii;
  for (lista.first(); !lista.eof(); lista.next()) {
    copii.push_back({lista.fieldByName("IDSTOC").asString(), lista.fieldByName("OBS").asString()});
  }
  return copii;
}

bool ContineCopieNoua(const std::vector<CopieStocata>& inainte, const std::vector<CopieStocata>& dupa,
                      const std::string& observatii) {
  auto existaInainte = [&inainte](const CopieStocata& copie) {
    return std::any_of(inainte.begin(), inainte.end(),
                       [&copie](const CopieStocata& veche) { return veche.id == copie.id; });
  };
  const std::string cautata = dePotrivit(observatii);
  return std::any_of(dupa.begin(), dupa.end(), [&](const CopieStocata& copie) {
    return dePotrivit(copie.observatii) == cautata && !existaInainte(copie);
  });
}

}  // namespace zav::shell
