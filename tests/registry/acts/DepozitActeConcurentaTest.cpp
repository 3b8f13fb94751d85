// An edit given the act as the editor loaded it is refused, under the write lock, when a column the
// save writes changed since (a regime text through its id): another computer's or another
// program's change is never put back. What the save does not write may change freely, and so may
// a regime id that holds the same text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DepozitActeTestSupport.h"
#include "RandIncarcat.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

class ActIncarcatTest : public DepozitActeTest {
 protected:
  /// A certificate request with a legal regime text, and the act as an editor loads it.
  void SetUp() override {
    DepozitActeTest::SetUp();
    actNou();
  }

  /// A new dossier with its act "5", loaded.
  void actNou() {
    idDos = dosar("Informare");
    idAct = salveaza("F_CU_01", "5", idDos, lista("Text juridic"), {2024 + static_cast<int>(idDos), 3, 4});
    incarcat = incarca();
  }

  /// Runs a statement on the act loaded.
  void schimba(const std::string& sql) { executa(date(), sql + " WHERE IDACT=:ID", {{"ID", idAct}}); }

  ListaCampuriAct lista(const std::string& juridic) {
    ListaCampuriAct l = campuriAct({{"STRIMOB", "Morii"}});
    SeteazaValoareRegim(l, "JURIDIC", juridic);
    return l;
  }

  ActIncarcat incarca() {
    zav::db::Connection conexiune(date());
    zav::db::Query rand(conexiune);
    rand.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    rand.params().setFloat("ID", idAct);
    rand.open();
    const double idJuridic = rand.fieldByName("IDJURIDIC").asFloat();
    return {RandIncarcat(rand), {{idJuridic, "Text juridic"}}};
  }

  /// The columns an edit of the loaded act names as changed; empty when it is saved.
  std::vector<std::string> modificate(bool stergeDocx = false) {
    try {
      SalveazaAct(s.servicii, date(), "F_CU_01", "5", idDos, an(), lista("Text juridic"), idAct,
                  stergeDocx, nullptr, &incarcat);
      return {};
    } catch (const EroareRandModificat& e) {
      mesaj = e.what();
      std::vector<std::string> coloane;
      for (const auto& m : e.Modificari()) {
        coloane.push_back(m.coloana + "=" + m.acum.asText() + "/" + m.incarcat.asText());
      }
      return coloane;
    }
  }

  zav::db::Date an() const { return {2024 + static_cast<int>(idDos), 3, 4}; }

  double idDos = 0, idAct = 0;
  ActIncarcat incarcat;
  std::string mesaj;
};

TEST_F(ActIncarcatTest, WhatTheSaveWouldOverwriteRefusesItAndNothingIsWritten) {
  struct Caz {
    const char* nume;
    std::function<void()> schimba;
    std::vector<std::string> asteptat;
  };
  const std::vector<Caz> cazuri{
      {"a column the editor shows",
       [&] { schimba("UPDATE \"Acte.dbf\" SET STRIMOB='Fagului'"); },
       {"STRIMOB=Fagului/Morii"}},
      {"a column emptied", [&] { schimba("UPDATE \"Acte.dbf\" SET STRIMOB=NULL"); },
       {"STRIMOB=/Morii"}},
      {"a column the editor of this code does not show",
       [&] { schimba("UPDATE \"Acte.dbf\" SET AVIZVAL='6 luni'"); },
       {"AVIZVAL=6 luni/"}},
      {"the number, through another save",
       [&] { salveaza("F_CU_01", "6", idDos, lista("Text juridic"), an(), idAct); },
       {"NRACT=6/5", "NRKEY=6/5"}},
      {"the regime text, through another save",
       [&] { salveaza("F_CU_01", "5", idDos, lista("Alt text"), an(), idAct); },
       {"IDJURIDIC=Alt text/Text juridic"}},
      {"the regime text emptied, through another save",
       [&] { salveaza("F_CU_01", "5", idDos, lista(""), an(), idAct); },
       {"IDJURIDIC=/Text juridic"}},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    actNou();
    caz.schimba();
    const auto inainte = instantaneu();
    EXPECT_EQ(modificate(), caz.asteptat);
    EXPECT_TRUE(instantaneu() == inainte) << "a refused save wrote";
    EXPECT_EQ(mesaj.rfind("Intre timp actul a fost modificat pe alt calculator sau de alt program.", 0), 0u)
        << mesaj;
  }
}

TEST_F(ActIncarcatTest, WhatTheSaveDoesNotWriteMayChange) {
  EXPECT_TRUE(modificate().empty()) << "an unchanged row";
  incarcat = incarca();
  schimba("UPDATE \"Acte.dbf\" SET ETAPAANT='Altceva', OBSERVATII='nota', DOCX1='Act_1_F_CU_01.docx'");
  EXPECT_TRUE(modificate().empty());
  EXPECT_EQ(coloanaAct(idAct, "DOCX1"), "Act_1_F_CU_01.docx");
  EXPECT_EQ(coloanaAct(idAct, "OBSERVATII"), "nota");
  // Dropping the document writes DOCX1: a document printed meanwhile is named.
  incarcat = incarca();
  schimba("UPDATE \"Acte.dbf\" SET DOCX1=NULL");
  EXPECT_EQ(modificate(true), (std::vector<std::string>{"DOCX1=/Act_1_F_CU_01.docx"}));
  incarcat = incarca();
  EXPECT_TRUE(modificate(true).empty());
}

TEST(RandIncarcat, TheMessageNamesTheFirstTenFieldsAndCountsTheRest) {
  std::vector<CampModificat> campuri;
  for (int i = 1; i <= 12; ++i) campuri.push_back({"Camp " + std::to_string(i), "\"b\"", "(gol)"});
  const std::string mesaj = MesajRandModificat("dosarul", campuri);
  EXPECT_EQ(mesaj.substr(0, mesaj.find("\r\n")),
            "Intre timp dosarul a fost modificat pe alt calculator sau de alt program. Ca sa nu se "
            "piarda acele modificari, nu s-a salvat nimic:");
  EXPECT_NE(mesaj.find("\r\n- Camp 10: acum \"b\", la deschidere (gol)\r\n- si inca 2 campuri\r\n"),
            std::string::npos)
      << mesaj;
  EXPECT_EQ(mesaj.find("Camp 11"), std::string::npos);
  EXPECT_EQ(TextValoareModificata(zav::db::Value(std::string(70, 'a'))), "\"" + std::string(60, 'a') + "...\"");
  EXPECT_EQ(TextValoareModificata(zav::db::Value(zav::db::Date{2024, 3, 4})), "04.03.2024");
}

}  // namespace
