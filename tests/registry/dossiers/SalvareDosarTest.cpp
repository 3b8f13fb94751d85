// Writing a dossier row as the dialog confirmed it, the dialog's checks in their order, and two
// processes adding dossiers at once.
#include <gtest/gtest.h>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "AnotherProcess.h"
#include "DepozitActe.h"
#include "DosareTestSupport.h"
#include "EroareRegistru.h"
#include "RandIncarcat.h"
#include "SalvareDosar.h"
#include "TDBFOperatie.h"
#include "VerificareDosar.h"
#include "WaitGuard.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using namespace zav::registry::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using zav::db::Date;
using zav::db::Value;

DateDosar dosarValid() {
  DateDosar d;
  d.DATADOS = {2024, 5, 6};
  d.TIPDOS = "Construire";
  d.ETAPA = "Dosar nou";
  d.NUMESOL = "POPESCU ION";
  d.CNPSOL = "1800101221144";
  d.CISeriaSol = "CJ";
  d.CINrSol = "123456";
  d.CIPolSol = "SPCLEP CLUJ";
  d.CIDataSol = {2019, 5, 6};
  d.JudSol = "CLUJ";
  d.LocSol = "CLUJ-NAPOCA";
  d.StrSol = "HOREA";
  d.NrSol = "7";
  d.CodSol = "400001";
  d.TaraSol = "ROMANIA";
  d.TelSol = "0740123456";
  d.EmailSol = "ion.pop@exemplu.ro";
  d.TitRepSol = true;
  return d;
}

/// The dossier row's columns by name, as the table gives them back.
std::map<std::string, Value> randDosar(const DosareDeTest& t, double id) {
  zav::db::Connection conexiune(t.date());
  zav::db::Query q(conexiune);
  q.setSql("SELECT * FROM \"Dosare.dbf\" WHERE IDDOS=:ID");
  q.params().setFloat("ID", id);
  q.open();
  std::map<std::string, Value> rand;
  if (q.isEmpty()) return rand;
  for (int i = 0; i < q.fieldCount(); ++i) rand[q.fieldDef(i).name] = q.field(i).value();
  return rand;
}

/// The dossier as the dialog loads it for editing: the row, and `afisat` as the dialog shows it.
DosarIncarcat incarcat(const DosareDeTest& t, double id, const DateDosar& afisat = dosarValid()) {
  zav::db::Connection conexiune(t.date());
  zav::db::Query q(conexiune);
  q.setSql("SELECT * FROM \"Dosare.dbf\" WHERE IDDOS=:ID");
  q.params().setFloat("ID", id);
  q.open();
  return {RandIncarcat(q), afisat};
}

/// The dialog's entry of a column changed, as a clerk changes it.
void schimbaCampul(DateDosar& d, std::string_view coloana) {
  if (coloana == "DATADOS") {
    d.DATADOS = {2001, 2, 3};
  } else if (coloana == "CIDataSol") {
    d.CIDataSol = {2001, 2, 3};
  } else if (coloana == "TIPDOS") {
    d.TIPDOS = "Informare";
  } else if (coloana == "TitRepSol" || coloana == "ImpRepSol") {
    d.TitRepSol = !d.TitRepSol;
    d.ImpRepSol = !d.TitRepSol;
  } else {
    for (const CampTextDosar& camp : CampuriSolicitant()) {
      if (camp.coloana == coloana) d.*camp.camp += "Y";
    }
  }
}

TEST(SalvareDosar, ANewDossierIsWrittenWholeWithItsLogLine) {
  DosareDeTest t;
  t.servicii.SeteazaID("IDDOS", 7);
  DateDosar d = dosarValid();
  d.ImpRepSol = true;  // both ticked: the owner wins
  EXPECT_EQ(AdaugaDosar(t.servicii, t.date(), d), 7);
  auto rand = randDosar(t, 7);
  ASSERT_FALSE(rand.empty());
  EXPECT_EQ(rand["DATADOS"].asDate(), (Date{2024, 5, 6}));
  EXPECT_EQ(rand["TIPDOS"].asText(), "Construire");
  EXPECT_EQ(rand["ETAPA"].asText(), "Dosar nou");
  EXPECT_TRUE(rand["TERMEN"].isNull());
  EXPECT_EQ(rand["NUMESOL"].asText(), "POPESCU ION");
  EXPECT_EQ(rand["CIDataSol"].asDate(), (Date{2019, 5, 6}));
  EXPECT_EQ(rand["CodSol"].asText(), "400001");
  EXPECT_EQ(rand["EmailSol"].asText(), "ion.pop@exemplu.ro");
  EXPECT_EQ(rand["TitRepSol"].asText(), "X");
  EXPECT_TRUE(rand["ImpRepSol"].isNull());
  EXPECT_TRUE(rand["SatSol"].isNull());
  EXPECT_EQ(t.servicii.IDCurentNum("IDDOS"), 8);
  EXPECT_THAT(t.jurnal(), ElementsAre("Dosar adaugat ID=7 tip=Construire"));
}

TEST(SalvareDosar, TheIdIsNeverOneTheTableAlreadyHolds) {
  DosareDeTest t;
  t.dosar(1);
  t.dosar(40);  // written by a computer whose counter the file does not show
  t.servicii.SeteazaID("IDDOS", 3);
  EXPECT_EQ(AdaugaDosar(t.servicii, t.date(), dosarValid()), 41);
  EXPECT_EQ(t.servicii.IDCurentNum("IDDOS"), 42);
  t.servicii.SeteazaID("IDDOS", 100);  // a counter ahead of the table is kept
  EXPECT_EQ(AdaugaDosar(t.servicii, t.date(), dosarValid()), 100);
  EXPECT_EQ(t.numere("SELECT IDDOS FROM \"Dosare.dbf\""), (std::vector<double>{1, 40, 41, 100}));
}

TEST(SalvareDosar, AFailedInsertWritesNothingAndTakesNoId) {
  DosareDeTest t;
  t.servicii.SeteazaID("IDDOS", 5);
  DateDosar d = dosarValid();
  d.NUMESOL = "名前";  // not a character the tables can hold
  EXPECT_THROW(AdaugaDosar(t.servicii, t.date(), d), std::exception);
  EXPECT_TRUE(t.numere("SELECT IDDOS FROM \"Dosare.dbf\"").empty());
  EXPECT_EQ(t.servicii.IDCurentNum("IDDOS"), 5);
  EXPECT_TRUE(t.jurnal().empty());

  {
    zav::test::WriterWait asteptareScurta;  // the other writer holds on until the refusal
    TDBFOperatie altaScriere(t.date(), true);
    try {
      AdaugaDosar(t.servicii, t.date(), dosarValid());
      FAIL() << "the folder was locked";
    } catch (const EroareRegistru& e) {
      EXPECT_THAT(e.what(), HasSubstr("Datele sunt folosite de alta operatie de scriere"));
    }
  }
  EXPECT_TRUE(t.numere("SELECT IDDOS FROM \"Dosare.dbf\"").empty());
  EXPECT_EQ(AdaugaDosar(t.servicii, t.date(), dosarValid()), 5);
  EXPECT_EQ(t.servicii.IDCurentNum("IDDOS"), 6);
}

TEST(SalvareDosar, AnEditKeepsTheStageAndDeadlineTheActsSet) {
  DosareDeTest t;
  AdaugaDosar(t.servicii, t.date(), dosarValid());
  executa(t.date(), "UPDATE \"Dosare.dbf\" SET ETAPA='Certificat in lucru', TERMEN=:T WHERE IDDOS=1",
          {{"T", Date{2024, 6, 1}}});
  DateDosar d = dosarValid();
  d.ETAPA = "Dosar nou";  // what the dialog read before the act store moved the stage on
  d.NUMESOL = "POPESCU ION VASILE";
  d.TitRepSol = false;
  d.ImpRepSol = true;
  ModificaDosar(t.servicii, t.date(), 1, d, DosarIncarcat{});
  auto rand = randDosar(t, 1);
  EXPECT_EQ(rand["NUMESOL"].asText(), "POPESCU ION VASILE");
  EXPECT_EQ(rand["ETAPA"].asText(), "Certificat in lucru");
  EXPECT_EQ(rand["TERMEN"].asDate(), (Date{2024, 6, 1}));
  EXPECT_TRUE(rand["TitRepSol"].isNull());
  EXPECT_EQ(rand["ImpRepSol"].asText(), "X");
  EXPECT_THAT(t.jurnal(), ElementsAre("Dosar adaugat ID=1 tip=Construire",
                                      "Dosar modificat ID=1 tip=Construire"));
}

TEST(SalvareDosar, AnEditIsRefusedForAGoneDossierAndATypeChangeAfterActs) {
  DosareDeTest t;
  EXPECT_THROW(
      {
        try {
          ModificaDosar(t.servicii, t.date(), 9, dosarValid(), {});
        } catch (const EroareRegistru& e) {
          EXPECT_STREQ(e.what(), "Dosarul selectat nu mai exista.");
          throw;
        }
      },
      EroareRegistru);
  AdaugaDosar(t.servicii, t.date(), dosarValid());
  DateDosar informare = dosarValid();
  informare.TIPDOS = "Informare";
  ModificaDosar(t.servicii, t.date(), 1, informare, {});  // no acts yet: the type may change
  EXPECT_FALSE(DosarulAreActe(t.date(), 1));
  t.act(1, 1);
  EXPECT_TRUE(DosarulAreActe(t.date(), 1));
  DateDosar construire = dosarValid();
  try {
    ModificaDosar(t.servicii, t.date(), 1, construire, {});
    FAIL() << "the type of a dossier with acts changed";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), kTipDosarBlocat);
  }
  informare.TIPDOS = " INFORMARE ";  // the same type, written otherwise
  EXPECT_NO_THROW(ModificaDosar(t.servicii, t.date(), 1, informare, {}));
}

// The clerk's dialog loaded the dossier while it had no act; meanwhile another computer changed its
// type, which a dossier without acts may, and then, in one case, added its first act. The clerk's
// edit leaves the type as loaded: it is saved, and the other computer's type stays. The type rule
// holds only for an edit that writes the type.
TEST(SalvareDosar, AnEditThatLeavesTheTypeKeepsTheTypeAnotherComputerSetAlsoOnceTheDossierHasActs) {
  for (const bool cuAct : {false, true}) {
    SCOPED_TRACE(cuAct ? "an act added since" : "no act since");
    DosareDeTest t;
    AdaugaDosar(t.servicii, t.date(), dosarValid());
    const DosarIncarcat laIncarcare = incarcat(t, 1);
    const auto refuz = zav::test::failureInAnotherProcess([&] {
      DateDosar informare = dosarValid();
      informare.TIPDOS = "Informare";
      ModificaDosar(t.servicii, t.date(), 1, informare, incarcat(t, 1));
      if (!cuAct) return;
      ListaCampuriAct campuri;
      campuri.Seteaza("NUMESOL", "POPESCU ION");
      campuri.Seteaza("SUPIMOB", "100");
      SalveazaAct(t.servicii, t.date(),
                  {.tipAct = "F_CU_01", .numar = "1", .idDos = 1, .dataAct = {2024, 5, 7}, .campuri = campuri});
    });
    ASSERT_FALSE(refuz) << "the other computer's save: " << *refuz;
    ASSERT_EQ(DosarulAreActe(t.date(), 1), cuAct);
    DateDosar d = dosarValid();
    d.TelSol = "0799000111";
    EXPECT_NO_THROW(EXPECT_TRUE(ModificaDosar(t.servicii, t.date(), 1, d, laIncarcare)));
    const auto rand = randDosar(t, 1);
    EXPECT_EQ(rand.at("TIPDOS").asText(), "Informare") << "the other computer's type is kept";
    EXPECT_EQ(rand.at("TelSol").asText(), "0799000111");
  }
}

// The two representation boxes hold one choice: a clerk who ticks one of them while another
// computer ticked the other is refused, naming the other computer's box, in either order, and the
// row keeps the first choice. Each computer saves in a process of its own.
TEST(SalvareDosar, TheRepresentationBoxesAreOneChoiceBetweenTwoComputers) {
  for (const bool imputernicitIntai : {false, true}) {
    SCOPED_TRACE(imputernicitIntai ? "the proxy first" : "the holder first");
    DosareDeTest t;
    DateDosar faraReprezentare = dosarValid();
    faraReprezentare.TitRepSol = false;
    AdaugaDosar(t.servicii, t.date(), faraReprezentare);
    const DosarIncarcat laIncarcare = incarcat(t, 1, faraReprezentare);  // on both computers
    DateDosar titular = faraReprezentare;
    titular.TitRepSol = true;
    DateDosar imputernicit = faraReprezentare;
    imputernicit.ImpRepSol = true;
    auto salveaza = [&](const DateDosar& d) {
      return zav::test::failureInAnotherProcess(
          [&] { ModificaDosar(t.servicii, t.date(), 1, d, laIncarcare); });
    };
    const auto refuz1 = salveaza(imputernicitIntai ? imputernicit : titular);
    ASSERT_FALSE(refuz1) << *refuz1;
    const auto refuz2 = salveaza(imputernicitIntai ? titular : imputernicit);
    ASSERT_TRUE(refuz2) << "the dossier holds both representations";
    EXPECT_THAT(*refuz2, HasSubstr(std::string("\r\n- ") +
                                   (imputernicitIntai ? "ImpRepSol" : "TitRepSol") + ": acum \"X\""));
    const auto rand = randDosar(t, 1);
    EXPECT_EQ(rand.at("TitRepSol").asText(), imputernicitIntai ? "" : "X");
    EXPECT_EQ(rand.at("ImpRepSol").asText(), imputernicitIntai ? "X" : "");
  }
}

TEST(SalvareDosar, AnEditOverAChangedRowIsRefusedButTheStageMayMove) {
  DosareDeTest t;
  AdaugaDosar(t.servicii, t.date(), dosarValid());
  DateDosar d = dosarValid();
  d.NUMESOL = "POPESCU ION VASILE";
  DosarIncarcat laIncarcare = incarcat(t, 1);
  // The act store moves the stage and the deadline: the dialog does not write them.
  executa(t.date(), "UPDATE \"Dosare.dbf\" SET ETAPA='Certificat in lucru', TERMEN=:T WHERE IDDOS=1",
          {{"T", Date{2024, 6, 1}}});
  EXPECT_TRUE(ModificaDosar(t.servicii, t.date(), 1, d, laIncarcare));
  EXPECT_EQ(randDosar(t, 1)["NUMESOL"].asText(), "POPESCU ION VASILE");

  laIncarcare = incarcat(t, 1, d);
  executa(t.date(), "UPDATE \"Dosare.dbf\" SET TelSol='0722333444', CIDataSol=NULL WHERE IDDOS=1");
  DateDosar alt = d;
  alt.TelSol = "0733000111";
  alt.CIDataSol = {2020, 1, 2};
  alt.NUMESOL = "ALT NUME";
  try {
    ModificaDosar(t.servicii, t.date(), 1, alt, laIncarcare);
    FAIL() << "the other computer's telephone was put back";
  } catch (const EroareRandModificat& e) {
    ASSERT_EQ(e.Modificari().size(), 2u);
    EXPECT_EQ(e.Modificari()[0].coloana, "CIDataSol");
    EXPECT_TRUE(e.Modificari()[0].acum.isNull());
    EXPECT_EQ(e.Modificari()[1].coloana, "TelSol");
    EXPECT_EQ(e.Modificari()[1].acum.asText(), "0722333444");
    EXPECT_EQ(e.Modificari()[1].incarcat.asText(), "0740123456");
    EXPECT_THAT(e.what(), HasSubstr("\r\n- TelSol: acum \"0722333444\", la deschidere \"0740123456\""));
  }
  EXPECT_EQ(randDosar(t, 1)["NUMESOL"].asText(), "POPESCU ION VASILE");
  EXPECT_EQ(randDosar(t, 1)["TelSol"].asText(), "0722333444");
}

// Another computer's change to a column of the dialog refuses the edit, naming the column, when
// the clerk changed that column too; when the clerk changed another one, the edit writes that one
// alone and the other computer's value stays.
TEST(SalvareDosar, AColumnChangedOnBothSidesRefusesTheEditAColumnTheClerkLeftKeepsTheOtherChange) {
  DosareDeTest t;
  AdaugaDosar(t.servicii, t.date(), dosarValid());
  const std::set<std::string> nescrise = {"IDDOS", "ETAPA", "TERMEN"};
  const auto stocat = randDosar(t, 1);
  ASSERT_GT(stocat.size(), nescrise.size() + 20);
  for (const auto& [coloana, valoare] : stocat) {
    if (nescrise.count(coloana)) continue;
    SCOPED_TRACE(coloana);
    const Value alta = valoare.kind() == zav::db::ValueKind::Date ? Value(Date{2001, 2, 4})
                       : valoare.asText() == "X"                  ? Value::null()
                                                                  : Value("X");
    // Both sides.
    DosarIncarcat laIncarcare = incarcat(t, 1);
    executa(t.date(), "UPDATE \"Dosare.dbf\" SET " + coloana + "=:V WHERE IDDOS=1", {{"V", alta}});
    DateDosar d = dosarValid();
    schimbaCampul(d, coloana);
    try {
      ModificaDosar(t.servicii, t.date(), 1, d, laIncarcare);
      ADD_FAILURE() << "the other computer's change was put back";
    } catch (const EroareRandModificat& e) {
      ASSERT_FALSE(e.Modificari().empty());
      EXPECT_EQ(e.Modificari()[0].coloana, coloana);
    }
    EXPECT_TRUE(randDosar(t, 1).at(coloana) == alta) << "the other computer's value is kept";

    // The clerk changed another column.
    const std::string altaColoana = coloana == "NUMESOL" ? "TelSol" : "NUMESOL";
    d = dosarValid();
    schimbaCampul(d, altaColoana);
    EXPECT_TRUE(ModificaDosar(t.servicii, t.date(), 1, d, laIncarcare));
    const auto dupa = randDosar(t, 1);
    EXPECT_TRUE(dupa.at(coloana) == alta) << "the other computer's value is kept";
    EXPECT_EQ(dupa.at(altaColoana).asText(),
              d.*(altaColoana == "TelSol" ? &DateDosar::TelSol : &DateDosar::NUMESOL));
    ModificaDosar(t.servicii, t.date(), 1, dosarValid(), DosarIncarcat{});  // every column again
  }
}

// The texts earlier versions and other programs wrote stay byte for byte when the clerk confirms
// the dossier without a change: no row is written and no line is logged. The dossier must still
// be there.
TEST(SalvareDosar, ADossierConfirmedUnchangedWritesNothing) {
  DosareDeTest t;
  executa(t.date(),
          "INSERT INTO \"Dosare.dbf\" (IDDOS, TIPDOS, ETAPA, NUMESOL, CNPSOL, StrSol, ReprezSol, "
          "TitRepSol, ImpRepSol) VALUES (4, 'informare', 'Dosar nou', 'Ionescu Maria', "
          "'2850315125434', '  Principala', 'SC \"ALFA\"  SRL', 'x', 'X')");
  DateDosar afisat;  // as the dialog shows the row, dates and all
  afisat.DATADOS = {2024, 5, 6};
  afisat.TIPDOS = "Informare";
  afisat.NUMESOL = "IONESCU MARIA";
  afisat.CNPSOL = "2850315125434";
  afisat.StrSol = "  PRINCIPALA";
  afisat.ReprezSol = "SC \"ALFA\"  SRL";
  afisat.CIDataSol = {2019, 5, 6};
  afisat.TitRepSol = true;
  const std::string inainte = DosareDeTest::continut(t.date() / "Dosare.DBF");
  EXPECT_FALSE(ModificaDosar(t.servicii, t.date(), 4, afisat, incarcat(t, 4, afisat)));
  EXPECT_EQ(DosareDeTest::continut(t.date() / "Dosare.DBF"), inainte);
  EXPECT_TRUE(t.jurnal().empty());

  // The holder's box unticked: both representation columns are written, so the proxy's mark
  // that the holder's tick hid does not show up in its place.
  DateDosar faraTitular = afisat;
  faraTitular.TitRepSol = false;
  EXPECT_TRUE(ModificaDosar(t.servicii, t.date(), 4, faraTitular, incarcat(t, 4, afisat)));
  auto rand = randDosar(t, 4);
  EXPECT_TRUE(rand["TitRepSol"].isNull());
  EXPECT_TRUE(rand["ImpRepSol"].isNull());
  EXPECT_EQ(rand["NUMESOL"].asText(), "Ionescu Maria");
  EXPECT_THAT(t.jurnal(), ElementsAre("Dosar modificat ID=4 tip=Informare"));

  executa(t.date(), "DELETE FROM \"Dosare.dbf\"");
  try {
    ModificaDosar(t.servicii, t.date(), 4, afisat, incarcat(t, 4, afisat));
    FAIL() << "a dossier deleted meanwhile";
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Dosarul selectat nu mai exista.");
  }
}

// Some programs write a table's field names in lower case; the engine finds names without regard
// to case, and so does the comparison with what the dialog loaded.
TEST(SalvareDosar, FieldNamesInLowerCaseAreTheSameColumns) {
  DosareDeTest t;
  std::filesystem::remove(t.date() / "Dosare.DBF");
  std::string coloane;
  for (const Coloana& c : TabelDosare().coloane) {
    std::string nume(c.nume);
    for (char& litera : nume) {
      litera = static_cast<char>(std::tolower(static_cast<unsigned char>(litera)));
    }
    coloane += (coloane.empty() ? "" : ", ") + nume + " " + TipSql(c);
  }
  executa(t.date(), "CREATE TABLE \"Dosare.dbf\" (" + coloane + ")");
  ASSERT_NE(DosareDeTest::continut(t.date() / "Dosare.dbf").find("telsol"), std::string::npos)
      << "the names are stored in lower case";
  AdaugaDosar(t.servicii, t.date(), dosarValid());
  ASSERT_EQ(randDosar(t, 1).count("telsol"), 1u);

  DateDosar d = dosarValid();
  d.TelSol = "0733000111";
  EXPECT_TRUE(ModificaDosar(t.servicii, t.date(), 1, d, incarcat(t, 1)));
  EXPECT_EQ(randDosar(t, 1)["telsol"].asText(), "0733000111");
  EXPECT_EQ(randDosar(t, 1)["numesol"].asText(), "POPESCU ION");

  // A change of the other side is still seen.
  const DosarIncarcat laIncarcare = incarcat(t, 1, d);
  executa(t.date(), "UPDATE \"Dosare.dbf\" SET telsol='0722333444' WHERE iddos=1");
  DateDosar alt = d;
  alt.TelSol = "0744555666";
  EXPECT_THROW(ModificaDosar(t.servicii, t.date(), 1, alt, laIncarcare), EroareRandModificat);
  EXPECT_EQ(randDosar(t, 1)["telsol"].asText(), "0722333444");
}

// The row is compared only under the folder's write lock and the dossiers' table lock, so nobody
// changes it between the comparison and the update: while another computer holds the folder's
// lock, or another dBase program the table's, having changed the row (its save not yet ended),
// the edit fails for the lock, without a comparison made, and writes nothing; once the other is
// done, it is refused for the change.
TEST(SalvareDosar, TheRowIsComparedOnlyUnderTheLocks) {
  zav::test::WriterWait asteptareScurta;  // the other holds on until the refusal
  struct Caz {
    const char* cine;
    std::function<std::shared_ptr<void>(const fs::path&)> tine;  // the other's lock, while held
    const char* mesaj;
  };
  const char* const schimbare = "UPDATE \"Dosare.dbf\" SET TelSol='0722333444' WHERE IDDOS=1";
  const Caz cazuri[] = {
      {"another computer holding the folder's write lock",
       [&](const fs::path& date) -> std::shared_ptr<void> {
         auto scriere = std::make_shared<TDBFOperatie>(date, true);
         executa(date, schimbare);
         return scriere;
       },
       "Datele sunt folosite de alta operatie de scriere"},
      {"another program holding the table's lock",
       [&](const fs::path& date) -> std::shared_ptr<void> {
         auto program = std::make_shared<zav::db::Connection>(date);
         program->lockTable("Dosare.dbf");
         zav::db::Query q(*program);
         q.setSql(schimbare);
         q.execSql();
         return program;
       },
       "este folosit de alta operatie de scriere"},
  };
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.cine);
    DosareDeTest t;
    AdaugaDosar(t.servicii, t.date(), dosarValid());
    const DosarIncarcat laIncarcare = incarcat(t, 1);
    DateDosar d = dosarValid();
    d.TelSol = "0733000111";
    {
      const std::shared_ptr<void> altul = caz.tine(t.date());
      const std::string inainte = DosareDeTest::continut(t.date() / "Dosare.DBF");
      try {
        ModificaDosar(t.servicii, t.date(), 1, d, laIncarcare);
        ADD_FAILURE() << "saved while the other held its lock";
      } catch (const EroareRandModificat&) {
        ADD_FAILURE() << "the row was compared before the locks were taken";
      } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr(caz.mesaj));
      }
      EXPECT_EQ(DosareDeTest::continut(t.date() / "Dosare.DBF"), inainte);
    }
    EXPECT_THROW(ModificaDosar(t.servicii, t.date(), 1, d, laIncarcare), EroareRandModificat);
    EXPECT_EQ(randDosar(t, 1)["TelSol"].asText(), "0722333444");
    EXPECT_EQ(t.jurnal().size(), 1u);  // the dossier's addition alone
  }
}

// Two computers adding dossiers in a loop, each save meeting the other's now and then: a save
// waits while the other holds the folder's write lock (or the change log's table) for its moment,
// so every save lands, each with its line in the change log, and no id is given twice.
TEST(SalvareDosar, TwoProcessesAddingDossiersAtOnceAreAllSavedWithDistinctIds) {
  DosareDeTest t;
  constexpr int kPeProces = 15;
  pid_t copii[2];
  for (pid_t& copil : copii) {
    copil = ::fork();
    ASSERT_GE(copil, 0);
    if (copil != 0) continue;
    int cod = 0;
    for (int i = 0; i < kPeProces && cod == 0; ++i) {
      try {
        AdaugaDosar(t.servicii, t.date(), dosarValid());
      } catch (const EroareRegistru& e) {
        std::fprintf(stderr, "refused: %s\n", e.what());
        cod = 1;
      } catch (...) {
        cod = 2;
      }
    }
    for (const std::string& avertisment : t.avertismente) std::fprintf(stderr, "warning: %s\n", avertisment.c_str());
    ::_exit(cod != 0 ? cod : t.avertismente.empty() ? 0 : 3);
  }
  for (pid_t copil : copii) {
    int stare = 0;
    ASSERT_EQ(::waitpid(copil, &stare, 0), copil);
    EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0)
        << "a save was refused (1), failed (2) or its log line was not written (3): " << WEXITSTATUS(stare);
  }
  std::vector<double> ids = t.numere("SELECT IDDOS FROM \"Dosare.dbf\"");
  EXPECT_EQ(ids.size(), 2u * kPeProces);
  EXPECT_EQ(std::set<double>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_EQ(t.jurnal().size(), 2u * kPeProces);
}

TEST(VerificareDosar, ChecksStopAtTheFirstFailureInTheDialogsOrder) {
  struct Caz {
    const char* nume;
    void (*strica)(DateDosar&);
    std::string_view coloana;
    const char* mesaj;
  };
  const Caz cazuri[] = {
      {"no type", [](DateDosar& d) { d.TIPDOS = " "; d.CNPSOL.clear(); }, "TIPDOS",
       "NU ati ales Tipul dosarului!"},
      {"short code", [](DateDosar& d) { d.CNPSOL = "1234"; d.NUMESOL.clear(); }, "CNPSOL",
       "CNP / CUI lipsa sau incorect!"},
      {"wrong check digit", [](DateDosar& d) { d.CNPSOL = "1800101221145"; }, "CNPSOL",
       "CNP / CUI lipsa sau incorect!"},
      {"impossible birth date", [](DateDosar& d) { d.CNPSOL = "1801332221144"; }, "CNPSOL",
       "CNP / CUI lipsa sau incorect!"},
      {"no name", [](DateDosar& d) { d.NUMESOL = "   "; d.EmailSol = "x"; }, "NUMESOL",
       "Lipseste Numele solicitantului!"},
      {"wrong fiscal code", [](DateDosar& d) { d.CUISol = "RO123"; d.EmailSol = "x"; }, "CUISol",
       "CNP / CUI incorect!"},
      {"wrong e-mail", [](DateDosar& d) { d.EmailSol = "ion@x"; }, "EmailSol", "E-mail incorect!"},
      // Last: the first field in the row's order whose text the tables cannot hold, by its label.
      {"code page", [](DateDosar& d) { d.StrSol = "\u0421ASTANILOR \u2264"; d.LocSol = "CLUJ m\u00b2"; },
       "LocSol",
       "Campul \"Municipiu / Oras / Comuna\" contine un caracter care nu poate fi pastrat in baza "
       "de date: \"\u00b2\" (U+00B2). Inlocuiti-l cu litere, cifre sau semne obisnuite si salvati "
       "din nou."},
      {"code page after the e-mail", [](DateDosar& d) { d.EmailSol = "ion@x"; d.NUMESOL = "\u0421"; },
       "EmailSol", "E-mail incorect!"},
  };
  for (const Caz& c : cazuri) {
    DateDosar d = dosarValid();
    c.strica(d);
    auto problema = VerificaDosar(d, false, "");
    ASSERT_TRUE(problema) << c.nume;
    EXPECT_EQ(problema->coloana, c.coloana) << c.nume;
    EXPECT_EQ(problema->mesaj, c.mesaj) << c.nume;
  }
  DateDosar valid = dosarValid();
  valid.CUISol = "RO 18547290";  // a fiscal code with its prefix and a blank
  EXPECT_FALSE(VerificaDosar(valid, false, ""));
  DateDosar firma = dosarValid();
  firma.CNPSOL = "18547290";  // a company applies with its fiscal code
  EXPECT_FALSE(VerificaDosar(firma, false, ""));
}

TEST(VerificareDosar, TextsAreCleanedAsTheChecksReachThem) {
  DateDosar d = dosarValid();
  d.CNPSOL = " 1800101221144 ";
  d.NUMESOL = "  POPESCU   \"ION\"VASILE ";
  d.StrSol = " HOREA  NR ";
  d.CodSol = " 400 ";
  d.EmailSol = "gresit";
  auto problema = VerificaDosar(d, false, "");
  ASSERT_TRUE(problema);
  EXPECT_EQ(problema->coloana, "EmailSol");
  EXPECT_EQ(d.CNPSOL, "1800101221144");
  EXPECT_EQ(d.NUMESOL, "POPESCU ION VASILE");
  EXPECT_EQ(d.StrSol, "HOREA NR");
  EXPECT_EQ(d.CodSol, " 400 ");  // the postal code is left as typed

  DateDosar oprit = dosarValid();
  oprit.CNPSOL = "12";
  oprit.NUMESOL = "  ION  ";
  VerificaDosar(oprit, false, "");
  EXPECT_EQ(oprit.NUMESOL, "  ION  ");  // not reached
}

TEST(VerificareDosar, TheTypeOfADossierWithActsStays) {
  DateDosar d = dosarValid();
  auto problema = VerificaDosar(d, true, "informare");
  ASSERT_TRUE(problema);
  EXPECT_EQ(problema->coloana, "TIPDOS");
  EXPECT_EQ(problema->mesaj, kTipDosarBlocat);
  EXPECT_FALSE(VerificaDosar(d, true, " CONSTRUIRE "));
  EXPECT_FALSE(VerificaDosar(d, false, "Informare"));
}

TEST(VerificareDosar, TheCodeCheckNeverThrows) {
  for (const char* cod : {"", "1", "abcdefghijklm", "9999999999999", "0000000000000",
                          "RO", "RO 0", "1800230221144", "ro18547290", "\xff\xfe"}) {
    EXPECT_NO_THROW(CodSolicitantValid(cod)) << cod;
  }
  EXPECT_TRUE(CodSolicitantValid("1800101221144"));
  EXPECT_TRUE(CodSolicitantValid("RO18547290"));
  EXPECT_FALSE(CodSolicitantValid("1800230221144"));  // 30 February
}

}  // namespace
