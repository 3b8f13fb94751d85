// The document models the program carries: one per code of the main window's menu, each read
// by python-docx, and each holding only keywords that printing always sets for its act, so that
// printing an act with nothing but its number and date never meets an unknown keyword.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "DocxDocument.h"
#include "ListareTestSupport.h"
#include "ModeleListare.h"
#include "ReguliActe.h"
#include "ResurseProgram.h"
#include "RunProgram.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;
namespace fs = std::filesystem;

/// The codes of the menu's models that are no act code: requests and notices printed blank.
const std::vector<std::string> kCoduriFaraActe{"F_CU_03",   "F_A_02",  "F_AM_01", "F_CU_07_1",
                                               "F_AM_02",   "F_A_03",  "F_A_08",  "F_A_10"};

std::vector<std::string> coduriModele() {
  std::vector<std::string> coduri = kCoduriFaraActe;
  for (const CodAct& cod : CoduriActe()) coduri.emplace_back(cod.cod);
  return coduri;
}

/// The dossier types whose acts may have the code; a code of no act is tried in a building
/// dossier.
std::vector<std::string> tipuriPentru(const std::string& cod) {
  std::vector<std::string> tipuri;
  for (const TipDosar& tip : TipuriDosar()) {
    if (std::find(tip.coduri.begin(), tip.coduri.end(), cod) != tip.coduri.end()) {
      tipuri.emplace_back(tip.nume);
    }
  }
  if (tipuri.empty()) tipuri.emplace_back("Construire");
  return tipuri;
}

class ModeleListareTest : public ListareTest {
 protected:
  /// The lines python-docx prints for the program's models, one per model in the order of
  /// coduriModele(); `pentruFiecare` reads the document `d` and prints its line.
  std::vector<std::string> citesteCuPythonDocx(const std::string& pentruFiecare) {
    std::vector<std::string> argumente{"/usr/bin/python3", "-c",
                                       "import docx, sys\n"
                                       "for path in sys.argv[1:]:\n"
                                       "    d = docx.Document(path)\n" +
                                           pentruFiecare};
    for (const std::string& cod : coduriModele()) {
      const fs::path model = date() / ("Model" + cod + ".docx");
      ScrieModelInitial(cod, model);
      argumente.push_back(model.string());
    }
    auto citit = zav::test::runProgram(argumente);
    EXPECT_EQ(citit.exitCode, 0) << citit.output;
    std::vector<std::string> linii;
    std::istringstream iesire(citit.output);
    for (std::string linie; std::getline(iesire, linie);) linii.push_back(linie);
    EXPECT_EQ(linii.size(), coduriModele().size()) << citit.output;
    linii.resize(coduriModele().size());
    return linii;
  }
};

TEST_F(ModeleListareTest, TheProgramCarriesOneModelPerMenuCode) {
  ScrieModelInitial("F_CU_05", date() / "incarca.docx");  // registers the models
  std::set<std::string> purtate;
  for (QDirIterator it(QString::fromStdString(std::string(kRadacinaResurse)), QDir::Dirs | QDir::NoDotAndDotDot);
       it.hasNext();) {
    it.next();
    if (!CaleResursa(it.fileName().toStdString(), "MODEL").isEmpty()) {
      purtate.insert(it.fileName().toStdString());
    }
  }
  const auto coduri = coduriModele();
  EXPECT_EQ(purtate, std::set<std::string>(coduri.begin(), coduri.end()));
  EXPECT_EQ(coduri.size(), 30u);
  for (std::string_view cod : CoduriListabile()) {
    EXPECT_TRUE(purtate.count(std::string(cod))) << cod;
  }
}

TEST_F(ModeleListareTest, EveryModelHoldsOnlyKeywordsAlwaysSetForItsAct) {
  for (const std::string& cod : coduriModele()) {
    const fs::path model = date() / ("Model" + cod + ".docx");
    ScrieModelInitial(cod, model);
    const auto cuvinteModel = zav::docx::DocxDocument::open(model).keywords();
    EXPECT_GT(cuvinteModel.size(), 5u) << cod;
    for (const std::string& tip : tipuriPentru(cod)) {
      ListaCuvinteCheie lista = cuvinte(act(dosar(tip), cod));
      std::set<std::string> lipsa;
      for (const auto& cuvant : cuvinteModel) {
        if (!lista.Contine(cuvant.key)) lipsa.insert(cuvant.text);
      }
      EXPECT_TRUE(lipsa.empty()) << cod << " in " << tip << ": "
                                 << ::testing::PrintToString(lipsa);
    }
  }
}

TEST_F(ModeleListareTest, PythonDocxReadsEveryModelWithItsCodeAndTitle) {
  const auto linii = citesteCuPythonDocx(
      "    titles = [p.text for p in d.paragraphs if p.style.name == 'Title']\n"
      "    print(d.paragraphs[0].text + '|' + (titles[0] if titles else ''))\n");
  for (std::size_t i = 0; i < linii.size(); ++i) {
    const std::string& linie = linii[i];
    const std::string cod = coduriModele()[i];
    EXPECT_EQ(linie.substr(0, linie.find('|')), "Formular " + cod);
    EXPECT_GT(linie.size(), linie.find('|') + 3) << cod << " has no title";
  }
}

TEST_F(ModeleListareTest, NoEmptyValueLeavesBareBracketsAndTheActNumberIsLabelledAsANumber) {
  const auto linii = citesteCuPythonDocx(
      "    texts = [p.text for p in d.paragraphs]\n"
      "    texts += [c.text for t in d.tables for r in t.rows for c in r.cells]\n"
      "    print(' '.join(texts).replace('\\n', ' '))\n");
  // A house number left empty printed "str. Teilor ()"; a report's number printed as its series.
  const std::regex intreParanteze("\\(#[A-Z0-9_]+#\\)");
  const std::regex numarAct("(\\S+ )#NRACT#");
  for (std::size_t i = 0; i < linii.size(); ++i) {
    const std::string& text = linii[i];
    const std::string cod = coduriModele()[i];
    EXPECT_FALSE(std::regex_search(text, intreParanteze)) << cod;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), numarAct);
         it != std::sregex_iterator(); ++it) {
      const std::string eticheta = (*it)[1];
      EXPECT_TRUE(eticheta == "Nr. " || eticheta == "înregistrare ") << cod << ": " << eticheta;
    }
  }
}

}  // namespace

namespace {

// A row of a model's table never splits across pages: a signature's title stays with the name
// under it, a box with its label. python-docx reads the row property.
TEST_F(ModeleListareTest, NoTableRowOfAModelSplitsAcrossPages) {
  const auto linii = citesteCuPythonDocx(
      "    from docx.oxml.ns import qn\n"
      "    rows = [r for r in d.element.body.iter(qn('w:tr'))]\n"
      "    split = [r for r in rows if r.find(qn('w:trPr')) is None or\n"
      "             r.find(qn('w:trPr')).find(qn('w:cantSplit')) is None]\n"
      "    print('%d %d' % (len(rows), len(split)))\n");
  for (std::size_t i = 0; i < linii.size(); ++i) {
    std::istringstream numere(linii[i]);
    int randuri = -1, despartite = -1;
    numere >> randuri >> despartite;
    EXPECT_GT(randuri, 0) << coduriModele()[i];
    EXPECT_EQ(despartite, 0) << coduriModele()[i] << ": " << linii[i];
  }
}

}  // namespace
