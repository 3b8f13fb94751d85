// The main window's document-model menu: "Modifica modelul" writes a missing model from the
// program's copy and opens it, an existing one is opened unchanged; "Refa modelul initial" puts
// the program's copy back after a confirmation, and keeps the edited model whole when it cannot
// be replaced.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "DialoguriFisiere.h"
#include "Launcher.h"
#include "MeniuFormulare.h"
#include "MesajeInregistrate.h"
#include "ModeleListare.h"
#include "ResurseProgram.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "TestEnv.h"
#include "ValidationBalloon.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using namespace zav::registry;

namespace {

// Records each path passed to open instead of opening it, so a test can check which files were
// opened and how many times.
class LauncherInregistrat : public zav::os::ILauncher {
 public:
  QStringList deschise;
  void open(const QString& path, const QString&) override { deschise << path; }
};

// Every chooser returns an empty string, as if the person had cancelled it.
class FaraDialoguri : public IDialoguriFisiere {
 public:
  QString AlegeFolder(QWidget*, const QString&) override { return {}; }
  QString FisierDeDeschis(QWidget*, const QString&, const QString&) override { return {}; }
  QString FisierDeSalvat(QWidget*, const QString&, const QString&) override { return {}; }
};

// Builds the main window TForm3 with recorded messages, choosers that cancel and the recording
// launcher. Members are built in declaration order: env exists before foldere() runs, and servicii
// and the forms exist before form3, which takes references to them.
class MeniuModeleTest : public ::testing::Test {
 protected:
  zav::test::IsolatedEnv env;
  ServiciiProgram servicii{foldere()};
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  FaraDialoguri dialoguri;
  LauncherInregistrat launcher;
  TContor contor;
  TForm4 form4{servicii, mesaje, baloane, dialoguri};
  TForm5 form5;
  TForm6 form6{servicii, mesaje, dialoguri, contor};
  TLogView logView;
  TForm3 form3{{servicii, mesaje, launcher, form4, form5, form6, logView, contor}};

  // Puts TempDir under ProgDir and creates the data, temp and WinDir folders before
  // ServiciiProgram receives them.
  static FoldereRulare foldere() {
    FoldereRulare f = FoldereRulare::initiale();
    f.TempDir = f.ProgDir / "Temp";
    for (const auto& folder : {f.DataDir, f.TempDir, f.WinDir}) fs::create_directories(folder);
    return f;
  }
  // The place inside DataDir where the editable model of a code is kept.
  fs::path model(const std::string& cod) { return CaleModel(servicii.Foldere().DataDir, cod); }
  // Writes the program's own copy of a model to a scratch file and returns its bytes, for
  // comparison with what the menu wrote.
  std::string programului(const std::string& cod) {
    const fs::path copie = env.dir() / "copie.docx";
    ScrieModelInitial(cod, copie);
    return zav::test::citesteFisier(copie);
  }
};

// Collects the codes recursively, each group's subgroups before its own codes, and expects 30 of
// them. Each code must have an Edit<code> action and an Ini<code> action with the Romanian texts,
// plus a MODEL resource.
TEST_F(MeniuModeleTest, EveryModelCodeHasItsTwoItems) {
  QMenu* modele = form3.findChild<QMenu*>("Formulare1");
  ASSERT_NE(modele, nullptr);
  QStringList coduri;
  std::function<void(const std::vector<GrupFormulare>&)> aduna = [&](const auto& grupe) {
    for (const auto& g : grupe) {
      aduna(g.subgrupe);
      for (const QString& c : g.coduri) coduri << c;
    }
  };
  aduna(GrupeModele());
  ASSERT_EQ(coduri.size(), 30);
  for (const QString& cod : coduri) {
    QAction* edit = form3.findChild<QAction*>("Edit" + cod);
    QAction* ini = form3.findChild<QAction*>("Ini" + cod);
    ASSERT_TRUE(edit && ini) << cod.toStdString();
    EXPECT_EQ(edit->text(), "Modifica modelul");
    EXPECT_EQ(ini->text(), "Refa modelul initial");
    EXPECT_FALSE(CaleResursa(cod.toStdString(), "MODEL").isEmpty()) << cod.toStdString();
  }
}

// On the first trigger no model file exists yet, so it must be written from the program's copy and
// opened. After the operator overwrites it, a second trigger must open it again (two opens in
// all), leave its content unchanged and show no message.
TEST_F(MeniuModeleTest, ModificaWritesAMissingModelAndOpensAnEditedOneUnchanged) {
  form3.findChild<QAction*>("EditF_CU_05")->trigger();
  ASSERT_EQ(launcher.deschise, QStringList{QString::fromStdString(model("F_CU_05").string())});
  EXPECT_EQ(zav::test::citesteFisier(model("F_CU_05")), programului("F_CU_05"));

  zav::test::scrieFisier(model("F_CU_05"), "model modificat de operator");
  form3.findChild<QAction*>("EditF_CU_05")->trigger();
  EXPECT_EQ(launcher.deschise.size(), 2);
  EXPECT_EQ(zav::test::citesteFisier(model("F_CU_05")), "model modificat de operator");
  EXPECT_TRUE(mesaje.apeluri.empty());
}

// Answering "Nu" leaves the edited model in place and opens nothing. Answering "Da" restores the
// program's copy and opens it once. That makes two questions in all, and the second one is checked
// for its title and text.
TEST_F(MeniuModeleTest, RefaPutsTheProgramsModelBackAfterTheQuestion) {
  zav::test::scrieFisier(model("F_03"), "model modificat de operator");
  mesaje.raspunsuri = {RezultatNu};
  form3.findChild<QAction*>("IniF_03")->trigger();
  EXPECT_EQ(zav::test::citesteFisier(model("F_03")), "model modificat de operator");
  EXPECT_TRUE(launcher.deschise.isEmpty());

  mesaje.raspunsuri = {RezultatDa};
  form3.findChild<QAction*>("IniF_03")->trigger();
  EXPECT_EQ(zav::test::citesteFisier(model("F_03")), programului("F_03"));
  EXPECT_EQ(launcher.deschise.size(), 1);
  ASSERT_EQ(mesaje.apeluri.size(), 2u);
  EXPECT_EQ(mesaje.apeluri[1].titlu, "Initializare model listare");
  EXPECT_EQ(mesaje.apeluri[1].text, "\rDoriti refacerea modelului de listare initial ?");
}

// RefaModel is called directly. The model path is a directory with a child, so after "Da" the
// directory must remain, the second message must be an error with the close-the-document text, and
// nothing may be opened.
TEST_F(MeniuModeleTest, AModelThatCannotBeReplacedStaysAndIsNotOpened) {
  fs::create_directories(model("F_06") / "ocupat");  // a name that no file can replace
  mesaje.raspunsuri = {RezultatDa};
  form3.RefaModel("F_06");
  EXPECT_TRUE(fs::is_directory(model("F_06") / "ocupat"));
  ASSERT_EQ(mesaje.apeluri.size(), 2u);
  EXPECT_TRUE(mesaje.apeluri[1].text.startsWith(
      "\rFisierul este deschis in Word!\rInchideti documentul si incercati din nou!\r"));
  EXPECT_EQ(mesaje.apeluri[1].tip, TipEroare);
  EXPECT_TRUE(launcher.deschise.isEmpty());
}

}  // namespace
