#pragma once
// A data folder with all tables and short ways to put dossiers, acts, regime texts and links in
// it, for the tests of file links and dossier deletion.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogColoane.h"
#include "RegistruTestSupport.h"

namespace zav::registry::test {

struct DosareDeTest : ServiciiDeTest {
  DosareDeTest() { servicii.CreeazaTabele(); }

  void dosar(double id, const char* tip = "Construire") {
    executa(date(), "INSERT INTO \"Dosare.dbf\" (IDDOS,TIPDOS,ETAPA) VALUES (:ID,:TIP,:ETAPA)",
            {{"ID", id}, {"TIP", tip}, {"ETAPA", "Dosar nou"}});
  }

  /// An act with its stored document path (split as the table keeps it) and two regime ids.
  void act(double id, double idDos, const std::string& docx = "", double idJuridic = 0,
           double idEconom = 0) {
    auto [docx1, docx2] = ImparteTextLung(docx);
    executa(date(),
            "INSERT INTO \"Acte.dbf\" (IDACT,IDDOS,TIPACT,DOCX1,DOCX2,IDJURIDIC,IDECONOM) "
            "VALUES (:ID,:DOS,:TIP,:D1,:D2,:J,:E)",
            {{"ID", id},
             {"DOS", idDos},
             {"TIP", "F_CU_01"},
             {"D1", docx1.empty() ? db::Value() : db::Value(docx1)},
             {"D2", docx2.empty() ? db::Value() : db::Value(docx2)},
             {"J", idJuridic},
             {"E", idEconom}});
  }

  void regim(double id, const std::string& text) {
    executa(date(), "INSERT INTO \"Regimuri.dbf\" (IDREG,LINIA,CONTINUT) VALUES (:ID,1,:TEXT)",
            {{"ID", id}, {"TEXT", text + "#"}});
  }

  /// A link row written directly, as older versions or another computer may have left it.
  void legatura(double idLink, double idDos, const std::string& cale) {
    auto [cale1, cale2] = ImparteTextLung(cale);
    executa(date(),
            "INSERT INTO \"DosLink.dbf\" (IDLINK,IDDOS,CALE,CALE2) VALUES (:ID,:DOS,:C1,:C2)",
            {{"ID", idLink},
             {"DOS", idDos},
             {"C1", cale1},
             {"C2", cale2.empty() ? db::Value() : db::Value(cale2)}});
  }

  /// The numbers of one column of a SELECT, in the order read.
  std::vector<double> numere(const std::string& sql) const {
    std::vector<double> valori;
    for (const auto& rand : citeste(date(), sql)) valori.push_back(rand.at(0).asNumber());
    return valori;
  }

  std::vector<std::string> jurnal() const {
    std::vector<std::string> linii;
    for (const auto& rand : citeste(date(), "SELECT ACTIUNE FROM \"Log.dbf\"")) {
      linii.push_back(rand.at(0).asText());
    }
    return linii;
  }

  /// A file with the given content; its folder is made when missing.
  static std::filesystem::path fisier(const std::filesystem::path& cale,
                                      const std::string& continut = "continut") {
    std::filesystem::create_directories(cale.parent_path());
    std::ofstream(cale, std::ios::binary) << continut;
    return cale;
  }

  static std::string continut(const std::filesystem::path& cale) {
    std::ifstream in(cale, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

}  // namespace zav::registry::test
