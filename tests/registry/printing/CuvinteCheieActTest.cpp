// The keywords of an act built from fixture acts: the list's rules, the column keywords, the
// authority's data, and the keywords derived for each dossier type.
#include <gtest/gtest.h>

#include "Cp1250.h"
#include "EroareRegistru.h"
#include "ListareTestSupport.h"
#include "RegimuriText.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

// Lines of one key stack in order and a lookup reads the first one. Traced here: unu and doi are
// added, trei replaces unu, removing trei leaves doi, and doi is still the list's front line at
// the end.
TEST(ListaCuvinteCheie, TheFirstLineWinsAndAnEmptySettingRemovesIt) {
  ListaCuvinteCheie lista;
  lista.Adauga("A", "unu");
  lista.Adauga("A", "doi");  // appended: the first line keeps winning
  EXPECT_EQ(valoare(lista, "A"), "unu");
  lista.Seteaza("A", "trei");
  EXPECT_EQ(valoare(lista, "A"), "trei");
  lista.Seteaza("A", "");  // removes the first line only
  EXPECT_EQ(valoare(lista, "A"), "doi");
  lista.Seteaza("B", "");
  EXPECT_FALSE(lista.Contine("B"));
  // A ticked check prints as "X" and an unticked one as the @ZAV4_EMPTY@ marker, so an unticked
  // check still has a line.
  lista.SeteazaBifa("C", false);
  lista.SeteazaBifa("D", true);
  EXPECT_EQ(valoare(lista, "C"), "@ZAV4_EMPTY@");
  EXPECT_EQ(valoare(lista, "D"), "X");
  // Unlike Seteaza, SeteazaValoare keeps a line even for empty text, and a second call replaces
  // that line rather than adding one.
  lista.SeteazaValoare("E", "");
  EXPECT_EQ(valoare(lista, "E"), "");
  lista.SeteazaValoare("E", "cinci");
  EXPECT_EQ(valoare(lista, "E"), "cinci");
  // Four lines remain: A's second, C, D and E; B never got a line and E's two calls share one.
  EXPECT_EQ(lista.Numar(), 4u);
  EXPECT_EQ(lista.Linii().front().cheie, "A");
  EXPECT_EQ(lista.Linii().front().valoare, "doi");
}

// An act written into the dossier before the act under test, for keywords derived from earlier
// acts.
struct ActAnterior {
  std::string cod;
  Coloane coloane;
};

// One case: ce labels failures, then the dossier type, the earlier acts in order, and the code and
// columns of the act whose keywords are read, with the expected value of each key.
struct Caz {
  const char* ce;
  std::string tipDosar;
  std::vector<ActAnterior> anterioare;
  std::string cod;
  Coloane coloane;
  std::map<std::string, std::string> asteptate;  // "(lipseste)": the key has no line
};

class CuvinteCheieTest : public ListareTest {
 protected:
  // Writes a fresh dossier of the case's type, then the earlier acts in their listed order, then
  // the act under test, and compares only the listed keys. The failure message names the case and
  // the key.
  void verifica(const Caz& caz) {
    double dos = dosar(caz.tipDosar);
    for (const auto& anterior : caz.anterioare) act(dos, anterior.cod, anterior.coloane);
    ListaCuvinteCheie lista = cuvinte(act(dos, caz.cod, caz.coloane));
    for (const auto& [cheie, asteptat] : caz.asteptate) {
      EXPECT_EQ(valoare(lista, cheie), asteptat) << caz.ce << ": " << cheie;
    }
  }
};

// The mayor is set to an empty text, so the first case expects PRIMAR to exist empty but
// UAT_PRIMAR to have no line at all.
TEST_F(CuvinteCheieTest, ColumnsAuthorityAndChecks) {
  autoritate({{"UNITATE", "PRIMARIA COMUNEI FLORESTI"}, {"LOCALIT", "COMUNA FLORESTI"},
              {"JUDET", "12"}, {"PRIMAR", ""}, {"SECRETAR", "Maria Pop"},
              {"CODFISCAL", "4305857"}, {"EMAIL", "urbanism@floresti.ro"}});
  // ADRESA_IMOBIL is expected as "Floresti  Str. Avram Iancu 7", with two spaces after the
  // locality, while the apartment goes only into DETALIIIMOB as "nr. 7, ap. 3". Sums and surfaces
  // swap "." for ",": "250.5" prints "250,5" and "35.50" prints "35,50". "1.500" keeps its
  // thousands mark, and CHITANTA "12.5" is no sum and stays as written. A dossier type stored as "
  // construire " prints trimmed but keeps its lowercase.
  const std::vector<Caz> cazuri{
      {"columns, dates and checks",
       "Informare",
       {},
       "F_CU_05",
       {{"NUMESOL", "Popescu Ion"}, {"DATACERERE", "01.03.2025"}, {"TEREN", "X"},
        {"SUPIMOB", "450,5"}, {"NRIMOB", "7"}, {"APIMOB", "3"}, {"LOCIMOB", "Floresti"},
        {"STRIMOB", "Str. Avram Iancu"}},
       {{"NUMESOL", "Popescu Ion"},
        {"DATACERERE", "01.03.2025"},
        {"DATACU", ""},               // a null date: empty, not an unticked check
        {"DOCX1", ""},                // every column is a keyword
        {"TEREN", "X"},
        {"CONSTR", "@ZAV4_EMPTY@"},
        {"SUPIMOB", "450,5"},
        {"NR_ACT", "1"},
        {"DATA_ACT", "04.03.2025"},
        {"ADRESA_IMOBIL", "Floresti  Str. Avram Iancu 7"},
        {"DETALIIIMOB", "nr. 7, ap. 3"},
        {"TIPDOS", "Informare"},
        {"TIPDOS_AFISARE", "Informare"},
        {"COM_POSTA", "@ZAV4_EMPTY@"},
        {"COMUNICARE_TEXT", ""},
        // The authority: trimmed; the mayor's keywords exist empty when no mayor is set.
        {"UAT_DENUMIRE", "PRIMARIA COMUNEI FLORESTI"},
        {"UAT_CATRE", "PRIMARIA COMUNEI FLORESTI"},
        {"UAT_JUDET", "CLUJ"},
        {"UAT_PRIMAR", "(lipseste)"},
        {"PRIMAR", ""},
        {"SECRETAR", "Maria Pop"},
        {"UAT_CIF", "4305857"},
        {"UAT_ADRESA", ""},           // only the printing's line, empty
        {"UAT_UNITATE", "PRIMARIA COMUNEI FLORESTI"},
        {"UAT_EMAIL", "urbanism@floresti.ro"}}},
      // The numeric box keeps a surface with "."; a Romanian reader takes "250.5" for 2505.
      {"sums and the surface print with the decimal comma; a thousands mark stays",
       "Construire",
       {},
       "F_CU_07_0",
       {{"NUMESOL", "Ion"}, {"SUPIMOB", "250.5"}, {"TAXA", "35.50"}, {"VALOAREINV", "1.500"},
        {"CHITANTA", "12.5"}},
       {{"SUPIMOB", "250,5"}, {"TAXA", "35,50"}, {"VALOAREINV", "1.500"},
        {"VALOARE_INVESTITIE", "1.500"}, {"CHITANTA", "12.5"}}},
      {"an investment value with decimals, also under its alias", "Construire", {}, "F_A_01",
       {{"NUMESOL", "Ion"}, {"VALOAREINV", "250000.75"}},
       {{"VALOAREINV", "250000,75"}, {"VALOARE_INVESTITIE", "250000,75"}}},
      {"a postal code left at the numeric box's \"0\" is no code",
       "Informare",
       {},
       "F_CU_01",
       {{"NUMESOL", "Ion"}, {"CODSOL", "0"}, {"CODIMOB", "707410"}},
       {{"CODSOL", ""}, {"CODIMOB", "707410"}}},
      {"set from an empty column: absent, except the project number",
       "Construire",
       {},
       "F_CU_04",
       {{"NUMESOL", "Ion"}},
       {{"COD_PROIECT", "(lipseste)"},
        {"NR_PROIECT", ""},
        {"DEN_PROIECT", "(lipseste)"},
        {"TIPDOS_AFISARE", "Construire"},
        {"TIP_AUTORIZATIE", "Autorizatie de construire"},
        {"AUTORIZATIE_CONSTRUIRE", "X"},
        {"AUTORIZATIE_DESFIINTARE", "@ZAV4_EMPTY@"},
        {"OBIECT_LUCRARI_INGINERESTI", "@ZAV4_EMPTY@"}}},
      {"the dossier's type as stored, operations and communication",
       " construire ",
       {},
       "F_CU_04",
       {{"OPERATIUNE", "Reevidentiere constructii"}, {"COMUNICARE", "2"}, {"NRPROIECT", "P12"},
        {"TIPLUCRARE", "amenajari"}},
       {{"TIPDOS_AFISARE", "construire"},
        {"OP_REEVIDENTIERE", "X"},
        {"OP_EVIDENTIERE", "@ZAV4_EMPTY@"},
        {"COM_EMAIL", "X"},
        {"COMUNICARE_TEXT", "digital, prin e-mail"},
        {"NR_PROIECT", "P12"},
        {"COD_PROIECT", "P12"},
        {"LUCRARE_AMENAJARE", "X"}}},
      {"demolition",
       "Desfiintare",
       {},
       "F_A_01",
       {{"TIPLUCRARE", "Desfiintare totala"}, {"TIPOBIECT", "constructii speciale"}},
       {{"TIP_AUTORIZATIE", "Autorizatie de desfiintare"},
        {"DEMOLARE_TOTALA", "X"},
        {"PROIECT_DESFIINTARE", "X"},
        {"PROIECT_CONSTRUIRE", "@ZAV4_EMPTY@"},
        {"OBIECT_CONSTRUCTII_SPECIALE", "X"}}},
      {"building and demolition reads the demolition's kind from its own column",
       "Construire si desfiintare",
       {},
       "F_A_04",
       {{"TIPLUCRARE", "Desfiintare totala"}, {"TIPDEMOL", "Desfiintare partiala"}},
       {{"DEMOLARE_PARTIALA", "X"},
        {"DEMOLARE_TOTALA", "@ZAV4_EMPTY@"},
        {"AUTORIZATIE_CONSTRUIRE", "X"},
        {"AUTORIZATIE_DESFIINTARE", "X"}}},
      {"regularisation",
       "Regularizare",
       {},
       "F_AR_02",
       {{"SITREG", "1"}, {"INCART", "2"}},
       {{"SITUATIE_REG", "Executata cu nerespectarea autorizatiei de construire"},
        {"INC_ART_TEXT", "Art. 301 alin. (2) - inchidere balcon fara extindere pe domeniul public"},
        {"REG_ALIN2_BALCON", "X"},
        {"REG_NERESPECTARE_AUTORIZATIE", "X"},
        {"TIP_AUTORIZATIE", "Autorizatie de regularizare"}}},
      {"placement notice",
       "Aviz de amplasare",
       {},
       "F_06",
       {{"AVIZCAT", "|a|c|"}, {"AVIZANEX", "|6|"}, {"AVIZVAL", "12 luni"}},
       {{"AVIZ_OBIECT_A", "X"},
        {"AVIZ_OBIECT_B", "@ZAV4_EMPTY@"},
        {"AVIZ_OBIECT_C", "X"},
        {"AVIZ_ANEXA_ANTERIOR", "X"},
        {"AVIZ_VALABILITATE", "12 luni"},
        {"AVIZ_ALTE_CONDITII", "(lipseste)"},
        {"AVIZ_TEXT_I", "statie de monitorizare a zgomotului"}}},
      {"mayor's notice",
       "Avizul primarului",
       {},
       "F_A_06",
       {{"AVPRREZ", "1"}, {"AVPRBAZA", "|0|2|"}},
       {{"AVPR_REZULTAT", "1"},
        {"AVPR_REZ_CONDITII", "X"},
        {"AVPR_TEMEI_ART_41", "X"},
        {"AVPR_TEMEI_ART_69", "@ZAV4_EMPTY@"},
        {"AVPR_TEMEI_ART_304", "X"}}},
      {"mayor's notice without a result", "Avizul primarului", {}, "F_A_05", {},
       {{"AVPR_REZULTAT", "-1"}}},
      {"a notification after the first takes the first's number and counts from the answer",
       "Lucrari prin notificare",
       {{"F_NOT_01", {{"NRACT", "5"}, {"DATAACT", "03.02.2025"}}},
        {"F_NOT_03", {{"NOTRESP", "10.02.2025"}}}},
       "F_NOT_06",
       {{"NOTCAT", "|a.1|b.10|d.8|"}, {"NOTFAZA", "ACORD_TACIT"}, {"NRACT", "7"}},
       {{"NR_NOTIFICARE", "5"},
        {"DATA_NOTIFICARE", "03.02.2025"},
        {"NR_ACT", "7"},
        {"NOT_TERMEN_ANALIZA", "03.03.2025"},
        {"NOT_DATA_INCEPERE_LEGAL", "18.03.2025"},
        {"NOT_EXPIRA_LUCRARI", "03.03.2028"},
        {"NOT_A1", "X"},
        {"NOT_B10", "X"},
        {"NOT_B01", "@ZAV4_EMPTY@"},
        {"NOT_D08", "X"},
        {"NOT_ACORD_TACIT", "X"}}},
      {"other dossiers count the deadlines from the act's date", "Informare", {}, "F_CU_01", {},
       {{"NOT_TERMEN_ANALIZA", "25.03.2025"}, {"NOT_EXPIRA_LUCRARI", "25.03.2028"}}},
      {"works expire 36 months after the analysis, on the month's last day when it is shorter",
       "Informare", {}, "F_CU_01", {{"DATAACT", "08.02.2028"}},
       {{"NOT_TERMEN_ANALIZA", "29.02.2028"}, {"NOT_EXPIRA_LUCRARI", "28.02.2031"}}},
      {"with two answers to clarifications the deadlines count from the latest",
       "Lucrari prin notificare",
       {{"F_NOT_01", {{"NRACT", "5"}, {"DATAACT", "03.02.2025"}}},
        {"F_NOT_03", {{"NOTRESP", "10.02.2025"}}},
        {"F_NOT_03", {{"NOTRESP", "17.02.2025"}}}},
       "F_NOT_06",
       {{"NOTFAZA", "ACORD_TACIT"}},
       {{"NOT_TERMEN_ANALIZA", "10.03.2025"},
        {"NOT_DATA_INCEPERE_LEGAL", "25.03.2025"},
        {"NOT_EXPIRA_LUCRARI", "10.03.2028"}}},
  };
  // Deadlines traced from the expectations: a notification counts from its latest answer, so
  // 10.02.2025 plus 21 days gives 03.03.2025. The legal start is 15 days later, 18.03.2025, and
  // the works end 36 months after the analysis, 03.03.2028. With answers on 10.02 and 17.02 the
  // later one gives 10.03 and 25.03. Other dossiers count from the act's date: 04.03.2025 gives
  // 25.03.2025. In the leap year 08.02.2028 gives 29.02.2028, whose 36 months end on 28.02.2031,
  // the shorter February's last day.
  for (const Caz& caz : cazuri) verifica(caz);
}

// The administration's fiscal code is a numeric box that starts at "0": left so, it prints as no
// code, and its label goes with it.
TEST_F(CuvinteCheieTest, AFiscalCodeLeftAtZeroIsNoCode) {
  autoritate({{"UNITATE", "PRIMARIA COMUNEI FLORESTI"}, {"JUDET", "12"}, {"CODFISCAL", "0"}});
  verifica({"the fiscal code left at the numeric box's \"0\"", "Informare", {}, "F_CU_05",
            {{"NUMESOL", "Popescu Ion"}}, {{"UAT_CIF", ""}}});
}

// Fines add both articles' amounts, print with the decimal comma and are spelled in words for the
// lei only. For example, 100 plus 50,5 gives 150,5 and "unasutacincizeci", 2000 plus 0.05 gives
// 2000,05 and "douamii", and 1,5 plus 0,5 gives 2 and "doi". With no fine at all,
// CTRL_AMENDA_TOTALA has no line but CTRL_AMENDA_LITERE exists empty. " 1 " is trimmed to 1.
TEST_F(CuvinteCheieTest, ControlReports) {
  autoritate({{"UNITATE", "PRIMARIA FLORESTI"}});
  // The communication mode as old rows hold it: the text "Afișare" with its UTF-8 bytes read as
  // CP1250. Both CTRL_COMUNICARE and CTRLCOM are expected readable again, and its check is
  // expected ticked.
  const std::string afisareVeche = zav::cp1250::toUtf8("Afișare");
  // An organisation with the invalid fiscal code RO123 is still typed and ticked as a legal
  // person, but its name and code print under the PF_ keys and the PJ_ ones stay empty. With the
  // valid "RO 4305857" they print under PJ_ and PF_ stays empty.
  const std::vector<Caz> cazuri{
      {"an organisation with an invalid fiscal code prints as a person",
       "Control si contraventii",
       {},
       "F_03",
       {{"CTRLORG", "1"}, {"CUISOL", "RO123"}, {"NUMESOL", "SC Alfa SRL"}, {"CNPSOL", "1800101"},
        {"CTRLCOM", "Personal"}, {"CTRL144", "art. 144 lit. a"}, {"CTRLAM144", "100"},
        {"CTRLAM570", "50,5"}},
       {{"CTRL_CONTRAVENIENT_TIP", "persoana juridica"},
        {"CTRL_CHECK_PJ", "X"},
        {"PF_NUMESOL", "SC Alfa SRL"},
        {"PF_CNPSOL", "1800101"},
        {"PJ_NUMESOL", ""},
        {"PJ_CUISOL", ""},
        {"CTRL_AMENDA_TOTALA", "150,5"},
        {"CTRL_AMENDA_LITERE", "unasutacincizeci"},
        {"CTRL_CHECK_ART144", "X"},
        {"CTRL_CHECK_ART570", "@ZAV4_EMPTY@"},
        {"CTRL_CHECK_AMENDA570", "X"},
        {"CTRL_CHECK_COM_PERSONAL", "X"},
        {"CTRL_UNITATE", "PRIMARIA FLORESTI"},
        {"CTRL_ART570", "(lipseste)"}}},
      {"an organisation with a valid fiscal code; old bytes of the communication mode",
       "Control si contraventii",
       {},
       "F_03",
       {{"CTRLORG", "1"}, {"CUISOL", "RO 4305857"}, {"NUMESOL", "SC Beta SRL"},
        {"REPREZSOL", "Ion Pop"}, {"CTRLCOM", afisareVeche}, {"CTRLAM570", "50,5"}},
       {{"PJ_NUMESOL", "SC Beta SRL"},
        {"PJ_CUISOL", "RO 4305857"},
        {"PJ_REPREZSOL", "Ion Pop"},
        {"PF_NUMESOL", ""},
        {"CTRL_COMUNICARE", "Afișare"},
        {"CTRLCOM", "Afișare"},
        {"CTRL_CHECK_COM_AFISARE", "X"},
        {"CTRL_CHECK_COM_PERSONAL", "@ZAV4_EMPTY@"},
        {"CTRL_AMENDA_TOTALA", "50,5"},
        {"CTRL_AMENDA_LITERE", "cincizeci"}}},
      {"a person, no fine",
       "Control si contraventii",
       {},
       "F_03",
       {{"NUMESOL", "Ion Pop"}, {"CTRLCOM", "Poștă recomandată"}, {"CTRLAV144", "X"}},
       {{"CTRL_CONTRAVENIENT_TIP", "persoana fizica"},
        {"CTRL_CHECK_PF", "X"},
        {"PF_NUMESOL", "Ion Pop"},
        {"CTRL_AMENDA_TOTALA", "(lipseste)"},
        {"CTRL_AMENDA_LITERE", ""},
        {"CTRL_CHECK_AVERTISMENT", "X"},
        {"CTRL_CHECK_COM_POSTA", "X"}}},
      {"two fines with cents", "Control si contraventii", {}, "F_03",
       {{"CTRLAM144", "2000"}, {"CTRLAM570", "0.05"}},
       {{"CTRL_AMENDA_TOTALA", "2000,05"}, {"CTRL_AMENDA_LITERE", "douamii"}}},
      // The words name the lei only, as the amount in words always does: the part after the
      // decimal mark is not spelled.
      {"decimals that make a whole leu", "Control si contraventii", {}, "F_03",
       {{"CTRLAM144", "1,5"}, {"CTRLAM570", "0,5"}},
       {{"CTRL_AMENDA_TOTALA", "2"}, {"CTRL_AMENDA_LITERE", "doi"}}},
      {"one fine with a comma", "Control si contraventii", {}, "F_03", {{"CTRLAM570", "12,99"}},
       {{"CTRL_AMENDA_TOTALA", "12,99"}, {"CTRL_AMENDA_LITERE", "doisprezece"}}},
      {"fines and the fine paid print with the decimal comma", "Control si contraventii", {}, "F_03",
       {{"CTRLAM144", "100.5"}, {"CTRLPLATA", "100.50"}},
       {{"CTRLAM144", "100,5"}, {"CTRL_AMENDA_TOTALA", "100,5"}, {"CTRLPLATA", "100,50"},
        {"CTRL_AMENDA_ACHITATA", "100,50"}}},
      {"one leu", "Control si contraventii", {}, "F_03", {{"CTRLAM144", " 1 "}},
       {{"CTRL_AMENDA_TOTALA", "1"}, {"CTRL_AMENDA_LITERE", "unu"}}},
  };
  // In the first case CTRL_ART570 has no line even though an article 570 fine is set, while
  // CTRL_CHECK_AMENDA570 is ticked.
  for (const Caz& caz : cazuri) verifica(caz);
}

// Each pair sits in its own fresh dossier, and reading its keywords must throw EroareRegistru
// naming a non-sum. A dotted thousands mark ("1.000", unlike the investment value's "1.500"),
// letters, a negative amount and two decimal commas are all refused, even when the other article
// is empty or valid. Any other exception type would escape and fail the test.
TEST_F(CuvinteCheieTest, AFineThatIsNoAmountIsRefused) {
  for (const auto& [art144, art570] : {std::pair{"1.000", "5"}, {"abc", ""}, {"", "-50"},
                                       {"100", "50,5,1"}}) {
    double dos = dosar("Control si contraventii");
    double id = act(dos, "F_03", {{"CTRLAM144", art144}, {"CTRLAM570", art570}});
    try {
      cuvinte(id);
      ADD_FAILURE() << art144 << " / " << art570 << " was accepted";
    } catch (const EroareRegistru& e) {
      EXPECT_NE(std::string(e.what()).find("nu este o suma"), std::string::npos) << e.what();
    }
  }
}

// The regime text is written under id 1, which the act's IDJURIDIC names. It is expected under
// both JURIDIC and EXPERTIZE_TEHNICE, while TEHNIC stays empty.
TEST_F(CuvinteCheieTest, RegimeTextsAndAMissingDossier) {
  double dos = dosar("Informare");
  double idAct = act(dos, "F_CU_05", {{"IDJURIDIC", "1"}});
  {
    TDBFOperatie operatie(date(), true);
    ScrieRegim(operatie, "Teren in intravilan.\r\nProprietate privata.", 1);
  }
  ListaCuvinteCheie lista = cuvinte(idAct);
  EXPECT_EQ(valoare(lista, "JURIDIC"), "Teren in intravilan.\r\nProprietate privata.");
  EXPECT_EQ(valoare(lista, "EXPERTIZE_TEHNICE"), "Teren in intravilan.\r\nProprietate privata.");
  EXPECT_EQ(valoare(lista, "TEHNIC"), "");

  // Dossier 999 is never written, so reading this act's keywords fails with the message below
  // instead of giving keywords.
  double orfan = act(999, "F_CU_05");
  try {
    cuvinte(orfan);
    ADD_FAILURE();
  } catch (const EroareRegistru& e) {
    EXPECT_STREQ(e.what(), "Dosarul actului nu mai exista.");
  }
}

}  // namespace
