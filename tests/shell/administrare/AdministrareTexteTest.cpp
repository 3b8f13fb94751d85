// "Administrare program" with texts its settings files cannot hold, typed and pasted as a clerk
// does: each is refused at its field (or, for a folder, in a message) before anything is written,
// and ZAV4.set and GMT.dII keep every value they had; what they can hold is stored as shown.
#include <QLabel>
#include <QPushButton>

#include "AdministrareTestSupport.h"
#include "Autentificare.h"
#include "IniFile.h"
#include "TNumericF.h"
#include "TextRegistru.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;
using zav::test::AdministrareTest;
using zav::test::Intrare;
using zav::test::Scrie;

class AdministrareTexte : public AdministrareTest {
 protected:
  void SetUp() override {
    SetariInitiale();
    form4.show();
  }
  QLineEdit* camp(const char* nume) { return form4.findChild<QLineEdit*>(nume); }
  std::string setare(const char* cheie) { return servicii.CitesteSetare("CONST", cheie, "<lipsa>"); }
};

TEST_F(AdministrareTexte, EachFieldRefusesWhatTheSettingsCannotHoldAndKeepsWhatTheyCan) {
  struct Caz {
    const char* camp;
    QString text;
    Intrare intrare;
    QString balon;        // empty: accepted
    const char* cheie;    // accepted: the key of ZAV4.set ...
    std::string stocat;   // ... and what it holds afterwards
  };
  const QString inlocuiti = " Inlocuiti-l cu litere, cifre sau semne obisnuite si salvati din nou.";
  const Caz cazuri[] = {
      {"UnitateE", "PRIMĂRIA Ω", Intrare::Tastat,
       "Campul \"Denumirea unitatii\" contine un caracter care nu poate fi pastrat in baza de date: "
       "\"Ω\" (U+03A9)." + inlocuiti},
      {"SecretarE", "ion ω", Intrare::Tastat,  // typed in upper case: Ω
       "Campul \"Secretar general\" contine un caracter care nu poate fi pastrat in baza de date: "
       "\"Ω\" (U+03A9)." + inlocuiti},
      {"Adresa", "Str. Mare\nnr. 1", Intrare::Lipit,
       "Campul \"Adresa\" contine un caracter care nu poate fi pastrat in baza de date: U+000A "
       "(invizibil)." + inlocuiti},
      {"OperatorE", "ION\r\nPOP", Intrare::Lipit,
       "Campul \"Operator\" contine caractere care nu pot fi pastrate in baza de date: U+000D "
       "(invizibil), U+000A (invizibil). Inlocuiti-le cu litere, cifre sau semne obisnuite si "
       "salvati din nou."},
      {"Telefon", "0264 123 456 😀", Intrare::Lipit,
       "Campul \"Telefon\" contine un caracter care nu poate fi pastrat in baza de date: \"😀\" "
       "(U+1F600)." + inlocuiti},
      {"Email", "ana@primaria.ro\nion@primaria.ro", Intrare::Lipit, "E-mail incorect!"},
      // What the settings can hold: a cedilla letter is kept as its comma-below twin, the same
      // letter; quotes become blanks; "=", ";", "[" and "#" stay; a line break at the end goes
      // with the cleaning.
      {"Localit", "COMUNA ŞIEU", Intrare::Tastat, "", "LOCALIT", "COMUNA ȘIEU"},
      {"PrimarE", "ION \"POP\" = [X]; #1", Intrare::Tastat, "", "PRIMAR", "ION POP = [X]; #1"},
      {"Email", "ana@primaria.ro\n", Intrare::Lipit, "", "EMAIL", "ana@primaria.ro"},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(std::string(c.camp) + " " + zav::test::nume(c.intrare) + ": " + c.text.toStdString());
    SetariInitiale();
    baloane.probleme.clear();
    const zav::test::FisiereSetari inainte = Fisiere();
    Scrie(camp(c.camp), c.text, c.intrare);
    QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
    if (c.balon.isEmpty()) {
      EXPECT_TRUE(baloane.probleme.empty());
      EXPECT_EQ(setare(c.cheie), c.stocat);
      EXPECT_EQ(setare("UNITATE"), "PRIMARIA VECHE");
      continue;
    }
    ASSERT_EQ(baloane.probleme.size(), 1u);
    EXPECT_EQ(baloane.probleme[0].control, camp(c.camp));
    EXPECT_EQ(baloane.probleme[0].mesaj, c.balon);
    EXPECT_EQ(Fisiere(), inainte);
    EXPECT_TRUE(form4.isVisible()) << "the form stays open with the clerk's texts";
  }
  EXPECT_TRUE(mesaje.apeluri.empty());
}

// In a server run the operator goes to the local ZAV4.set, the rest to the server's: when the
// local one cannot be written, the server's keeps every value and the form keeps what was typed.
TEST_F(AdministrareTexte, SettingsThatCannotAllBeWrittenAreNoneWritten) {
  auto& f = servicii.Foldere();
  f.DataDir = env.dir() / "server";
  fs::create_directories(f.DataDir);
  SetariInitiale();
  fs::remove(f.LocalDataDir / "ZAV4.set");
  fs::create_directories(f.LocalDataDir / "ZAV4.set");  // a folder stands where the file goes
  const zav::test::FisiereSetari inainte = Fisiere();
  Scrie(form4.UnitateE, "PRIMARIA NOUA", Intrare::Tastat);
  Scrie(form4.OperatorE, "ION", Intrare::Tastat);
  QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Administrare program");
  EXPECT_TRUE(mesaje.apeluri[0].text.contains("ZAV4.set")) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
  EXPECT_EQ(Fisiere(), inainte);
  EXPECT_TRUE(form4.isVisible());
  EXPECT_EQ(form4.UnitateE->text(), "PRIMARIA NOUA");

  fs::remove(f.LocalDataDir / "ZAV4.set");
  QTest::mouseClick(form4.SaveBut, Qt::LeftButton);
  EXPECT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(setare("UNITATE"), "PRIMARIA NOUA");
  EXPECT_EQ(servicii.CitesteSetareLocala("CONST", "OPERATOR", ""), "ION");
}

TEST_F(AdministrareTexte, ANewPasswordTheSettingsCannotHoldIsRefused) {
  servicii.ScrieSetare("INIT", "WIN", zav::shell::ParolaCodata("veche"));
  struct Caz {
    QString parola;
    Intrare intrare;
    QString titlu;
    QString text;
  };
  const QString sfarsit = ". Scrieti parola numai cu litere, cifre sau semne obisnuite.";
  const Caz cazuri[] = {
      {"secretΩ", Intrare::Tastat, "Eroare la completare",
       "Parola contine un caracter care nu poate fi pastrat in baza de date: \"Ω\" (U+03A9)" + sfarsit},
      {"sec\nret", Intrare::Lipit, "Eroare la completare",
       "Parola contine un caracter care nu poate fi pastrat in baza de date: U+000A (invizibil)" + sfarsit},
      {"😀😀", Intrare::Lipit, "Eroare la completare",
       "Parola contine un caracter care nu poate fi pastrat in baza de date: \"😀\" (U+1F600)" + sfarsit},
      {"Parolă ş=[1];", Intrare::Tastat, "Confirmare", "Parola a fost schimbata cu succes!"},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(std::string(zav::test::nume(c.intrare)) + ": " + c.parola.toStdString());
    mesaje.apeluri.clear();
    const zav::test::FisiereSetari inainte = Fisiere();
    Scrie(form4.Edit1, c.parola, c.intrare);
    Scrie(form4.Edit2, c.parola, c.intrare);
    QTest::mouseClick(form4.MemoPassB, Qt::LeftButton);
    ASSERT_EQ(mesaje.apeluri.size(), 1u);
    EXPECT_EQ(mesaje.apeluri[0].titlu, c.titlu);
    EXPECT_EQ(mesaje.apeluri[0].text, c.text);
    if (c.titlu == "Confirmare") continue;
    EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
    EXPECT_EQ(Fisiere(), inainte);
    EXPECT_EQ(form4.Edit1->text(), c.parola) << "the password stays to be mended";
  }
  // The cedilla and the comma-below letter are one letter of the stored password.
  const std::string stocata(Taie(servicii.CitesteSetare("INIT", "WIN", "")));
  EXPECT_EQ(stocata, Taie(zav::shell::ParolaCodata("Parolă ș=[1];")));
  EXPECT_TRUE(form4.Edit1->text().isEmpty());
}

// The folder chooser gives names with any character; the settings file keeps the server folder
// and the automatic saves' folder in code page 1250, on one line, trimmed.
TEST_F(AdministrareTexte, AFolderWhoseNameTheSettingsCannotHoldIsRefusedAndTheFormStays) {
  const fs::path baza = env.dir() / "retea";
  const auto bazaDeDate = [](const fs::path& folder) {
    for (const char* tabel : {"Dosare", "DosLink", "Acte", "NrActe", "Regimuri", "Log"}) {
      zav::test::scrieFisier(folder / (std::string(tabel) + ".dbf"), "");
    }
    return folder;
  };
  struct Caz {
    QPushButton* buton;
    fs::path folder;
    QString titlu;
    QString inceput;    // the start of the message
    const char* cheie;  // the key of GMT.dII the folder goes to when kept ("" when refused)
  };
  const QString cedila =
      "Calea contine litera \"Ş\" (cu sedila), pe care baza de date o pastreaza ca \"Ș\" (cu "
      "virgula): fisierul nu ar mai fi gasit. Redenumiti fisierul sau folderul, scriind \"Ș\" in loc "
      "de \"Ş\", si reincercati. Folderul nu a fost ales:\r\n";
  const Caz cazuri[] = {
      {form4.ModiCaleB, bazaDeDate(baza / "Şerver"), "Conectare server", cedila + QString::fromStdString((baza / "Şerver").string()), ""},
      {form4.ModiCaleB, bazaDeDate(baza / "ServerΩ"), "Conectare server", "Calea contine caracterul \"Ω\", pe care baza de date nu il poate pastra.", ""},
      {form4.ModiCaleB, bazaDeDate(baza / "Server\nNou"), "Conectare server", "Calea contine un sfarsit de linie, pe care fisierul de setari nu il poate pastra.", ""},
      {form4.ModiCaleB, bazaDeDate(baza / "Server "), "Conectare server", "Calea incepe sau se termina cu un spatiu", ""},
      {form4.ModiSaveB, baza / "Salvări Ş", "Stabilire cale salvari", "Calea contine litera \"Ş\" (cu sedila)", ""},
      {form4.ModiSaveB, baza / "Salvări😀", "Stabilire cale salvari", "Calea contine caracterul \"😀\"", ""},
      {form4.ModiSaveB, baza / "Salvări\r\nB", "Stabilire cale salvari", "Calea contine un sfarsit de linie", ""},
      {form4.ModiSaveB, baza / "Salvări Ș", "Salvari automate", "Calea pentru Salvari Automate este acum", "CALESALVARI"},
      {form4.ModiCaleB, bazaDeDate(baza / "Șerver"), "Conectat la server", "Conectarea la server a reusit!", "SERVER"},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.buton->objectName().toStdString() + ": " + c.folder.string());
    fs::create_directories(c.folder);
    SetariInitiale();
    mesaje.apeluri.clear();
    const zav::test::FisiereSetari inainte = Fisiere();
    const QString server = form4.CaleServer->text();
    const QString salvari = form4.CaleSalvari->text();
    dialoguri.folder = QString::fromStdString(c.folder.string());
    QTest::mouseClick(c.buton, Qt::LeftButton);
    ASSERT_EQ(mesaje.apeluri.size(), 1u);
    EXPECT_EQ(mesaje.apeluri[0].titlu, c.titlu);
    EXPECT_TRUE(mesaje.apeluri[0].text.startsWith(c.inceput)) << mesaje.apeluri[0].text.toStdString();
    if (*c.cheie != '\0') {
      EXPECT_EQ(servicii.CitesteSetareMasina(c.cheie, ""), c.folder.string());
      continue;
    }
    EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
    EXPECT_EQ(Fisiere(), inainte);
    EXPECT_EQ(form4.CaleServer->text(), server);
    EXPECT_EQ(form4.CaleSalvari->text(), salvari);
    EXPECT_EQ(inchideriProgram, 0);
  }
  EXPECT_EQ(inchideriProgram, 1) << "only the server folder kept ends the program";
}

// With no folder chosen yet, the automatic saves go to a folder in the home folder; a home folder
// whose name the settings file cannot keep is shown for this run and not stored.
TEST_F(AdministrareTexte, ADefaultBackupFolderTheSettingsCannotHoldIsShownAndNotStored) {
  struct Caz {
    const char* acasa;
    bool stocat;
  };
  const Caz cazuri[] = {{"acasă Ω", false}, {"acasă Ş", false}, {"acasă Ș", true}};
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(c.acasa);
    const std::filesystem::path acasa = env.dir() / c.acasa;
    std::filesystem::create_directories(acasa);
    ::setenv("HOME", acasa.c_str(), 1);
    zav::test::scrieFisier(servicii.Foldere().WinDir / "GMT.dII", "[107]\r\nSERVER=\r\n");
    EXPECT_NO_THROW(form4.LoadSettings());
    EXPECT_EQ(form4.CaleSalvari->text().toStdString(), (acasa / "Salvari_Date").string());
    EXPECT_EQ(servicii.CitesteSetareMasina("CALESALVARI", ""), c.stocat ? (acasa / "Salvari_Date").string() : "");
  }
}

}  // namespace
