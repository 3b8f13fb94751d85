// Models saved by LibreOffice and by python-docx, with keywords split over runs by revisions,
// spell-check marks, bookmarks, language and formatting changes, are filled by docx_fill as
// printing fills them; LibreOffice and python-docx read the results, and xmllint checks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "DocxDocument.h"
#include "DocxTestSupport.h"
#include "RunProgram.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::docx;
using namespace zav::docx::test;
using zav::test::runProgram;

// A file that cannot be opened gives an empty string; the LibreOffice check below reports that as
// an empty body.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A trailing separator adds no empty last part, but two separators in a row add an empty part
// between them, and an empty text gives no parts. For example, "F\nP\tx\n" split on '\n' gives
// {"F", "P\tx"}.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

const std::vector<std::string> kValues{
    "NRACT=125",
    "DATAACT=04.03.2026",
    "NUMESOL=Popescu Ion",
    "PRIMAR=Ion Ionescu",
    "SECRETAR=Maria Pop",
    "LOCIMOB=Cluj-Napoca",
    "SUPIMOB=450,5",
    "TEREN=X",
    "CONSTR=@ZAV4_EMPTY@",
    "OBSERVATII=Prima linie\r\nA doua linie\r\nA treia linie",
    "ANTET=nu se cauta in antet",
};

// One model per editor, together with what python-docx must read from its filled copy. valueFont
// is compared with the font field of the run that starts with "450,5", and observationsStyle is
// the paragraph style each OBSERVATII line must keep.
struct Model {
  std::string name;
  std::string valueFont;  // the font of the first character of SUPIMOB
  std::string observationsStyle;
};

// Four stages run in order: fill each model and check its parts, run the failure cases, read the
// filled copies with LibreOffice, then read their runs with python-docx. The later stages use the
// outputs of the first.
TEST(DocxReaders, ModelsOfOtherEditorsAreFilledAndReadBackByIndependentReaders) {
  zav::test::TempDir work;
  const fs::path models = work / "models", filled = work / "filled", text = work / "text";
  for (const auto& folder : {models, filled, text}) fs::create_directories(folder);

  // The script must write python_model.docx and python_no_keyword.docx into `models`; both are
  // opened later by name.
  auto made = runProgram({"/usr/bin/python3", ZAV4_DOCX_TESTS "/make_python_docx_models.py",
                          models.string()});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // Success is judged by whether lo_model.docx exists rather than by the converter's exit status,
  // and the converter's output is shown when it does not exist.
  auto saved = zav::test::convertWithLibreOffice(
      {fs::path(ZAV4_FIXTURES) / "docx/lo_model.fodt"}, "docx", models, work.path());
  ASSERT_TRUE(fs::exists(models / "lo_model.docx")) << saved.output;

  // The order matters: outputs[0] is python_model and outputs[1] is lo_model. The python-docx
  // check moves through `cases` once for each "F" line, so it relies on read_runs.py reporting the
  // files in the order they are given.
  const std::vector<Model> cases{{"python_model", "Arial", "List Bullet"},
                                 {"lo_model", "Liberation Mono", "Observatii"}};
  // Kept sorted, because the keys found are sorted before they are compared. A key found twice
  // would also make the comparison fail.
  std::vector<std::string> expectedKeys{"CONSTR", "DATAACT", "LOCIMOB", "NRACT", "NUMESOL",
                                        "OBSERVATII", "PRIMAR", "SECRETAR", "SUPIMOB", "TEREN"};
  std::vector<fs::path> outputs;
  for (const Model& model : cases) {
    const fs::path source = models / (model.name + ".docx");
    std::vector<std::string> keys;
    const DocxDocument document = DocxDocument::open(source);
    for (const Keyword& keyword : document.keywords()) keys.push_back(keyword.key);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, expectedKeys) << model.name;

    outputs.push_back(filled / (model.name + ".docx"));
    // Command line: docx_fill MODEL OUT followed by every entry of kValues.
    std::vector<std::string> arguments{ZAV4_DOCX_FILL, source.string(), outputs.back().string()};
    arguments.insert(arguments.end(), kValues.begin(), kValues.end());
    auto run = runProgram(arguments);
    EXPECT_EQ(run.exitCode, 0) << model.name << ": " << run.output;

    // Every other part is copied: python-docx's template has many.
    auto before = entriesOf(readText(source));
    auto after = entriesOf(readText(outputs.back()));
    // Entries are compared index by index, so the filled package must keep both the number and the
    // order of the model's entries. Only word/document.xml may differ.
    ASSERT_EQ(before.size(), after.size()) << model.name;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i].name == "word/document.xml") continue;
      EXPECT_EQ(after[i].content, before[i].content) << model.name << " " << before[i].name;
    }
    // The filled document part is written out alone so that xmllint can check it is well-formed;
    // with --noout it prints nothing and reports only through its exit code.
    std::ofstream(work / (model.name + ".xml"), std::ios::binary)
        << partOf(readText(outputs.back()), "word/document.xml");
    auto lint = runProgram({"xmllint", "--noout", (work / (model.name + ".xml")).string()});
    EXPECT_EQ(lint.exitCode, 0) << model.name << ": " << lint.output;
  }

  // What fails leaves no output and says why.
  struct Failure {
    // The model may be a .docx or, in the last case, the .fodt flat file, which is not a zip.
    fs::path model;
    std::vector<std::string> values;
    std::string message;
  };
  // Erasing index 2 removes "NUMESOL=Popescu Ion", so the python model's #NUMESOL# has no value
  // and must be the only keyword reported.
  std::vector<std::string> withoutName = kValues;
  withoutName.erase(withoutName.begin() + 2);
  // Each message is matched as a substring of the program's output, so the header and the listed
  // keywords must appear in exactly this order and with these CR LF line ends.
  const std::vector<Failure> failures{
      {models / "python_model.docx", withoutName, "Cuvinte-cheie necunoscute in model:\r\n#NUMESOL#\r\n"},
      {models / "lo_model.docx", {"NRACT=1"},
       "Cuvinte-cheie necunoscute in model:\r\n[Primar]\r\n[Secretar]\r\n#DATAACT#\r\n#NUMESOL#\r\n"},
      {models / "python_no_keyword.docx", kValues, "Modelul nu contine cuvinte-cheie pentru completare."},
      {fs::path(ZAV4_FIXTURES) / "docx/lo_model.fodt", kValues, "nu este un document DOCX valid"},
  };
  // All cases write to the same path; each case checks that nothing was created there, so a
  // refused fill must not leave even a partial file.
  for (const Failure& failure : failures) {
    const fs::path out = work / "refuzat.docx";
    std::vector<std::string> arguments{ZAV4_DOCX_FILL, failure.model.string(), out.string()};
    arguments.insert(arguments.end(), failure.values.begin(), failure.values.end());
    auto run = runProgram(arguments);
    EXPECT_EQ(run.exitCode, 1) << failure.model;
    EXPECT_NE(run.output.find(failure.message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out));
  }

  // LibreOffice reads every value and no keyword.
  auto converted = zav::test::convertWithLibreOffice(outputs, "txt:Text (encoded):UTF8", text,
                                                     work.path());
  const std::regex keyword("#[A-Za-z0-9_]+#|\\[(PRIMAR|Primar|primar|Secretar|SECRETAR|secretar)\\]");
  for (const Model& model : cases) {
    // LibreOffice names each text file after its source, for example text/lo_model.txt.
    std::string body = readText(text / (model.name + ".txt"));
    ASSERT_FALSE(body.empty()) << model.name << ": " << converted.output;
    // An unticked box holds a no-break space.
    for (const char* value : {"Nr. 125 din 04.03.2026\n", "Solicitant: Popescu Ion, catre Ion Ionescu si Maria Pop.",
                              "Cluj-Napoca", "450,5 mp", "[X] teren", "[\u00A0] constructii",
                              "Observatii: Prima linie\n", "A doua linie\n", "A treia linie\nSfarsit."}) {
      // The trailing "\n" in some values checks where a line ends. "A treia linie\nSfarsit."
      // checks that the paragraph after the last observation line follows right after it.
      EXPECT_NE(body.find(value), std::string::npos) << model.name << " lacks " << value << ":\n" << body;
    }
    EXPECT_FALSE(std::regex_search(body, keyword)) << model.name << ":\n" << body;
  }

  // python-docx reads the runs: the bold mark, the value's formatting, the new paragraphs.
  auto read = runProgram({"/usr/bin/python3", ZAV4_DOCX_TESTS "/read_runs.py",
                          outputs[0].string(), outputs[1].string()});
  // read_runs.py prints tab-separated records: "F" starts a file, "P" gives a style and a text,
  // "R" gives a run with its text last, and "H" gives header text.
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // model indexes `cases` and moves forward at each "F" after the first; the other variables
  // accumulate what was seen for the current file.
  std::size_t model = 0;
  std::vector<std::string> observations;
  bool boldX = false, valueFormatted = false;
  std::string header;
  // Judges the accumulated state against cases[model]. It is called when the next file starts and
  // once after the loop for the last file.
  auto checkModel = [&] {
    const Model& m = cases[model];
    EXPECT_TRUE(boldX) << m.name << "\n" << read.output;
    EXPECT_TRUE(valueFormatted) << m.name << "\n" << read.output;
    EXPECT_EQ(observations, (std::vector<std::string>{m.observationsStyle + "|Observatii: Prima linie",
                                                      m.observationsStyle + "|A doua linie",
                                                      m.observationsStyle + "|A treia linie"}))
        << m.name;
  };
  // The first "F" line has no earlier file to check.
  bool first = true;
  for (const std::string& line : split(read.output, '\n')) {
    auto fields = split(line, '\t');
    if (fields.empty()) continue;
    if (fields[0] == "F") {
      // The comma operator runs checkModel for the file just finished and then moves to the next
      // case.
      if (!first) checkModel(), ++model;
      first = false;
      observations.clear();
      boldX = valueFormatted = false;
    } else if (fields[0] == "P" && fields.size() == 3 &&
               (fields[2].find("linie") != std::string::npos)) {
      observations.push_back(fields[1] + "|" + fields[2]);
    } else if (fields[0] == "R" && fields.size() == 5) {
      // If several runs are exactly "X", the last one decides.
      if (fields[4] == "X") boldX = fields[1] == "1";
      // rfind(..., 0) == 0 is a starts-with test, so a run holding "450,5" alone or "450,5 mp"
      // both count.
      if (fields[4].rfind("450,5", 0) == 0) {
        valueFormatted = fields[2] == "1" && fields[3] == cases[model].valueFont;
      }
    } else if (fields[0] == "H" && model == 0 && fields.size() == 2) {
      header = fields[1];
    }
  }
  // The loop checks a file only when the next one starts, so the last file is checked here.
  checkModel();
  EXPECT_EQ(header, "Antet neschimbat #ANTET#") << "headers are not searched";
}

}  // namespace
