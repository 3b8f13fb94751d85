// An edit given the act as the editor loaded it writes what the clerk changed. Of that, a column
// another computer or another program changed since the loading refuses the save, compared under
// the write lock and the tables' locks (a regime text by the text its id names); what the clerk
// left as loaded keeps the other change, and so does what the save never writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DepozitActeTestSupport.h"
#include "RandIncarcat.h"
#include "RegimuriText.h"
#include "WaitGuard.h"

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
    idAct = salveaza("F_CU_01", "5", idDos, lista("Text juridic"), an());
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
    return incarcaAct(idAct, {{std::stod(coloanaAct(idAct, "IDJURIDIC")), "Text juridic"}});
  }

  /// The columns an edit of the loaded act with `campuri` and `numar` names as changed; empty
  /// when it is saved.
  std::vector<std::string> modificate(const ListaCampuriAct& campuri,
                                      const std::string& numar = "5", bool stergeDocx = false) {
    try {
      SalveazaAct(s.servicii, date(),
                  {.tipAct = "F_CU_01",
                   .numar = numar,
                   .idDos = idDos,
                   .dataAct = an(),
                   .campuri = campuri,
                   .idAct = idAct,
                   .StergeDocx = stergeDocx,
                   .incarcat = incarcat});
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
  std::vector<std::string> modificate() { return modificate(lista("Text juridic")); }

  std::string textJuridic() {
    TDBFOperatie operatie(date(), false);
    return CitesteRegim(operatie, std::stod(coloanaAct(idAct, "IDJURIDIC")));
  }

  zav::db::Date an() const { return {2024 + static_cast<int>(idDos), 3, 4}; }

  double idDos = 0, idAct = 0;
  ActIncarcat incarcat;
  std::string mesaj;
};

// Each case: what the other side changes, the same field changed by the clerk (refused, naming
// it), and the field as the other side left it once the clerk changes only another one.
TEST_F(ActIncarcatTest, AFieldChangedOnBothSidesRefusesTheSaveAFieldLeftKeepsTheOtherChange) {
  struct Caz {
    const char* nume;
    std::function<void()> altul;
    std::function<void(ListaCampuriAct&, std::string&)> acelasiCamp;
    std::vector<std::string> refuzate;
    std::function<std::string()> citeste;
    std::string lasatDeAltul;
  };
  const std::vector<Caz> cazuri{
      {"a column the editor shows",
       [&] { schimba("UPDATE \"Acte.dbf\" SET STRIMOB='Fagului'"); },
       [](ListaCampuriAct& l, std::string&) { l.Seteaza("STRIMOB", "Teilor"); },
       {"STRIMOB=Fagului/Morii"},
       [&] { return coloanaAct(idAct, "STRIMOB"); },
       "Fagului"},
      {"a column emptied",
       [&] { schimba("UPDATE \"Acte.dbf\" SET STRIMOB=NULL"); },
       [](ListaCampuriAct& l, std::string&) { l.Seteaza("STRIMOB", "Teilor"); },
       {"STRIMOB=/Morii"},
       [&] { return coloanaAct(idAct, "STRIMOB"); },
       ""},
      {"a column the editor of this code does not show",
       [&] { schimba("UPDATE \"Acte.dbf\" SET AVIZVAL='6 luni'"); },
       [](ListaCampuriAct& l, std::string&) { l.Seteaza("AVIZVAL", "3 luni"); },
       {"AVIZVAL=6 luni/"},
       [&] { return coloanaAct(idAct, "AVIZVAL"); },
       "6 luni"},
      {"the number, through another save",
       [&] { salveaza("F_CU_01", "6", idDos, lista("Text juridic"), an(), idAct); },
       [](ListaCampuriAct&, std::string& numar) { numar = "7"; },
       {"NRACT=6/5", "NRKEY=6/5"},
       [&] {
         return coloanaAct(idAct, "NRACT") + ", next " +
                UrmatorulNumarAct(s.servicii, date(), an());
       },
       "6, next 7"},
      {"the regime text, through another save",
       [&] { salveaza("F_CU_01", "5", idDos, lista("Alt text"), an(), idAct); },
       [](ListaCampuriAct& l, std::string&) { SeteazaValoareRegim(l, "JURIDIC", "Al treilea"); },
       {"IDJURIDIC=Alt text/Text juridic"},
       [&] { return textJuridic(); },
       "Alt text"},
      {"the regime text emptied, through another save",
       [&] { salveaza("F_CU_01", "5", idDos, lista(""), an(), idAct); },
       [](ListaCampuriAct& l, std::string&) { SeteazaValoareRegim(l, "JURIDIC", "Al treilea"); },
       {"IDJURIDIC=/Text juridic"},
       [&] { return coloanaAct(idAct, "IDJURIDIC"); },
       "0"},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    actNou();
    caz.altul();
    ListaCampuriAct campuri = lista("Text juridic");
    std::string numar = "5";
    caz.acelasiCamp(campuri, numar);
    const auto inainte = instantaneu();
    EXPECT_EQ(modificate(campuri, numar), caz.refuzate);
    EXPECT_TRUE(instantaneu() == inainte) << "a refused save wrote";
    EXPECT_EQ(mesaj.rfind("Intre timp actul a fost modificat pe alt calculator sau de alt program.", 0), 0u)
        << mesaj;

    actNou();
    caz.altul();
    campuri = lista("Text juridic");
    campuri.Seteaza("NRCADIMOB", "123");
    EXPECT_TRUE(modificate(campuri).empty());
    EXPECT_EQ(coloanaAct(idAct, "NRCADIMOB"), "123");
    EXPECT_EQ(caz.citeste(), caz.lasatDeAltul);
  }
}

TEST_F(ActIncarcatTest, WhatTheSaveDoesNotWriteMayChange) {
  EXPECT_TRUE(modificate().empty()) << "an unchanged row";
  incarcat = incarca();
  schimba("UPDATE \"Acte.dbf\" SET ETAPAANT='Altceva', OBSERVATII='nota', DOCX1='Act_1_F_CU_01.docx'");
  ListaCampuriAct campuri = lista("Text juridic");
  campuri.Seteaza("NRCADIMOB", "123");
  EXPECT_TRUE(modificate(campuri).empty());
  EXPECT_EQ(coloanaAct(idAct, "DOCX1"), "Act_1_F_CU_01.docx");
  EXPECT_EQ(coloanaAct(idAct, "OBSERVATII"), "nota");
  EXPECT_EQ(coloanaAct(idAct, "ETAPAANT"), "Altceva");
  // Dropping the document clears its path and deletes it: a document printed since the act was
  // loaded, which the clerk was not asked about, keeps both; one the clerk was shown goes.
  schimba("UPDATE \"Acte.dbf\" SET DOCX1=NULL");
  incarcat = incarca();
  schimba("UPDATE \"Acte.dbf\" SET DOCX1='Act_1_F_CU_01.docx'");
  const std::filesystem::path document = date() / "Act_1_F_CU_01.docx";
  std::ofstream(document) << "docx";
  campuri.Seteaza("NRCADIMOB", "456");
  EXPECT_TRUE(modificate(campuri, "5", true).empty());
  EXPECT_EQ(coloanaAct(idAct, "NRCADIMOB"), "456");
  EXPECT_EQ(coloanaAct(idAct, "DOCX1"), "Act_1_F_CU_01.docx");
  EXPECT_TRUE(std::filesystem::exists(document));
  incarcat = incarca();
  EXPECT_TRUE(modificate(campuri, "5", true).empty());
  EXPECT_EQ(coloanaAct(idAct, "DOCX1"), "");
  EXPECT_FALSE(std::filesystem::exists(document));
}

// The row is compared only under the folder's write lock and the act tables' locks, so nobody
// changes it between the comparison and the update: while another computer holds the folder's
// lock, or another dBase program the acts table's, having changed the row (its save not yet
// ended), the edit fails for the lock, without a comparison made, and writes nothing; once the
// other is done, it is refused for the change.
TEST_F(ActIncarcatTest, TheRowIsComparedOnlyUnderTheLocks) {
  zav::test::WriterWait asteptareScurta;  // the other holds on until the refusal
  struct Caz {
    const char* cine;
    std::function<std::shared_ptr<void>()> tine;  // the other's lock, while held
    const char* mesaj;                             // how the refusal begins
  };
  const Caz cazuri[] = {
      {"another computer holding the folder's write lock",
       [&]() -> std::shared_ptr<void> {
         auto scriere = std::make_shared<TDBFOperatie>(date(), true);
         schimba("UPDATE \"Acte.dbf\" SET STRIMOB='Fagului'");
         return scriere;
       },
       "Datele sunt folosite de alta operatie de scriere"},
      {"another program holding the acts table's lock",
       [&]() -> std::shared_ptr<void> {
         auto program = std::make_shared<zav::db::Connection>(date());
         program->lockTable("Acte.dbf");
         zav::db::Query q(*program);
         q.setSql("UPDATE \"Acte.dbf\" SET STRIMOB='Fagului' WHERE IDACT=:ID");
         q.params().setFloat("ID", idAct);
         q.execSql();
         return program;
       },
       "Tabelul \"Acte."},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.cine);
    actNou();
    ListaCampuriAct campuri = lista("Text juridic");
    campuri.Seteaza("STRIMOB", "Teilor");
    {
      const std::shared_ptr<void> altul = caz.tine();
      const auto inainte = instantaneu();
      try {
        SalveazaAct(s.servicii, date(),
                    {.tipAct = "F_CU_01",
                     .numar = "5",
                     .idDos = idDos,
                     .dataAct = an(),
                     .campuri = campuri,
                     .idAct = idAct,
                     .incarcat = incarcat});
        ADD_FAILURE() << "saved while the other held its lock";
      } catch (const EroareRandModificat&) {
        ADD_FAILURE() << "the row was compared before the locks were taken";
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).rfind(caz.mesaj, 0), 0u) << e.what();
      }
      EXPECT_TRUE(instantaneu() == inainte) << "a refused save wrote";
    }
    EXPECT_EQ(modificate(campuri), (std::vector<std::string>{"STRIMOB=Fagului/Morii"}));
  }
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
