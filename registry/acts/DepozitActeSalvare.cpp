// Saving an act: the checks, the numbering, the row and its regime texts, the dossier's stage and
// deadline, all in one transaction under the data folder's write lock; then the change log.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "CatalogColoane.h"
#include "DepozitActe.h"
#include "DepozitActeIntern.h"
#include "EroareRegistru.h"
#include "ListaCampuriActColoane.h"
#include "RecalculareEtape.h"
#include "RegimuriText.h"
#include "ReguliActe.h"
#include "Tabele.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

using depozit::TextId;

constexpr std::size_t kLungimeNumar = 12;

/// Codes whose acts concern no plot of land, so they need no surface.
constexpr std::array<std::string_view, 3> kCoduriFaraSuprafata{"F_A_05", "F_A_06", "F_03"};


void verificaDateleActului(std::string_view tipAct, std::string_view numar,
                           const ListaCampuriAct& campuri) {
  if (!EsteCodAct(tipAct)) throw EroareRegistru("Tip de act neimplementat.");
  if (numar.empty() || Caractere(numar) > kLungimeNumar) {
    throw EroareRegistru("Completati numarul actului (maximum 12 caractere).");
  }
  bool faraSuprafata = std::find(kCoduriFaraSuprafata.begin(), kCoduriFaraSuprafata.end(),
                                 tipAct) != kCoduriFaraSuprafata.end();
  if (!faraSuprafata && !(SuprafataTeren(campuri.Valoare("SUPIMOB")) > 0)) {
    throw EroareRegistru("Suprafata terenului trebuie sa fie mai mare decat 0.");
  }
  VerificaTextSalvabil("NRACT", numar);
}

/// What the save needs of the act row being edited, read before it changes.
struct ActStocat {
  std::string numar;  // NRACT, trimmed
  int an = 0;         // ANACT
  std::array<double, 4> idRegimuri{};
};

/// The dossier row: its type, and the stage and deadline before the act.
struct DosarCitit {
  std::string TIPDOS;
  std::string ETAPA;
  db::Date TERMEN;
};

DosarCitit citesteDosarul(TDBFOperatie& operatie, double idDos) {
  auto query = operatie.NouQuery("SELECT * FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
  query->params().setFloat("IDDOS", idDos);
  query->open();
  if (query->isEmpty()) throw EroareRegistru("Dosarul nu mai exista.");
  return {std::string(Taie(query->fieldByName("TIPDOS").asString())),
          query->fieldByName("ETAPA").asString(), query->fieldByName("TERMEN").asDate()};
}

double urmatorulIdAct(TDBFOperatie& operatie) {
  auto query = operatie.NouQuery("SELECT MAX(IDACT) AS MAXID FROM \"Acte.dbf\"");
  query->open();
  return query->fieldByName("MAXID").asFloat() + 1;
}

void verificaNumarUnic(TDBFOperatie& operatie, double idAct, int an, std::string_view numar,
                       const std::string& cheie) {
  auto query = operatie.NouQuery(
      "SELECT IDACT,NRACT,NRKEY FROM \"Acte.dbf\" WHERE ANACT=:AN AND IDACT<>:IDACT");
  query->params().setFloat("AN", an);
  query->params().setFloat("IDACT", idAct);
  query->open();
  auto nrAct = query->fieldByName("NRACT");
  auto nrKey = query->fieldByName("NRKEY");
  for (; !query->eof(); query->next()) {
    if (CheieNumar(nrAct.asString()) == cheie || EgalFaraCaz(nrKey.asString(), cheie)) {
      throw EroareRegistru("Exista deja un act cu numarul " + std::string(numar) + " in anul " +
                           std::to_string(an) + ".");
    }
  }
}

/// The names the store sets besides the field list's columns, in statement order.
constexpr std::array<std::string_view, 9> kColoaneNumerotare{
    "NRACT", "NRKEY", "ANACT", "DATAACT", "DENACT", "IDJURIDIC", "IDECONOM", "IDTEHNIC",
    "IDRETELE"};
constexpr std::array<std::string_view, 4> kColoaneActNou{"IDACT", "IDDOS", "TIPACT", "ETAPAANT"};

std::string valoareSql(const ValoareColoana& v) {
  return v.valoare.isNull() ? "NULL" : std::string(":").append(v.coloana->nume);
}

std::string insertAct(const std::vector<ValoareColoana>& valori) {
  std::string coloane, parametri;
  auto adauga = [&](std::string_view coloana, const std::string& valoare) {
    if (!coloane.empty()) {
      coloane += ",";
      parametri += ",";
    }
    coloane += coloana;
    parametri += valoare;
  };
  for (const auto& v : valori) adauga(v.coloana->nume, valoareSql(v));
  for (auto nume : kColoaneNumerotare) adauga(nume, std::string(":").append(nume));
  for (auto nume : kColoaneActNou) adauga(nume, std::string(":").append(nume));
  return "INSERT INTO \"Acte.dbf\" (" + coloane + ") VALUES (" + parametri + ")";
}

/// The legacy columns the table still has: older versions kept the regime texts in the act row;
/// they now live in Regimuri.dbf and an edit clears them.
std::vector<std::string> coloaneVechiRegim(TDBFOperatie& operatie) {
  std::vector<std::string> coloane;
  auto tabel = operatie.Database().readTable("Acte.dbf");
  for (auto regim : NumeRegimuri()) {
    for (int numar = 1; numar <= kColoaneVechiPeRegim; ++numar) {
      std::string coloana = ColoanaVecheRegim(regim, numar);
      if (tabel->fieldIndex(coloana) >= 0) coloane.push_back(std::move(coloana));
    }
  }
  return coloane;
}

std::string updateAct(const std::vector<std::pair<std::string, std::string>>& atribuiri) {
  std::string sql;
  for (const auto& [coloana, valoare] : atribuiri) {
    sql += (sql.empty() ? "" : ",") + coloana + "=" + valoare;
  }
  return "UPDATE \"Acte.dbf\" SET " + sql + " WHERE IDACT=:IDACT AND IDDOS=:IDDOS";
}

/// Writes the list's regime texts under fresh ids, for the regimes asked (`noi`); 0 for an empty
/// text.
std::array<double, 4> scrieRegimurile(TDBFOperatie& operatie, const ListaCampuriAct& campuri,
                                      const std::array<bool, 4>& noi) {
  std::array<double, 4> ids{};
  double urmator = UrmatorulIdRegim(operatie);
  std::size_t i = 0;
  for (auto regim : NumeRegimuri()) {
    const std::string& text = campuri.Valoare(CheieRegim(regim));
    if (noi[i] && !text.empty()) {
      ScrieRegim(operatie, text, urmator);
      ids[i] = urmator++;
    }
    ++i;
  }
  return ids;
}

/// Everything the statement of one save needs.
struct SalvareAct {
  bool actNou = true;
  double idAct = 0;
  double idDos = 0;
  std::string tipAct;
  std::string numar;  // trimmed
  std::string cheie;
  int an = 0;
  db::Date dataAct;
  DosarCitit dosar;
  DosarPentruReguli reguli;  // a new act: the dossier as the succession rules read it
  ActStocat stocat;
  std::vector<ValoareColoana> valori;
  depozit::ScriereModificare modificare;  // an edit: what it writes
  // An edit: the number (trimmed) and year the row holds once written, see numarDupaModificare.
  std::string numarRezultat;
  int anRezultat = 0;
};

/// An edit's number and year as the row will hold them: what the edit writes, and for the rest
/// what is stored now, another computer's change included. The number's rule (one number per
/// year, the year's proposal) holds for that row, not for the editor's view of it.
void numarDupaModificare(SalvareAct& s) {
  s.numarRezultat = s.modificare.numarScris ? s.numar : s.stocat.numar;
  s.anRezultat = s.modificare.dataScrisa ? s.an : s.stocat.an;
}

void seteazaParametri(db::Query& query, const SalvareAct& s, const std::array<double, 4>& regimuri) {
  auto& p = query.params();
  for (const auto& v : s.valori) {
    if (!v.valoare.isNull()) p.set(v.coloana->nume, v.valoare);
  }
  p.setFloat("IDACT", s.idAct);
  p.setFloat("IDDOS", s.idDos);
  p.setText("NRACT", s.numar);
  p.setText("NRKEY", s.cheie);
  p.setFloat("ANACT", s.an);
  p.setDate("DATAACT", s.dataAct);
  p.setText("DENACT", DenumireAct(s.tipAct, s.dosar.TIPDOS));
  std::size_t i = 0;
  for (auto regim : NumeRegimuri()) p.setFloat(CampIdRegim(regim), regimuri[i++]);
  if (s.actNou) {
    p.setText("TIPACT", s.tipAct);
    p.setText("ETAPAANT", s.dosar.ETAPA);
  }
}

/// The new act as the stage machine reads it back from its row.
ActDosar actulNou(const SalvareAct& s) {
  auto valoare = [&s](std::string_view coloana) -> const db::Value& {
    static const db::Value kNul;
    for (const auto& v : s.valori) {
      if (v.coloana->nume == coloana) return v.valoare;
    }
    return kNul;
  };
  // CHAR columns read back without trailing blanks.
  auto text = [&](std::string_view coloana) {
    std::string t = valoare(coloana).asText();
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  };
  ActDosar act;
  act.IDACT = s.idAct;
  act.TIPACT = s.tipAct;
  act.DATAACT = s.dataAct;
  act.DATATRANS = valoare("DATATRANS").asDate();
  act.NOTRESP = valoare("NOTRESP").asDate();
  act.NOTFAZA = text("NOTFAZA");
  act.NOTFINAL = valoare("NOTFINAL").asDate();
  act.NOTRECEP = valoare("NOTRECEP").asDate();
  act.CTRLSTAD = text("CTRLSTAD");
  act.CTRLTERM = valoare("CTRLTERM").asDate();
  return act;
}

/// Reads the act being edited and checks that it is still the same act.
ActStocat citesteActulEditat(TDBFOperatie& operatie, const SalvareAct& s,
                             std::unique_ptr<db::Query>& act) {
  act = operatie.NouQuery("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:IDACT AND IDDOS=:IDDOS");
  act->params().setFloat("IDACT", s.idAct);
  act->params().setFloat("IDDOS", s.idDos);
  act->open();
  if (act->isEmpty()) throw EroareRegistru("Actul nu mai exista in dosarul selectat.");
  if (Taie(act->fieldByName("TIPACT").asString()) != s.tipAct) {
    throw EroareRegistru("Tipul actului nu poate fi schimbat.");
  }
  ActStocat stocat;
  stocat.numar = std::string(Taie(act->fieldByName("NRACT").asString()));
  stocat.an = static_cast<int>(act->fieldByName("ANACT").asFloat());
  stocat.idRegimuri = depozit::IdRegimuri(*act);
  return stocat;
}

/// The steps under the write lock that decide whether the act may be saved, in their order: the
/// dossier and its type, the succession of a new act (and its id) or the act being edited, the
/// number's uniqueness in the year (for an edit, once it is known what the edit writes), the
/// certificate and request rules, the field list.
void verificaSubBlocare(TDBFOperatie& operatie, SalvareAct& s, const ListaCampuriAct& campuri,
                        std::unique_ptr<db::Query>& actEditat) {
  s.dosar = citesteDosarul(operatie, s.idDos);
  VerificaTipAct(s.dosar.TIPDOS, s.tipAct);
  if (s.actNou) {
    s.reguli = {s.dosar.TIPDOS, s.dosar.ETAPA, CitesteActeDosar(operatie, s.idDos)};
    VerificaSuccesiune(s.reguli, {s.tipAct, s.dataAct, campuri.Valoare("NOTFAZA")});
    s.idAct = urmatorulIdAct(operatie);
    verificaNumarUnic(operatie, s.idAct, s.an, s.numar, s.cheie);
  } else {
    s.stocat = citesteActulEditat(operatie, s, actEditat);
  }
  if (s.actNou) VerificaCerereCertificat(s.reguli, s.tipAct);
  VerificaCheiAcceptate(campuri);
  s.valori = ValoriColoaneAct(campuri);
}

/// Everything the save writes, inside the caller's transaction.
void scrieActul(TDBFOperatie& operatie, SalvareAct& s, const ListaCampuriAct& campuri,
                const std::string& sql) {
  const std::array<bool, 4> toate{true, true, true, true};
  const std::array<bool, 4>& regimuriNoi = s.actNou ? toate : s.modificare.regimuriNoi;
  std::array<double, 4> regimuri = scrieRegimurile(operatie, campuri, regimuriNoi);
  auto scrie = operatie.NouQuery(sql);
  seteazaParametri(*scrie, s, regimuri);
  scrie->execSql();
  if (scrie->rowsAffected() != 1) throw EroareRegistru("Operatia nu a modificat exact un act.");
  if (!s.actNou) {
    // Only the texts the edit replaced may have no act left.
    std::array<double, 4> inlocuite{};
    for (std::size_t i = 0; i < inlocuite.size(); ++i) {
      if (regimuriNoi[i]) inlocuite[i] = s.stocat.idRegimuri[i];
    }
    depozit::StergeRegimuriNefolosite(operatie, inlocuite);
  }
  if (s.actNou) {
    depozit::ActualizeazaNumerotare(operatie, s.an, s.numar);
  } else if (s.anRezultat != s.stocat.an || CheieNumar(s.numarRezultat) != CheieNumar(s.stocat.numar)) {
    depozit::ActualizeazaNumerotare(operatie, s.anRezultat, s.numarRezultat);
  }
  if (s.actNou) {
    // The dossier's acts were read for the succession checks: with the new one they give the
    // stage without reading the act table again.
    s.reguli.acte.push_back(actulNou(s));
    ActualizeazaEtapaDosar(operatie, s.dosar.TIPDOS, s.dosar.ETAPA, s.dosar.TERMEN, s.idDos,
                           s.reguli.acte);
  } else {
    RecalculeazaEtapaDosar(operatie, s.dosar.ETAPA, s.idDos);
  }
}

/// What the edit sets: the field list's columns, the number and date, the regime texts, the
/// document dropped and the legacy columns cleared.
depozit::ValoriModificare valoriModificare(TDBFOperatie& operatie, const SalvareAct& s,
                                           const ListaCampuriAct& campuri, bool StergeDocx) {
  depozit::ValoriModificare noi;
  noi.coloane = s.valori;
  noi.numar = s.numar;
  noi.dataAct = s.dataAct;
  std::size_t i = 0;
  for (auto regim : NumeRegimuri()) noi.texteRegim[i++] = campuri.Valoare(CheieRegim(regim));
  noi.StergeDocx = StergeDocx;
  noi.coloaneVechi = coloaneVechiRegim(operatie);
  return noi;
}

/// What went through with a note after the commit: temporary files left behind, a log line not
/// written.
void raporteaza(ServiciiProgram& servicii, std::vector<std::string> note,
                std::vector<std::string>* avertismente) {
  for (auto& nota : note) {
    if (nota.empty()) continue;
    if (avertismente) {
      avertismente->push_back(std::move(nota));
    } else {
      servicii.Avertizeaza(nota);
    }
  }
}

}  // namespace

double SuprafataTeren(std::string_view text) {
  std::string numar(Taie(text));
  for (char& c : numar) {
    if (c == ',') c = '.';
  }
  const char* inceput = numar.data();
  if (!numar.empty() && numar.front() == '+') ++inceput;
  double valoare = 0;
  auto [capat, eroare] = std::from_chars(inceput, numar.data() + numar.size(), valoare);
  if (eroare != std::errc() || capat != numar.data() + numar.size() || !std::isfinite(valoare)) {
    return 0;
  }
  return valoare;
}

double SalveazaAct(ServiciiProgram& servicii, const std::filesystem::path& dataDir,
                   const CerereSalvareAct& cerere, std::vector<std::string>* avertismente,
                   bool* scris) {
  if (avertismente) avertismente->clear();
  if (scris) *scris = false;
  const ListaCampuriAct& campuri = cerere.campuri;
  SalvareAct s;
  s.actNou = cerere.idAct == 0;
  s.idAct = cerere.idAct;
  s.idDos = cerere.idDos;
  s.tipAct = cerere.tipAct;
  s.numar = std::string(Taie(cerere.numar));
  verificaDateleActului(s.tipAct, s.numar, campuri);
  s.dataAct = cerere.dataAct;
  s.an = cerere.dataAct.year;
  s.cheie = CheieNumar(s.numar);

  PregatesteBazaDate(servicii, dataDir);
  TDBFOperatie operatie(dataDir, true);
  for (const char* tabel : {"Acte.dbf", "NrActe.dbf", "Dosare.dbf", "Regimuri.dbf"}) {
    operatie.BlocheazaTabel(tabel);
  }
  std::unique_ptr<db::Query> actEditat;
  verificaSubBlocare(operatie, s, campuri, actEditat);
  std::string sql;
  if (s.actNou) {
    sql = insertAct(s.valori);
  } else {
    s.modificare = depozit::CeScrieModificarea(
        operatie, *actEditat, valoriModificare(operatie, s, campuri, cerere.StergeDocx),
        cerere.incarcat);
    // Nothing differs from the act as it was loaded: the act stays as it is stored.
    if (s.modificare.atribuiri.empty()) return s.idAct;
    depozit::VerificaReguliRandImbinat(s.tipAct, s.dosar.TIPDOS, campuri, s.modificare, *actEditat);
    numarDupaModificare(s);
    verificaNumarUnic(operatie, s.idAct, s.anRezultat, s.numarRezultat, CheieNumar(s.numarRezultat));
    sql = updateAct(s.modificare.atribuiri);
  }

  // The document goes only with the path the edit clears: one printed since the act was loaded,
  // which the clerk was not asked about, stays with its path.
  const bool stergeDocument =
      !s.actNou &&
      std::any_of(s.modificare.atribuiri.begin(), s.modificare.atribuiri.end(),
                  [](const auto& atribuire) { return atribuire.first.starts_with("DOCX"); });
  TStareStergereFisiere documentDeSters(
      [&servicii](const std::string& mesaj) { servicii.Avertizeaza(mesaj); });
  try {
    operatie.InTranzactie([&] {
      if (stergeDocument) depozit::PregatesteStergereDocument(documentDeSters, dataDir, *actEditat);
      scrieActul(operatie, s, campuri, sql);
    });
  } catch (...) {
    documentDeSters.Restaureaza();  // a file it cannot put back replaces the error
    throw;
  }
  if (scris) *scris = true;

  std::string nota = documentDeSters.Confirma();
  std::string jurnal = (s.actNou ? "Act adaugat ID=" : "Act modificat ID=") + TextId(s.idAct) +
                       " dosar=" + TextId(s.idDos) + " tip=" + s.tipAct;
  raporteaza(servicii, {nota, servicii.JurnalDupaModificare(jurnal)}, avertismente);
  return s.idAct;
}

}  // namespace zav::registry
