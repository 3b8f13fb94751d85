/*
 * Stores and reads back the regime texts of acts in Regimuri.dbf. CodificaTextRegim splits a text
 * into escaped chunks of at most 99 characters, and ScrieRegim writes each as a row numbered from
 * 1 and ending in "#". Reading collects the rows of an id, TextDinLinii checks that the numbers
 * run 1, 2, 3 … and DecodeazaTextRegim undoes the escapes of each line. CitesteTextRegim follows
 * an act's id column and falls back to the legacy text columns. StergeRegimNefolosit deletes a
 * text only when no act column refers to it.
 */
#include "RegimuriText.h"

#include <algorithm>
#include <cstdio>

#include "CatalogColoane.h"
#include "EroareRegistru.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

// Counted in characters as Caractere counts them, not in bytes, and without the "#" added on
// writing.
constexpr std::size_t kLungimeBucata = 99;
// The largest LINIA number ScrieRegim will write.
constexpr int kLiniiMaxim = 999999;

std::string textId(double id) {
  char text[32];
  // "%.0f" prints the id as a whole number without an exponent, e.g. 12 gives "12", for error
  // messages.
  std::snprintf(text, sizeof text, "%.0f", id);
  return text;
}

/// The stored form of one character (a whole UTF-8 sequence is one character).
std::string codifica(std::string_view caracter) {
  // A multi-byte UTF-8 sequence passes through unchanged; only single bytes can need escaping.
  if (caracter.size() != 1) return std::string(caracter);
  unsigned char c = static_cast<unsigned char>(caracter[0]);
  switch (c) {
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\\': return "\\\\";
    default: break;
  }
  // Other control bytes become \xHH, e.g. byte 7 gives "\x07", so in the stored form a backslash
  // always starts an escape.
  if (c < 32) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    return text;
  }
  return std::string(caracter);
}

std::size_t lungimeSecventa(unsigned char primul) {
  // The length comes from the lead byte alone; any byte below 0xC0, including a stray continuation
  // byte, counts as one, so the loop always advances.
  if (primul >= 0xF0) return 4;
  if (primul >= 0xE0) return 3;
  if (primul >= 0xC0) return 2;
  return 1;
}

int cifraHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

const std::string& regimCanonic(std::string_view regim) {
  // Built once; the reference returned points into this static vector and stays valid.
  static const std::vector<std::string> nume(NumeRegimuri().begin(), NumeRegimuri().end());
  for (const auto& n : nume) {
    // The match ignores case and returns the catalog's own spelling, so column names are always
    // built from one spelling.
    if (EgalFaraCaz(n, regim)) return n;
  }
  throw EroareRegistru("Regim necunoscut: " + std::string(regim));
}

}  // namespace

void CreeazaRegimuri(const std::filesystem::path& dataDir) {
  db::Connection conexiune(dataDir);
  // An existing file is left as it is, so repeated calls create nothing.
  if (conexiune.tableExists(TabelRegimuri().fisier)) return;
  db::Query query(conexiune);
  query.setSql("CREATE TABLE \"" + (dataDir / TabelRegimuri().fisier).string() + "\" (" +
               DefinitiiSql(TabelRegimuri().coloane, ", ") + ")");
  query.execSql();
}

double UrmatorulIdRegim(TDBFOperatie& operatie) {
  auto query = operatie.NouQuery("SELECT MAX(IDREG) AS MAXID FROM \"Regimuri.dbf\"");
  query->open();
  return query->fieldByName("MAXID").asFloat() + 1;
}

std::vector<std::string> CodificaTextRegim(std::string_view text) {
  std::vector<std::string> bucati;
  std::string bucata;
  std::size_t caractereBucata = 0;
  for (std::size_t i = 0; i < text.size();) {
    // min keeps a sequence cut short at the end of the text within bounds.
    std::size_t n = std::min(lungimeSecventa(static_cast<unsigned char>(text[i])), text.size() - i);
    std::string piesa = codifica(text.substr(i, n));
    i += n;
    std::size_t caracterePiesa = Caractere(piesa);
    // A chunk closes before a piece that would take it past 99 characters, so an escape is never
    // split across rows; e.g. with 97 characters already in the chunk, a 4-character "\x07" starts
    // the next one.
    if (caractereBucata + caracterePiesa > kLungimeBucata) {
      bucati.push_back(std::move(bucata));
      bucata.clear();
      caractereBucata = 0;
    }
    bucata += piesa;
    caractereBucata += caracterePiesa;
  }
  // An empty text yields no chunks, so ScrieRegim writes no row.
  if (!bucata.empty()) bucati.push_back(std::move(bucata));
  return bucati;
}

void ScrieRegim(TDBFOperatie& operatie, std::string_view text, double id) {
  if (id < 1 || id > kIdRegimMaxim) {
    throw EroareRegistru("Identificator de regim in afara intervalului.");
  }
  auto bucati = CodificaTextRegim(text);
  // Both checks run before the first insert, so a refused text leaves no rows behind.
  if (bucati.size() > static_cast<std::size_t>(kLiniiMaxim)) {
    throw EroareRegistru("Textul depaseste capacitatea campului Linia.");
  }
  auto query = operatie.NouQuery(
      "INSERT INTO \"Regimuri.dbf\" (IDREG,LINIA,CONTINUT) VALUES (:IDREG,:LINIA,:CONTINUT)");
  // One query is reused for every row with fresh parameters; LINIA starts at 1, as TextDinLinii
  // requires.
  for (std::size_t linie = 0; linie < bucati.size(); ++linie) {
    query->params().setFloat("IDREG", id);
    query->params().setFloat("LINIA", static_cast<double>(linie + 1));
    // DecodeazaTextRegim refuses a line that does not end in "#".
    query->params().setText("CONTINUT", bucati[linie] + "#");
    query->execSql();
  }
}

std::string DecodeazaTextRegim(std::string_view linie) {
  if (linie.empty() || linie.back() != '#') {
    throw EroareRegistru("Format de text de regim nerecunoscut.");
  }
  linie.remove_suffix(1);
  std::string text;
  for (std::size_t i = 0; i < linie.size(); ++i) {
    if (linie[i] != '\\') {
      text += linie[i];
      continue;
    }
    // A backslash as the last character of the chunk has no escape letter after it.
    if (++i >= linie.size()) throw EroareRegistru("Fragment de regim incomplet.");
    switch (linie[i]) {
      case 't': text += '\t'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case '\\': text += '\\'; break;
      case 'x': {
        // Two characters must follow the x; e.g. "\x0" at the end of the chunk throws.
        if (linie.size() - i - 1 < 2) throw EroareRegistru("Fragment de regim incomplet.");
        int mare = cifraHex(linie[i + 1]);
        int mic = cifraHex(linie[i + 2]);
        if (mare < 0 || mic < 0) {
          throw EroareRegistru("Secventa de text de regim nerecunoscuta.");
        }
        // The two digits rebuild the byte, e.g. "\x1F" gives 31.
        text += static_cast<char>(mare * 16 + mic);
        i += 2;
        break;
      }
      default: throw EroareRegistru("Secventa de text de regim nerecunoscuta.");
    }
  }
  return text;
}

std::string CitesteRegim(TDBFOperatie& operatie, double id) {
  // An id of 0 or less means no text, and no query runs.
  if (id <= 0) return {};
  auto query = operatie.NouQuery(
      "SELECT LINIA, CONTINUT FROM \"Regimuri.dbf\" WHERE IDREG=:IDREG ORDER BY LINIA");
  query->params().setFloat("IDREG", id);
  query->open();
  auto linia = query->fieldByName("LINIA");
  auto continut = query->fieldByName("CONTINUT");
  LiniiRegim linii;
  for (; !query->eof(); query->next()) linii.push_back({linia.asFloat(), continut.asString()});
  // A positive id with no rows makes TextDinLinii throw.
  return TextDinLinii(id, linii);
}

std::map<double, LiniiRegim> CitesteLiniiRegimuri(TDBFOperatie& operatie,
                                                  const std::set<double>& iduri) {
  std::map<double, LiniiRegim> linii;
  if (iduri.empty()) return linii;
  // For the few texts of one act the engine picks the rows, so that only theirs are decoded;
  // for many, one pass over every line costs less than a long condition on each.
  constexpr std::size_t kIduriInConditie = 8;
  std::string conditie;
  int numar = 0;
  // The loop runs only for at most 8 ids, building " WHERE IDREG=:ID0 OR IDREG=:ID1 …"; for more,
  // the condition stays empty and every row is read.
  for (std::size_t i = 0; i < iduri.size() && iduri.size() <= kIduriInConditie; ++i) {
    conditie += (i == 0 ? " WHERE IDREG=:ID" : " OR IDREG=:ID") + std::to_string(i);
  }
  auto query = operatie.NouQuery("SELECT IDREG, LINIA, CONTINUT FROM \"Regimuri.dbf\"" + conditie);
  if (!conditie.empty()) {
    // Ids are bound in the set's ascending order with names counted from 0, matching the condition
    // built above.
    for (double id : iduri) query->params().setFloat("ID" + std::to_string(numar++), id);
  }
  query->open();
  auto idreg = query->fieldByName("IDREG");
  auto linia = query->fieldByName("LINIA");
  auto continut = query->fieldByName("CONTINUT");
  for (; !query->eof(); query->next()) {
    double id = idreg.asFloat();
    // The membership test still filters rows when the whole table was read.
    if (iduri.count(id)) linii[id].push_back({linia.asFloat(), continut.asString()});
  }
  for (auto& [id, randuri] : linii) {
    // Rows arrive in no requested order; the stable sort orders them by number and keeps repeated
    // numbers adjacent, so TextDinLinii reports them.
    std::stable_sort(randuri.begin(), randuri.end(),
                     [](const LinieRegim& a, const LinieRegim& b) { return a.numar < b.numar; });
  }
  return linii;
}

std::string TextDinLinii(double id, const LiniiRegim& linii) {
  if (linii.empty()) throw EroareRegistru("Lipseste textul regimului " + textId(id) + ".");
  std::string text;
  double asteptata = 1;
  for (const auto& linie : linii) {
    // The expected number starts at 1 and rises by one per line, so numbers such as 1, 3 or 1, 1
    // throw.
    if (linie.numar != asteptata++) {
      throw EroareRegistru("Linii lipsa sau duplicate in regimul " + textId(id) + ".");
    }
    text += DecodeazaTextRegim(linie.continut);
  }
  return text;
}

std::string CampIdRegim(std::string_view regim) { return "ID" + regimCanonic(regim); }

std::string TextRegimVechi(const db::Query& act, std::string_view regim) {
  const std::string& nume = regimCanonic(regim);
  std::vector<std::string> valori;
  std::size_t ultima = 0;  // 1-based number of the last non-empty column
  for (int numar = 1; numar <= kColoaneVechiPeRegim; ++numar) {
    int index = act.fieldIndex(ColoanaVecheRegim(nume, numar));
    // Columns the row lacks are neither stored nor counted, so ultima indexes valori directly.
    if (index < 0) continue;
    valori.push_back(act.field(index).asString());
    if (!valori.back().empty()) ultima = valori.size();
  }
  std::string text;
  for (std::size_t i = 0; i < ultima; ++i) {
    text += valori[i];
    std::size_t n = Caractere(valori[i]);
    // Every column but the last is padded to the fixed width; e.g. a 250-character first column of
    // two gets 4 blanks to reach 254.
    if (i + 1 < ultima && n < static_cast<std::size_t>(kLatimeTextLung)) {
      text.append(kLatimeTextLung - n, ' ');
    }
  }
  return text;
}

std::string CitesteTextRegim(TDBFOperatie& operatie, const db::Query& act,
                             std::string_view regim) {
  int index = act.fieldIndex(CampIdRegim(regim));
  if (index >= 0) {
    double id = act.field(index).asFloat();
    // An id of 0 or less, like a missing id column, falls back to the legacy columns.
    if (id > 0) return CitesteRegim(operatie, id);
  }
  return TextRegimVechi(act, regim);
}

void StergeRegimNefolosit(TDBFOperatie& operatie, double id) {
  if (id <= 0) return;
  auto numara = operatie.NouQuery(
      "SELECT COUNT(*) AS NR FROM \"Acte.dbf\" WHERE IDJURIDIC=:R0 OR IDECONOM=:R1 OR "
      "IDTEHNIC=:R2 OR IDRETELE=:R3");
  // The same id is bound to all four regime columns.
  for (const char* parametru : {"R0", "R1", "R2", "R3"}) numara->params().setFloat(parametru, id);
  numara->open();
  // Any act that still refers to the id keeps the text.
  if (numara->fieldByName("NR").asFloat() != 0) return;
  auto sterge = operatie.NouQuery("DELETE FROM \"Regimuri.dbf\" WHERE IDREG=:IDREG");
  sterge->params().setFloat("IDREG", id);
  sterge->execSql();
}

}  // namespace zav::registry
