// An edit writes what differs from the act as it was loaded: an act saved as it was loaded leaves
// every table byte for byte, whatever its code; a column the save derives keeps its stored value
// while what it derives from is unchanged (the number as it was typed, its key, the year, the
// title, the regime ids); what changed is written as a new act's would be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogColoane.h"
#include "DepozitActeTestSupport.h"
#include "RandIncarcat.h"
#include "RegimuriText.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;

/// An act saved before the one edited, in the same dossier.
struct ActAnterior {
  const char* cod;
  std::vector<std::pair<const char*, std::string>> campuri;
  Date data{2024, 3, 4};
};

/// An act of a code, after the acts its dossier's succession asks for first.
struct ActDeCod {
  const char* cod;
  const char* tipDosar;
  std::vector<ActAnterior> inainte;
  std::vector<std::pair<const char*, std::string>> campuri;
  Date data{2024, 6, 3};
};

const std::vector<std::pair<const char*, std::string>> kTransmis{{"DATATRANS", "20.03.2024"}};

/// One act of every code, each after what must come before it.
const std::vector<ActDeCod>& acteDeFiecareCod() {
  static const std::vector<ActDeCod> acte{
      {"F_CU_01", "Informare", {}, {}},
      {"F_CU_05", "Informare", {{"F_CU_01", {}}}, {}},
      {"F_CU_02", "Operatiuni cadastrale", {}, {}},
      {"F_CU_06", "Operatiuni cadastrale", {{"F_CU_02", {}}}, {}},
      {"F_CU_04", "Construire", {}, {}},
      {"F_CU_07_0",
       "Construire",
       {{"F_CU_04", {}}},
       {{"NRCU", "9"}, {"CUEMITENT", "Primaria Dej"}}},
      {"F_A_01", "Desfiintare", {{"F_CU_04", {}}, {"F_CU_07_0", kTransmis}}, {}},
      {"F_A_04",
       "Construire si desfiintare",
       {{"F_CU_04", {}}, {"F_CU_07_0", kTransmis}, {"F_A_01", {}}},
       {}},
      {"F_AR_01", "Regularizare", {}, {}},
      {"F_AR_02", "Regularizare", {{"F_AR_01", {}}}, {}},
      {"F_NOT_01", "Lucrari prin notificare", {}, {{"NOTFAZA", "INREGISTRATA"}}},
      {"F_NOT_02", "Lucrari prin notificare", {{"F_NOT_01", {}}}, {{"NOTFAZA", "INREGISTRATA"}}},
      {"F_NOT_03",
       "Lucrari prin notificare",
       {{"F_NOT_01", {}}, {"F_NOT_02", {}}},
       {{"NOTFAZA", "IN_CLARIFICARE"}}},
      {"F_NOT_04",
       "Lucrari prin notificare",
       {{"F_NOT_01", {}}, {"F_NOT_02", {}}},
       {{"NOTFAZA", "NECESITA_AUTORIZATIE"}}},
      {"F_NOT_05",
       "Lucrari prin notificare",
       {{"F_NOT_01", {}}, {"F_NOT_02", {}}},
       {{"NOTFAZA", "RESPINSA"}}},
      {"F_NOT_06",
       "Lucrari prin notificare",
       {{"F_NOT_01", {}}, {"F_NOT_02", {}}},
       {{"NOTFAZA", "INREGISTRATA"}}},
      {"F_NOT_07",
       "Lucrari prin notificare",
       {{"F_NOT_01", {}},
        {"F_NOT_02", {}},
        {"F_NOT_06", {{"NOTFAZA", "ACORD_TACIT"}}, {2024, 4, 15}}},
       {{"NOTFAZA", "FINALIZATA"}, {"NOTFINAL", "02.09.2024"}, {"NOTRECEP", "05.09.2024"}}},
      {"F_05", "Aviz de amplasare", {}, {{"AVIZCAT", "|a|c|"}}},
      {"F_06", "Aviz de amplasare", {{"F_05", {}}}, {{"AVIZCAT", "|a|c|"}}},
      {"F_A_05", "Avizul primarului", {}, {{"AVPRBAZA", "|0|2|"}}},
      {"F_A_06", "Avizul primarului", {{"F_A_05", {}}}, {{"AVPRREZ", "1"}}},
      {"F_03", "Control si contraventii", {}, {{"CTRLAGENT", "Pop Dan"}, {"CTRLSTAD", "IN CURS"}}},
  };
  return acte;
}

class ModificareActTest : public DepozitActeTest {
 protected:
  /// The field list of the act: an applicant and a property as other programs write them (a
  /// blank before a text, a lower-case name), four regime texts, and what its code holds.
  static ListaCampuriAct campuri(const ActDeCod& a) {
    ListaCampuriAct lista = campuriAct({{"NUMESOL", "Ionescu Maria"},
                                        {"STRIMOB", "  Principala"},
                                        {"REPREZSOL", "SC \"ALFA\"  SRL"},
                                        {"DATATRANS", "20.06.2024"}});
    for (const auto& [cheie, valoare] : a.campuri) lista.Seteaza(cheie, valoare);
    SeteazaValoareRegim(lista, "JURIDIC", "Intravilan\r\nproprietate privata");
    SeteazaValoareRegim(lista, "ECONOM", "Curti-constructii");
    SeteazaValoareRegim(lista, "TEHNIC", "POT 40%");
    SeteazaValoareRegim(lista, "RETELE", "Apa, canalizare");
    return lista;
  }

  /// Saves the acts before it and the act itself, then writes its number as an earlier version
  /// or another program did (" 7xx"); its id.
  double actSalvat(const ActDeCod& a, const ListaCampuriAct& lista) {
    const double dos = dosar(a.tipDosar);
    for (const ActAnterior& anterior : a.inainte) {
      ListaCampuriAct l = campuriAct();
      for (const auto& [cheie, valoare] : anterior.campuri) l.Seteaza(cheie, valoare);
      salveaza(anterior.cod, std::to_string(++numar_), dos, l, anterior.data);
    }
    const double id = salveaza(a.cod, std::to_string(++numar_), dos, lista, a.data);
    executa(date(), "UPDATE \"Acte.dbf\" SET NRACT=:N WHERE IDACT=:ID",
            {{"N", " " + coloanaAct(id, "NRACT")}, {"ID", id}});
    return id;
  }

  /// The act as an editor loads it: its row and its regime texts.
  ActIncarcat incarca(double idAct) {
    zav::db::Connection conexiune(date());
    zav::db::Query rand(conexiune);
    rand.setSql("SELECT * FROM \"Acte.dbf\" WHERE IDACT=:ID");
    rand.params().setFloat("ID", idAct);
    rand.open();
    ActIncarcat incarcat{RandIncarcat(rand), {}};
    TDBFOperatie operatie(date(), false);
    for (auto regim : NumeRegimuri()) {
      const double id = rand.fieldByName(CampIdRegim(regim)).asFloat();
      if (id > 0) incarcat.texteRegim[id] = CitesteRegim(operatie, id);
    }
    return incarcat;
  }

  /// Saves the act again with `lista`, as loaded when `incarcat` is given; whether it wrote.
  bool salveazaIar(const ActDeCod& a, double idAct, const std::string& numar,
                   const ListaCampuriAct& lista, std::optional<ActIncarcat> incarcat,
                   Date data = {}) {
    bool scris = false;
    SalveazaAct(s.servicii, date(),
                {.tipAct = a.cod,
                 .numar = numar,
                 .idDos = std::stod(coloanaAct(idAct, "IDDOS")),
                 .dataAct = data.isValid() ? data : a.data,
                 .campuri = lista,
                 .idAct = idAct,
                 .incarcat = std::move(incarcat)},
                &avertismente, &scris);
    return scris;
  }

  int numar_ = 700;
};

// Every code, saved again as it was loaded (and, without what was loaded, as it is stored), with
// its number stored with a blank before it: no table changes by a byte and no line is logged.
TEST_F(ModificareActTest, AnActSavedUnchangedLeavesEveryTableByteForByte) {
  for (const ActDeCod& a : acteDeFiecareCod()) {
    SCOPED_TRACE(a.cod);
    const ListaCampuriAct lista = campuri(a);
    const double id = actSalvat(a, lista);
    const std::string numar = coloanaAct(id, "NRACT");
    ASSERT_EQ(numar.front(), ' ');
    for (const bool cuIncarcat : {true, false}) {
      const auto inainte = instantaneu();
      const std::size_t linii = jurnal().size();
      EXPECT_FALSE(salveazaIar(a, id, numar.substr(1), lista,
                               cuIncarcat ? std::optional(incarca(id)) : std::nullopt));
      EXPECT_TRUE(instantaneu() == inainte) << (cuIncarcat ? "as loaded" : "as stored");
      EXPECT_EQ(jurnal().size(), linii);
    }
    // The guard: a number the clerk changed is written trimmed, with its key.
    EXPECT_TRUE(salveazaIar(a, id, " " + std::to_string(++numar_) + " ", lista, incarca(id)));
    EXPECT_EQ(coloanaAct(id, "NRACT"), std::to_string(numar_));
    EXPECT_EQ(coloanaAct(id, "NRKEY"), std::to_string(numar_));
    EXPECT_EQ(jurnal().back(), "Act modificat ID=" + coloanaAct(id, "IDACT") +
                                   " dosar=" + coloanaAct(id, "IDDOS") + " tip=" + a.cod);
  }
}

TEST_F(ModificareActTest, WhatAnEditDerivesStaysWhileItsSourceIsUnchanged) {
  const ActDeCod& a = acteDeFiecareCod()[1];  // F_CU_05
  ListaCampuriAct lista = campuri(a);
  const double id = actSalvat(a, lista);
  const std::string numar = coloanaAct(id, "NRACT");  // " 702"
  const std::string tastat = numar.substr(1);
  executa(date(),
          "UPDATE \"Acte.dbf\" SET DENACT='Certificat (titlu vechi)', NRKEY=:K WHERE IDACT=:ID",
          {{"K", "0" + tastat}, {"ID", id}});
  const std::string idJuridic = coloanaAct(id, "IDJURIDIC"), idEconom = coloanaAct(id, "IDECONOM");
  const std::string urmator = UrmatorulNumarAct(s.servicii, date(), a.data);
  const std::string jurnalAsteptat = "Act modificat ID=" + coloanaAct(id, "IDACT") +
                                     " dosar=" + coloanaAct(id, "IDDOS") + " tip=F_CU_05";

  // Another field changed: it alone is written.
  lista.Seteaza("STRIMOB", "Fagului");
  const std::string regimuri = continutFisier(date() / "Regimuri.dbf");
  salveazaIar(a, id, tastat, lista, incarca(id));
  EXPECT_EQ(coloanaAct(id, "STRIMOB"), "Fagului");
  EXPECT_EQ(coloanaAct(id, "NRACT"), numar);
  EXPECT_EQ(coloanaAct(id, "NRKEY"), "0" + tastat);
  EXPECT_EQ(coloanaAct(id, "DENACT"), "Certificat (titlu vechi)");
  EXPECT_EQ(coloanaAct(id, "REPREZSOL"), "SC \"ALFA\"  SRL");
  EXPECT_EQ(coloanaAct(id, "IDJURIDIC"), idJuridic);
  EXPECT_EQ(continutFisier(date() / "Regimuri.dbf"), regimuri) << "no regime text written";
  EXPECT_EQ(jurnal().back(), jurnalAsteptat);

  // One regime text changed: it alone gets a new id, and its old text goes.
  SeteazaValoareRegim(lista, "ECONOM", "Zona verde");
  salveazaIar(a, id, tastat, lista, incarca(id));
  EXPECT_EQ(coloanaAct(id, "IDJURIDIC"), idJuridic);
  EXPECT_NE(coloanaAct(id, "IDECONOM"), idEconom);
  {
    TDBFOperatie operatie(date(), false);
    EXPECT_EQ(CitesteRegim(operatie, std::stod(coloanaAct(id, "IDECONOM"))), "Zona verde");
    EXPECT_TRUE(citeste(date(), "SELECT IDREG FROM \"Regimuri.dbf\" WHERE IDREG=:ID",
                        {{"ID", std::stod(idEconom)}})
                    .empty());
    EXPECT_EQ(CitesteRegim(operatie, std::stod(idJuridic)), "Intravilan\r\nproprietate privata");
  }

  // The date moved within its year: the date is written, the year and the numbering stay.
  salveazaIar(a, id, tastat, lista, incarca(id), {2024, 7, 1});
  EXPECT_EQ(coloanaAct(id, "DATAACT"), "01.07.2024");
  EXPECT_EQ(coloanaAct(id, "NRACT"), numar);
  EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), a.data), urmator);

  // The number changed: written trimmed, with its key; the numbering follows it.
  salveazaIar(a, id, " 999 ", lista, incarca(id), {2024, 7, 1});
  EXPECT_EQ(coloanaAct(id, "NRACT"), "999");
  EXPECT_EQ(coloanaAct(id, "NRKEY"), "999");
  EXPECT_EQ(coloanaAct(id, "DENACT"), "Certificat (titlu vechi)");
  EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), a.data), "1000");
}

}  // namespace
