// The resources the program carries, found through the registry's lookup: every blank form of
// the menu, read by an independent .docx reader, names its code and title; the law texts and the
// manual are PDF documents.
#include <gtest/gtest.h>

#include <QProcess>

#include "MeniuFormulare.h"
#include "ResurseProgram.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

using namespace zav::shell;
using zav::registry::CaleResursa;
using zav::registry::ResursaInFisier;

namespace {

// Appends codes depth-first, each group's subgroups before its own codes, in the same order as the
// walk in the model menu test.
void coduri(const std::vector<GrupFormulare>& grupe, QStringList& toate) {
  for (const auto& g : grupe) {
    coduri(g.subgrupe, toate);
    for (const QString& c : g.coduri) toate << c;
  }
}

// Writes the "lege" resource of each of the 36 codes to <code>.docx and checks the files with
// python3 and its docx module. The first paragraph must be "Formular <code>", and the title after
// its first " - " must appear upper-cased as a paragraph: "F_A_09 - Instiintare incepere lucrari -
// ISC" gives "INSTIINTARE INCEPERE LUCRARI - ISC". At least three two-cell rows without "___", and
// not labelled "Data" or left blank, must have empty second cells.
TEST(Resurse, BlankFormsAreFormsWithTheirCodeTitleAndEmptyFields) {
  zav::test::TempDir dir;
  QStringList toate;
  coduri(GrupeFormulare(), toate);
  ASSERT_EQ(toate.size(), 36);
  QStringList modele;
  coduri(GrupeModele(), modele);
  EXPECT_EQ(modele.size(), 30);
  for (const QString& cod : toate) {
    ResursaInFisier(cod.toStdString(), "lege", dir / (cod.toStdString() + ".docx"));
  }
  QProcess python;
  python.start("/usr/bin/python3",
               {"-c",
                "import docx, sys, glob, os\n"
                "for f in sorted(glob.glob(sys.argv[1] + '/*.docx')):\n"
                "    d = docx.Document(f)\n"
                "    code = os.path.basename(f)[:-5]\n"
                "    title = d.core_properties.title\n"
                "    texts = [p.text for p in d.paragraphs]\n"
                "    assert texts[0] == 'Formular ' + code, texts[0]\n"
                "    assert title.split(' - ', 1)[1].upper() in texts, title\n"
                "    boxes = [r.cells[1].text.strip() for t in d.tables for r in t.rows\n"
                "             if len(r.cells) == 2 and '___' not in r.cells[1].text\n"
                "             and r.cells[0].text.strip() not in ('Data', '')]\n"
                "    assert len(boxes) >= 3 and not any(boxes), code\n"
                "    print(title)\n",
                QString::fromStdString(dir.str())});
  // Allows the script up to 60 s. A failed assert gives a non-zero exit, and its message is shown
  // from stderr.
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  // Each printed title is one line. Both lists are sorted before comparing, so the order of the
  // files does not matter.
  QStringList titluri = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  QStringList asteptate;
  for (const QString& cod : toate) asteptate << EtichetaFormular(cod);
  titluri.sort();
  asteptate.sort();
  EXPECT_EQ(titluri, asteptate);
  EXPECT_EQ(EtichetaFormular("F_A_09"), "F_A_09 - Instiintare incepere lucrari - ISC");
}

// Each law resource is read as raw bytes and searched for the act's name and the two fixed
// phrases, without any PDF parsing.
TEST(Resurse, TheLawDocumentsNameTheActAndSayItsTextIsNotCarried) {
  zav::test::TempDir dir;
  for (const auto& [tip, act] : {std::pair{"Lege1", "Legea 169 / 2026"},
                                 std::pair{"Lege2", "Anexele 1-4 la Ordinul 975/2026"}}) {
    ResursaInFisier(tip, "MODEL", dir / "lege.pdf");
    const std::string pdf = zav::test::citesteFisier(dir / "lege.pdf");
    EXPECT_NE(pdf.find(act), std::string::npos) << tip;
    EXPECT_NE(pdf.find("nu este inclus"), std::string::npos) << tip;
    EXPECT_NE(pdf.find("Monitorul Oficial"), std::string::npos) << tip;
  }
}

// The type and name pairs differ in letter case, so matching them shows the lookup ignores case.
// The PDFs are recognised by their "%PDF-" start, the icon and the .docx by their leading bytes,
// "PK" being the zip signature that .docx files carry.
TEST(Resurse, LawsManualAndIconAreCarriedAndLookedUpWithoutCase) {
  zav::test::TempDir dir;
  for (const auto& [tip, nume] : {std::pair{"Lege1", "MODEL"}, {"LEGE2", "model"}, {"MODEL", "Manual"}}) {
    ResursaInFisier(tip, nume, dir / "doc.pdf");
    EXPECT_EQ(zav::test::citesteFisier(dir / "doc.pdf").substr(0, 5), "%PDF-") << tip;
  }
  ResursaInFisier("ICO", "POZA", dir / "ico1.ico");
  EXPECT_EQ(zav::test::citesteFisier(dir / "ico1.ico").substr(0, 4), std::string("\0\0\1\0", 4));
  // A code's blank form and its document model are two resources of one type.
  ResursaInFisier("F_CU_01", "MODEL", dir / "Model.docx");
  EXPECT_EQ(zav::test::citesteFisier(dir / "Model.docx").substr(0, 2), "PK");
  EXPECT_FALSE(CaleResursa("F_CU_01", "LEGE").isEmpty());
  EXPECT_THROW(ResursaInFisier("F_04", "MODEL", dir / "Model.docx"), std::exception);
}

}  // namespace
