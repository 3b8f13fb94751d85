/*
 * Tests for saving acts in the registry, built on the DepozitActeTest fixture. Each test saves
 * through salveaza or mesajSalvare, then reads back act and dossier columns, the numbering table,
 * the log lines and the collected warnings. They cover how a number becomes its key, how a new act
 * moves its dossier's stage and deadline, the succession each kind of dossier allows, and the
 * order in which refusals are checked. Every refusal is checked to write nothing, by comparing
 * instantaneu snapshots taken before and after. Further tests cover edits, id allocation, a write
 * lock held elsewhere, an unwritable log, and the fee and suggestion lists drawn from the newest
 * acts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DepozitActeTestSupport.h"
#include "RegimuriText.h"
#include "Tabele.h"
#include "TDBFOperatie.h"
#include "WaitGuard.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;

// The table fixes the key rules. Surrounding spaces and a leading plus are dropped, a whole number
// loses its leading zeros, and "-0" becomes "0". Anything else is only trimmed and upper-cased.
// "9223372036854775808" is one past the largest signed 64-bit value, so it counts as text while
// the value just below it stays numeric.
TEST(NumarAct, NumbersAreKeyedByTheirValueOrTheirUpperCaseText) {
  struct Caz {
    const char* numar;
    bool numeric;
    const char* cheie;
  };
  // Inner spaces ("1 2"), a decimal point ("7.5") or a lone sign ("+") make the number text, so
  // its key keeps those characters.
  const std::vector<Caz> cazuri{
      {"7", true, "7"},
      {"007", true, "7"},
      {"+7", true, "7"},
      {" 7 ", true, "7"},
      {"-3", true, "-3"},
      {"-0", true, "0"},
      {"7a", false, "7A"},
      {"  ab ", false, "AB"},
      {"+", false, "+"},
      {"1 2", false, "1 2"},
      {"7.5", false, "7.5"},
      {"9223372036854775807", true, "9223372036854775807"},
      {"-9223372036854775808", true, "-9223372036854775808"},
      {"9223372036854775808", false, "9223372036854775808"},
  };
  for (const auto& c : cazuri) {
    EXPECT_EQ(NumarNumeric(c.numar), c.numeric) << c.numar;
    EXPECT_EQ(CheieNumar(c.numar), c.cheie) << c.numar;
  }
}

// A first F_CU_01 in an Informare dossier. The number is stored trimmed (" 007 " becomes "007")
// with key "7", ANACT comes from the act date, and the dossier moves from "Dosar nou" to "Cerere
// inregistrata".
TEST_F(DepozitActeTest, ANewActIsWrittenWithItsNumberingStageAndLogLine) {
  double dos = dosar("Informare");
  ListaCampuriAct campuri = campuriAct({{"DATACERERE", "01.03.2024"}, {"TEREN", "X"}});
  // The regime text goes to Regimuri and the act keeps only its id in IDECONOM. The CRLF and
  // trailing spaces survive, as the read at CitesteRegim shows.
  SeteazaValoareRegim(campuri, "ECONOM", "Folosinta actuala: curti.\r\n  ");
  double id = salveaza("F_CU_01", " 007 ", dos, campuri, Date{2024, 3, 4});
  // In an empty table the first act gets id 1, which also becomes the first regime text's id.
  EXPECT_EQ(id, 1);
  EXPECT_EQ(coloanaAct(id, "NRACT"), "007");
  EXPECT_EQ(coloanaAct(id, "NRKEY"), "7");
  EXPECT_EQ(coloanaAct(id, "ANACT"), "2024");
  EXPECT_EQ(coloanaAct(id, "DATAACT"), "04.03.2024");
  EXPECT_EQ(coloanaAct(id, "TIPACT"), "F_CU_01");
  EXPECT_EQ(coloanaAct(id, "DENACT"), "Cerere certificat de urbanism de informare");
  EXPECT_EQ(coloanaAct(id, "IDDOS"), "1");
  // ETAPAANT records the stage the dossier had before this act was saved.
  EXPECT_EQ(coloanaAct(id, "ETAPAANT"), "Dosar nou");
  EXPECT_EQ(coloanaAct(id, "NUMESOL"), "Popescu Ion");
  EXPECT_EQ(coloanaAct(id, "DATACERERE"), "01.03.2024");
  EXPECT_EQ(coloanaAct(id, "TEREN"), "X");
  // A regime kind that was given no text is stored as id 0.
  EXPECT_EQ(coloanaAct(id, "IDJURIDIC"), "0");
  EXPECT_EQ(coloanaAct(id, "IDECONOM"), "1");
  {
    TDBFOperatie op(date(), false);
    EXPECT_EQ(CitesteRegim(op, 1), "Folosinta actuala: curti.\r\n  ");
  }
  EXPECT_EQ(coloanaDosar(dos, "ETAPA"), "Cerere inregistrata");
  // The working days are counted from the act date, Monday 04.03.2024, skipping the weekend of
  // 9–10 March.
  EXPECT_EQ(coloanaDosar(dos, "TERMEN"), "11.03.2024");  // 5 working days
  // The proposal is the last numeric key of the year plus one: key 7 gives "8".
  EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), Date{2024, 12, 31}), "8");
  EXPECT_EQ(jurnal(), (std::vector<std::string>{"Act adaugat ID=1 dosar=1 tip=F_CU_01"}));
  EXPECT_TRUE(avertismente.empty());
}

TEST_F(DepozitActeTest, TheNewActsOwnDatesMoveTheDossiersStage) {
  struct Caz {
    const char* tipDosar;
    std::vector<const char*> inainte;  // acts saved first, with the ordinary field list
    const char* cod;
    std::vector<std::pair<const char*, std::string>> campuri;
    const char* etapa;
    const char* termen;
  };
  const std::vector<Caz> cazuri{
      {"Construire", {"F_CU_04"}, "F_CU_07_0", {{"DATATRANS", "12.03.2024"}},
       "Certificat transmis", ""},
      {"Control si contraventii", {}, "F_03",
       {{"DATATRANS", "01.06.2024"}, {"CTRLTERM", "20.06.2024"}, {"CTRLSTAD", "FINALIZAT "}},
       "Finalizat", "20.06.2024"},
      {"Control si contraventii", {}, "F_03",
       {{"DATATRANS", "01.06.2024"}, {"CTRLSTAD", "IN CURS"}}, "Masuri in curs", "16.06.2024"},
      {"Lucrari prin notificare", {"F_NOT_01", "F_NOT_02"}, "F_NOT_07",
       {{"NOTFINAL", "02.09.2024"}, {"NOTRECEP", "05.09.2024"}},
       "Lucrari finalizate - receptie notificata", "05.09.2024"},
  };
  // One counter across all cases keeps every number distinct, since numbers must be unique within
  // a year across dossiers.
  int numar = 100;
  for (const auto& c : cazuri) {
    double dos = dosar(c.tipDosar);
    for (const char* cod : c.inainte) salveaza(cod, std::to_string(++numar), dos);
    ListaCampuriAct campuri = campuriAct();
    for (const auto& [cheie, valoare] : c.campuri) campuri.Seteaza(cheie, valoare);
    if (std::string(c.cod) == "F_NOT_07") {
      // Tacit consent first, after its terms.
      salveaza("F_NOT_06", std::to_string(++numar), dos, campuriAct({{"NOTFAZA", "ACORD_TACIT"}}),
               Date{2024, 4, 15});
    }
    // The trailing space in "FINALIZAT " still yields "Finalizat", so the status is read trimmed.
    salveaza(c.cod, std::to_string(++numar), dos, campuri, Date{2024, 6, 1});
    EXPECT_EQ(coloanaDosar(dos, "ETAPA"), c.etapa) << c.tipDosar << " " << c.cod;
    EXPECT_EQ(coloanaDosar(dos, "TERMEN"), c.termen) << c.tipDosar << " " << c.cod;
  }
}

// Every kind of dossier, its acts saved in turn: each either goes through or is refused with the
// rule's message.
TEST_F(DepozitActeTest, EachKindOfActFollowsItsDossiersSuccession) {
  struct Pas {
    const char* cod;
    const char* mesaj;  // "" when it goes through
    // A transmission date is given only where a later step depends on it. In "construire si
    // desfiintare" the transmitted F_CU_07_0 lets F_A_01 through, while in "Construire" it is
    // refused without one. In "Regularizare" a transmitted F_AR_02 finishes the dossier.
    const char* dataTransmitere = "";
  };
  struct Caz {
    const char* tipDosar;
    std::vector<Pas> pasi;
  };
  const std::vector<Caz> cazuri{
      {"Informare",
       {{"F_CU_05", "Primul act al dosarului Informare trebuie sa fie cererea F_CU_01."},
        {"F_CU_02", "Tipul actului nu corespunde dosarului Informare."},
        {"F_CU_01", ""},
        {"F_CU_01", "Cererea F_CU_01 este deja inregistrata in acest dosar."},
        {"F_CU_05", ""},
        {"F_CU_05", "Certificatul a fost deja emis. Modificati actul existent."}}},
      {"Operatiuni cadastrale",
       {{"F_CU_06", "Primul act al dosarului cadastral trebuie sa fie cererea F_CU_02."},
        {"F_CU_02", ""},
        {"F_CU_06", ""}}},
      {"Construire",
       {{"F_A_01", "Urmatorul act obligatoriu in acest dosar este F_CU_04."},
        {"F_CU_04", ""},
        {"F_CU_07_0", ""},
        {"F_A_01",
         "Transmiteti certificatul de urbanism inainte de inregistrarea cererii pentru "
         "autorizatie."}}},
      {"construire si desfiintare",
       {{"F_CU_04", ""},
        {"F_CU_07_0", "", "20.03.2024"},
        {"F_A_04", "Urmatorul act obligatoriu in acest dosar este F_A_01."},
        {"F_A_01", ""},
        {"F_A_04", ""},
        {"F_A_04", "Autorizatia a fost emisa. Dosarul poate fi finalizat prin transmiterea actului."}}},
      {"Aviz de amplasare",
       {{"F_06", "Urmatorul act obligatoriu in dosarul Aviz de amplasare este F_05."},
        {"F_05", ""},
        {"F_06", ""},
        {"F_06", "Avizul de amplasare a fost deja emis. Modificati actul existent."}}},
      {"Avizul primarului",
       {{"F_05", "Tipul actului nu corespunde dosarului Avizul primarului."},
        {"F_A_05", ""},
        {"F_A_06", ""}}},
      {"Control si contraventii",
       {{"F_CU_01", "Dosarul Control si contraventii utilizeaza formularul F_03 al autoritatii locale."},
        {"F_03", ""},
        {"F_03", "Procesul-verbal F_03 exista deja. Modificati actul existent."}}},
      {"Regularizare",
       {{"F_AR_02", "Urmatorul act obligatoriu in acest dosar este F_AR_01."},
        {"F_AR_01", ""},
        {"F_AR_02", "", "25.03.2024"},
        {"F_AR_02", "Dosarul este finalizat sau inchis."}}},
      {"Lucrari prin notificare",
       {{"F_NOT_02", "Actul selectat nu este disponibil in succesiunea notificarii."},
        {"F_NOT_01", ""},
        {"F_NOT_02", ""},
        {"F_NOT_03", ""},
        {"F_NOT_04", "Inregistrati mai intai data primirii clarificarilor solicitate."},
        {"F_NOT_06", ""}}},
      {"Arhiva", {{"F_CU_01", "Tipul actului nu este disponibil pentru acest tip de dosar."}}},
  };
  // Numbers run on across all cases, so no refusal here comes from a duplicate number.
  int numar = 0;
  for (const auto& c : cazuri) {
    double dos = dosar(c.tipDosar);
    for (const auto& pas : c.pasi) {
      auto campuri = campuriAct({{"DATATRANS", pas.dataTransmitere}});
      // Only refused steps are compared with the snapshot, because an accepted save is meant to
      // change the data.
      auto inainte = instantaneu();
      std::string mesaj = mesajSalvare(pas.cod, std::to_string(++numar), dos, campuri);
      EXPECT_EQ(mesaj, pas.mesaj) << c.tipDosar << " " << pas.cod;
      if (!mesaj.empty()) {
        EXPECT_EQ(instantaneu(), inainte) << c.tipDosar << " " << pas.cod;
      }
    }
  }
}

// Each case fails on the first check it reaches. The refusals come in this order: unknown type,
// blank number or one over 12 characters, then missing or non-positive surface. After those come a
// character the database cannot keep and a missing dossier. A closed dossier, a duplicate number
// and a repeated request follow, then unknown field names, over-long text and invalid dates.
TEST_F(DepozitActeTest, RefusalsComeInTheirOrderAndWriteNothing) {
  double informare = dosar("Informare");
  double finalizat = dosar("Informare", "Finalizat");
  // This act makes "007" a duplicate in 2024 and makes a second F_CU_01 a repeated request.
  salveaza("F_CU_01", "7", informare);
  struct Caz {
    const char* cod;
    std::string numar;
    double dosar;
    ListaCampuriAct campuri;
    std::string mesaj;
  };
  // The empty list carries no SUPIMOB. The campuriAct() cases pass the surface check, so this
  // isolates the missing surface.
  ListaCampuriAct faraSuprafata;
  const std::vector<Caz> cazuri{
      {"F_CU_99", "1", informare, campuriAct(), "Tip de act neimplementat."},
      {"F_CU_05", "  ", informare, campuriAct(), "Completati numarul actului (maximum 12 caractere)."},
      {"F_CU_05", "1234567890123", informare, campuriAct(),
       "Completati numarul actului (maximum 12 caractere)."},
      {"F_CU_05", "8", informare, faraSuprafata, "Suprafata terenului trebuie sa fie mai mare decat 0."},
      {"F_CU_05", "8", informare, campuriAct({{"SUPIMOB", "abc"}}),
       "Suprafata terenului trebuie sa fie mai mare decat 0."},
      {"F_CU_05", "8", informare, campuriAct({{"SUPIMOB", "-5"}}),
       "Suprafata terenului trebuie sa fie mai mare decat 0."},
      {"F_CU_05", "Nr ☃", informare, campuriAct(),
       "Campul \"NRACT\" contine un caracter care nu poate fi pastrat in baza de date: "
       "\"☃\" (U+2603). Inlocuiti-l cu litere, cifre sau semne obisnuite si salvati din nou."},
      {"F_CU_05", "8", 99, campuriAct(), "Dosarul nu mai exista."},
      // A closed dossier refuses before the number is looked at.
      {"F_CU_01", "007", finalizat, campuriAct(), "Dosarul este finalizat sau inchis."},
      {"F_CU_05", "007", informare, campuriAct(), "Exista deja un act cu numarul 007 in anul 2024."},
      {"F_CU_01", "8", informare, campuriAct(),
       "Cererea F_CU_01 este deja inregistrata in acest dosar."},
      {"F_CU_05", "8", informare, campuriAct({{"OBSERVATII", "nota"}}), "Camp neacceptat: OBSERVATII"},
      {"F_CU_05", "8", informare, campuriAct({{"numesol", "x"}}), "Camp neacceptat: numesol"},
      {"F_CU_05", "8", informare, campuriAct({{"TAXA", std::string(25, '1')}}),
       "Text prea lung pentru TAXA."},
      {"F_CU_05", "8", informare, campuriAct({{"DATACHIT", "32.01.2024"}}),
       "'32.01.2024' nu este o data valida (DATACHIT)."},
  };
  // The message is also the trace label, so a failing row names itself.
  for (const auto& c : cazuri) {
    auto inainte = instantaneu();
    EXPECT_EQ(mesajSalvare(c.cod, c.numar, c.dosar, c.campuri), c.mesaj) << c.mesaj;
    EXPECT_EQ(instantaneu(), inainte) << c.mesaj;
  }
}

// SUPIMOB takes a comma or a dot as decimal mark and ignores surrounding spaces, and any surface
// above zero passes. F_03, F_A_05 and F_A_06 save with an empty list.
TEST_F(DepozitActeTest, SurfacesTakeEitherDecimalMarkAndSomeActsNeedNone) {
  ListaCampuriAct faraSuprafata;
  double dos = dosar("Informare");
  EXPECT_EQ(mesajSalvare("F_CU_01", "1", dos, campuriAct({{"SUPIMOB", " 0,5 "}})), "");
  EXPECT_EQ(mesajSalvare("F_CU_05", "2", dos, campuriAct({{"SUPIMOB", "1.5"}})), "");
  EXPECT_EQ(mesajSalvare("F_03", "3", dosar("Control si contraventii"), faraSuprafata), "");
  double aviz = dosar("Avizul primarului");
  EXPECT_EQ(mesajSalvare("F_A_05", "4", aviz, faraSuprafata), "");
  EXPECT_EQ(mesajSalvare("F_A_06", "5", aviz, faraSuprafata), "");
}

// Uniqueness is checked on the key. "+7" collides with the stored "7", and "7A" collides with
// "7a".
TEST_F(DepozitActeTest, NumbersAreUniqueWithinAYear) {
  double a = dosar("Construire"), b = dosar("Construire"), c = dosar("Construire");
  salveaza("F_CU_04", "7", a, campuriAct(), Date{2024, 2, 1});
  salveaza("F_CU_04", "7a", b, campuriAct(), Date{2024, 2, 1});
  EXPECT_EQ(mesajSalvare("F_CU_04", "+7", c), "Exista deja un act cu numarul +7 in anul 2024.");
  EXPECT_EQ(mesajSalvare("F_CU_04", "7A", c), "Exista deja un act cu numarul 7A in anul 2024.");
  // The same number in another year is another number.
  EXPECT_EQ(mesajSalvare("F_CU_04", "7", c, campuriAct(), Date{2025, 1, 3}), "");
  // An act keeps its own number when edited.
  EXPECT_EQ(mesajSalvare("F_CU_04", "007", a, campuriAct(), Date{2024, 2, 1}, 1), "");
  // A stored key is compared ignoring letter case.
  executa(date(), "UPDATE \"Acte.dbf\" SET NRACT='Z1', NRKEY='x9' WHERE IDACT=2");
  // NRACT is set to a different text, so only the lower-case key 'x9' can match "X9".
  EXPECT_EQ(mesajSalvare("F_CU_07_0", "X9", a, campuriAct(), Date{2024, 5, 1}),
            "Exista deja un act cu numarul X9 in anul 2024.");
}

// Each step saves one act and checks the proposal for both years. A first save of the year creates
// its NrActe row even when the number is text. Only numeric numbers reset the proposal, even
// downward ("3" after "15" gives "4"). The negative "-3" gives "-2", and "0009" gives "10".
TEST_F(DepozitActeTest, TheProposalFollowsTheLastNumericNumberOfTheYear) {
  struct Pas {
    const char* numar;
    Date data;
    const char* propunere2024;
    const char* propunere2025;
  };
  const std::vector<Pas> pasi{
      {"A1", {2024, 1, 5}, "1", "1"},  // a first non-numeric number creates the year's row
      {"15", {2024, 1, 6}, "16", "1"},
      {"B2", {2024, 1, 7}, "16", "1"},  // a non-numeric number never moves it
      {"3", {2024, 1, 8}, "4", "1"},    // even back
      {"-3", {2025, 1, 8}, "4", "-2"},
      {"0009", {2025, 1, 9}, "4", "10"},
  };
  for (const auto& pas : pasi) {
    double dos = dosar("Construire");
    salveaza("F_CU_04", pas.numar, dos, campuriAct(), pas.data);
    EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), Date{2024, 6, 1}), pas.propunere2024) << pas.numar;
    EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), Date{2025, 6, 1}), pas.propunere2025) << pas.numar;
  }
  // One NrActe row per year: 2024 and 2025.
  EXPECT_EQ(randuri("NrActe.dbf"), 2u);
}

// URMATOR is forced to 99 to see whether an edit touches it. Renumbering "5" as "005" keeps key 5
// and the year, so 99 stays. Moving the act to 2025 sets that year's proposal from key 5 to "6".
TEST_F(DepozitActeTest, AnEditMovesTheNumberingOnlyWhenItsNumberOrYearChanges) {
  double dos = dosar("Construire");
  double id = salveaza("F_CU_04", "5", dos, campuriAct(), Date{2024, 2, 1});
  executa(date(), "UPDATE \"NrActe.dbf\" SET URMATOR='99'");
  salveaza("F_CU_04", "005", dos, campuriAct(), Date{2024, 2, 2}, id);
  EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), Date{2024, 1, 1}), "99");
  salveaza("F_CU_04", "005", dos, campuriAct(), Date{2025, 2, 2}, id);
  EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), Date{2025, 1, 1}), "6");
  EXPECT_EQ(coloanaAct(id, "ANACT"), "2025");
  EXPECT_EQ(jurnal().back(), "Act modificat ID=1 dosar=1 tip=F_CU_04");
}

// An edit replaces the whole field list. LOCSOL, which is left out, is cleared, and the JURIDIC
// reference drops to 0. ETAPAANT keeps its first value, and the row count stays 1, so the act is
// rewritten rather than added.
TEST_F(DepozitActeTest, AnEditClearsWhatItsListLacksAndKeepsItsIdentity) {
  double dos = dosar("Informare");
  auto campuri = campuriAct({{"TAXA", "25"}, {"LOCSOL", "Arad"}});
  SeteazaValoareRegim(campuri, "JURIDIC", "Vechi");
  double id = salveaza("F_CU_01", "1", dos, campuri);
  auto noi = campuriAct({{"TAXA", "30"}});  // LOCSOL and the regime text left out
  salveaza("F_CU_01", "1", dos, noi, Date{2024, 3, 4}, id);
  EXPECT_EQ(coloanaAct(id, "TAXA"), "30");
  EXPECT_EQ(coloanaAct(id, "LOCSOL"), "");
  EXPECT_EQ(coloanaAct(id, "IDJURIDIC"), "0");
  EXPECT_EQ(coloanaAct(id, "ETAPAANT"), "Dosar nou");
  EXPECT_EQ(randuri("Regimuri.dbf"), 0u);  // the old text went with its last user
  EXPECT_EQ(randuri("Acte.dbf"), 1u);

  // A different type is refused. An unknown id, or an existing id under another dossier, both get
  // the same "no longer exists" message.
  EXPECT_EQ(mesajSalvare("F_CU_05", "1", dos, noi, Date{2024, 3, 4}, id),
            "Tipul actului nu poate fi schimbat.");
  EXPECT_EQ(mesajSalvare("F_CU_01", "1", dos, noi, Date{2024, 3, 4}, 42),
            "Actul nu mai exista in dosarul selectat.");
  EXPECT_EQ(mesajSalvare("F_CU_01", "1", dosar("Informare"), noi, Date{2024, 3, 4}, id),
            "Actul nu mai exista in dosarul selectat.");
}

// The JURIDIC1 column is added to the table so it can hold an older-version copy. Saving the same
// text through SeteazaValoareRegim stores it in Regimuri as id 1 and empties JURIDIC1.
TEST_F(DepozitActeTest, AnEditClearsTheTextsOlderVersionsKeptInTheRow) {
  executa(date(), "ALTER TABLE \"Acte.dbf\" ADD JURIDIC1 CHAR(254)");
  double dos = dosar("Informare");
  double id = salveaza("F_CU_01", "1", dos);
  executa(date(), "UPDATE \"Acte.dbf\" SET JURIDIC1='text vechi'");
  auto campuri = campuriAct();
  SeteazaValoareRegim(campuri, "JURIDIC", "text vechi");
  salveaza("F_CU_01", "1", dos, campuri, Date{2024, 3, 4}, id);
  EXPECT_EQ(coloanaAct(id, "JURIDIC1"), "");
  EXPECT_EQ(coloanaAct(id, "IDJURIDIC"), "1");
}

// Ids are numbered across the whole table, not per dossier. UltimulIdActDosar gives the highest id
// in a dossier, and 0 when the dossier has none.
TEST_F(DepozitActeTest, NewActsGetConsecutiveIdsAcrossDossiers) {
  double a = dosar("Construire"), b = dosar("Aviz de amplasare");
  EXPECT_EQ(salveaza("F_CU_04", "1", a), 1);
  EXPECT_EQ(salveaza("F_05", "2", b), 2);
  EXPECT_EQ(salveaza("F_CU_07_0", "3", a), 3);
  EXPECT_EQ(UltimulIdActDosar(date(), a), 3);
  EXPECT_EQ(UltimulIdActDosar(date(), b), 2);
  EXPECT_EQ(UltimulIdActDosar(date(), 77), 0);
}

TEST_F(DepozitActeTest, AnotherWriterThatHoldsOnMakesTheSaveFailAndWriteNothing) {
  zav::test::WriterWait asteptareScurta;
  double dos = dosar("Informare");
  // The database is prepared before the snapshot, so whatever preparation writes is already in it.
  PregatesteBazaDate(s.servicii, date());
  auto inainte = instantaneu();
  {
    // An open write operation holds the data for the whole block. The save inside it must give the
    // retry message, and it succeeds once the operation ends.
    TDBFOperatie altul(date(), true);
    EXPECT_EQ(mesajSalvare("F_CU_01", "1", dos),
              "Datele sunt folosite de alta operatie de scriere sau nu pot fi accesate. "
              "Reincercati.");
  }
  EXPECT_EQ(instantaneu(), inainte);
  EXPECT_EQ(mesajSalvare("F_CU_01", "1", dos), "");
}

// LOG.DBF is replaced by a folder of the same name. The act is still committed and exactly one
// warning is collected.
TEST_F(DepozitActeTest, ALogLineThatCannotBeWrittenIsAWarningNotAFailedSave) {
  double dos = dosar("Informare");
  PregatesteBazaDate(s.servicii, date());
  std::filesystem::remove(date() / "LOG.DBF");
  std::filesystem::create_directory(date() / "LOG.DBF");  // the log can no longer be written
  double id = salveaza("F_CU_01", "1", dos);
  EXPECT_EQ(coloanaAct(id, "NRACT"), "1");
  ASSERT_EQ(avertismente.size(), 1u);
  EXPECT_TRUE(avertismente[0].starts_with(
      "Modificarea a fost salvata, dar nu a putut fi scrisa in jurnal"))
      << avertismente[0];
  // Without a list the warning goes to the services' receiver.
  SalveazaAct(s.servicii, date(),
              {.tipAct = "F_CU_05",
               .numar = "2",
               .idDos = dos,
               .dataAct = Date{2024, 3, 5},
               .campuri = campuriAct()});
  // The save was called without a warning list.
  EXPECT_EQ(s.avertismente.size(), 1u);
}

// Acts are saved oldest first, numbered 1 to 5. The fee "12" comes from act 2, the newest F_CU_04
// given a fee, and F_CU_07_0 never had one. Lists run newest first and drop spellings already seen
// ignoring case, keeping the newest one: "PUG" before "puz centru", and "ionescu" over "Ionescu".
TEST_F(DepozitActeTest, TheFeeAndTheSuggestionsComeFromTheNewestActs) {
  double a = dosar("Construire"), b = dosar("Construire"), c = dosar("Construire");
  salveaza("F_CU_04", "1", a, campuriAct({{"TAXA", "10"}, {"DOCURB", "PUZ Centru"},
                                          {"HOTARARE", "HCL 1/2020"}, {"ARHSEF", "Ionescu"}}));
  salveaza("F_CU_04", "2", b, campuriAct({{"TAXA", "12"}, {"DOCURB", "PUG"},
                                          {"ARHSEF", "ionescu"}}));
  salveaza("F_CU_04", "3", c, campuriAct({{"DOCURB", "puz centru"}, {"HOTARARE", "HCL 7/2023"}}));
  salveaza("F_CU_07_0", "4", a, campuriAct({{"DOCURB", "PUG"}, {"HOTARARE", "HCL 2/2021"}}));
  // The newest act repeats a documentation without its decision: an older act's fills it.
  salveaza("F_CU_04", "5", dosar("Construire"), campuriAct({{"DOCURB", "PUG"}}));
  EXPECT_EQ(UltimaTaxa(s.servicii, date(), "F_CU_04"), "12");
  EXPECT_EQ(UltimaTaxa(s.servicii, date(), "F_CU_07_0"), "");
  ListeIstoric liste;
  liste.hotarari = {"de sters"};
  // The placeholder in hotarari is gone afterwards, so loading replaces the lists rather than
  // appending.
  IncarcaListeIstoric(s.servicii, date(), liste);
  EXPECT_EQ(liste.documentatii, (std::vector<std::string>{"PUG", "puz centru"}));
  EXPECT_EQ(liste.hotarariDocumentatii, (std::vector<std::string>{"HCL 2/2021", "HCL 7/2023"}));
  EXPECT_EQ(liste.hotarari, (std::vector<std::string>{"HCL 2/2021", "HCL 7/2023", "HCL 1/2020"}));
  EXPECT_EQ(liste.arhitectiSefi, (std::vector<std::string>{"ionescu"}));
}

}  // namespace
