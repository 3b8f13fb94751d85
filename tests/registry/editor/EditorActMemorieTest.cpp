// The act editor keeps the suggestion lists and the regime texts between openings: whatever was
// committed meanwhile, by the editor itself or by anyone else, the next opening shows what the act
// store's own lookup (IncarcaListeIstoric) and a fresh editor read from the tables.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EditorActTestSupport.h"
#include "RegimuriText.h"

namespace {

using namespace zav::registry;
using namespace zav::registry::test;

class EditorActMemorieTest : public EditorActTest {
 protected:
  /// A certificate with its request, holding the three texts the lists are drawn from.
  double certificat(const std::string& docurb, const std::string& hotarare, const std::string& arhsef) {
    double dos = dosarCuSolicitant("Informare");
    lant(dos, {"F_CU_01"});
    const double id = salveaza("F_CU_05", std::to_string(++numar), dos,
                               campuriAct({{"DOCURB", docurb}, {"HOTARARE", hotarare}, {"ARHSEF", arhsef}}));
    dosare[id] = dos;
    return id;
  }

  /// A certificate with its four regime texts.
  double certificatCuRegimuri(const std::string& juridic) {
    double dos = dosarCuSolicitant("Informare");
    lant(dos, {"F_CU_01"});
    ListaCampuriAct campuri = campuriAct();
    SeteazaValoareRegim(campuri, "JURIDIC", juridic);
    SeteazaValoareRegim(campuri, "ECONOM", "Economic " + juridic);
    SeteazaValoareRegim(campuri, "TEHNIC", "Tehnic " + juridic);
    SeteazaValoareRegim(campuri, "RETELE", "Retele " + juridic);
    return salveaza("F_CU_05", std::to_string(++numar), dos, campuri);
  }

  /// Opens the act in the editor and in a new one, which reads everything from the tables: the
  /// four regime memos show the same texts.
  void regimuriCaUnEditorNou(double idAct) {
    pregatesteModificare(idAct);
    EditorAct proaspat(s.servicii);
    proaspat.PregatesteModificare(randAct(idAct));
    for (const char* memo : {"Juridic", "Economic", "Tehnic", "Retele"}) {
      EXPECT_EQ(c(memo).text, proaspat.Stare()[memo].text) << memo;
    }
  }

  std::map<double, double> dosare;  // the dossier of each certificate

  /// The lists the editor shows now, after opening the act.
  ListeIstoric aratate(double idAct) {
    pregatesteModificare(idAct);
    ListeIstoric liste;
    liste.documentatii = c("DocUrb").alegeri;
    liste.hotarari = c("Hotarare").alegeri;
    liste.arhitectiSefi = c("ArhSef").alegeri;
    liste.hotarariDocumentatii = st().ListaHotarari;
    EXPECT_EQ(c("ArhSefPrimar").alegeri, liste.arhitectiSefi);
    return liste;
  }

  /// The lists as the act store reads them from the table.
  ListeIstoric dinTabel() {
    ListeIstoric liste;
    IncarcaListeIstoric(s.servicii, date(), liste);
    return liste;
  }

  void laFel(double idAct, const std::string& cand) {
    const ListeIstoric a = aratate(idAct);
    const ListeIstoric t = dinTabel();
    EXPECT_EQ(a.documentatii, t.documentatii) << cand;
    EXPECT_EQ(a.hotarariDocumentatii, t.hotarariDocumentatii) << cand;
    EXPECT_EQ(a.hotarari, t.hotarari) << cand;
    EXPECT_EQ(a.arhitectiSefi, t.arhitectiSefi) << cand;
  }

  /// Changes the act's texts in the editor and saves it.
  void salveazaCu(double idAct, const char* docurb, const char* hotarare, const char* arhsef) {
    pregatesteModificare(idAct);
    c("DocUrb").text = docurb;
    c("Hotarare").text = hotarare;
    c("ArhSef").text = arhsef;
    editor.Salveaza(false);
  }
};

TEST_F(EditorActMemorieTest, TheListsFollowTheEditorsOwnSaves) {
  const double a = certificat("PUG Dej 2010", "HCL 7/2010", "Arh. Pop");
  const double b = certificat("PUZ Centru", "", "arh. pop");
  const double c1 = certificat("pug dej 2010", "HCL 9/2012", "Arh. Ilie");
  laFel(a, "first opening");

  struct Pas {
    double act;
    const char* docurb;
    const char* hotarare;
    const char* arhsef;
    const char* cand;
  };
  const std::vector<Pas> pasi{
      {a, "PUG Dej 2010", "HCL 7/2010", "Arh. Pop", "an unchanged save"},
      {c1, "PUZ Nord", "HCL 9/2012", "Arh. Ilie", "the newest act's documentation changes"},
      {b, "PUZ Centru", "HCL 3/2011", "arh. pop", "a decision joins an older documentation"},
      {a, "", "", "", "an act's texts emptied"},
      {b, "Plan urbanistic zonal Bârlad", "HCL 1/2020", "Arh. Şerban", "diacritics, a cedilla letter"},
      {c1, "puz nord", "hcl 9/2012", "ARH. ILIE", "another letter case of the same texts"},
  };
  for (const Pas& p : pasi) {
    salveazaCu(p.act, p.docurb, p.hotarare, p.arhsef);
    laFel(p.act, p.cand);
  }
  // A new act is the newest: its forms come first.
  pregatesteNou(dosarCuSolicitant("Informare"));
  c("SupImob").text = "10";
  const double nou = editor.Salveaza(false).idAct;
  laFel(nou, "a new act without texts");
}

TEST_F(EditorActMemorieTest, ACommitOfAnotherComputerIsReadAtTheNextOpening) {
  const double a = certificat("PUG Dej 2010", "HCL 7/2010", "Arh. Pop");
  const double b = certificat("PUZ Centru", "HCL 3/2011", "Arh. Ilie");
  laFel(a, "first opening");

  // Another computer changes an act while the editor is closed.
  executa(date(), "UPDATE \"Acte.dbf\" SET DOCURB='PUZ Sud', ARHSEF='Arh. Radu' WHERE IDACT=:ID",
          {{"ID", b}});
  laFel(a, "a change by another computer");

  // Another computer commits while the editor is open; then the editor saves.
  pregatesteModificare(a);
  executa(date(), "UPDATE \"Acte.dbf\" SET HOTARARE='HCL 44/2021' WHERE IDACT=:ID", {{"ID", b}});
  c("ArhSef").text = "Arh. Pop";
  editor.Salveaza(false);
  laFel(a, "a change by another computer before the editor's own save");

  // Another computer commits while the editor is open; then the editor saves the act unchanged,
  // which commits nothing: the one commit seen since the opening is the other computer's.
  pregatesteModificare(a);
  executa(date(), "UPDATE \"Acte.dbf\" SET DOCURB='PUZ Vest' WHERE IDACT=:ID", {{"ID", b}});
  editor.Salveaza(false);
  laFel(a, "a change by another computer before the editor's unchanged save");

  // An act deleted elsewhere.
  StergeAct(s.servicii, date(), b, dosare[b]);
  laFel(a, "an act deleted");
}

TEST_F(EditorActMemorieTest, RegimeTextsAreReadAgainWhenTheirTableChanged) {
  double dos = dosarCuSolicitant("Informare");
  lant(dos, {"F_CU_01"});
  ListaCampuriAct campuri = campuriAct();
  SeteazaValoareRegim(campuri, "JURIDIC", "Intravilan,\r\nproprietate privata");
  SeteazaValoareRegim(campuri, "TEHNIC", std::string(250, 'x') + " #POT 40%#");
  const double id = salveaza("F_CU_05", "5", dos, campuri);
  pregatesteModificare(id);
  EXPECT_EQ(c("Juridic").text, "Intravilan,\r\nproprietate privata");
  EXPECT_EQ(c("Tehnic").text, std::string(250, 'x') + " #POT 40%#");

  // The editor's own save gives the act new regime ids; another computer rewrites a stored line.
  c("Juridic").text = "Extravilan";
  editor.Salveaza(false);
  pregatesteModificare(id);
  EXPECT_EQ(c("Juridic").text, "Extravilan");
  EXPECT_EQ(c("Tehnic").text, std::string(250, 'x') + " #POT 40%#");
  const double idJuridic = std::stod(coloanaAct(id, "IDJURIDIC"));
  executa(date(), "UPDATE \"Regimuri.dbf\" SET CONTINUT='Zona protejata#' WHERE IDREG=:ID",
          {{"ID", idJuridic}});
  pregatesteModificare(id);
  EXPECT_EQ(c("Juridic").text, "Zona protejata");
}

// What the editor itself saved it shows again as a fresh editor reads it from the tables: the
// texts pass through the table's code page and its numbered lines.
TEST_F(EditorActMemorieTest, TheEditorsOwnRegimeTextsComeBackAsAFreshReadGivesThem) {
  const double id = certificatCuRegimuri("Juridic vechi");
  const std::vector<std::vector<std::string>> texte{
      {"Intravilan, curți-construcții\r\n\r\nproprietate privată ", std::string(150, 'a') + "#x ",
       "Şerban şi Ţuţu, cu sedilă", ""},
      {"", "Economic", "", "Rețele: apă, canal\r\n"},
  };
  for (const auto& t : texte) {
    pregatesteModificare(id);
    c("Juridic").text = t[0];
    c("Economic").text = t[1];
    c("Tehnic").text = t[2];
    c("Retele").text = t[3];
    editor.Salveaza(false);
    regimuriCaUnEditorNou(id);
  }
}

// Saving an act drops its former regime ids; when they were the highest, a later save numbers
// other texts with them. The editor never shows the former texts under those numbers.
TEST_F(EditorActMemorieTest, RegimeIdsFreedByASaveAndGivenToOtherTextsShowTheNewTexts) {
  const double y = certificatCuRegimuri("Juridic Y");
  const double w = certificatCuRegimuri("Juridic W");
  const double x = certificatCuRegimuri("Juridic X");  // the highest ids
  pregatesteModificare(x);
  for (const char* memo : {"Juridic", "Economic", "Tehnic", "Retele"}) c(memo).text.clear();
  editor.Salveaza(false);  // drops X's ids

  pregatesteModificare(y);
  c("Juridic").text = "Juridic Y nou";
  editor.Salveaza(false);  // numbers Y's texts after the highest left
  pregatesteModificare(w);
  c("Economic").text = "Economic W nou";
  editor.Salveaza(false);

  regimuriCaUnEditorNou(y);
  EXPECT_EQ(c("Juridic").text, "Juridic Y nou");
}

}  // namespace
