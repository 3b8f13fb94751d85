// The administrator login of the main window ("Administrare", then "Autentificare") with a
// password the settings file could never have held, typed and pasted: refused with a message
// naming the character; and a settings file that cannot be read: the click says so and the
// program goes on.
#include "AdministrareTestSupport.h"
#include "Autentificare.h"
#include "EvidentaTestSupport.h"
#include "TZvSpeedButton.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using zav::registry::test::LaFereastraModala;
using zav::shell::TForm5;
using zav::test::Intrare;
using zav::test::Scrie;

class LoginTexte : public zav::test::AdministrareTest {
 protected:
  void SetUp() override {
    SetariInitiale();
    servicii.ScrieSetare("INIT", "WIN", zav::shell::ParolaCodata("secret"));
    form3.show();
  }
  /// Clicks "Administrare" and answers the password prompt with Enter.
  void Autentifica(const QString& parola, Intrare intrare) {
    LaFereastraModala<TForm5>([parola, intrare](TForm5& prompt) {
      Scrie(prompt.Edit1, parola, intrare);
      QTest::keyClick(prompt.Edit1, Qt::Key_Return);
    });
    QTest::mouseClick(form3.MButAdm, Qt::LeftButton);
  }
  bool administrator() { return servicii.Foldere().AdminMode && form3.MBut1->isVisibleTo(&form3); }
};

TEST_F(LoginTexte, APasswordTheSettingsCouldNeverHoldIsRefusedNamingItsCharacter) {
  struct Caz {
    QString parola;
    Intrare intrare;
    QString text;
  };
  const QString sfarsit = ". Scrieti parola numai cu litere, cifre sau semne obisnuite.";
  const Caz cazuri[] = {
      {"secretΩ", Intrare::Tastat,
       "Parola contine un caracter care nu poate fi pastrat in baza de date: \"Ω\" (U+03A9)" + sfarsit},
      {"secret\n", Intrare::Lipit,
       "Parola contine un caracter care nu poate fi pastrat in baza de date: U+000A (invizibil)" + sfarsit},
      {"😀", Intrare::Lipit,
       "Parola contine un caracter care nu poate fi pastrat in baza de date: \"😀\" (U+1F600)" + sfarsit},
      {"secreţ", Intrare::Tastat, "PAROLA INCORECTA !"},
  };
  const zav::test::FisiereSetari inainte = Fisiere();
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(std::string(zav::test::nume(c.intrare)) + ": " + c.parola.toStdString());
    mesaje.apeluri.clear();
    Autentifica(c.parola, c.intrare);
    ASSERT_EQ(mesaje.apeluri.size(), 1u);
    EXPECT_EQ(mesaje.apeluri[0].titlu, "Greseala!");
    EXPECT_EQ(mesaje.apeluri[0].text, c.text);
    EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
    EXPECT_FALSE(administrator());
  }
  EXPECT_EQ(Fisiere(), inainte);
  mesaje.apeluri.clear();
  Autentifica("secret", Intrare::Lipit);  // the right one still enters
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_TRUE(administrator());
}

TEST_F(LoginTexte, ASettingsFileThatCannotBeReadIsReportedAndTheProgramGoesOn) {
  const fs::path setari = servicii.Foldere().DataDir / "ZAV4.set";
  const std::string continut = zav::test::citesteFisier(setari);
  fs::remove(setari);
  fs::create_directories(setari);  // a folder where the file should be: it cannot be read
  QTest::mouseClick(form3.MButAdm, Qt::LeftButton);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Administrare");
  EXPECT_TRUE(mesaje.apeluri[0].text.startsWith("Nu se poate citi fisierul " +
                                                 QString::fromStdString(setari.string())))
      << mesaje.apeluri[0].text.toStdString();
  EXPECT_FALSE(administrator());

  fs::remove(setari);
  zav::test::scrieFisier(setari, continut);
  mesaje.apeluri.clear();
  Autentifica("secret", Intrare::Tastat);
  EXPECT_TRUE(mesaje.apeluri.empty());
  EXPECT_TRUE(administrator());
}

}  // namespace
