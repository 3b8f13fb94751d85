// An act opened in the editor and saved without a change keeps its row byte for byte, also when
// its texts are written the way other programs write them: a surface with a decimal comma
// ("250,50"), with a point ("250.5") or with blanks (" 250 "), a text with a blank before it, a
// memo whose lines end in LF alone; and when the list read the act before another program
// rewrote it.
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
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

/// The rows of a table file as they lie on disk: every byte after the header.
std::string randuriTabel(const std::filesystem::path& tabel) {
  const std::string octeti = continutFisier(tabel);
  if (octeti.size() < 12) return {};
  std::uint16_t antet = 0;
  std::memcpy(&antet, octeti.data() + 8, sizeof antet);  // little-endian, as the format is
  return octeti.substr(antet);
}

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

TEST_F(SalvareNeschimbataTest, EveryEditableActSavedUnchangedKeepsItsRowByteForByte) {
  int incercate = 0;
  for (const ActEditabil& a : acteEditabile()) {
    for (const char* suprafata : {"250,50", "250.5", " 250 "}) {
      const std::string ce = std::string(a.cod) + " with the surface \"" + suprafata + "\"";
      Valori scrise = scriseDeAltProgram(a, suprafata);
      scrise.emplace_back("SUPIMOB", "1");
      const double id = actComplet(a, scrise);
      scrise.pop_back();
      // The list read the act before another program wrote the surface: the editor opens on the
      // act as it stands, and its unchanged save is not taken for a change made meanwhile.
      const zav::db::Query& randLista = randAct(id);
      zav::registry::test::executa(date(), "UPDATE \"Acte.dbf\" SET SUPIMOB=:S WHERE IDACT=:ID",
                                   {{"S", std::string(suprafata)}, {"ID", id}});
      ASSERT_EQ(coloanaAct(id, "SUPIMOB"), std::string(suprafata) == " 250 " ? " 250" : suprafata);
      const std::string inainte = randuriTabel(date() / "Acte.dbf");
      const auto regimuriInainte = regimuri(id);
      form->PregatesteModificare(randLista);
      balon.probleme.clear();
      mesaje.apeluri.clear();
      const bool salvat = executa([&] { form->SaveBut->click(); }, "Modificare act");
      ASSERT_TRUE(salvat) << ce << ": "
                          << (balon.probleme.empty() ? "" : balon.probleme[0].mesaj.toStdString())
                          << (mesaje.apeluri.empty() ? "" : mesaje.apeluri[0].text.toStdString());
      // A save writes the regime texts anew, under new ids: the texts are the same, and with
      // the ids put back the row is the row it was.
      const auto regimuriDupa = regimuri(id);
      for (std::size_t i = 0; i < regimuriDupa.size(); ++i) {
        EXPECT_EQ(regimuriDupa[i].text, regimuriInainte[i].text) << ce << ": " << regimuriDupa[i].coloana;
        zav::registry::test::executa(
            date(), "UPDATE \"Acte.dbf\" SET " + regimuriDupa[i].coloana + "=:V WHERE IDACT=:ID",
            {{"V", regimuriInainte[i].id}, {"ID", id}});
      }
      EXPECT_TRUE(randuriTabel(date() / "Acte.dbf") == inainte) << ce << ": the row changed";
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

}  // namespace
