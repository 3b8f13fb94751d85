// The copy/replace window over a data folder with a torn table: the copy is made and the
// warning, not the success, is shown; the online backup's copy is made too.
#include <gtest/gtest.h>

#include "DateDeTest.h"
#include "MesajeInregistrate.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TForm6.h"
#include "TableCache.h"
#include "TestEnv.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using namespace zav::registry;

namespace {

// A fixture that builds the copy window over the run folders of an isolated environment, recording
// its messages and answering its file dialogs.
class TForm6Test : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before servicii and foldere() runs inside it.
  zav::test::IsolatedEnv env;
  ServiciiProgram servicii{foldere()};
  MesajeInregistrate mesaje;
  zav::test::DialoguriInregistrate dialoguri;
  TContor contor;
  TForm6 form6{servicii, mesaje, dialoguri, contor};

  static FoldereRulare foldere() {
    FoldereRulare f = FoldereRulare::initiale();
    f.TempDir = f.ProgDir / "Temp";
    for (const auto& folder : {f.DataDir, f.TempDir, f.WinDir}) fs::create_directories(folder);
    return f;
  }
  const fs::path& date() { return servicii.Foldere().DataDir; }
};

TEST_F(TForm6Test, ACopyWithATornTableWarnsInsteadOfReportingSuccess) {
  zav::test::creeazaTabel(date(), "Dosare.dbf", 3);
  zav::test::creeazaTabel(date(), "Regimuri.dbf", 3);
  std::string regimuri = zav::test::citesteFisier(date() / "Regimuri.dbf");
  // Byte 14 of the table file is set to 1; the assertions below expect exactly this table to be
  // reported as left unfinished.
  regimuri[14] = 1;
  zav::test::scrieFisier(date() / "Regimuri.dbf", regimuri);
  // Drops the cached tables so the rewritten bytes are read from disk.
  zav::db::forgetCachedTables();
  const fs::path copie = env.dir() / "copie.za4";
  // The save dialog answers with this path, so SaveDate writes its copy there without a real
  // dialog.
  dialoguri.salvat = QString::fromStdString(copie.string());
  form6.SaveDate();
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Salvare");
  EXPECT_EQ(mesaje.apeluri[0].tip, TipAtentie);
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("Tabelul \"Regimuri.dbf\" a ramas nefinalizat"))
      << mesaje.apeluri[0].text.toStdString();
  EXPECT_TRUE(fs::exists(copie));
  // The torn table must not stop MakeArchive either: it still returns true for the same path.
  EXPECT_TRUE(form6.MakeArchive(copie)) << "the online backup's copy is made as well";
}

}  // namespace
