// An act opened in the editor and saved without a change leaves every table byte for byte, also
// when its texts are written the way other programs write them: a surface with a decimal comma
// ("250,50"), with a point ("250.5") or with blanks (" 250 "), a text with a blank before it, a
// memo whose lines end in LF alone, a number stored with a blank before it; when the authority
// was renamed since the act was issued; and when the list read the act before another program
// rewrote it.
#include <QPushButton>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CatalogColoane.h"
#include "ControaleAct.h"
#include "DepozitActeTestSupport.h"
#include "RegimuriText.h"
#include "TDBFOperatie.h"
#include "TAddActTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

class SalvareNeschimbataTest : public TAddActTest {
 protected:
  struct Regim {
    std::string coloana;
    zav::db::Value id;
    std::string text;
  };

  /// The act's four regime ids and their texts.
  std::vector<Regim> regimuri(double idAct) {
    std::vector<Regim> rezultat;
    TDBFOperatie operatie(date(), false);
    for (auto regim : NumeRegimuri()) {
      const std::string coloana = CampIdRegim(regim);
      const auto rand = citeste(date(), "SELECT " + coloana + " FROM \"Acte.dbf\" WHERE IDACT=:ID",
                                {{"ID", idAct}});
      const zav::db::Value id = rand.at(0).at(0);
      rezultat.push_back({coloana, id, id.isNull() ? std::string() : CitesteRegim(operatie, id.asNumber())});
    }
    return rezultat;
  }

  /// The act's texts as another program writes them: a blank before each text the editor keeps
  /// for the code (but the personal and fiscal codes, which are checked as they stand), memo
  /// lines ending in LF alone, and the surface as given.
  Valori scriseDeAltProgram(const ActEditabil& a, const std::string& suprafata) {
    editor.SeteazaTipDosar(a.tipDosar);
    st().TipAct = a.cod;
    editor.ActualizeazaTitlu();
    Valori valori;
    for (const Valori* parte : a.valori) {
      for (const auto& [cheie, valoare] : *parte) {
        const DescriereControl* control = nullptr;
        for (const DescriereControl& d : ControaleAct()) {
          const bool text = d.codare == Codare::CaText || d.codare == Codare::CaTextTaiat;
          if (text && d.cheie == cheie && GrupScris(d.grup, a.cod, a.tipDosar) &&
              !st()[d.nume].nesalvat) {
            control = &d;
          }
        }
        const std::string coloana = cheie;
        if (control == nullptr || coloana == "CNPSOL" || coloana == "CUISOL" || coloana == "SUPIMOB") {
          continue;
        }
        std::string scris = " " + valoare;
        if (control->tip == TipControl::Memo) {
          for (std::size_t i; (i = scris.find("\r\n")) != std::string::npos;) scris.erase(i, 1);
          if (scris.find('\n') == std::string::npos) scris += "\nrandul doi";
        }
        valori.emplace_back(cheie, scris);
      }
    }
    valori.emplace_back("SUPIMOB", suprafata);
    return valori;
  }
};

TEST_F(SalvareNeschimbataTest, EveryEditableActSavedUnchangedLeavesEveryTableByteForByte) {
  int incercate = 0;
  for (const ActEditabil& a : acteEditabile()) {
    for (const char* suprafata : {"250,50", "250.5", " 250 "}) {
      const std::string ce = std::string(a.cod) + " with the surface \"" + suprafata + "\"";
      s.servicii.ScrieSetare("CONST", "UNITATE", kUnitate);  // the authority that issued it
      Valori scrise = scriseDeAltProgram(a, suprafata);
      scrise.emplace_back("SUPIMOB", "1");
      const double id = actComplet(a, scrise);
      scrise.pop_back();
      const std::string numar = " " + coloanaAct(id, "NRACT");
      // The list read the act before another program wrote the surface and the number: the
      // editor opens on the act as it stands, and its unchanged save is not taken for a change
      // made meanwhile.
      const zav::db::Query& randLista = randAct(id);
      zav::registry::test::executa(date(),
                                   "UPDATE \"Acte.dbf\" SET SUPIMOB=:S, NRACT=:N WHERE IDACT=:ID",
                                   {{"S", std::string(suprafata)}, {"N", numar}, {"ID", id}});
      ASSERT_EQ(coloanaAct(id, "SUPIMOB"), std::string(suprafata) == " 250 " ? " 250" : suprafata);
      s.servicii.ScrieSetare("CONST", "UNITATE", "PRIMARIA MUNICIPIULUI DEJ (denumire noua)");
      const auto inainte = instantaneu();
      const std::size_t linii = jurnal().size();
      form->PregatesteModificare(randLista);
      balon.probleme.clear();
      mesaje.apeluri.clear();
      const bool salvat = executa([&] { form->SaveBut->click(); }, "Modificare act");
      ASSERT_TRUE(salvat) << ce << ": "
                          << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString())
                          << (mesaje.apeluri.empty() ? "" : mesaje.apeluri[0].text.toStdString());
      for (const auto& [tabel, octeti] : instantaneu()) {
        EXPECT_TRUE(octeti == inainte.at(tabel)) << ce << ": " << tabel << " changed";
      }
      EXPECT_EQ(jurnal().size(), linii) << ce << ": a line logged";
      EXPECT_EQ(coloanaAct(id, "NRACT"), numar) << ce;
      std::map<std::string, std::string> stocate;  // a later value of a key replaces an earlier one
      for (const auto& [cheie, valoare] : scrise) stocate[cheie] = valoare;
      for (auto [cheie, stocat] : stocate) {
        while (!stocat.empty() && stocat.back() == ' ') stocat.pop_back();
        EXPECT_EQ(coloanaAct(id, cheie), stocat) << ce << ": " << cheie;
      }
      ++incercate;
    }
  }
  EXPECT_EQ(incercate, 45);
}

// The guard of the test above: a number the clerk changed is saved trimmed, and the certificate
// that is its own reference follows it; its issuer stays the authority that issued it, while a
// new certificate takes the authority's new name.
TEST_F(SalvareNeschimbataTest, AChangedNumberIsSavedTrimmedAndTheIssuerStays) {
  const ActEditabil& a = actEditabil("F_CU_07_0");
  const double id = actComplet(a);
  zav::registry::test::executa(date(), "UPDATE \"Acte.dbf\" SET NRACT=:N WHERE IDACT=:ID",
                               {{"N", " " + coloanaAct(id, "NRACT")}, {"ID", id}});
  s.servicii.ScrieSetare("CONST", "UNITATE", "PRIMARIA NOUA");
  form->PregatesteModificare(randAct(id));
  const bool salvat = executa(
      [&] {
        w<QLineEdit>("NrAct")->setText(" 901 ");
        form->SaveBut->click();
      },
      "Modificare act");
  ASSERT_TRUE(salvat) << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString())
                      << (mesaje.apeluri.empty() ? "" : mesaje.apeluri[0].text.toStdString());
  EXPECT_EQ(coloanaAct(id, "NRACT"), "901");
  EXPECT_EQ(coloanaAct(id, "NRKEY"), "901");
  EXPECT_EQ(coloanaAct(id, "NRCU"), "901");
  EXPECT_EQ(coloanaAct(id, "CUEMITENT"), kUnitate);
  EXPECT_EQ(jurnal().back(), "Act modificat ID=" + coloanaAct(id, "IDACT") +
                                 " dosar=" + coloanaAct(id, "IDDOS") + " tip=F_CU_07_0");

  const double dos = dosarCuSolicitant("Construire");
  lant(dos, {"F_CU_04"});
  form->PregatesteActNou(randDosar(dos));
  ASSERT_EQ(form->Editor().Stare().TipAct, "F_CU_07_0");
  const bool nou = executa(
      [&] {
        w<QLineEdit>("CNPSol")->setText("2850315125434");
        w<QLineEdit>("SupImob")->setText("250");
        form->SaveBut->click();
      },
      "Adaugare act");
  ASSERT_TRUE(nou) << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString())
                   << (mesaje.apeluri.empty() ? "" : mesaje.apeluri[0].text.toStdString());
  EXPECT_EQ(coloanaAct(form->IdActSalvat(), "CUEMITENT"), "PRIMARIA NOUA");
}

}  // namespace
