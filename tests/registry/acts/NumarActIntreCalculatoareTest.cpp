// Two computers edit one act loaded on both, each in a process of its own, one saving after the
// other: one changes its number, the other its date (so its year), or one changes both and the
// other another field; in both orders, with the merged number free in the merged year and taken
// there by another act. The number's rule holds for the row as it is stored after the merge:
// never two acts with one number in one year, every act's key and year as its number and date
// say, and the year's proposal past the merged number.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "AnotherProcess.h"
#include "DepozitActeTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
using zav::db::Date;

/// One computer's edit of the act: what it changes of the act as loaded.
struct Editare {
  const char* nume;
  std::optional<std::string> numar;
  std::optional<Date> data;
  std::optional<std::string> strada;
};

class NumarActIntreCalculatoare : public DepozitActeTest {
 protected:
  void SetUp() override {
    DepozitActeTest::SetUp();
    idAct = salveaza("F_CU_01", "5", dosar("Informare"), campuriAct(), {2024, 3, 4});
    if (ocupat) salveaza("F_CU_01", "7", dosar("Informare"), campuriAct(), {2025, 1, 15});
  }

  /// Saves the edit of the act as `incarcat` holds it, in a process of its own (another
  /// computer); the refusal's message, or nothing when it saved.
  std::optional<std::string> salveazaPeAltCalculator(const Editare& e, const ActIncarcat& incarcat) {
    return zav::test::failureInAnotherProcess([&] {
      ListaCampuriAct campuri = campuriAct();
      if (e.strada) campuri.Seteaza("STRIMOB", *e.strada);
      SalveazaAct(s.servicii, date(),
                  {.tipAct = "F_CU_01",
                   .numar = e.numar.value_or("5"),
                   .idDos = 1,
                   .dataAct = e.data.value_or(Date{2024, 3, 4}),
                   .campuri = campuri,
                   .idAct = idAct,
                   .incarcat = incarcat});
    });
  }

  /// Every act's year and number key, read back raw: the pairs found more than once, and the acts
  /// whose stored key or year is not what their number and date say.
  std::string abateri() {
    std::string text;
    std::map<std::pair<double, std::string>, int> numere;
    for (const auto& rand : citeste(date(), "SELECT IDACT, NRACT, NRKEY, ANACT, DATAACT FROM \"Acte.dbf\"")) {
      const std::string id = rand[0].asText(), cheie = CheieNumar(rand[1].asText());
      if (++numere[{rand[3].asNumber(), cheie}] == 2) {
        text += "two acts numbered " + cheie + " in " + rand[3].asText() + "; ";
      }
      if (rand[2].asText() != cheie) text += "act " + id + " has the key " + rand[2].asText() + "; ";
      if (rand[3].asNumber() != rand[4].asDate().year) text += "act " + id + " has the year " + rand[3].asText() + "; ";
    }
    return text;
  }

  bool ocupat = false;  // 7 is taken in 2025 by another act
  double idAct = 0;
};

const Editare kNumar{"Numarul", "7", std::nullopt, std::nullopt};
const Editare kData{"Data", std::nullopt, Date{2025, 2, 3}, std::nullopt};
const Editare kAmbele{"NumarulSiData", "7", Date{2025, 2, 3}, std::nullopt};
const Editare kAlta{"AltCamp", std::nullopt, std::nullopt, "Morii"};

/// The two edits, in the order they are saved.
const std::pair<const Editare*, const Editare*> kPerechi[] = {
    {&kNumar, &kData}, {&kData, &kNumar}, {&kAmbele, &kAlta}, {&kAlta, &kAmbele}};

class NumarActIntreDouaSalvari : public NumarActIntreCalculatoare,
                                 public ::testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  void SetUp() override {
    ocupat = std::get<1>(GetParam());
    NumarActIntreCalculatoare::SetUp();
  }
};

TEST_P(NumarActIntreDouaSalvari, NeverGiveOneNumberTwiceInAYear) {
  const auto [primul, alDoilea] = kPerechi[std::get<0>(GetParam())];
  const ActIncarcat incarcat = incarcaAct(idAct);  // loaded on both computers
  const std::optional<std::string> refuz1 = salveazaPeAltCalculator(*primul, incarcat);
  const std::optional<std::string> refuz2 = salveazaPeAltCalculator(*alDoilea, incarcat);
  EXPECT_EQ(abateri(), "");
  if (!ocupat) {
    EXPECT_FALSE(refuz1) << *refuz1;
    EXPECT_FALSE(refuz2) << *refuz2;
    EXPECT_EQ(coloanaAct(idAct, "NRACT") + " " + coloanaAct(idAct, "ANACT"), "7 2025");
  } else {
    // The save that makes the act 7 of 2025 is refused; the other one is saved.
    EXPECT_NE(refuz1.has_value(), refuz2.has_value());
    EXPECT_EQ(refuz1.value_or(refuz2.value_or("")), "Exista deja un act cu numarul 7 in anul 2025.");
  }
  // The proposal of 2025 follows the last number saved there: the edited act's, when a save put
  // it there, else the other act's 7.
  const bool mutatIn2025 = coloanaAct(idAct, "ANACT") == "2025";
  const std::string urmator = mutatIn2025 ? std::to_string(std::stoi(coloanaAct(idAct, "NRACT")) + 1) : "8";
  EXPECT_EQ(UrmatorulNumarAct(s.servicii, date(), {2025, 1, 1}), urmator) << "the proposal of 2025";
}

INSTANTIATE_TEST_SUITE_P(Perechi, NumarActIntreDouaSalvari,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Bool()),
                         [](const auto& info) {
                           const auto& pereche = kPerechi[std::get<0>(info.param)];
                           return std::string(pereche.first->nume) + "_Apoi_" + pereche.second->nume +
                                  (std::get<1>(info.param) ? "_OcupatInAnulNou" : "_Liber");
                         });

}  // namespace
