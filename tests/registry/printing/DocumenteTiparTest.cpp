// The printed documents against the act editor: for every printable code, in every dossier type
// that may hold it, each field the editor shows and saves for the code is printed (a text by its
// marker value, a date by its date, a check or a choice by a document that changes with it), and
// with the optional fields empty no line ends in a label without its value or in bare
// punctuation. The documents are read by python-docx.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "CompletareModel.h"
#include "DocxDocument.h"
#include "EditorAct.h"
#include "FileOps.h"
#include "ListareTestSupport.h"
#include "ModeleListare.h"
#include "ParagrafeDocxTestSupport.h"
#include "RegimuriText.h"
#include "ReguliActe.h"
#include "StareEditorAct.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
namespace fs = std::filesystem;

/// A field the editor shows and saves for an act: its control in the editor's table.
struct Camp {
  const DescriereControl* control;
  const ValoareControl* stare;
};

/// Fields the editor shows for a code that its document does not print: they belong to another
/// act of the procedure and are kept with this one for the registry only.
const std::set<std::pair<std::string, std::string>> kDoarInRegistru{
    // The result of the mayor's notice and its conditions are decided by the notice (F_A_06): a
    // request cannot state them.
    {"F_A_05", "AvPrRez"},
    {"F_A_05", "AvPrMod"},
};

/// The printed document of one act, and what it must show.
struct Tiparit {
  std::string cod, tip, ce;  // code, dossier type, what was filled
  fs::path cale;
};

class DocumenteTiparTest : public ListareTest {
 protected:
  void SetUp() override {
    ListareTest::SetUp();
    autoritate(autoritateComuna());
  }

  /// The fields the editor shows for the code in the dossier type and writes into the act.
  std::vector<Camp> campuriAratate(EditorAct& editor, const std::string& cod,
                                   const std::string& tip) {
    editor.SeteazaTipDosar(tip);
    editor.Stare().TipAct = cod;
    editor.ActualizeazaTitlu();
    const StareEditorAct& s = editor.Stare();
    std::vector<Camp> campuri;
    const auto controale = ControaleAct();
    for (std::size_t i = 0; i < controale.size(); ++i) {
      const DescriereControl& d = controale[i];
      const ValoareControl& v = s.controale[i];
      if (d.pagina.empty() || !s.PaginaVizibila(d.pagina) || !v.vizibil || !v.activ ||
          v.nesalvat || d.cheie.empty() || d.codare == Codare::Nimic ||
          kDoarInRegistru.count({cod, std::string(d.nume)})) {
        continue;
      }
      campuri.push_back({&d, &v});
    }
    return campuri;
  }

  /// An act to print: the code, the dossier type, the columns and regime texts given. Returns
  /// the file its document will be printed to by tiparesteToate().
  fs::path tipareste(const std::string& cod, const std::string& tip, Coloane coloane,
                     const std::map<std::string, std::string>& regimuri = {}) {
    const fs::path cale = s.dir / ("tiparit_" + std::to_string(acte_.size()) + ".docx");
    acte_.push_back({cod, tip, std::move(coloane), regimuri, cale});
    return cale;
  }

  /// Writes every planned act, with a dossier of its own, in one change of the tables, then
  /// prints each as printing fills its model.
  void tiparesteToate() {
    {
      TDBFOperatie operatie(date(), true);
      operatie.InTranzactie([&] {
        double id = 0, idRegim = 100;
        for (ActDeTiparit& a : acte_) {
          a.id = ++id;
          auto dosar = operatie.NouQuery(
              "INSERT INTO \"Dosare.dbf\" (IDDOS, DATADOS, TIPDOS, ETAPA) VALUES (:ID, :D, :T, :E)");
          dosar->params().set("ID", a.id);
          dosar->params().set("D", zav::db::Date{2025, 1, 10});
          dosar->params().set("T", a.tip);
          dosar->params().set("E", "Dosar nou");
          dosar->execSql();
          for (const auto& [regim, text] : a.regimuri) {
            ScrieRegim(operatie, text, ++idRegim);
            a.coloane[CampIdRegim(regim)] = std::to_string(static_cast<long long>(idRegim));
          }
          scrieRand(operatie, a);
        }
      });
    }
    for (const ActDeTiparit& a : acte_) {
      ListaCuvinteCheie valori = cuvinte(a.id);
      auto document = zav::docx::DocxDocument::open(ModelInFolder(date(), a.cod));
      CompleteazaModel(document, valori);
      zav::os::writeFileAtomically(a.cale, document.bytes());
      tiparite_.push_back(a.cale);
    }
  }

  /// The lines of each document as python-docx reads them: every paragraph of the body, those
  /// of the tables included, in order.
  std::map<fs::path, std::vector<std::string>> citeste(const std::vector<fs::path>& documente) {
    const auto paragrafe = paragrafeDocx(documente);
    std::map<fs::path, std::vector<std::string>> linii;
    for (std::size_t i = 0; i < documente.size(); ++i) linii[documente[i]] = paragrafe[i];
    return linii;
  }

  /// The dossier types that may hold the code.
  static std::vector<std::string> tipuriPentru(std::string_view cod) {
    std::vector<std::string> tipuri;
    for (const TipDosar& tip : TipuriDosar()) {
      if (std::find(tip.coduri.begin(), tip.coduri.end(), cod) != tip.coduri.end()) {
        tipuri.emplace_back(tip.nume);
      }
    }
    return tipuri;
  }

  /// What the editor writes for its defaults that every act has: the applicant's name (which
  /// the editor requires), the two counties and the property kind chosen in their lists.
  static Coloane obligatorii() {
    return {{"NUMESOL", "Popescu Ion"}, {"JUDSOL", "ALBA"}, {"JUDIMOB", "ALBA"}, {"TEREN", "X"},
            {"COMUNICARE", "1"}};
  }

  struct ActDeTiparit {
    std::string cod, tip;
    Coloane coloane;
    std::map<std::string, std::string> regimuri;
    fs::path cale;
    double id = 0;
  };

  /// The act row: number 125 and date 04.03.2025 unless the columns say otherwise.
  static void scrieRand(TDBFOperatie& operatie, const ActDeTiparit& a) {
    Coloane coloane = a.coloane;
    coloane.emplace("NRACT", "125");
    coloane.emplace("DATAACT", "04.03.2025");
    coloane["IDACT"] = coloane["IDDOS"] = std::to_string(static_cast<long long>(a.id));
    coloane["TIPACT"] = a.cod;
    std::string nume, parametri;
    for (const auto& [coloana, text] : coloane) {
      nume += (nume.empty() ? "" : ", ") + coloana;
      parametri += (parametri.empty() ? ":" : ", :") + coloana;
    }
    auto insert = operatie.NouQuery("INSERT INTO \"Acte.dbf\" (" + nume + ") VALUES (" +
                                    parametri + ")");
    for (const auto& [coloana, text] : coloane) {
      const Coloana* c = CautaColoana(TabelActe(), coloana);
      if (c == nullptr) throw std::runtime_error("no column " + coloana);
      insert->params().set(coloana, text.empty()                     ? zav::db::Value()
                                    : c->tip == TipColoana::Date    ? zav::db::Value(zav::db::Date::parse(text))
                                    : c->tip == TipColoana::Decimal ? zav::db::Value(std::stod(text))
                                                                    : zav::db::Value(text));
    }
    insert->execSql();
  }

  std::vector<ActDeTiparit> acte_;
  std::vector<fs::path> tiparite_;
};

std::string textul(const std::vector<std::string>& linii) {
  std::string text;
  for (const std::string& linie : linii) text += linie + "\n";
  return text;
}

/// A line that ends in a label without its value or in punctuation with nothing after it, or that
/// holds nothing but punctuation.
bool eticheta_goala(std::string linie) {
  while (!linie.empty() && (linie.back() == ' ' || linie.back() == '\t')) linie.pop_back();
  if (linie.empty()) return false;
  static const std::regex kGoala(
      "([,:;(/–-]|\\b(nr\\.|din|de|la|al|seria|CNP|str\\.|sc\\.|et\\.|ap\\.|telefon|e-mail|"
      "C\\.U\\.I\\.|C\\.I\\.F\\.|Tel\\.|ora|prin|data|județul|localitatea|cod poștal|lei)[.,:]?)$"
      "|^[,.;:]+$|\\s[,.;:]|[,:;]\\s*[,.;:]|\\(\\s*\\)|  ",
      std::regex::icase);
  return std::regex_search(linie, kGoala);
}

TEST_F(DocumenteTiparTest, EveryFieldTheEditorShowsIsPrintedAndNoLabelStandsWithoutItsValue) {
  EditorAct editor(s.servicii);
  struct Varianta {
    Tiparit gol, plin;  // the same act with the field empty (or another choice) and filled
  };
  struct Marcaj {
    Tiparit document;
    std::vector<std::pair<std::string, std::string>> valori;  // field, the text it must show
  };
  std::vector<Varianta> variante;
  std::set<std::string> faraGol;  // choices whose first entry is what an unset value means
  std::vector<Marcaj> marcaje;
  std::vector<Tiparit> goale;
  for (std::string_view codView : CoduriListabile()) {
    const std::string cod(codView);
    for (const std::string& tip : tipuriPentru(cod)) {
      const std::vector<Camp> campuri = campuriAratate(editor, cod, tip);
      // Every text and date field filled at once, each with its own marker.
      Coloane coloane = obligatorii();
      std::map<std::string, std::string> regimuri;
      Marcaj marcaj;
      int n = 0;
      for (const Camp& camp : campuri) {
        const DescriereControl& d = *camp.control;
        const std::string cheie(d.cheie);
        const std::string nume(d.nume);
        ++n;
        if (d.codare == Codare::CaText || d.codare == Codare::CaTextTaiat) {
          // A fine must be a sum; its marker is one.
          const bool suma = cheie == "CTRLAM144" || cheie == "CTRLAM570";
          const std::string marker = suma ? std::to_string(7000 + n) : "Q" + std::to_string(n) + "Q";
          coloane[cheie] = marker;
          marcaj.valori.emplace_back(nume, marker);
        } else if (d.codare == Codare::CaData) {
          const std::string ziua = (n % 28 + 1 < 10 ? "0" : "") + std::to_string(n % 28 + 1);
          coloane[cheie] = ziua + ".11.2031";
          marcaj.valori.emplace_back(nume, ziua + ".11.2031");
        } else if (d.codare == Codare::CaRegim) {
          const std::string marker = "R" + std::to_string(n) + "R";
          regimuri[cheie] = marker;
          marcaj.valori.emplace_back(nume, marker);
        }
      }
      marcaj.document = {cod, tip, "markers", tipareste(cod, tip, coloane, regimuri)};
      marcaje.push_back(std::move(marcaj));
      // Checks and choices: the document changes with each of them.
      for (const Camp& camp : campuri) {
        const DescriereControl& d = *camp.control;
        const std::string cheie(d.cheie);
        std::vector<std::pair<std::string, std::string>> alegeri;  // what, stored value
        switch (d.codare) {
          case Codare::CaBifa: alegeri.emplace_back("checked", std::string(d.valoareBifat)); break;
          case Codare::CaIndex:
          case Codare::CaIndexOptional:
            for (std::size_t i = 0; i < camp.stare->alegeri.size(); ++i) {
              alegeri.emplace_back(camp.stare->alegeri[i], std::to_string(i));
            }
            break;
          case Codare::CaTextAles:
            for (std::size_t i = 0; i < camp.stare->alegeri.size(); i += (camp.stare->alegeri.size() > 8 ? 13 : 1)) {
              alegeri.emplace_back(camp.stare->alegeri[i], camp.stare->alegeri[i]);
            }
            break;
          case Codare::CaListaIndexuri:
          case Codare::CaListaLitere:
          case Codare::CaListaCoduri:
            for (std::size_t i = 0; i < camp.stare->alegeri.size(); ++i) {
              const std::string& intrare = camp.stare->alegeri[i];
              const std::string token =
                  d.codare == Codare::CaListaIndexuri ? std::to_string(i)
                  : d.codare == Codare::CaListaLitere ? std::string(1, static_cast<char>('a' + i))
                                                      : intrare.substr(0, intrare.find(' '));
              alegeri.emplace_back(intrare, "|" + token + "|");
            }
            break;
          default: break;
        }
        if (alegeri.empty()) continue;
        Coloane fara = obligatorii();
        if (cheie == "TEREN") fara.erase("TEREN");
        if (cheie == "COMUNICARE") fara.erase("COMUNICARE");
        if (cheie == "JUDSOL" || cheie == "JUDIMOB") fara[cheie] = "BUCURESTI";
        const Tiparit gol{cod, tip, std::string(d.nume) + " empty", tipareste(cod, tip, fara)};
        // A choice always written (an index) has no empty state: its choices only differ among
        // themselves.
        if (d.codare == Codare::CaIndex) faraGol.insert(gol.ce);
        for (const auto& [ce, valoare] : alegeri) {
          Coloane cu = fara;
          cu[cheie] = valoare;
          variante.push_back({gol, {cod, tip, std::string(d.nume) + " = " + ce, tipareste(cod, tip, cu)}});
        }
      }
      goale.push_back({cod, tip, "optional fields empty", tipareste(cod, tip, obligatorii())});
    }
  }
  tiparesteToate();
  const auto linii = citeste(tiparite_);
  for (const Marcaj& m : marcaje) {
    const std::string text = textul(linii.at(m.document.cale));
    for (const auto& [camp, valoare] : m.valori) {
      EXPECT_NE(text.find(valoare), std::string::npos)
          << m.document.cod << " in " << m.document.tip << " does not print " << camp << " ("
          << valoare << ")";
    }
    EXPECT_FALSE(std::regex_search(text, std::regex("#[A-Za-z0-9_]+#"))) << text;
  }
  for (const Varianta& v : variante) {
    if (faraGol.count(v.gol.ce)) continue;
    EXPECT_TRUE(linii.at(v.gol.cale) != linii.at(v.plin.cale))
        << v.plin.cod << " in " << v.plin.tip << ": " << v.plin.ce << " prints as " << v.gol.ce;
  }
  // Among the choices of one field, every choice prints differently.
  std::map<std::tuple<std::string, std::string, std::string>, std::set<std::vector<std::string>>> diferite;
  std::map<std::tuple<std::string, std::string, std::string>, std::size_t> numar;
  for (const Varianta& v : variante) {
    const auto camp = std::tuple{v.plin.cod, v.plin.tip, v.gol.ce};
    diferite[camp].insert(linii.at(v.plin.cale));
    ++numar[camp];
  }
  for (const auto& [camp, documente] : diferite) {
    EXPECT_EQ(documente.size(), numar[camp])
        << std::get<0>(camp) << " in " << std::get<1>(camp) << ": two choices of "
        << std::get<2>(camp) << " print alike";
  }
  for (const Tiparit& g : goale) {
    for (const std::string& linie : linii.at(g.cale)) {
      EXPECT_FALSE(eticheta_goala(linie)) << g.cod << " in " << g.tip << ": \"" << linie << "\"";
    }
  }
}

}  // namespace

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

const std::string kNbsp = "\u00A0";

/// The check boxes of a line: what stands between "[" and "]" and the character after "]".
std::vector<std::pair<std::string, std::string>> casute(const std::string& linie) {
  std::vector<std::pair<std::string, std::string>> gasite;
  static const std::regex kCasuta("\\[([^\\]\\[#]{0,3})\\]((?:\u00A0|.)?)");
  for (auto it = std::sregex_iterator(linie.begin(), linie.end(), kCasuta);
       it != std::sregex_iterator(); ++it) {
    gasite.emplace_back((*it)[1], (*it)[2]);
  }
  return gasite;
}

// An unticked box prints "[ ]" with a no-break space, as wide as a ticked "[X]", held to its
// label by another, so that a justified line neither stretches nor breaks it; the box of the
// works' organisation (ANEXAPROC) is one of them. A company fined on F_03 is named by its fiscal
// code alone; a person by the personal code.
TEST_F(DocumenteTiparTest, BoxesPrintWholeWithTheirLabelAndACompanyGetsItsFiscalCodeAlone) {
  std::vector<Tiparit> toate;
  for (std::string_view codView : CoduriListabile()) {
    const std::string cod(codView);
    for (const std::string& tip : tipuriPentru(cod)) {
      toate.push_back({cod, tip, "nothing ticked", tipareste(cod, tip, obligatorii())});
    }
  }
  std::vector<Tiparit> organizare;
  for (const char* cod : {"F_CU_04", "F_CU_07_0", "F_A_01", "F_A_04"}) {
    for (const char* valoare : {"", "X"}) {
      Coloane coloane = obligatorii();
      coloane["ANEXAPROC"] = valoare;
      organizare.push_back({cod, "Construire", valoare, tipareste(cod, "Construire", coloane)});
    }
  }
  Coloane firma = obligatorii();
  firma.insert({{"NUMESOL", "SC Alfa SRL"}, {"CTRLORG", "1"}, {"CNPSOL", "18547290"},
                {"CUISOL", "18547290"}, {"CISERIASOL", "CJ"}, {"CINRSOL", "123456"}});
  firma["NUMESOL"] = "SC Alfa SRL";
  Coloane persoana = obligatorii();
  persoana.insert({{"CTRLORG", "0"}, {"CNPSOL", "2850315125434"}, {"CISERIASOL", "CJ"},
                   {"CINRSOL", "123456"}});
  const fs::path caleFirma = tipareste("F_03", "Control si contraventii", firma);
  const fs::path calePersoana = tipareste("F_03", "Control si contraventii", persoana);
  tiparesteToate();
  const auto linii = citeste(tiparite_);

  for (const Tiparit& t : toate) {
    int numar = 0;
    for (const std::string& linie : linii.at(t.cale)) {
      for (const auto& [continut, dupa] : casute(linie)) {
        ++numar;
        EXPECT_TRUE(continut == kNbsp || continut == "X")
            << t.cod << " in " << t.tip << ": a box \"[" << continut << "]\" in \"" << linie << "\"";
        EXPECT_TRUE(dupa.empty() || dupa == kNbsp || dupa == "\t")
            << t.cod << " in " << t.tip << ": a box not held to its label in \"" << linie << "\"";
      }
    }
    EXPECT_GT(numar, 0) << t.cod << " in " << t.tip << " prints no box";
  }
  for (const Tiparit& t : organizare) {
    const std::string text = textul(linii.at(t.cale));
    const std::string casuta = t.ce.empty() ? "[" + kNbsp + "]" : "[X]";
    EXPECT_NE(text.find(casuta + kNbsp + "se "), std::string::npos)
        << t.cod << " with ANEXAPROC \"" << t.ce << "\":\n" << text;
  }
  const std::string textFirma = textul(linii.at(caleFirma));
  EXPECT_NE(textFirma.find("SC Alfa SRL, C.U.I. 18547290"), std::string::npos) << textFirma;
  EXPECT_EQ(textFirma.find("CNP"), std::string::npos) << textFirma;
  EXPECT_EQ(textFirma.find("act de identitate"), std::string::npos) << textFirma;
  const std::string textPersoana = textul(linii.at(calePersoana));
  EXPECT_NE(textPersoana.find("CNP 2850315125434, act de identitate seria CJ nr. 123456"),
            std::string::npos)
      << textPersoana;
}

}  // namespace
