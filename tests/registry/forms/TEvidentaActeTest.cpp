// The dossier list with the real act editor and printing behind its act buttons: an act added
// from the list is saved and the list stands on it; a cancelled edit changes nothing; printing
// makes the act's document once and opens it, later prints open it again.
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "EvidentaCuEditorTestSupport.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

class TEvidentaActeTest : public EvidentaCuEditorTest {
 protected:
  double idActCurent() { return evidenta->Ac()->fieldByName("IDACT").asFloat(); }
};

TEST_F(TEvidentaActeTest, AnActAddedFromTheListIsSavedAndTheListStandsOnIt) {
  const double dosar = dosarCuSolicitant("Informare");
  evidenta->Deschide();
  ASSERT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar)));
  QString titlu;
  LaFereastraModala<TAddAct>([&](TAddAct& editor) {
    titlu = editor.windowTitle();
    qobject_cast<QLineEdit*>(editor.Control("SupImob"))->setText("250");
    editor.SaveBut->click();
  });
  evidenta->AddActBClick();

  EXPECT_EQ(titlu, "Adaugare act - Informare");
  EXPECT_TRUE(mesaje.apeluri.empty());
  ASSERT_EQ(evidenta->Ac()->recordCount(), 1);
  const double idAct = addAct->IdActSalvat();
  EXPECT_EQ(idActCurent(), idAct);
  EXPECT_EQ(evidenta->Ac()->fieldByName("TIPACT").asString(), "F_CU_01");
  EXPECT_EQ(coloanaAct(idAct, "SUPIMOB"), "250");

  // Editing it and giving up leaves the act as it was, with the list on it.
  LaFereastraModala<TAddAct>([](TAddAct& editor) { editor.CloseBut->click(); });
  evidenta->EditActBClick();
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_EQ(idActCurent(), idAct);
  EXPECT_EQ(coloanaAct(idAct, "SUPIMOB"), "250");
  evidenta->Inchide();
}

TEST_F(TEvidentaActeTest, PrintingFromTheListMakesTheDocumentOnceAndOpensItEachTime) {
  const double dosar = dosarCuSolicitant("Informare");
  const double idAct = salveaza("F_CU_01", "5", dosar);
  evidenta->Deschide();
  ASSERT_TRUE(evidenta->Ds()->locate("IDDOS", zav::db::Value(dosar)));
  ASSERT_EQ(idActCurent(), idAct);

  evidenta->ListActBClick();
  const std::filesystem::path document = date() / "Act_1_F_CU_01.docx";
  ASSERT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  ASSERT_EQ(launcher.deschise.size(), 1u);
  EXPECT_EQ(std::filesystem::path(launcher.deschise[0].cale.toStdString()), document);
  EXPECT_EQ(coloanaAct(idAct, "DOCX1"), document.string());
  EXPECT_EQ(idActCurent(), idAct);  // the list reloaded its acts and stands on the act again
  const auto scris = std::filesystem::last_write_time(document);

  evidenta->ListActBClick();
  ASSERT_EQ(launcher.deschise.size(), 2u);
  EXPECT_EQ(launcher.deschise[1].cale, launcher.deschise[0].cale);
  EXPECT_EQ(std::filesystem::last_write_time(document), scris);
  EXPECT_TRUE(mesaje.apeluri.empty());
  evidenta->Inchide();
}

}  // namespace
