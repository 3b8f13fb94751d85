// Two computers edit one act loaded on both, each in a process of its own, one saving after the
// other, each changing what keeps its own act valid. For every rule that ties the act's columns,
// two changes that break it together; for every pair of columns that hold one choice, one column
// changed on each side; and merges the rules allow. In both orders: the second save is refused
// with the rule's message (for a pair, as a column both changed, naming the first computer's
// column) and writes nothing, or both are saved. The act is read back raw afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AnotherProcess.h"
#include "DepozitActeTestSupport.h"
#include "ReguliColoaneAct.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using ::testing::HasSubstr;
using zav::db::Date;

constexpr const char* kCnp = "1800101123450";
constexpr const char* kCui = "18547290";
constexpr const char* kCtrl = "Control si contraventii";
constexpr const char* kPrimar = "Avizul primarului";

/// The second save is refused as a column both computers changed, naming the first one's column.
constexpr const char* kCasutaModificata = "(casuta modificata de amandoi)";

/// Columns and their values ("" clears the column).
using Valori = std::vector<std::pair<const char*, const char*>>;

struct Caz {
  const char* nume;
  const char* cod;
  const char* tipDos;
  Valori act;  // the act as saved, then loaded on both computers
  Valori a;    // what each computer changes
  Valori b;
  const char* refuzAlDoilea;  // "" when both saves go through
};

/// A control report with a legal ground, its fine and a person as offender.
Valori control(Valori extra) {
  Valori v{{"CTRLORG", "0"}, {"CNPSOL", kCnp}, {"CUISOL", kCui}, {"CTRLAGENT", "Ion Pop"}};
  v.insert(v.end(), extra.begin(), extra.end());
  return v;
}

// clang-format off
const Caz kCazuri[] = {
{"EmailComunicareDigitala", "F_CU_01", "Informare", {{"COMUNICARE", "1"}, {"EMAILSOL", "ion@exemplu.ro"}},
 {{"EMAILSOL", ""}}, {{"COMUNICARE", "2"}}, "Completati adresa de e-mail pentru comunicarea digitala."},
{"AltEmailComunicareDigitala", "F_CU_01", "Informare", {{"COMUNICARE", "1"}, {"EMAILSOL", "ion@exemplu.ro"}},
 {{"EMAILSOL", "maria@exemplu.ro"}}, {{"COMUNICARE", "2"}}, ""},
{"NimicSchimbatDupaAltul", "F_CU_01", "Informare", {{"COMUNICARE", "2"}, {"EMAILSOL", "ion@exemplu.ro"}},
 {{"COMUNICARE", "1"}, {"EMAILSOL", ""}}, {}, ""},
{"MotivareImposibilitate", "F_CU_06", "Operatiuni cadastrale", {{"REZULTAT", "0"}, {"MOTIVREF", "Acces lipsa"}},
 {{"REZULTAT", "2"}}, {{"MOTIVREF", ""}}, "Motivati imposibilitatea realizarii operatiunii."},
{"CnpContravenient", "F_03", kCtrl, control({{"CTRLORG", "1"}, {"CTRL144", "Art. 144 lit. a"}, {"CTRLAM144", "1500"}}),
 {{"CTRLORG", "0"}}, {{"CNPSOL", ""}}, "Completati CNP-ul contravenientului in pagina Solicitantul."},
{"CuiContravenient", "F_03", kCtrl, control({{"CTRL144", "Art. 144 lit. a"}, {"CTRLAM144", "1500"}}),
 {{"CTRLORG", "1"}}, {{"CUISOL", ""}}, "Completati CUI-ul contravenientului in pagina Solicitantul."},
{"TemeiLegal", "F_03", kCtrl, control({{"CTRL144", "Art. 144 lit. a"}, {"CTRLAM144", "1500"}, {"CTRL570", "Art. 570 lit. c"}, {"CTRLAM570", "2000"}}),
 {{"CTRL144", ""}}, {{"CTRL570", ""}}, "Selectati cel putin un temei legal."},
{"AltTemeiLegal", "F_03", kCtrl, control({{"CTRL144", "Art. 144 lit. a"}, {"CTRLAM144", "1500"}, {"CTRL570", "Art. 570 lit. c"}, {"CTRLAM570", "2000"}}),
 {{"CTRL144", "Art. 144 lit. b"}}, {{"CTRL570", ""}}, ""},
{"AmendaArt570", "F_03", kCtrl, control({{"CTRL144", "Art. 144 lit. a"}, {"CTRLAM144", "1500"}, {"CTRLAM570", "2000"}}),
 {{"CTRLAM570", ""}}, {{"CTRL570", "Art. 570 lit. c"}}, "Completati cuantumul amenzii pentru incadrarea art. 570."},
{"AmendaSauAvertismentArt144", "F_03", kCtrl, control({{"CTRL570", "Art. 570 lit. c"}, {"CTRLAM570", "2000"}, {"CTRLAM144", "1500"}}),
 {{"CTRLAM144", ""}}, {{"CTRL144", "Art. 144 lit. a"}}, "Pentru art. 144 selectati avertismentul sau completati amenda."},
{"AvertismentArt144", "F_03", kCtrl, control({{"CTRL570", "Art. 570 lit. c"}, {"CTRLAM570", "2000"}, {"CTRLAM144", "1500"}}),
 {{"CTRLAM144", ""}}, {{"CTRL144", "Art. 144 lit. a"}, {"CTRLAV144", "X"}}, ""},
{"DataComunicariiPv", "F_03", kCtrl, control({{"CTRL144", "Art. 144 lit. a"}, {"CTRLAM144", "1500"}, {"DATATRANS", "10.04.2024"}}),
 {{"DATATRANS", ""}}, {{"CTRLCOM", "Personal"}}, "Introduceti data comunicarii procesului-verbal."},
{"FinalizatDupaComunicare", "F_03", kCtrl, control({{"CTRL144", "Art. 144 lit. a"}, {"CTRLAM144", "1500"}, {"DATATRANS", "10.04.2024"}, {"CTRLSTAD", "IN CURS"}}),
 {{"DATATRANS", ""}}, {{"CTRLSTAD", "FINALIZAT"}}, "Marcati dosarul ca finalizat numai dupa ce procesul-verbal a fost comunicat si completati data comunicarii."},
{"AnexeCadastrale", "F_CU_02", "Operatiuni cadastrale", {{"ANEXADOC", "X"}, {"ANEXAPROP", "X"}},
 {{"ANEXADOC", ""}}, {{"ANEXAPROP", ""}}, "Indicati documentatia cadastrala, planul propus, extrasul CF sau planul Stereo 70 anexat."},
{"EmitentAutorizatie", "F_AR_01", "Regularizare", {{"EMITAUTV", "ISC Cluj"}},
 {{"EMITAUTV", ""}}, {{"NRAUTV", "12"}}, "Completati emitentul autorizatiei nerespectate."},
{"ConditiiAvizFavorabil", "F_A_06", kPrimar, {{"AVPRREZ", "0"}, {"AVPRMOD", "Cu respectarea PUZ"}},
 {{"AVPRREZ", "1"}}, {{"AVPRMOD", ""}}, "Completati conditiile avizului favorabil cu conditii."},
{"MotivareAvizNefavorabil", "F_A_06", kPrimar, {{"AVPRREZ", "0"}, {"AVPRMOD", "Cu respectarea PUZ"}},
 {{"AVPRREZ", "2"}}, {{"AVPRMOD", ""}}, "Motivati avizul nefavorabil."},
// A row that earlier versions left with neither kind of property.
{"TerenSauConstructii", "F_CU_01", "Informare", {},
 {{"CONSTR", "X"}}, {{"TEREN", "X"}}, kCasutaModificata},
{"AcelasiTipDeImobil", "F_CU_01", "Informare", {{"TEREN", "X"}},
 {{"TEREN", ""}, {"CONSTR", "X"}}, {{"TEREN", ""}, {"CONSTR", "X"}}, ""},
{"TitularSauImputernicit", "F_CU_01", "Informare", {},
 {{"TITREPSOL", "X"}}, {{"IMPREPSOL", "X"}}, kCasutaModificata},
{"ImputernicitDupaTitularRenuntat", "F_CU_01", "Informare", {{"TITREPSOL", "X"}},
 {{"TITREPSOL", ""}}, {{"TITREPSOL", ""}, {"IMPREPSOL", "X"}}, ""},
};
// clang-format on

ListaCampuriAct lista(const Valori& act, const Valori& schimbare = {}) {
  ListaCampuriAct l = campuriAct();
  for (const auto& [coloana, valoare] : act) l.Seteaza(coloana, valoare);
  for (const auto& [coloana, valoare] : schimbare) l.Seteaza(coloana, valoare);
  return l;
}

class ReguliColoaneIntreDouaSalvari
    : public DepozitActeTest,
      public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {
 protected:
  const Caz& caz() const { return kCazuri[std::get<0>(GetParam())]; }
  bool bIntai() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    DepozitActeTest::SetUp();
    idDos = dosar(caz().tipDos);
    const std::string cod = caz().cod;
    // An answer follows its request.
    if (cod == "F_CU_06") salveaza("F_CU_02", "1", idDos);
    if (cod == "F_A_06") salveaza("F_A_05", "1", idDos);
    idAct = salveaza(cod, "2", idDos, lista(caz().act));
  }

  /// The edit of the act as loaded, saved in a process of its own (another computer); the
  /// refusal's message, or nothing when it saved.
  std::optional<std::string> salveazaPeAltCalculator(const Valori& schimbare,
                                                     const ActIncarcat& incarcat) {
    return zav::test::failureInAnotherProcess([&] {
      SalveazaAct(s.servicii, date(),
                  {.tipAct = caz().cod,
                   .numar = "2",
                   .idDos = idDos,
                   .dataAct = Date{2024, 3, 4},
                   .campuri = lista(caz().act, schimbare),
                   .idAct = idAct,
                   .incarcat = incarcat});
    });
  }

  double idDos = 0;
  double idAct = 0;
};

TEST_P(ReguliColoaneIntreDouaSalvari, TheMergedActKeepsTheRulesOfItsColumns) {
  const Valori& primul = bIntai() ? caz().b : caz().a;
  const Valori& alDoilea = bIntai() ? caz().a : caz().b;
  const ActIncarcat incarcat = incarcaAct(idAct);  // loaded on both computers

  const std::optional<std::string> refuz1 = salveazaPeAltCalculator(primul, incarcat);
  ASSERT_FALSE(refuz1) << *refuz1;
  const auto dupaPrimul = instantaneu();
  const std::optional<std::string> refuz2 = salveazaPeAltCalculator(alDoilea, incarcat);

  const std::string asteptat = caz().refuzAlDoilea;
  if (asteptat.empty()) {
    EXPECT_FALSE(refuz2) << *refuz2;
  } else if (asteptat == kCasutaModificata) {
    ASSERT_TRUE(refuz2) << "the second save made a choice neither computer made";
    EXPECT_THAT(*refuz2, HasSubstr(std::string("\r\n- ") + primul.front().first + ": acum"));
  } else {
    ASSERT_TRUE(refuz2) << "the second save stored an act that breaks: " << asteptat;
    EXPECT_EQ(*refuz2, asteptat);
  }
  if (refuz2 || alDoilea.empty()) {
    EXPECT_TRUE(instantaneu() == dupaPrimul) << "the second save wrote";
  }

  // The act as stored: what it was, with the first change, and the second when it was saved.
  std::map<std::string, std::string> stocat;
  for (const Valori* v : {&caz().act, &primul, &alDoilea}) {
    if (v == &alDoilea && refuz2) break;
    for (const auto& [coloana, valoare] : *v) stocat[coloana] = valoare;
  }
  for (const auto& [coloana, valoare] : stocat) {
    EXPECT_EQ(coloanaAct(idAct, coloana), valoare) << coloana;
  }
}

INSTANTIATE_TEST_SUITE_P(Cazuri, ReguliColoaneIntreDouaSalvari,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kCazuri)),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(kCazuri[std::get<0>(info.param)].nume) +
                                  (std::get<1>(info.param) ? "_BApoiA" : "_AApoiB");
                         });

// Every rule of the act's columns and every pair that holds one choice has a case that breaks it.
TEST(ReguliColoaneIntreCalculatoare, EveryRuleAndPairHasACase) {
  std::set<std::string> refuzuri;
  std::set<std::string> coloanePerechi;
  for (const Caz& caz : kCazuri) {
    refuzuri.insert(caz.refuzAlDoilea);
    if (std::string(caz.refuzAlDoilea) != kCasutaModificata) continue;
    for (const Valori* v : {&caz.a, &caz.b}) {
      for (const auto& [coloana, valoare] : *v) coloanePerechi.insert(coloana);
    }
  }
  for (const RegulaColoaneAct& regula : ReguliColoaneAct()) {
    EXPECT_TRUE(refuzuri.count(std::string(regula.mesaj))) << regula.mesaj;
  }
  for (const auto& pereche : ColoaneUneiAlegeri()) {
    for (auto coloana : pereche) EXPECT_TRUE(coloanePerechi.count(std::string(coloana))) << coloana;
  }
}

}  // namespace
