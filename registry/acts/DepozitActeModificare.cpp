// What an edit of an act writes: the columns whose value differs from the act as it was loaded,
// and those derived from them; decided under the write lock, against the act as it is stored now,
// so that what another computer changed meanwhile is neither put back nor lost.

#include <map>
#include <set>

#include "Cp1250.h"
#include "DepozitActeIntern.h"
#include "RandIncarcat.h"
#include "RegimuriText.h"
#include "ReguliColoaneAct.h"
#include "TextRegistru.h"

namespace zav::registry::depozit {

namespace {

/// How an edit's value of a column is told from a stored one.
enum class Comparare {
  Valoare,       // as the table gives the value back
  FaraBlancuri,  // the act number: the same without the blanks around it
  Regim,         // a regime id: by the text it names
  Derivata,      // written with the column it follows, and only then
};

struct Candidat {
  std::string coloana;
  std::string sql;      // ":NAME" or "NULL"
  db::Value valoare{};  // Valoare: as the table will give it back; FaraBlancuri: the number
  Comparare comparare = Comparare::Valoare;
  std::size_t regim = 0;     // Regim: JURIDIC, ECONOM, TEHNIC, RETELE
  std::string_view sursa{};  // Derivata: the column it follows
};

/// A value as a CHAR or DATE column gives it back: a text in the tables' code page without
/// trailing blanks, null when nothing is left.
db::Value caStocat(const db::Value& valoare) {
  if (valoare.kind() != db::ValueKind::Text) return valoare;
  std::string text = cp1250::toUtf8(cp1250::fromUtf8(valoare.asText()));
  text.erase(text.find_last_not_of(' ') + 1);
  return text.empty() ? db::Value::null() : db::Value(std::move(text));
}

db::Value valoareStocata(const db::Query& rand, std::string_view coloana) {
  const int index = rand.fieldIndex(coloana);
  return index < 0 ? db::Value::null() : rand.field(index).value();
}

std::string parametru(std::string_view coloana) {
  return ":" + std::string(coloana);
}

/// Every column an edit may write, in the order of its statement. The title (DENACT) is not
/// among them: it follows the act's code and its dossier's type, which an edit does not change.
std::vector<Candidat> candidati(const ValoriModificare& noi) {
  std::vector<Candidat> c;
  for (const ValoareColoana& v : noi.coloane) {
    c.push_back({std::string(v.coloana->nume),
                 v.valoare.isNull() ? "NULL" : parametru(v.coloana->nume), caStocat(v.valoare)});
  }
  if (noi.StergeDocx) {
    for (const char* coloana : {"DOCX1", "DOCX2"}) {
      c.push_back({coloana, "NULL", db::Value::null()});
    }
  }
  c.push_back({"NRACT", ":NRACT", db::Value(noi.numar), Comparare::FaraBlancuri});
  c.push_back({"NRKEY", ":NRKEY", {}, Comparare::Derivata, 0, "NRACT"});
  c.push_back({"ANACT", ":ANACT", {}, Comparare::Derivata, 0, "DATAACT"});
  c.push_back({"DATAACT", ":DATAACT", db::Value(noi.dataAct)});
  std::size_t i = 0;
  for (auto regim : NumeRegimuri()) {
    const std::string coloana = CampIdRegim(regim);
    c.push_back({coloana, parametru(coloana), {}, Comparare::Regim, i++});
  }
  for (const std::string& coloana : noi.coloaneVechi) {
    c.push_back({coloana, "NULL", db::Value::null()});
  }
  return c;
}

bool aceeasi(const Candidat& c, const db::Value& stocat) {
  if (c.comparare == Comparare::FaraBlancuri) {
    return Taie(c.valoare.asText()) == Taie(stocat.asText());
  }
  return c.valoare == stocat;
}

/// The text of each regime id (above 0) as it stands; "" for an id whose lines are gone or broken.
std::map<double, std::string> texteRegimAcum(TDBFOperatie& operatie,
                                             const std::set<double>& iduri) {
  std::map<double, std::string> texte;
  if (iduri.empty()) return texte;
  const auto linii = CitesteLiniiRegimuri(operatie, iduri);
  for (double id : iduri) {
    auto it = linii.find(id);
    try {
      texte[id] = it == linii.end() ? std::string() : TextDinLinii(id, it->second);
    } catch (const EroareRegistru&) {
      texte[id] = {};
    }
  }
  return texte;
}

/// The columns another computer changed since the loading, with the value loaded.
using IncarcateAltfel = std::map<std::string, db::Value>;

/// The four regime texts of the act: as they are stored now and as they were loaded. A text the
/// loading kept is not read again, so an edit whose ids stayed costs no pass over the texts.
struct TexteRegim {
  std::array<std::string, 4> acum;
  std::array<std::string, 4> incarcat;
};

TexteRegim texteRegim(TDBFOperatie& operatie, const db::Query& stocat,
                      const IncarcateAltfel& incarcateAltfel,
                      const std::optional<ActIncarcat>& incarcat) {
  const std::array<double, 4> acum = IdRegimuri(stocat);
  std::array<double, 4> laIncarcare = acum;
  for (std::size_t i = 0; i < 4; ++i) {
    auto altfel = incarcateAltfel.find(CampIdRegim(NumeRegimuri()[i]));
    if (altfel != incarcateAltfel.end()) {
      laIncarcare[i] = altfel->second.isNull() ? 0 : altfel->second.asNumber();
    }
  }
  auto tinut = [&incarcat](double id) -> const std::string* {
    if (!incarcat) return nullptr;
    auto it = incarcat->texteRegim.find(id);
    return it == incarcat->texteRegim.end() ? nullptr : &it->second;
  };
  std::set<double> deCitit;
  for (double id : acum) {
    if (id > 0 && !tinut(id)) deCitit.insert(id);
  }
  for (double id : laIncarcare) {
    if (id > 0 && !tinut(id)) deCitit.insert(id);
  }
  const auto citite = texteRegimAcum(operatie, deCitit);
  auto text = [&](double id) {
    if (id <= 0) return std::string();
    const std::string* t = tinut(id);
    return t ? *t : citite.at(id);
  };
  TexteRegim texte;
  for (std::size_t i = 0; i < 4; ++i) {
    texte.acum[i] = text(acum[i]);
    texte.incarcat[i] = text(laIncarcare[i]);
  }
  return texte;
}

/// What an edit does with a column: leaves it as stored, or writes it; refused when it would
/// write over a change made since the loading.
struct Decizie {
  bool scrie = false;
  std::optional<ModificareColoana> refuz;
  /// Left as loaded, it keeps what another computer changed since (the change, for a refusal).
  std::optional<ModificareColoana> pastrata;

  static Decizie Scrisa() { return {true, std::nullopt, std::nullopt}; }
  static Decizie Refuzata(ModificareColoana m) { return {true, std::move(m), std::nullopt}; }
  static Decizie Pastrata(ModificareColoana m) { return {false, std::nullopt, std::move(m)}; }
};

Decizie decide(const Candidat& candidat, const db::Query& stocat,
               const IncarcateAltfel& incarcateAltfel) {
  const db::Value acum = valoareStocata(stocat, candidat.coloana);
  if (aceeasi(candidat, acum)) return {};
  auto altfel = incarcateAltfel.find(candidat.coloana);
  if (altfel == incarcateAltfel.end()) return Decizie::Scrisa();
  ModificareColoana modificare{candidat.coloana, altfel->second, acum};
  if (aceeasi(candidat, altfel->second)) return Decizie::Pastrata(std::move(modificare));
  return Decizie::Refuzata(std::move(modificare));
}

/// A regime id is decided by the texts: the new one, the one stored now, the one loaded.
Decizie decideRegim(const Candidat& candidat, const std::string& nou, const TexteRegim& texte) {
  const std::string& acum = texte.acum[candidat.regim];
  const std::string& laIncarcare = texte.incarcat[candidat.regim];
  if (nou == acum) return {};
  if (laIncarcare == acum) return Decizie::Scrisa();
  ModificareColoana modificare{candidat.coloana, laIncarcare, acum};
  if (nou == laIncarcare) return Decizie::Pastrata(std::move(modificare));
  return Decizie::Refuzata(std::move(modificare));
}

std::size_t pozitie(const std::vector<Candidat>& c, std::string_view coloana) {
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].coloana == coloana) return i;
  }
  return c.size();
}

/// Two columns that hold one choice are one box: an edit that writes one of them may not keep
/// what another computer changed in the other, for the two together would be a choice neither
/// made.
void alegeriIntregi(const std::vector<Candidat>& c, std::vector<Decizie>& decizii) {
  for (const auto& pereche : ColoaneUneiAlegeri()) {
    const std::size_t a = pozitie(c, pereche[0]), b = pozitie(c, pereche[1]);
    if (a == c.size() || b == c.size()) continue;
    for (auto [scrisa, pastrata] : {std::pair{a, b}, std::pair{b, a}}) {
      if (decizii[scrisa].scrie && decizii[pastrata].pastrata) {
        decizii[pastrata].refuz = decizii[pastrata].pastrata;
      }
    }
  }
}

}  // namespace

ScriereModificare CeScrieModificarea(TDBFOperatie& operatie, const db::Query& stocat,
                                     const ValoriModificare& noi,
                                     const std::optional<ActIncarcat>& incarcat) {
  const std::vector<Candidat> c = candidati(noi);
  IncarcateAltfel incarcateAltfel;
  if (incarcat && !incarcat->rand.Gol()) {
    std::vector<std::string> coloane;
    for (const Candidat& candidat : c) coloane.push_back(candidat.coloana);
    for (auto& m : incarcat->rand.Modificari(stocat, coloane)) {
      incarcateAltfel[m.coloana] = m.incarcat;
    }
  }
  const TexteRegim texte = texteRegim(operatie, stocat, incarcateAltfel, incarcat);

  std::vector<Decizie> decizii(c.size());
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].comparare == Comparare::Derivata) continue;
    if (c[i].comparare == Comparare::Regim) {
      // As the table gives the text back: a cedilla letter comes back with its comma below.
      const std::string nou = cp1250::toUtf8(cp1250::fromUtf8(noi.texteRegim[c[i].regim]));
      decizii[i] = decideRegim(c[i], nou, texte);
    } else {
      decizii[i] = decide(c[i], stocat, incarcateAltfel);
    }
  }
  auto scrisa = [&](std::string_view coloana) {
    const std::size_t i = pozitie(c, coloana);
    return i < c.size() && decizii[i].scrie;
  };
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i].comparare != Comparare::Derivata || !scrisa(c[i].sursa)) continue;
    decizii[i].scrie = true;
    auto altfel = incarcateAltfel.find(c[i].coloana);
    if (altfel != incarcateAltfel.end()) {
      decizii[i].refuz =
          ModificareColoana{c[i].coloana, altfel->second, valoareStocata(stocat, c[i].coloana)};
    }
  }
  alegeriIntregi(c, decizii);

  std::vector<ModificareColoana> modificate;
  for (auto& d : decizii) {
    if (d.refuz) modificate.push_back(std::move(*d.refuz));
  }
  if (!modificate.empty()) throw EroareRandModificat("actul", std::move(modificate));

  ScriereModificare scriere;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (!decizii[i].scrie) continue;
    scriere.atribuiri.emplace_back(c[i].coloana, c[i].sql);
    if (c[i].comparare == Comparare::Regim) scriere.regimuriNoi[c[i].regim] = true;
  }
  scriere.numarScris = scrisa("NRACT");
  scriere.dataScrisa = scrisa("DATAACT");
  return scriere;
}

}  // namespace zav::registry::depozit
