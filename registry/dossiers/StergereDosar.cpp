#include "StergereDosar.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <vector>

#include "CatalogColoane.h"
#include "DepozitActe.h"
#include "EroareRegistru.h"
#include "LegaturiDosar.h"
#include "RegimuriText.h"
#include "TDBFOperatie.h"
#include "TStareStergereFisiere.h"
#include "Tabele.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";

std::string textId(double id) {
  return std::to_string(static_cast<long long>(id));
}

/// What the deletion will remove besides rows: files and the regime texts to check.
struct ContinutDosar {
  std::vector<std::string> fisiere;                // attached files, then act documents
  std::unordered_set<std::string> legatAltundeva;  // path keys linked by other dossiers
  std::vector<double> regimuri;                    // each id once
};

/// The dossier's attached files and the paths that other dossiers link, in one pass over the
/// links. Only a full path naming a file can be removed: a relative path was never stored by
/// this program, and a folder is never deleted.
void citesteLegaturi(TDBFOperatie& operatie, double idDosar, ContinutDosar& continut) {
  auto legaturi = operatie.NouQuery("SELECT IDLINK,IDDOS,CALE,CALE2 FROM \"DosLink.dbf\"");
  legaturi->open();
  auto dosar = legaturi->fieldByName("IDDOS");
  for (; !legaturi->eof(); legaturi->next()) {
    std::string cale = CaleLink(*legaturi);
    if (dosar.asFloat() != idDosar) {
      continut.legatAltundeva.insert(CheieCaleLink(cale));
      continue;
    }
    std::error_code ec;
    if (fs::path(cale).is_absolute() && fs::is_regular_file(cale, ec)) {
      continut.fisiere.push_back(cale);
    }
  }
}

/// The documents and regime ids of the dossier's acts.
void citesteActe(TDBFOperatie& operatie, const fs::path& dataDir, double idDosar,
                 ContinutDosar& continut) {
  auto acte = operatie.NouQuery("SELECT * FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS ORDER BY IDACT");
  acte->params().setFloat("IDDOS", idDosar);
  std::vector<int> coloaneRegim;
  acte->open();
  for (auto regim : NumeRegimuri()) {
    int index = acte->fieldIndex(CampIdRegim(regim));
    if (index >= 0) coloaneRegim.push_back(index);
  }
  for (; !acte->eof(); acte->next()) {
    fs::path document = DocumentActDeSters(dataDir, CaleDocxAct(*acte));
    if (!document.empty()) continut.fisiere.push_back(document.string());
    for (int index : coloaneRegim) {
      double id = acte->field(index).asFloat();
      if (id > 0 && std::find(continut.regimuri.begin(), continut.regimuri.end(), id) ==
                        continut.regimuri.end()) {
        continut.regimuri.push_back(id);
      }
    }
  }
}

/// Stages every file for deletion except those another dossier links; returns the kept ones.
std::vector<std::string> pregatesteFisiere(TStareStergereFisiere& stare,
                                           const ContinutDosar& continut) {
  std::vector<std::string> pastrate;
  std::unordered_set<std::string> vazute;
  for (const auto& cale : continut.fisiere) {
    std::string cheie = CheieCaleLink(cale);
    if (!vazute.insert(cheie).second) continue;
    if (continut.legatAltundeva.count(cheie)) {
      pastrate.push_back(cale);
    } else {
      stare.Adauga(cale);
    }
  }
  return pastrate;
}

void stergeRanduri(TDBFOperatie& operatie, double idDosar, const ContinutDosar& continut) {
  auto sterge = [&](const char* sql) {
    auto query = operatie.NouQuery(sql);
    query->params().setFloat("IDDOS", idDosar);
    query->execSql();
    return query->rowsAffected();
  };
  sterge("DELETE FROM \"DosLink.dbf\" WHERE IDDOS=:IDDOS");
  sterge("DELETE FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS");
  for (double id : continut.regimuri) StergeRegimNefolosit(operatie, id);
  if (sterge("DELETE FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS") != 1) {
    throw EroareRegistru("Dosarul nu a putut fi sters sau numarul sau nu este unic.");
  }
}

void adaugaLaAvertisment(std::string& avertisment, const std::string& text) {
  if (text.empty()) return;
  if (!avertisment.empty()) avertisment += kCrLf;
  avertisment += text;
}

std::string avertismentPastrate(const std::vector<std::string>& pastrate) {
  if (pastrate.empty()) return {};
  std::string text =
      "Urmatoarele fisiere nu au fost sterse, deoarece sunt atasate si altor dosare:";
  for (const auto& cale : pastrate) text += kCrLf + cale;
  return text;
}

}  // namespace

std::string StergeDosar(ServiciiProgram& servicii, const fs::path& dataDir, double idDosar) {
  PregatesteDosLink(dataDir);
  PregatesteBazaDate(servicii, dataDir);
  std::string avertisment;
  {
    TDBFOperatie operatie(dataDir, true);
    for (const char* tabel : {"Dosare.dbf", "DosLink.dbf", "Acte.dbf", "Regimuri.dbf"}) {
      operatie.BlocheazaTabel(tabel);
    }
    {
      auto dosar = operatie.NouQuery("SELECT IDDOS FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
      dosar->params().setFloat("IDDOS", idDosar);
      dosar->open();
      if (dosar->isEmpty()) throw EroareRegistru("Dosarul nu mai exista.");
    }
    ContinutDosar continut;
    citesteLegaturi(operatie, idDosar, continut);
    citesteActe(operatie, dataDir, idDosar, continut);

    // After a failed restore has been thrown, the staging's own last attempt need not say it again.
    bool restaurareRaportata = false;
    TStareStergereFisiere stare([&](const std::string& text) {
      if (!restaurareRaportata) servicii.Avertizeaza(text);
    });
    std::vector<std::string> pastrate = pregatesteFisiere(stare, continut);
    try {
      operatie.InTranzactie([&] { stergeRanduri(operatie, idDosar, continut); });
    } catch (...) {
      // A file that cannot come back turns the error into the report of where it was left.
      restaurareRaportata = true;
      stare.Restaureaza();
      throw;
    }
    adaugaLaAvertisment(avertisment, stare.Confirma());
    adaugaLaAvertisment(avertisment, avertismentPastrate(pastrate));
  }
  adaugaLaAvertisment(avertisment,
                      servicii.JurnalDupaModificare("Dosar sters ID=" + textId(idDosar)));
  return avertisment;
}

}  // namespace zav::registry
