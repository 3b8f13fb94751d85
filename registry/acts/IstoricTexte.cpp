/*
 * Collects the texts of earlier acts so they can be reused. For a regime, it reads that regime's
 * id column from the act table, keeps each id once with the highest id first, then reads the lines
 * of all those ids from the regime table in one pass and rebuilds each text. Cadastral
 * descriptions come straight from the act rows, each kept once regardless of letter case.
 * CautaTexte filters either list by a case-insensitive substring.
 */
#include "IstoricTexte.h"

#include <QString>
#include <array>
#include <cstdio>
#include <set>
#include <unordered_set>

#include "EroareRegistru.h"
#include "RegimuriText.h"
#include "TDBFOperatie.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

struct RegimAles {
  std::string_view regim;
  std::string_view eticheta;
  std::string_view coloanaAsociata;  // empty: none
};

// Only the economic and technical regimes have an associated column; the query renames it
// ACTREG_VALUE so the reading loop finds it under one name whatever the regime.
constexpr std::array<RegimAles, 4> kRegimuri{{{"JURIDIC", "Regimul juridic", ""},
                                              {"ECONOM", "Regimul economic", "ACTREGE"},
                                              {"TEHNIC", "Regimul tehnic", "ACTREGT"},
                                              {"RETELE", "Retele edilitare", ""}}};

// Unlike EtichetaRegim, an unknown name is an error here, because its column name is needed to
// build the query.
const RegimAles& regimAles(std::string_view regim) {
  for (const auto& r : kRegimuri) {
    if (EgalFaraCaz(r.regim, regim)) return r;
  }
  throw EroareRegistru("Regim necunoscut: " + std::string(regim));
}

// "%.0f" prints the id without a fractional part, so 42.0 gives "42".
std::string textId(double id) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", id);
  return text;
}

QString majuscule(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper();
}

/// The first `numar` characters of a UTF-8 text.
std::string primeleCaractere(const std::string& text, std::size_t numar) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only bytes that start a character are counted, not the 10xxxxxx continuation bytes. For
    // numar=2 and "aăb", the start of "b" is the third start seen, so the result is "aă" with ă's
    // two bytes kept whole.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == numar) {
      return text.substr(0, i);
    }
  }
  // A text of numar characters or fewer comes back whole.
  return text;
}

}  // namespace

std::string EtichetaRegim(std::string_view regim) {
  for (const auto& r : kRegimuri) {
    if (EgalFaraCaz(r.regim, regim)) return std::string(r.eticheta);
  }
  return {};
}

std::vector<TextAnterior> TexteRegimAnterioare(ServiciiProgram& servicii,
                                               const std::filesystem::path& dataDir,
                                               std::string_view regim) {
  const RegimAles& r = regimAles(regim);
  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, false);
  const std::string coloana = CampIdRegim(r.regim);
  std::string sql = "SELECT " + coloana;
  if (!r.coloanaAsociata.empty()) sql += ", " + std::string(r.coloanaAsociata) + " AS ACTREG_VALUE";
  // The descending order puts the highest ids first, and the entries keep that order.
  auto acte = operatie.NouQuery(sql + " FROM \"Acte.dbf\" WHERE " + coloana + ">0 ORDER BY " +
                                coloana + " DESC");
  acte->open();

  struct Folosit {
    double id;
    std::string asociat;
  };
  std::vector<Folosit> folosite;
  std::set<double> iduri;
  auto id = acte->fieldByName(coloana);
  // fieldIndex is negative when no associated column was selected, and the entry's value is then
  // left empty.
  const int asociat = acte->fieldIndex("ACTREG_VALUE");
  for (; !acte->eof(); acte->next()) {
    // Several acts can share one text id; only the first row for an id is kept, so the order stays
    // by id.
    if (!iduri.insert(id.asFloat()).second) continue;
    folosite.push_back({id.asFloat(), asociat < 0 ? std::string() : acte->field(asociat).asString()});
  }

  // One pass over the regime table for every text, whatever their number.
  const auto linii = CitesteLiniiRegimuri(operatie, iduri);
  std::vector<TextAnterior> texte;
  for (const Folosit& f : folosite) {
    auto it = linii.find(f.id);
    // The first line kept for the id must be numbered 1; otherwise the text cannot be rebuilt from
    // its start.
    if (it == linii.end() || it->second.front().numar != 1) {
      throw EroareRegistru("Lipseste prima linie a regimului " + textId(f.id) + ".");
    }
    // The preview is the decoded first line alone, while the whole text is assembled from all of
    // the id's lines.
    texte.push_back({textId(f.id), DecodeazaTextRegim(it->second.front().continut),
                     TextDinLinii(f.id, it->second), f.asociat});
  }
  return texte;
}

std::vector<TextAnterior> DescrieriCadastraleAnterioare(ServiciiProgram& servicii,
                                                        const std::filesystem::path& dataDir) {
  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, false);
  auto acte = operatie.NouQuery(
      "SELECT IDACT, DESCR_OP FROM \"Acte.dbf\" WHERE DESCR_OP<>'' ORDER BY IDACT DESC");
  acte->open();
  auto descriere = acte->fieldByName("DESCR_OP");
  std::vector<TextAnterior> texte;
  std::unordered_set<std::u16string> vazute;
  for (; !acte->eof(); acte->next()) {
    std::string text(Taie(descriere.asString()));
    // Texts are compared in upper case, as UTF-16, so "Teren" and "TEREN" count once, and the
    // spelling of the highest IDACT is the one kept.
    if (text.empty() || !vazute.insert(majuscule(text).toStdU16String()).second) continue;
    texte.push_back({std::to_string(texte.size() + 1), primeleCaractere(text, 160), text, {}});
  }
  return texte;
}

std::vector<std::size_t> CautaTexte(const std::vector<TextAnterior>& texte, std::string_view cuvant) {
  const QString w = majuscule(Taie(cuvant));
  std::vector<std::size_t> gasite;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    // An empty word matches every text, so the whole list is returned.
    if (w.isEmpty() || majuscule(texte[i].text).contains(w)) gasite.push_back(i);
  }
  return gasite;
}

}  // namespace zav::registry
