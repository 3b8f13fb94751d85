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

void coduri(const std::vector<GrupFormulare>& grupe, QStringList& toate) {
  for (const auto& g : grupe) {
    coduri(g.subgrupe, toate);
    for (const QString& c : g.coduri) toate << c;
  }
}

TEST(Resurse, BlankFormsNameTheirCodeAndTitle) {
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
                "import docx, sys, glob\n"
                "for f in sorted(glob.glob(sys.argv[1] + '/*.docx')):\n"
                "    print(docx.Document(f).paragraphs[0].text)\n",
                QString::fromStdString(dir.str())});
  ASSERT_TRUE(python.waitForFinished(60000));
  ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  QStringList titluri = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  QStringList asteptate;
  for (const QString& cod : toate) asteptate << EtichetaFormular(cod);
  titluri.sort();
  asteptate.sort();
  EXPECT_EQ(titluri, asteptate);
  EXPECT_EQ(EtichetaFormular("F_A_09"), "F_A_09 - Instiintare incepere lucrari - ISC");
}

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
