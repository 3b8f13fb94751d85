// Two programs with "Administrare program" open on one data folder (two computers on a server
// folder): each "&Memoreaza" stores what its administrator changed and leaves what the other
// stored meanwhile, and the form then shows the settings as they are stored.
#include <QComboBox>
#include <QPushButton>

#include "AdministrareTestSupport.h"
#include "TNumericF.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using zav::test::AdministrareTest;
using zav::test::Intrare;
using zav::test::Scrie;

class DouaProgrameSetari : public AdministrareTest {
 protected:
  void SetUp() override {
    SetariInitiale();
    form4.show();
    celalalt.LoadSettings();
    celalalt.show();
  }
  std::string setare(const char* cheie) { return servicii.CitesteSetare("CONST", cheie, "<lipsa>"); }

  /// The other computer: its own program, on the same folders.
  ServiciiProgram serviciiCelalalt{servicii.Foldere()};
  MesajeInregistrate mesajeCelalalt;
  ProblemeInregistrate baloaneCelalalt;
  zav::test::DialoguriInregistrate dialoguriCelalalt;
  zav::shell::TForm4 celalalt{serviciiCelalalt, mesajeCelalalt, baloaneCelalalt, dialoguriCelalalt};
};

TEST_F(DouaProgrameSetari, EachSaveStoresOnlyWhatItsAdministratorChanged) {
  // Both forms show the same settings; the other computer changes the mayor, the county and the
  // operator and stores them first.
  Scrie(celalalt.PrimarE, "VASILE POP", Intrare::Tastat);
  celalalt.JudetC->setCurrentIndex(12);
  Scrie(celalalt.OperatorE, "MIHAI", Intrare::Tastat);
  QTest::mouseClick(celalalt.SaveBut, Qt::LeftButton);
  ASSERT_EQ(setare("PRIMAR"), "VASILE POP");

  // This one then changes the e-mail and the fiscal code, and stores them.
  Scrie(form4.Email, "primaria@sat.ro", Intrare::Tastat);
  Scrie(form4.CodFiscalE, "18547290", Intrare::Tastat);
  QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
  EXPECT_TRUE(baloane.probleme.empty());
  EXPECT_TRUE(mesaje.apeluri.empty());

  EXPECT_EQ(setare("PRIMAR"), "VASILE POP") << "the other computer's mayor";
  EXPECT_EQ(setare("JUDET"), "12") << "the other computer's county";
  EXPECT_EQ(servicii.CitesteSetareLocala("CONST", "OPERATOR", ""), "MIHAI");
  EXPECT_EQ(setare("EMAIL"), "primaria@sat.ro");
  EXPECT_EQ(setare("CODFISCAL"), "18547290");
  EXPECT_EQ(setare("UNITATE"), "PRIMARIA VECHE");
  // What the form shows (and the acts print) is what is stored.
  EXPECT_EQ(form4.PrimarE->text(), "VASILE POP");
  EXPECT_EQ(form4.JudetC->currentIndex(), 12);
  EXPECT_EQ(form4.OperatorE->text(), "MIHAI");

  // A field both changed keeps the last one stored.
  Scrie(celalalt.PrimarE, "ANA ILIE", Intrare::Tastat);
  QTest::mouseClick(celalalt.SaveBut, Qt::LeftButton);
  EXPECT_EQ(setare("PRIMAR"), "ANA ILIE");
  EXPECT_EQ(setare("EMAIL"), "primaria@sat.ro") << "this computer's e-mail";
}

// Nothing changed, nothing written: the settings files keep their bytes, also values written in
// a form the form would not write (blanks, a county as "12.0").
TEST_F(DouaProgrameSetari, ASaveWithNothingChangedWritesNothing) {
  const auto& f = servicii.Foldere();
  zav::test::scrieFisier(f.DataDir / "ZAV4.set",
                         "[CONST]\r\nUNITATE= PRIMARIA VECHE\r\nLOCALIT=SAT\r\nJUDET=12.0\r\n");
  form4.LoadSettings();
  const zav::test::FisiereSetari inainte = Fisiere();
  QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
  EXPECT_TRUE(baloane.probleme.empty());
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_EQ(Fisiere(), inainte);
}

}  // namespace
