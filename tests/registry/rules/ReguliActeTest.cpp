/*
 * Checks the act rules in ReguliActe: which codes each dossier type accepts, the stage and title
 * an act gives, the order in which acts may follow one another, and how requests and certificates
 * pair. Every check either returns or throws EroareRegistru. mesajul turns each outcome into text,
 * so the tables can compare exact messages, with an empty string standing for acceptance.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ActeTestSupport.h"
#include "EroareRegistru.h"
#include "ReguliActe.h"

namespace {

using zav::db::Date;
using namespace zav::registry;
using zav::registry::test::A;
using zav::registry::test::acte;

/// The message a check raises, or "" when it passes.
template <typename Check>
std::string mesajul(Check check) {
  // Only EroareRegistru is caught. Any other exception leaves mesajul, and gtest reports it as a
  // failure of the test.
  try {
    check();
    return "";
  } catch (const EroareRegistru& e) {
    return e.what();
  }
}

// The counts pin the tables' sizes, so adding a type or a code makes this test fail until the
// cases are reviewed. For every pair of type and code, a code listed in the type's coduri must
// pass, and any other code must raise exactly that type's mesajCodStrain.
TEST(ReguliActe, EachTypeAcceptsExactlyItsCodes) {
  ASSERT_EQ(TipuriDosar().size(), 10u);
  ASSERT_EQ(CoduriActe().size(), 22u);
  for (const auto& tip : TipuriDosar()) {
    std::set<std::string_view> acceptate(tip.coduri.begin(), tip.coduri.end());
    for (const auto& cod : CoduriActe()) {
      std::string mesaj = mesajul([&] { VerificaTipAct(tip.nume, cod.cod); });
      if (acceptate.count(cod.cod)) {
        EXPECT_EQ(mesaj, "") << tip.nume << " " << cod.cod;
      } else {
        EXPECT_EQ(mesaj, tip.mesajCodStrain) << tip.nume << " " << cod.cod;
      }
    }
  }
  // Type names match ignoring outer spaces and case, but codes match exactly, so "f_cu_05" is
  // refused with the Informare message. A name that is not a listed type gets the generic refusal
  // from VerificaTipAct. TipDosarDupaNume still returns a record for "Urbanism", whose request
  // code is F_CU_04.
  EXPECT_EQ(mesajul([] { VerificaTipAct(" informare ", "F_CU_05"); }), "");
  EXPECT_EQ(mesajul([] { VerificaTipAct("Informare", "f_cu_05"); }),
            "Tipul actului nu corespunde dosarului Informare.");
  EXPECT_EQ(mesajul([] { VerificaTipAct("Urbanism", "F_CU_04"); }),
            "Tipul actului nu este disponibil pentru acest tip de dosar.");
  EXPECT_EQ(TipDosarDupaNume("Urbanism").cerere, "F_CU_04");
  EXPECT_EQ(TipDosarDupaNume("LUCRARI PRIN NOTIFICARE").raspuns, "F_NOT_02");
}

TEST(ReguliActe, StagesAndTitles) {
  // F_NOT_07 sets its own stage whatever the current one is. An unknown code, or a code written in
  // a different case, keeps the current stage.
  EXPECT_EQ(EtapaDupaAct("F_NOT_07", "x"), "Lucrari finalizate - receptie notificata");
  EXPECT_EQ(EtapaDupaAct("F_99", "Dosar nou"), "Dosar nou");
  EXPECT_EQ(EtapaDupaAct("f_cu_01", "Dosar nou"), "Dosar nou");  // codes compare exactly

  struct Caz {
    const char* cod;
    const char* tip;
    const char* denumire;
  };
  // The title can depend on the dossier type: F_CU_04 in a Desfiintare dossier gets "pentru
  // desfiintare". F_A_04 with an empty type still has a title, and an unknown code gives an empty
  // title.
  const std::vector<Caz> cazuri{
      {"F_CU_04", "Desfiintare", "Cerere certificat de urbanism pentru desfiintare"},
      {"F_CU_07_0", "construire si desfiintare",
       "Certificat de urbanism pentru construire si desfiintare"},
      {"F_A_01", "Construire", "Cerere autorizatie de construire/desfiintare"},
      {"F_A_04", "", "Autorizatie de construire/desfiintare"},
      {"F_06", "Aviz de amplasare", "Aviz de amplasare"},
      {"F_XX", "Construire", ""},
  };
  for (const auto& c : cazuri) EXPECT_EQ(DenumireAct(c.cod, c.tip), c.denumire) << c.cod;
}

// A dossier as the rules see it, followed by the act being added: its code, its date and its stage
// (faza). mesaj must match exactly.
struct CazSuccesiune {
  const char* tip;
  const char* etapa;
  zav::registry::ActeDosar acte;
  const char* cod;
  Date data;
  const char* faza;
  const char* mesaj;  // "" when accepted
};

// The notification walk starts with F_NOT_01, then F_NOT_02, after which F_NOT_03 to F_NOT_06 are
// open. F_NOT_04 closes the walk: F_NOT_05 and tacit consent are refused after it. An F_NOT_03
// without a reception date blocks both F_NOT_04 and tacit consent. Tacit consent is accepted on
// the 15th working day after notif, or after the latest reception, and refused a day earlier.
// F_NOT_07 needs the latest F_NOT_06 to be ACORD_TACIT, and a date no earlier than that deadline
// plus 15 calendar days. After F_NOT_07 a further F_NOT_06 is refused.
TEST(ReguliActe, Succession) {
  const Date notif{2024, 3, 1};  // a Friday; 15 working days later is 22 March 2024
  // The stage compares ignoring case and outer spaces: "Finalizat" and "dosar inchis" refuse any
  // act. The building group goes F_CU_04, F_CU_07_0, F_A_01, F_A_04, and F_A_01 needs the
  // certificate's transmission date. The other types each take a request, then one issued act:
  // F_05 then F_06, F_A_05 then F_A_06, F_AR_01 then F_AR_02. F_03 is accepted only once. In a
  // cadastral dossier, a stored "certificat EMIS" stage alone refuses F_CU_02, with no acts
  // present.
  const std::vector<CazSuccesiune> cazuri{
      // Open or closed dossier.
      {"Construire", "Finalizat", {}, "F_CU_04", {}, "", "Dosarul este finalizat sau inchis."},
      {"Construire", " dosar INCHIS", {}, "F_CU_04", {}, "", "Dosarul este finalizat sau inchis."},
      // Building group.
      {"Construire", "Dosar nou", {}, "F_CU_04", {}, "", ""},
      {"Construire", "Dosar nou", {}, "F_A_01", {}, "",
       "Urmatorul act obligatoriu in acest dosar este F_CU_04."},
      {"Desfiintare", "", acte({{"F_CU_04"}}), "F_CU_07_0", {}, "", ""},
      {"Construire", "", acte({{"F_CU_04"}, {"F_CU_07_0"}}), "F_A_01", {}, "",
       "Transmiteti certificatul de urbanism inainte de inregistrarea cererii pentru "
       "autorizatie."},
      {"Construire", "", acte({{"F_CU_04"}, {"F_CU_07_0", {}, {2024, 3, 1}}}), "F_A_01", {}, "",
       ""},
      {"Construire", "", acte({{"F_CU_04"}, {"F_CU_07_0", {}, {2024, 3, 1}}}), "F_A_04", {}, "",
       "Urmatorul act obligatoriu in acest dosar este F_A_01."},
      {"Construire si desfiintare", "", acte({{"F_CU_04"}, {"F_CU_07_0", {}, {2024, 3, 1}},
                                             {"F_A_01"}}),
       "F_A_04", {}, "", ""},
      {"Construire", "", acte({{"F_CU_04"}, {"F_CU_07_0"}, {"F_A_01"}, {"F_A_04"}}), "F_A_04", {},
       "", "Autorizatia a fost emisa. Dosarul poate fi finalizat prin transmiterea actului."},
      // Placement notice, mayor's notice, regularisation.
      {"Aviz de amplasare", "", {}, "F_06", {}, "",
       "Urmatorul act obligatoriu in dosarul Aviz de amplasare este F_05."},
      {"Aviz de amplasare", "", acte({{"F_05"}}), "F_06", {}, "", ""},
      {"Aviz de amplasare", "", acte({{"F_05"}, {"F_06"}}), "F_06", {}, "",
       "Avizul de amplasare a fost deja emis. Modificati actul existent."},
      {"Avizul primarului", "", acte({{"F_A_05"}}), "F_A_05", {}, "",
       "Urmatorul act obligatoriu in acest dosar este F_A_06."},
      {"Avizul primarului", "", acte({{"F_A_05"}, {"F_A_06"}}), "F_A_06", {}, "",
       "Avizul primarului a fost emis. Modificati actul existent."},
      {"Regularizare", "", {}, "F_AR_01", {}, "", ""},
      {"Regularizare", "", acte({{"F_AR_01"}}), "F_AR_01", {}, "",
       "Urmatorul act obligatoriu in acest dosar este F_AR_02."},
      {"Regularizare", "", acte({{"F_AR_01"}, {"F_AR_02"}}), "F_AR_02", {}, "",
       "Autorizatia de regularizare a fost deja emisa."},
      // Control.
      {"Control si contraventii", "", {}, "F_03", {}, "", ""},
      {"Control si contraventii", "", acte({{"F_03"}}), "F_03", {}, "",
       "Procesul-verbal F_03 exista deja. Modificati actul existent."},
      // Information and cadastral certificates.
      {"informare", "Cerere inregistrata", acte({{"F_CU_01"}}), "F_CU_05", {}, "", ""},
      {"Informare", "Certificat emis", acte({{"F_CU_01"}, {"F_CU_05"}}), "F_CU_01", {}, "",
       "Certificatul a fost deja emis. Modificati actul existent."},
      {"Operatiuni cadastrale", "certificat EMIS", {}, "F_CU_02", {}, "",
       "Certificatul a fost deja emis. Modificati actul existent."},
      // Works notification.
      {"Lucrari prin notificare", "", {}, "F_NOT_01", notif, "", ""},
      {"Lucrari prin notificare", "", {}, "F_NOT_02", notif, "",
       "Actul selectat nu este disponibil in succesiunea notificarii."},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}}), "F_NOT_02", notif, "", ""},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}}), "F_NOT_06", notif, "",
       "Actul selectat nu este disponibil in succesiunea notificarii."},
      // The status extract is not part of the walk: after 01, 02, 06 the same acts are open.
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06"}}),
       "F_NOT_03", {2024, 3, 5}, "", ""},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06"}}),
       "F_NOT_04", {2024, 3, 5}, "", ""},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06"}}),
       "F_NOT_05", {2024, 3, 5}, "", ""},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06"}}),
       "F_NOT_06", {2024, 3, 5}, "", ""},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06"}}),
       "F_NOT_01", {2024, 3, 5}, "",
       "Actul selectat nu este disponibil in succesiunea notificarii."},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06"}}),
       "F_NOT_07", {2024, 5, 1}, "", "Emiteti mai intai F_NOT_06 cu stadiul de acord tacit."},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_04"}}),
       "F_NOT_05", {2024, 3, 5}, "",
       "Actul selectat nu este disponibil in succesiunea notificarii."},
      // Tacit consent: on the 15th working day, not a day before.
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}}), "F_NOT_06",
       {2024, 3, 22}, "ACORD_TACIT", ""},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}}), "F_NOT_06",
       {2024, 3, 21}, "ACORD_TACIT",
       "Termenul de 15 zile lucratoare pentru analiza nu s-a implinit."},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_04"}}),
       "F_NOT_06", {2024, 5, 1}, "ACORD_TACIT",
       "Aceasta notificare este inchisa fara acord pentru executie."},
      // Clarifications pending, then received (the base moves to the reception date).
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03"}}),
       "F_NOT_04", {2024, 5, 1}, "",
       "Inregistrati mai intai data primirii clarificarilor solicitate."},
      {"Lucrari prin notificare", "", acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03"}}),
       "F_NOT_06", {2024, 5, 1}, "ACORD_TACIT",
       "Procedura este in clarificare; inregistrati data primirii completarilor inainte de a "
       "consemna acordul tacit."},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03", {}, {}, {2024, 4, 1}}}), "F_NOT_06",
       {2024, 4, 19}, "ACORD_TACIT",
       "Termenul de 15 zile lucratoare pentru analiza nu s-a implinit."},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_03", {}, {}, {2024, 4, 1}}}), "F_NOT_06",
       {2024, 4, 22}, "ACORD_TACIT", ""},
      // Start of works: tacit consent first, then 15 working days and 15 more calendar days.
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06", {}, {}, {}, "ACORD_TACIT"}}),
       "F_NOT_07", {2024, 4, 6}, "", ""},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06", {}, {}, {}, "ACORD_TACIT"}}),
       "F_NOT_07", {2024, 4, 5}, "",
       "Lucrarile pot incepe numai dupa termenul de analiza si cele 15 zile calendaristice "
       "suplimentare."},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06", {}, {}, {}, "ACORD_TACIT"},
             {"F_NOT_06", {}, {}, {}, "IN_CLARIFICARE"}}),
       "F_NOT_07", {2024, 6, 1}, "", "Emiteti mai intai F_NOT_06 cu stadiul de acord tacit."},
      {"Lucrari prin notificare", "",
       acte({{"F_NOT_01", notif}, {"F_NOT_02"}, {"F_NOT_06", {}, {}, {}, "ACORD_TACIT"},
             {"F_NOT_07"}}),
       "F_NOT_06", {2024, 6, 1}, "",
       "Notificarea lucrarilor este inchisa prin inregistrarea finalizarii."},
  };
  // Each row builds the dossier and the new act afresh. The message names the row's index and both
  // codes, so a failing row can be found.
  for (std::size_t i = 0; i < cazuri.size(); ++i) {
    const auto& c = cazuri[i];
    DosarPentruReguli dosar{c.tip, c.etapa, c.acte};
    ActNou act{c.cod, c.data, c.faza};
    EXPECT_EQ(mesajul([&] { VerificaSuccesiune(dosar, act); }), c.mesaj)
        << "case " << i << ": " << c.tip << " + " << c.cod;
  }
}

// VerificaCerereCertificat is always called here with the type "Informare", yet F_CU_06 is checked
// against F_CU_02 with the cadastral message, so the rule follows the code. Each certificate needs
// its request and may exist only once, and each request may be registered only once. Other codes,
// such as a repeated F_CU_04, pass this check.
TEST(ReguliActe, CertificatesNeedTheirRequestAndExistOnce) {
  struct Caz {
    zav::registry::ActeDosar acte;
    const char* cod;
    const char* mesaj;
  };
  const std::vector<Caz> cazuri{
      {{}, "F_CU_05", "Primul act al dosarului Informare trebuie sa fie cererea F_CU_01."},
      {acte({{"F_CU_01"}}), "F_CU_05", ""},
      {acte({{"F_CU_01"}, {"F_CU_05"}}), "F_CU_05",
       "Certificatul F_CU_05 exista deja. Modificati actul existent."},
      {acte({{"F_CU_01"}}), "F_CU_06",
       "Primul act al dosarului cadastral trebuie sa fie cererea F_CU_02."},
      {acte({{"F_CU_02"}, {"F_CU_06"}}), "F_CU_06",
       "Certificatul F_CU_06 exista deja. Modificati actul existent."},
      {{}, "F_CU_01", ""},
      {acte({{"F_CU_01"}}), "F_CU_01", "Cererea F_CU_01 este deja inregistrata in acest dosar."},
      {acte({{"F_CU_02"}}), "F_CU_02", "Cererea F_CU_02 este deja inregistrata in acest dosar."},
      {acte({{"F_CU_04"}}), "F_CU_04", ""},
  };
  for (const auto& c : cazuri) {
    DosarPentruReguli dosar{"Informare", "", c.acte};
    EXPECT_EQ(mesajul([&] { VerificaCerereCertificat(dosar, c.cod); }), c.mesaj) << c.cod;
  }
}

}  // namespace
