// The height of a report's rows against LibreOffice's own layout of the same cells. A table of
// texts at each line boundary of every column of both reports that the program writes texts into
// (the longest that fits 1, 2 and 3 lines, and it with one word more; plain, with Romanian
// letters, in capitals, of numbers, of addresses, with quotation marks and brackets, long words
// such as an act number or marks stuck together, and narrow letters, which take more room on
// paper than on screen; hyphenated words in each), short rows, words of digits a line may not end
// inside, words that fill a line with letters LibreOffice draws wider than the font's own widths
// (on paper, and "fi" on screen), and marks a line may or may not end before or after put at the
// end of a line among them, is written by the program into its templates, and a report is made
// from acts as "Creaza Raport" makes it; LibreOffice, started once, computes each row's optimal
// height and prints the reports to PDF. Every row is at least as tall as LibreOffice makes it,
// taller only by the lines the printed page needs more, and on paper it shows every letter.

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <functional>
#include <sstream>

#include "CreareRaport.h"
#include "ExcelFile.h"
#include "InaltimeRand.h"
#include "Launcher.h"
#include "MetriciFont.h"
#include "RaportActe.h"
#include "RegistruTestSupport.h"
#include "ResurseProgram.h"
#include "ScriereRaport.h"
#include "TExportXLSModel.h"
#include "TXLSAdapter.h"
#include "XlsImport.h"
#include "XlsUtils.h"

namespace fs = std::filesystem;
using namespace zav::shell;

namespace {

// One line of 9 point DejaVu Sans as LibreOffice lays it out, and what a row may be taller
// than LibreOffice makes it: the two programs round a row's height each its own way, by a few
// hundredths of a millimetre a line; a line too many is 3.69 mm.
constexpr int kLinie = 369;      // 1/100 mm
constexpr int kToleranta = 50;   // 1/100 mm

enum class Fel { Simplu, Romanesc, Majuscule, Numere, Adrese, CuvantLung, Inguste };

struct Vocabular {
  Fel fel;
  const char* nume;
  std::u16string text;  // words separated by blanks; for a long word, the word
  bool hartiaDecide = false;  // its letters are wider on paper than on screen
};

// Every vocabulary holds hyphenated words, with letters and digits on either side of the hyphen.
const std::vector<Vocabular>& Vocabulare() {
  static const std::vector<Vocabular> vocabulare = {
      {Fel::Simplu, "simplu",
       u"construire casa de locuit si anexa-magazie gospodareasca imprejmuire teren bransament apa racord "
       u"canalizare nord-vest alee pietonala garaj pentru autoturisme magazie lemne extindere-etajare locuinta "
       u"existenta"},
      {Fel::Romanesc, "romanesc",
       u"locuință anexă-șopron gospodărească împrejmuire țarc înălțime șopron față Ștefănești-Sat Țânțăreni "
       u"drum județean curte țărănească fântână ârșiță îngrădire spațiu Brașov-Est"},
      {Fel::Majuscule, "majuscule",
       u"CONSTRUIRE LOCUINȚĂ ANEXĂ GOSPODĂREASCĂ PV-MWMWMWM ÎMPREJMUIRE TEREN MAGAZIE WC-URI BRANȘAMENT "
       u"SC MWM CONSTRUCT-2000 SRL ȘTEFĂNEȘTI AC-301"},
      {Fel::Numere, "numere",
       u"12345 2024 17 301 4589 90 1000000 68 7771 25 3 880 41273 5 6060 19 2023-2024 7-9"},
      {Fel::Adrese, "adrese",
       u"Str. Morii nr. 12-14, bl. A3/2, sc. B, et. 4, ap. 17, sat Dârste, jud. Brașov, Calea București 7/B "
       u"tronson 2-3 100% parcela 45/1/2 DN-1A km-12 nr. 7-bis 12-A"},
      {Fel::CuvantLung, "cuvant lung", u"1234/15.03.2024-AC/2025-0987/CU/12345/2024.A-17/001/PUZ-2023/4"},
      {Fel::CuvantLung, "cuvant cu cratime", u"PV-MWMWMWM-12-AB-2024-CU-7-bis-301-sc-B-"},
      {Fel::CuvantLung, "semne lipite", u"zona%35\\POT%12;teren!7?CUT|2–spatii%15—lot\\"},
      {Fel::Simplu, "ghilimele si paranteze",
       u"SC „Casa” SRL, (P+1E) «Ana» [lot 3] anexa: {teren} \"Proiect\" 'x' Morii; nr. 5. ap. 7! Sud-Est? "
       u"casa-„Ana” lot-(3) 100%(net)"},
      {Fel::Inguste, "litere inguste",
       u"fitil iilii lilii jilt filtrii tiliiti rili fiii iiti lili tilt fili fi-lit 11-ili", true},
  };
  return vocabulare;
}

std::vector<std::u16string> Cuvinte(const std::u16string& text) {
  std::vector<std::u16string> cuvinte;
  size_t inceput = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u' ') continue;
    if (i > inceput) cuvinte.push_back(text.substr(inceput, i - inceput));
    inceput = i + 1;
  }
  return cuvinte;
}

// The lines of a text in a column, on screen and paper together, on screen alone and on paper
// alone.
struct Linii {
  int ambele, ecran, hartie;
  bool Decide(bool hartia) const { return hartia ? ambele == hartie && hartie > ecran : ambele == ecran; }
};

Linii LiniiIn(const std::u16string& text, const ColoanaRand& coloana) {
  const LatimeLinie& l = coloana.linie;
  return {RanduriText(text, *coloana.font, l), RanduriText(text, *coloana.font, {l.pixeli, 1 << 30}),
          RanduriText(text, *coloana.font, {1 << 30, l.sutimiTwip})};
}

// The longest text of the vocabulary, from word `primul` on, that fits `linii` lines, and it
// with one more word (or letter, for a long word).
std::pair<std::u16string, std::u16string> LaMargine(const Vocabular& vocabular, size_t primul, int linii,
                                                     const ColoanaRand& coloana) {
  if (vocabular.fel == Fel::CuvantLung) {
    std::u16string cuvant;
    const std::u16string& litere = vocabular.text;
    while (LiniiIn(cuvant, coloana).ambele <= linii) cuvant += litere[(primul + cuvant.size()) % litere.size()];
    return {cuvant.substr(0, cuvant.size() - 1), cuvant};
  }
  const std::vector<std::u16string> cuvinte = Cuvinte(vocabular.text);
  std::u16string text;
  for (size_t i = primul;; ++i) {
    const std::u16string cuPlus = (text.empty() ? u"" : text + u" ") + cuvinte[i % cuvinte.size()];
    if (LiniiIn(cuPlus, coloana).ambele > linii) return {text, cuPlus};
    text = cuPlus;
  }
}

// A line of words lengthened letter by letter until no letter more fits, then a blank, which
// does not fit either, and a line end: the blank stands past the end of the line, and the line
// that follows is the text's own.
std::u16string BlancLaCapatDeLinie(const ColoanaRand& coloana) {
  std::u16string text = LaMargine(Vocabulare().front(), 0, 1, coloana).first;
  while (LiniiIn(text + u"i", coloana).ambele == 1) text += u'i';
  return text + u" \nCasa";
}

// Two words, each as long as a line holds, of letters LibreOffice draws wider than the font's
// own widths: measured at those widths, the first word would be a letter too long, LibreOffice
// would end its line before that letter, and the second word would take a third line.
struct CuvinteLaCapat {
  const char* nume;
  std::u16string litere;  // repeated
  bool peHartie;          // as long as a line holds on paper, else on screen
};

const CuvinteLaCapat kCuvintePline[] = {
    // On paper, where these are wider than on screen, LibreOffice prints them on whole dots of
    // its own.
    {"cuvinte pline pe hartie", u"'I'l", true},
    // "fi" drawn as one glyph, a pixel wider on screen than its two letters ("c" and "u" take more
    // room on screen than on paper, so that the screen's lines decide).
    {"cuvinte pline de ligaturi", u"ficu", false},
};

std::u16string CuvintePline(const ColoanaRand& coloana, const CuvinteLaCapat& cuvinte) {
  const std::u16string& litere = cuvinte.litere;
  const auto incape = [&](const std::u16string& cuvant) {
    const Linii linii = LiniiIn(cuvant, coloana);
    return (cuvinte.peHartie ? linii.hartie : linii.ecran) == 1;
  };
  std::u16string cuvant;
  while (incape(cuvant + litere[cuvant.size() % litere.size()])) cuvant += litere[cuvant.size() % litere.size()];
  return cuvant + u" " + cuvant;
}

// A word of digits that fills the rest of a line after "Casa ", up to a place (`stanga` ends the
// line, `dreapta` is the first letter that does not fit), and digits after it until the word is
// longer than a line: where the line ends decides the count. Ended at the blank, the word's last
// letters take a third line; ended inside the word, at that place or before it, the word's end
// fits the second.
std::u16string CuvantPesteLinie(const ColoanaRand& coloana, const std::u16string& stanga,
                                const std::u16string& dreapta) {
  const auto incape = [&](const std::u16string& text) { return LiniiIn(text, coloana).ambele == 1; };
  std::u16string cifre;
  while (incape(u"Casa " + cifre + stanga + dreapta.front())) cifre += u'1';
  std::u16string coada;
  while (incape(cifre + stanga + dreapta + coada)) coada += u'1';
  return u"Casa " + cifre + stanga + dreapta + coada;
}

// The places of CuvantPesteLinie, and where the line ends.
struct CuvantLaCapat {
  const char* nume;
  std::u16string stanga, dreapta;
};

const CuvantLaCapat kCuvinteLaCapat[] = {
    // At the blank: not before "%" after a digit, nor after "\" between digits.
    {"procent dupa cifre", u"", u"%1"},
    {"bara inversa intre cifre", u"\\", u"1"},
    // At the blank: a word after a blank is not ended before the letter after its "/", when that
    // letter fits ("Casa 1111-B/C" + "1..."), neither after the "/" nor after the hyphen.
    {"cratima si bara intre litere", u"-B/C", u"1"},
    // After the hyphen: a "/" between digits ends no line, and leaves the hyphen's place alone.
    {"cratima si bara intre cifre", u"-B12/3", u"1"},
    // At the blank: not after "—" before a closing mark, nor before "—" after an opening bracket.
    {"linie de pauza intre paranteza si virgula", u"(—", u",1"},
    // At the blank before ",B/C1...": the "/" moves the end there, though a closing mark follows
    // it; the word's end fits the second line.
    {"bara intr-un cuvant dupa blanc si virgula", u" ,B/C", u"1"},
};

// Places where a line may or may not end, at the end of a line on screen: `inceput`, then
// letters, then `inainte`, which fits the line, and `dupa`, whose first letter does not.
struct SemneLaCapat {
  const char* nume;
  std::u16string inceput, inainte, dupa;
};

const SemneLaCapat kSemneLaCapat[] = {
    // The line may not end at the blank before "/", and ends after the hyphen: "PV-" / "MW... / "
    // / the date.
    {"numar cu cratima si data", u"PV-", u" ", u"/ 09.01.2020"},
    {"virgula dupa blanc", u"Casa ", u" ", u", nr. 5"},
    {"paranteza dupa blancuri", u"Casa-", u"  ", u") anexa"},
    {"paranteza deschisa si blanc", u"Casa ", u"( ", u"anexa)"},
    {"ghilimele dupa cratima", u"Casa ", u"-", u"«Ana» SRL"},
    {"cratima dupa semnul exclamarii", u"Casa ", u"!", u"-anexa"},
    {"blancuri dupa semnul intrebarii", u"Casa ", u"?  ", u"! anexa"},
    {"linie de pauza dupa litera", u"Casa ", u"a", u"— anexa"},
    {"paranteza dupa punct", u"Casa ", u".", u"(P+1E) anexa"},
};

// The text of a place of the table above in a column: the letters in the middle put `inainte` at
// the end of the line, on screen and on paper, and the first letter of `dupa` past it on screen;
// the screen's count of lines decides the text. They are letters a little narrower on paper than
// on screen ("n", "t", "I"), so that the paper's line ends no earlier than the screen's.
std::u16string LaCapat(const ColoanaRand& coloana, const SemneLaCapat& semne) {
  for (int n = 0; n < 40; ++n)
    for (int t = 0; t < 6; ++t)
      for (int i = 0; i < 6; ++i) {
        const std::u16string cap = semne.inceput + std::u16string(n, u'n') + std::u16string(t, u't') +
                                   std::u16string(i, u'I') + semne.inainte;
        const std::u16string text = cap + semne.dupa;
        if (LiniiIn(cap, coloana).ambele == 1 && LiniiIn(cap + semne.dupa.front(), coloana).ecran > 1 &&
            LiniiIn(text, coloana).Decide(false))
          return text;
      }
  ADD_FAILURE() << semne.nume << ": no text ends its line there";
  return {};
}

struct RandVerificat {
  std::string descriere;
  RandRaport valori;
  bool laMargine;  // the screen's count of lines decides it, or the paper's for narrow letters
};

// The rows of the table for one report: a row without texts; for each column it writes texts
// into, a short row, a line ended by a blank that does not fit, the words of kCuvintePline that
// fill a line each, the words of kCuvinteLaCapat longer than a line, the places of kSemneLaCapat
// at the end of a line, and
// for each vocabulary and 1, 2 and 3 lines the text that fills them and the one that takes a
// line more, each alone in its row. The screen's count
// of lines must decide both (else the vocabulary is tried from its next word), so that
// LibreOffice's optimal height, which lays the row out on screen, is the one to match; for
// narrow letters the paper's, larger than the screen's, so that the printed page is the one to
// show them.
std::vector<RandVerificat> Tabel(const DefinitieRaport& raport, const InaltimeRand& inaltime,
                                 const std::vector<int>& coloaneText) {
  std::vector<RandVerificat> randuri;
  const auto adauga = [&](const std::string& descriere, size_t coloana, const std::u16string& text, bool laMargine) {
    RandRaport valori(raport.tip == "AC" ? 10 : 8, std::u16string());
    valori[0] = static_cast<double>(randuri.size() + 1);
    valori[coloana - 1] = text;
    randuri.push_back({descriere, valori, laMargine});
  };
  adauga("rand fara text", 2, u"", true);
  for (const int coloana : coloaneText) {
    const ColoanaRand& c = inaltime.Coloane()[coloana - 1];
    adauga("coloana " + std::to_string(coloana) + ", scurt", coloana, u"Casa", true);
    adauga("coloana " + std::to_string(coloana) + ", blanc la capat de linie", coloana, BlancLaCapatDeLinie(c), true);
    const std::string numele = "coloana " + std::to_string(coloana);
    for (const CuvinteLaCapat& cuvinte : kCuvintePline) {
      const std::u16string pline = CuvintePline(c, cuvinte);
      adauga(numele + ", " + cuvinte.nume, coloana, pline, LiniiIn(pline, c).Decide(cuvinte.peHartie));
    }
    for (const CuvantLaCapat& cuvant : kCuvinteLaCapat)
      adauga(numele + ", " + cuvant.nume, coloana, CuvantPesteLinie(c, cuvant.stanga, cuvant.dreapta), true);
    for (const SemneLaCapat& semne : kSemneLaCapat)
      adauga(numele + ", " + semne.nume, coloana, LaCapat(c, semne), true);
    for (const Vocabular& vocabular : Vocabulare()) {
      for (int linii = 1; linii <= 3; ++linii) {
        std::pair<std::u16string, std::u16string> texte;
        bool decide = false;
        for (size_t primul = 0; primul < 40 && !decide; ++primul) {
          texte = LaMargine(vocabular, primul, linii, c);
          decide = LiniiIn(texte.second, c).Decide(vocabular.hartiaDecide) &&
                   (vocabular.hartiaDecide || LiniiIn(texte.first, c).Decide(false));
        }
        const std::string cazul = "coloana " + std::to_string(coloana) + ", " + vocabular.nume + ", ";
        adauga(cazul + std::to_string(linii) + " linii pline", coloana, texte.first, decide);
        adauga(cazul + std::to_string(linii) + " linii si un cuvant", coloana, texte.second, decide);
      }
    }
  }
  return randuri;
}

class LauncherNefolosit : public zav::os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

// A report written by the program: its rows, where they start in the workbook, and the file.
struct RaportScris {
  std::vector<RandVerificat> randuri;
  int primulRand;
  fs::path fisier;
};

// The template the program carries for a report, written into `folder` and opened on its sheet.
struct SablonDeschis {
  zav::xls::TXLSAdapter adapter;
  zav::xls::TXlsImport xls;

  SablonDeschis(const DefinitieRaport& raport, const fs::path& folder) {
    const fs::path sablon = folder / (raport.resursa + ".xls");
    zav::registry::ResursaInFisier("MODEL", raport.resursa, sablon);
    xls.SetAdapter(&adapter);
    xls.OpenFile(sablon.string());
    xls.SetActiveSheet(1);
  }
};

// The table of a report, written into the template the program carries.
RaportScris ScrieTabel(const std::string& tip, const std::vector<int>& coloaneText, const fs::path& folder) {
  const DefinitieRaport& raport = DefinitieRaportDupaTip(tip);
  SablonDeschis sablon(raport, folder);
  zav::xls::TXlsImport& xls = sablon.xls;
  RaportScris scris{Tabel(raport, InaltimeRand::DinRand(*xls.Workbook(), raport.primulRand, 10), coloaneText),
                    raport.primulRand, folder / ("Tabel" + tip + ".xls")};
  std::vector<RandRaport> valori;
  for (const RandVerificat& rand : scris.randuri) valori.push_back(rand.valori);
  ScrieRaport(xls, raport, {"", "", {2024, 3, 1}, {2024, 3, 31}}, valori);
  xls.Save(scris.fisier.string());
  xls.CloseFile();
  return scris;
}

// A CU report made as "Creaza Raport" makes it, its rows measured on the reading thread: the
// purpose whose last word a row too low hid, a six-line purpose, one of lines ended by CR LF, a
// number and date that need two lines, a hyphenated number whose date goes to a third line (its
// line may not end at the blank before " / "), long addresses, and a short row.
RaportScris RaportDinRegistru(zav::registry::test::ServiciiDeTest& s) {
  s.servicii.CreeazaTabele();
  const fs::path& date = s.date();
  zav::registry::test::executa(date, "INSERT INTO \"Dosare.dbf\" (IDDOS, TIPDOS) VALUES (1, 'Construire')");
  const std::vector<std::vector<std::pair<std::string, std::string>>> acte = {
      {{"NRACT", "17"},
       {"NUMESOL", "Popescu Ion"},
       {"SCOPINV", "Construire casa de locuit P+1E si anexa gospodareasca"}},
      {{"NRACT", "123456789012"}, {"NUMESOL", "Albu Ana"}, {"SCOPINV", "Casa"}},
      {{"NRACT", "18"},
       {"NUMESOL", "SC Țânțăreanu și Fiii Construcții Industriale SRL"},
       {"SCOPINV",
        "Locuință P+1E\nanexă gospodărească\nîmprejmuire la stradă\nbranșament apă\nracord canalizare\nalee pietonală"},
       {"STRSOL", "Str. Lungă"},
       {"NRSOL", "12-14"},
       {"STRIMOB", "Drumul vechi al Cetății Tâmpei"},
       {"NRIMOB", "12-14"},
       {"SCIMOB", "B"},
       {"SATIMOB", "Dârste"},
       {"LOCIMOB", "Săcele"},
       {"JUDIMOB", "Brașovenii"}},
      {{"NRACT", "19"}, {"NUMESOL", "Ion"}},
      {{"NRACT", "PV-MWMWMWM"}, {"NUMESOL", "Ana"}, {"SCOPINV", "Numar cu cratima"}},
      {{"NRACT", "20"}, {"NUMESOL", "Ana"}, {"SCOPINV", "Casa\r\nGaraj\r\nMagazie"}},
  };
  double id = 0;
  for (const auto& coloane : acte) {
    std::string nume = "IDACT, IDDOS, TIPACT, DATAACT", valori = ":IDACT, 1, 'F_CU_05', :DATAACT";
    zav::registry::test::Parametri parametri = {{"IDACT", ++id}, {"DATAACT", zav::db::Date{2024, 3, 15}}};
    for (const auto& [coloana, valoare] : coloane) {
      nume += ", " + coloana;
      valori += ", :" + coloana;
      parametri.emplace_back(coloana, valoare);
    }
    zav::registry::test::executa(date, "INSERT INTO \"Acte.dbf\" (" + nume + ") VALUES (" + valori + ")", parametri);
  }
  zav::xls::TXLSAdapter adapter;
  LauncherNefolosit launcher;
  TExportXLSModel model(adapter, launcher);
  CriteriiRaport criterii;
  criterii.dela = {2024, 3, 1};
  criterii.pana = {2024, 3, 31};
  criterii.dupaNumar = false;
  const DefinitieRaport& raport = DefinitieRaportDupaTip("CU");
  const std::string unitate = "Primăria Municipiului Brașov";
  CreeazaRaport(raport, criterii, {s.servicii.Foldere().ProgDir, date, s.dir / "TEMP", unitate, "Brașov"}, model);
  RaportScris scris{{}, raport.primulRand, model.FisierRaport()};
  for (RandRaport& valori : RanduriRaport(date, raport, criterii, unitate))
    scris.randuri.push_back({"din registru: " + zav::xls::WideToUtf8(std::get<std::u16string>(valori[5])), valori,
                             true});
  return scris;
}

// The letters of a row's texts, without blanks, in order of their codes: what the page must show
// of it, wherever its lines break.
std::string Litere(const RandRaport& valori) {
  std::u16string litere;
  for (size_t c = 1; c < valori.size(); ++c)
    if (const auto* text = std::get_if<std::u16string>(&valori[c]))
      for (char16_t l : *text)
        if (l != u' ' && l != u'\n' && l != u'\r') litere += l;
  std::sort(litere.begin(), litere.end());
  return zav::xls::WideToUtf8(litere);
}

std::string LitereVazute(const std::string& text) {
  std::u16string litere = zav::xls::Utf8ToWide(text == "-" ? "" : text);
  std::sort(litere.begin(), litere.end());
  return zav::xls::WideToUtf8(litere);
}

// What LibreOffice made of a row.
struct Citit {
  int inaltime, optima, liniiHartie;
  std::string text;
};

TEST(InaltimeRand, RowsAreAsTallAsLibreOfficeLaysTheirTextsOutAndShowEveryLetterOnPaper) {
  zav::registry::test::ServiciiDeTest s;
  const std::vector<RaportScris> rapoarte = {ScrieTabel("CU", {2, 3, 4, 5, 6, 7}, s.dir.path()),
                                             ScrieTabel("AC", {2, 3, 4, 5, 6, 7, 8, 10}, s.dir.path()),
                                             RaportDinRegistru(s)};
  const std::string script = std::string(ZAV4_SOURCE_DIR) + "/tests/shell/reports/inaltimi_libreoffice.py";
  QStringList argumente = {QString::fromStdString(script), QString::fromStdString(s.dir.str())};
  for (const RaportScris& r : rapoarte)
    argumente << QString::fromStdString(r.fisier.string() + ":" + std::to_string(r.primulRand) + ":" +
                                        std::to_string(r.primulRand + static_cast<int>(r.randuri.size()) - 1));
  QProcess python;
  python.start("/usr/bin/python3", argumente);
  // The script ends LibreOffice within its own limit; this one is only for a script that hangs.
  if (!python.waitForFinished(240000)) {
    python.kill();
    python.waitForFinished(10000);
    FAIL() << "LibreOffice nu a terminat";
  }
  const std::string iesire = python.readAllStandardOutput().toStdString();
  ASSERT_EQ(python.exitCode(), 0) << iesire << python.readAllStandardError().toStdString();

  std::map<std::pair<int, int>, Citit> citite;
  std::istringstream linii(iesire);
  for (std::string linie; std::getline(linii, linie);) {
    std::istringstream campuri(linie);
    int fisier = 0, rand = 0;
    Citit c;
    campuri >> fisier >> rand >> c.inaltime >> c.optima >> c.liniiHartie >> c.text;
    citite[{fisier, rand}] = c;
  }
  int laMargine = 0;
  for (size_t f = 0; f < rapoarte.size(); ++f) {
    const RaportScris& r = rapoarte[f];
    for (size_t i = 0; i < r.randuri.size(); ++i) {
      const RandVerificat& rand = r.randuri[i];
      const auto gasit = citite.find({static_cast<int>(f), r.primulRand + static_cast<int>(i)});
      ASSERT_NE(gasit, citite.end()) << rand.descriere << "\n" << iesire;
      const Citit& c = gasit->second;
      const int liniiEcran = static_cast<int>(std::lround((c.optima - 104.0) / kLinie));
      const int inPlusPeHartie = std::max(0, c.liniiHartie - liniiEcran);
      EXPECT_GE(c.inaltime + 1, c.optima) << rand.descriere;
      EXPECT_LE(c.inaltime, c.optima + inPlusPeHartie * kLinie + kToleranta) << rand.descriere;
      EXPECT_EQ(LitereVazute(c.text), Litere(rand.valori)) << rand.descriere;
      if (f < 2) laMargine += rand.laMargine;
    }
  }
  // The table is at the line boundaries it was made for: almost every row of it.
  EXPECT_GT(laMargine, static_cast<int>(rapoarte[0].randuri.size() + rapoarte[1].randuri.size()) * 9 / 10);
}

}  // namespace

namespace {

// A column is measured as its cell shows its text: in the font the cell names, however many
// fonts of the same name, in other sizes or weights, were measured before it, in this workbook or
// in another (a font twice as large has letters and lines twice as large, a bold one wider letters
// than the template's regular one); a column narrower than a letter shows a letter a line; and a
// hidden column, or one of no width, shows nothing and makes no row taller, whatever its text.
TEST(InaltimeRand, EachColumnIsMeasuredAsItsCellShowsIt) {
  using zav::xls::TExcelFile;
  using zav::xls::TXlsFormat;
  zav::test::TempDir dir;
  const DefinitieRaport& raport = DefinitieRaportDupaTip("CU");
  const int rand = raport.primulRand, coloana = 6;
  const MetriciFont sablonului = [&] {  // the template's own font, measured first
    SablonDeschis sablon(raport, dir.path());
    return *InaltimeRand::DinRand(*sablon.xls.Workbook(), rand, 10).Coloane()[coloana - 1].font;
  }();
  enum class Asteptat { CaSablonul, DeDouaOriMaiMare, MaiLat, OLiteraPeLinie, Nevazut };
  struct Caz {
    const char* nume;
    std::function<void(TExcelFile&, TXlsFormat&)> schimba;
    Asteptat asteptat;
  };
  const Caz cazuri[] = {
      {"larger", [](TExcelFile&, TXlsFormat& f) { f.Font.Size20 = static_cast<uint16_t>(2 * f.Font.Size20); },
       Asteptat::DeDouaOriMaiMare},
      {"bold", [](TExcelFile&, TXlsFormat& f) { f.Font.Style = static_cast<uint8_t>(zav::xls::XlsFontStyle::Bold); },
       Asteptat::MaiLat},
      {"hidden", [&](TExcelFile& carte, TXlsFormat&) { carte.SetColumnHidden(coloana, true); }, Asteptat::Nevazut},
      {"of no width", [&](TExcelFile& carte, TXlsFormat&) { carte.SetColumnWidth(coloana, 0); }, Asteptat::Nevazut},
      {"narrower than a letter", [&](TExcelFile& carte, TXlsFormat&) { carte.SetColumnWidth(coloana, 1); },
       Asteptat::OLiteraPeLinie},
      {"as in the template, after the others", [](TExcelFile&, TXlsFormat&) {}, Asteptat::CaSablonul},
  };
  const auto randCu = [&](const std::u16string& text) {
    RandRaport valori(8, std::u16string());
    valori[0] = 1.0;
    valori[coloana - 1] = text;
    return valori;
  };
  const RandRaport scurt = randCu(u"Casa");
  const RandRaport lung = randCu(u"Construire casa de locuit P+1E, anexa gospodareasca, imprejmuire teren, "
                                 u"bransament apa si racord canalizare");
  for (const Caz& caz : cazuri) {
    SCOPED_TRACE(caz.nume);
    SablonDeschis sablon(raport, dir.path());
    TExcelFile& carte = *sablon.xls.Workbook();
    const int xf = carte.GetCellFormat(rand, coloana);
    ASSERT_GE(xf, 0);
    TXlsFormat format = carte.GetFormatList(xf);
    caz.schimba(carte, format);
    carte.SetCellFormat(rand, coloana, carte.AddFormat(format));
    const InaltimeRand inaltime = InaltimeRand::DinRand(carte, rand, 10);
    if (caz.asteptat == Asteptat::Nevazut) {
      EXPECT_EQ(inaltime.Masoara(lung), inaltime.Masoara(scurt));
      continue;
    }
    EXPECT_GT(inaltime.Masoara(lung), inaltime.Masoara(scurt));
    if (caz.asteptat == Asteptat::OLiteraPeLinie) {
      EXPECT_GT(inaltime.Masoara(scurt), inaltime.Masoara(randCu(u"Cas")));
      continue;
    }
    const MetriciFont& masurat = *inaltime.Coloane()[coloana - 1].font;
    const double linie = masurat.TwipsLinie(), linieInSablon = sablonului.TwipsLinie();
    switch (caz.asteptat) {
      case Asteptat::CaSablonul: EXPECT_EQ(linie, linieInSablon); break;
      case Asteptat::DeDouaOriMaiMare: EXPECT_NEAR(linie, 2 * linieInSablon, 30); break;  // whole pixels apart
      default: EXPECT_GE(linie, linieInSablon); break;
    }
    for (const char16_t litera : std::u16string(u"aWm0 ș")) {
      const int aici = masurat.Litera(litera).sutimiTwip, inSablon = sablonului.Litera(litera).sutimiTwip;
      switch (caz.asteptat) {
        case Asteptat::CaSablonul: EXPECT_EQ(aici, inSablon) << static_cast<int>(litera); break;
        // On paper each size is hinted on whole dots of two twips: two dots apart at most.
        case Asteptat::DeDouaOriMaiMare: EXPECT_NEAR(aici, 2 * inSablon, 400) << static_cast<int>(litera); break;
        default: EXPECT_GT(aici, inSablon) << static_cast<int>(litera); break;
      }
    }
  }
}

// After "f" a letter the font draws as one glyph with it ("fi", "fl") takes the glyph's room, a
// pixel more on screen than alone; a letter drawn apart from the "f" keeps its own width.
TEST(InaltimeRand, ALetterDrawnAsOneGlyphWithTheFBeforeItTakesTheGlyphsRoom) {
  zav::test::TempDir dir;
  const DefinitieRaport& raport = DefinitieRaportDupaTip("CU");
  SablonDeschis sablon(raport, dir.path());
  const MetriciFont& font = *InaltimeRand::DinRand(*sablon.xls.Workbook(), raport.primulRand, 10).Coloane()[5].font;
  for (const char16_t litera : std::u16string(u"aeortu ,.")) {
    EXPECT_EQ(font.Litera(u'f', litera).pixeli, font.Litera(litera).pixeli) << static_cast<char>(litera);
    EXPECT_EQ(font.Litera(u'f', litera).sutimiTwip, font.Litera(litera).sutimiTwip) << static_cast<char>(litera);
  }
  for (const char16_t litera : std::u16string(u"il")) {
    EXPECT_EQ(font.Litera(u'f', litera).pixeli, font.Litera(litera).pixeli + 1) << static_cast<char>(litera);
    EXPECT_EQ(font.Litera(u'g', litera).pixeli, font.Litera(litera).pixeli) << static_cast<char>(litera);
  }
}

// A text of more lines than the tallest row a workbook holds (a purpose typed as a list of
// eighty lines) is written all the same, in a row as tall as a row may be.
TEST(InaltimeRand, ATextOfMoreLinesThanARowHoldsGetsTheTallestRow) {
  zav::test::TempDir dir;
  const DefinitieRaport& raport = DefinitieRaportDupaTip("CU");
  SablonDeschis sablon(raport, dir.path());
  zav::xls::TXlsImport& xls = sablon.xls;
  std::u16string lista;
  for (int i = 0; i < 80; ++i) lista += u"linia " + zav::xls::Utf8ToWide(std::to_string(i)) + u"\n";
  ScrieRaport(xls, raport, {"", "", {2024, 3, 1}, {2024, 3, 31}},
              {{1.0, u"", u"", u"", u"", lista, u"", u""}, {2.0, u"", u"", u"", u"", u"Casa", u"", u""}});
  EXPECT_EQ(xls.Workbook()->GetRowHeight(raport.primulRand), 8192);
  EXPECT_LT(xls.Workbook()->GetRowHeight(raport.primulRand + 1), 300);
}

}  // namespace
