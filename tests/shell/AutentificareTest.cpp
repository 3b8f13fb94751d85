// The administrator login and the password scramble.
#include <gtest/gtest.h>

#include "Autentificare.h"
#include "CodeazaStr.h"
#include "MesajeInregistrate.h"
#include "TestEnv.h"

using namespace zav::shell;
using namespace zav::registry;

namespace {

// Each test drives Autentificare with a scripted password prompt and three counters. parole holds
// the answers in the order they are asked, prompturi counts prompts, intrari counts calls of the
// third callback and deschideri calls of the fourth.
class LoginTest : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  ServiciiProgram servicii{foldere()};
  MesajeInregistrate mesaje;
  std::deque<std::optional<QString>> parole;  // nullopt: the prompt was cancelled
  int prompturi = 0;
  int intrari = 0;
  int deschideri = 0;
  // Declared after the members its lambdas capture, so parole and the counters are built before
  // any click can reach them.
  Autentificare login{servicii, mesaje,
                      [this](QString& parola) {
                        ++prompturi;
                        // Calling front() on an empty deque is undefined, so each test must queue
                        // at least as many answers as the prompts its clicks cause.
                        auto p = parole.front();
                        parole.pop_front();
                        if (p) parola = *p;
                        return p.has_value();
                      },
                      [this] { ++intrari; }, [this] { ++deschideri; }};

  // Called while servicii is being initialized; dir is declared before servicii, so its path
  // already exists here.
  FoldereRulare foldere() {
    FoldereRulare f;
    f.ProgDir = dir / "prog";
    f.DataDir = f.LocalDataDir = f.ProgDir / "Data";
    f.WinDir = dir / "config";
    std::filesystem::create_directories(f.DataDir);
    return f;
  }
  // Stores the scrambled password under INIT/WIN; the tests then check the typed answers against
  // it.
  void parola(const QString& text) { servicii.ScrieSetare("INIT", "WIN", ParolaCodata(text)); }
  QString ultimulTitlu() const { return mesaje.apeluri.empty() ? QString() : mesaje.apeluri.back().titlu; }
};

// With no password stored, nothing is prompted: the first click shows the "Administrare" warning
// and enters, the second opens.
TEST_F(LoginTest, NoPasswordWarnsAndEntersThenOpensAdministration) {
  login.Click();
  EXPECT_EQ(ultimulTitlu(), "Administrare");
  EXPECT_EQ(intrari, 1);
  EXPECT_EQ(deschideri, 0);
  login.Click();
  EXPECT_EQ(deschideri, 1);
  EXPECT_EQ(prompturi, 0);
}

TEST_F(LoginTest, RightPasswordEntersAndTheSecondClickOpens) {
  parola("Secret ț1");
  parole = {QString("Secret ț1")};
  login.Click();
  EXPECT_TRUE(servicii.Foldere().AdminMode);
  EXPECT_EQ(intrari, 1);
  EXPECT_TRUE(mesaje.apeluri.empty());
  login.Click();
  EXPECT_EQ(deschideri, 1);
  EXPECT_EQ(prompturi, 1);
}

TEST_F(LoginTest, WrongOrCancelledPasswordChangesNothing) {
  parola("corect");
  parole = {QString("gresit"), std::nullopt};
  login.Click();
  EXPECT_EQ(ultimulTitlu(), "Greseala!");
  EXPECT_EQ(mesaje.apeluri.back().text, "PAROLA INCORECTA !");
  login.Click();
  EXPECT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_FALSE(servicii.Foldere().AdminMode);
  EXPECT_EQ(intrari + deschideri, 0);
}

TEST_F(LoginTest, EmptyEntryGivesDossierWorkButAdministrationStillAsksThePassword) {
  parola("corect");
  // One answer per click: an empty entry to enter, then a wrong password, then the right one.
  parole = {QString(), QString("gresit"), QString("corect")};
  login.Click();
  EXPECT_TRUE(servicii.Foldere().AdminMode);
  EXPECT_EQ(intrari, 1);
  EXPECT_EQ(ultimulTitlu(), "Bine ati venit!");

  login.Click();  // a wrong password does not open the administration
  EXPECT_EQ(prompturi, 2);
  EXPECT_EQ(deschideri, 0);
  EXPECT_EQ(ultimulTitlu(), "Greseala!");

  login.Click();
  EXPECT_EQ(prompturi, 3);
  EXPECT_EQ(deschideri, 1);
  EXPECT_EQ(intrari, 1);
}

// Every case must add between 7 and 36 characters and keep each byte within [32, 182). For
// example, the 32-character input must encode to 39 to 68 characters, the same each time.
TEST(CodeazaStr, IsDeterministicAndLongerByTheInsertedCharacters) {
  for (const std::string& text : std::vector<std::string>{"", "a", "parola", std::string(32, 'z'), "~~"}) {
    std::string codat = CodeazaStr(text);
    EXPECT_EQ(codat, CodeazaStr(text));
    EXPECT_GE(codat.size(), text.size() + 7);
    EXPECT_LE(codat.size(), text.size() + 36);
    for (unsigned char c : codat) {
      EXPECT_GE(c, 32);
      EXPECT_LT(c, 182);
    }
  }
  EXPECT_NE(CodeazaStr("parola1"), CodeazaStr("parola2"));
}

TEST(CodeazaStr, KeepsEveryInputCharacter) {
  // The scramble only inserts and swaps, so the input's characters are all still there.
  std::string text = "Administrator";
  std::string codat = CodeazaStr(text);
  for (char c : text) {
    EXPECT_GE(std::count(codat.begin(), codat.end(), c), std::count(text.begin(), text.end(), c));
  }
}

}  // namespace
