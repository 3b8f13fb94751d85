// The keywords of an act, in the order they are built: a later setting of a key replaces an
// earlier one, an appended duplicate does not.

#include "CuvinteCheieAct.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "CalendarLucru.h"
#include "CatalogColoane.h"
#include "ComunicareControl.h"
#include "CuvinteCheieIntern.h"
#include "EroareRegistru.h"
#include "RegimuriText.h"
#include "SumaBani.h"
#include "TDBFOperatie.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace cuvinte {

// A column the row lacks reads as an empty string, not as an error.
std::string RandAct::Text(std::string_view coloana) const {
  int index = act_.fieldIndex(coloana);
  return index < 0 ? std::string() : act_.field(index).asString();
}

std::string RandAct::Taiat(std::string_view coloana) const {
  return std::string(registry::Taie(Text(coloana)));
}

std::string RandAct::Tiparit(std::string_view coloana) const {
  // The columns that hold a number as the clerk typed it: fee, investment value, fines, the fine
  // paid, and the land surface, which the numeric box keeps with ".".
  static constexpr std::string_view kNumere[] = {"SUPIMOB",   "TAXA",      "VALOAREINV",
                                                 "CTRLAM144", "CTRLAM570", "CTRLPLATA"};
  std::string text = Text(coloana);
  for (std::string_view numar : kNumere) {
    // These columns go through CuVirgulaZecimala; all other columns print as stored.
    if (numar == coloana) return CuVirgulaZecimala(text);
  }
  return text;
}

db::Date RandAct::Data(std::string_view coloana) const {
  int index = act_.fieldIndex(coloana);
  if (index < 0) return {};
  db::Value valoare = act_.field(index).value();
  // A missing column gives a default Date. A column not stored as a date is parsed from its text.
  return valoare.kind() == db::ValueKind::Date ? valoare.asDate() : db::Date::parse(valoare.asText());
}

// Reads the trimmed text as a whole number. from_chars rejects a leading '+', so it is skipped
// first. An empty text, a non-number, trailing characters or a value out of range give implicit.
// For example, "+12" gives 12, while "12a" and "+" give implicit.
long long RandAct::Intreg(std::string_view coloana, long long implicit) const {
  std::string text = Taiat(coloana);
  const char* inceput = text.data();
  if (!text.empty() && text.front() == '+') ++inceput;
  long long valoare = 0;
  auto [capat, eroare] = std::from_chars(inceput, text.data() + text.size(), valoare);
  if (text.empty() || eroare != std::errc() || capat != text.data() + text.size()) return implicit;
  return valoare;
}

std::string RandAct::ComunicareControl() const { return TextComunicareControl(Text("CTRLCOM")); }

bool TipEste(std::string_view tipDosar, std::string_view nume) {
  return EgalFaraCaz(tipDosar, nume);
}

// The four parts are joined with single spaces and the ends of the result are trimmed.
std::string AdresaImobil(const RandAct& act) {
  return std::string(registry::Taie(act.Text("LOCIMOB") + " " + act.Text("SATIMOB") + " " +
                                    act.Text("STRIMOB") + " " + act.Text("NRIMOB")));
}

}  // namespace cuvinte

namespace {

using cuvinte::RandAct;
using cuvinte::TipEste;

constexpr std::string_view kNotificare = "Lucrari prin notificare";

// Converts byte by byte through std::toupper.
std::string majuscule(std::string_view text) {
  std::string rezultat(text);
  for (char& c : rezultat) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return rezultat;
}

std::string minuscule(std::string_view text) {
  std::string rezultat(text);
  for (char& c : rezultat) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return rezultat;
}

bool contine(std::string_view text, std::string_view parte) {
  return text.find(parte) != std::string_view::npos;
}

// Returns the trimmed type of the dossier for the act's IDDOS, and throws when that dossier row is
// gone.
std::string tipDosar(TDBFOperatie& operatie, const RandAct& act) {
  auto query = operatie.NouQuery("SELECT TIPDOS FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS");
  query->params().setFloat("IDDOS", act.Query().fieldByName("IDDOS").asFloat());
  query->open();
  if (query->isEmpty()) throw EroareRegistru("Dosarul actului nu mai exista.");
  return std::string(Taie(query->fieldByName("TIPDOS").asString()));
}

/// A code typed in a numeric box: the box starts at "0" and cannot be emptied, so "0" means that no
/// code was given, and nothing is printed.
std::string CodDinCasetaNumerica(std::string_view text) {
  return Taie(text) == "0" ? std::string() : std::string(text);
}

/// The text a column prints; the postal codes come from numeric boxes.
std::string textColoana(const RandAct& act, const std::string& cheie, const db::QueryField& camp) {
  // Earlier versions stored the communication mode's letters as their UTF-8 bytes.
  if (cheie == "CTRLCOM") return act.ComunicareControl();
  if (cheie == "CODSOL" || cheie == "CODIMOB") return CodDinCasetaNumerica(camp.asString());
  return act.Tiparit(cheie);
}

/// Every column of the row under its own name; a column of the act table that the row lacks, and
/// a null column, with an empty value.
void cuvinteColoane(const RandAct& act, ListaCuvinteCheie& v) {
  const db::Query& query = act.Query();
  for (int i = 0; i < query.fieldCount(); ++i) {
    db::QueryField camp = query.field(i);
    if (camp.isCalculated() || camp.isNull()) continue;
    const std::string cheie = majuscule(camp.name());
    v.Adauga(cheie, textColoana(act, cheie, camp));
  }
  for (int i = 0; i < query.fieldCount(); ++i) {
    const std::string cheie = majuscule(query.fieldDef(i).name);
    if (!v.Contine(cheie)) v.Adauga(cheie, {});
  }
  for (const Coloana& coloana : TabelActe().coloane) {
    if (!v.Contine(coloana.nume)) v.Adauga(coloana.nume, {});
  }
}

void aliasuri(const RandAct& act, ListaCuvinteCheie& v) {
  static constexpr std::pair<std::string_view, std::string_view> kAliasuri[] = {
      {"ACT_REGLEMENTARE_ECONOM", "ACTREGE"}, {"ACT_REGLEMENTARE_TEHNIC", "ACTREGT"},
      {"SCOP_INVESTITIE", "SCOPINV"},         {"CATEGORIE_LUCRARI", "TIPLUCRARE"},
      {"TIPOBIECT", "TIPOBIECT"},             {"NR_PROIECT", "NRPROIECT"},
      {"DATA_PROIECT", "DATAPROIECT"},        {"ELABORATOR_PROIECT", "PROIECTANT"},
      {"VALOARE_INVESTITIE", "VALOAREINV"},   {"DURATA_EXECUTIE", "DURATAINV"},
      {"ANEXE_PROIECT", "ANEXEPROIECT"},      {"NUMAR_CU", "NRCU"},
      {"EMITENT_CU", "CUEMITENT"},            {"DATA_CU", "DATACU"}};
  // Adauga does not replace a key that already exists. So TIPOBIECT, which the columns pass added
  // under the same name, keeps that value.
  for (const auto& [alias, coloana] : kAliasuri) v.Adauga(alias, act.Tiparit(coloana));
}

void autoritate(const DateAutoritate& a, ListaCuvinteCheie& v) {
  auto taiat = [](const std::string& text) { return std::string(Taie(text)); };
  // Seteaza replaces what the columns pass put under these names; the texts are trimmed first.
  v.Seteaza("UAT_DENUMIRE", taiat(a.Unitate));
  v.Seteaza("UAT_CATRE", a.DenumirePrimarie());
  v.Seteaza("UAT_JUDET", taiat(a.Judet));
  v.Seteaza("UAT_LOCALITATE", taiat(a.Localitate));
  v.Seteaza("UAT_PRIMAR", taiat(a.Primar));
  v.Seteaza("PRIMAR", taiat(a.Primar));
  v.Seteaza("SECRETAR", taiat(a.Secretar));
  // The models' "[PRIMAR]" and "[Secretar]" always resolve, to nothing when no name is set.
  if (!v.Contine("PRIMAR")) v.Adauga("PRIMAR", {});
  if (!v.Contine("SECRETAR")) v.Adauga("SECRETAR", {});
  v.Seteaza("UAT_CIF", CodDinCasetaNumerica(taiat(a.CodFiscal)));  // the administration's numeric box
  v.Seteaza("UAT_ADRESA", taiat(a.Adresa));
  v.Seteaza("UAT_TELEFON", taiat(a.Telefon));
  v.Seteaza("UAT_EMAIL", taiat(a.Email));
}

void numereSiDate(const RandAct& act, ListaCuvinteCheie& v) {
  static constexpr std::pair<std::string_view, std::string_view> kDinColoane[] = {
      {"NR_NOTIFICARE", "NRACT"},         {"NR_ACT", "NRACT"},
      {"DATA_ACT", "DATAACT"},            {"DATA_NOTIFICARE", "DATAACT"},
      {"NR_CERERE_AVIZ", "NRCERERE"},     {"DATA_CERERE_AVIZ", "DATACERERE"},
      {"COD_PROIECT", "NRPROIECT"},       {"DEN_PROIECT", "DENPROIECT"},
      {"NOT_CATEGORIE", "NOTCAT"},        {"NOT_LUCRARI", "SCOPINV"},
      {"NOT_CLARIFICARI", "NOTCLAR"},     {"NOT_MOTIVARE", "NOTMOTIV"},
      {"NOT_STADIU", "NOTFAZA"},          {"NOT_DATA_RASPUNS", "NOTRESP"},
      {"NOT_DATA_INCEPERE", "NOTINCEP"},  {"NOT_DATA_FINALIZARE", "NOTFINAL"},
      {"NOT_DATA_RECEPTEI", "NOTRECEP"}};
  // Seteaza replaces earlier values of the same keys. NR_ACT and NR_NOTIFICARE both come from
  // NRACT, and primaNotificare may later replace the second.
  for (const auto& [cheie, coloana] : kDinColoane) v.Seteaza(cheie, act.Text(coloana));
  v.Seteaza("ADRESA_IMOBIL", cuvinte::AdresaImobil(act));
  // The project number stays a keyword also when it is empty, as its alias promised.
  v.SeteazaValoare("NR_PROIECT", act.Text("NRPROIECT"));
}

/// The first date of the dossier's acts of the code, by the query's order; invalid when none.
db::Date primaData(TDBFOperatie& operatie, const std::string& sql, double idDos,
                   std::string_view tipAct, std::string_view coloana) {
  auto query = operatie.NouQuery(sql);
  query->params().setFloat("IDDOS", idDos);
  query->params().setText("TIP", std::string(tipAct));
  query->open();
  return query->isEmpty() ? db::Date{} : query->fieldByName(coloana).asDate();
}

db::Date adaugaLuni(db::Date data, int luni) {
  // Counts months from year zero, adds luni, and clamps the day to the length of the target month.
  // For 31 January 2024 plus 1: 2024*12+0+1 is February 2024, and 1 March minus 1 February is 29
  // days, so the result is 29 February 2024.
  const int luna = data.year * 12 + (data.month - 1) + luni;
  db::Date rezultat{luna / 12, luna % 12 + 1, 1};
  const db::Date urmatoarea{(luna + 1) / 12, (luna + 1) % 12 + 1, 1};
  const long zile = urmatoarea.toDayNumber() - rezultat.toDayNumber();
  rezultat.day = static_cast<int>(std::min<long>(data.day, zile));
  return rezultat;
}

void termeneNotificare(TDBFOperatie& operatie, const RandAct& act, std::string_view tip,
                       ListaCuvinteCheie& v) {
  // The act's own date is the base unless the dossier has the notification type.
  db::Date baza = act.Data("DATAACT");
  if (TipEste(tip, kNotificare)) {
    const double idDos = act.Query().fieldByName("IDDOS").asFloat();
    auto notificare = primaData(
        operatie, "SELECT DATAACT FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS AND TIPACT=:TIP ORDER BY IDACT",
        idDos, "F_NOT_01", "DATAACT");
    auto raspuns = primaData(operatie,
                             "SELECT NOTRESP FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS AND TIPACT=:TIP "
                             "AND NOTRESP IS NOT NULL ORDER BY IDACT DESC",
                             idDos, "F_NOT_03", "NOTRESP");
    // The first F_NOT_01 date replaces the act's date, and a response date, taken from the latest
    // F_NOT_03 act that has one, then replaces that.
    if (notificare.isValid()) baza = notificare;
    if (raspuns.isValid()) baza = raspuns;
  }
  if (!baza.isValid()) return;  // no date to count from: the deadlines stay unset
  // Three deadlines count from the base. The analysis term comes 15 working days later; the legal
  // start comes 15 days after that, through AdaugaZile; and the expiry comes 36 months after the
  // analysis term.
  const db::Date analiza = Termen15ZileLucratoare(baza);
  v.Seteaza("NOT_TERMEN_ANALIZA", analiza.toString());
  v.Seteaza("NOT_DATA_INCEPERE_LEGAL", AdaugaZile(analiza, 15).toString());
  v.Seteaza("NOT_EXPIRA_LUCRARI", adaugaLuni(analiza, 36).toString());
}

void regularizare(const RandAct& act, const std::string& juridic, const std::string& tehnic,
                  ListaCuvinteCheie& v) {
  const std::string situatie = act.Text("SITREG");
  // SITREG "0" and "1" each pick a text; any other value prints nothing.
  v.Adauga("SITUATIE_REG", situatie == "0"   ? "Executata fara autorizatie de construire"
                           : situatie == "1" ? "Executata cu nerespectarea autorizatiei de construire"
                                             : "");
  v.Adauga("INC_ART", act.Text("INCART"));
  static constexpr std::array<std::string_view, 4> kArticole{
      "Art. 301 alin. (2) - locuinta unifamiliala, maximum 150 mp",
      "Art. 301 alin. (2) - anexa, maximum 150 mp",
      "Art. 301 alin. (2) - inchidere balcon fara extindere pe domeniul public",
      "Art. 301 alin. (7) - alte categorii, in termenul de exceptie"};
  // The -1 given for an unreadable INCART falls outside 0..3, which leaves INC_ART_TEXT empty. A
  // value of "2" picks the third text.
  const long long articol = act.Intreg("INCART", -1);
  v.Adauga("INC_ART_TEXT", articol >= 0 && articol < 4
                               ? std::string(kArticole[static_cast<std::size_t>(articol)])
                               : std::string());
  v.Adauga("NR_AUTORIZATIE_V", act.Text("NRAUTV"));
  v.Adauga("DATA_AUTORIZATIE_V", act.Text("DATAAUTV"));
  v.Adauga("EMITENT_AUTORIZATIE_V", act.Text("EMITAUTV"));
  v.Adauga("TITLU_PROIECT", act.Text("DENPROIECT"));
  v.Adauga("EXPERTIZE_TEHNICE", juridic);
  v.Adauga("RAPORT_URBANISM", tehnic);
  v.Adauga("LUCRARI_REGULARIZARE", act.Text("SCOPINV"));
}

void detaliiImobil(const RandAct& act, ListaCuvinteCheie& v) {
  std::string detalii;
  // Empty parts are skipped and the rest are joined with ", ". For example, NRIMOB "12", empty
  // SCIMOB and ETIMOB, and APIMOB "5" give "nr. 12, ap. 5".
  for (const auto& [eticheta, coloana] :
       {std::pair{"nr. ", "NRIMOB"}, {"sc. ", "SCIMOB"}, {"et. ", "ETIMOB"}, {"ap. ", "APIMOB"}}) {
    const std::string valoare = act.Taiat(coloana);
    if (valoare.empty()) continue;
    if (!detalii.empty()) detalii += ", ";
    detalii += eticheta + valoare;
  }
  v.Adauga("DETALIIIMOB", detalii);
}

void comunicare(const RandAct& act, ListaCuvinteCheie& v) {
  const std::string mod = act.Text("COMUNICARE");
  // COMUNICARE "1", "2" or "3" ticks one box and picks a text. Any other value ticks no box and
  // leaves the text empty.
  v.SeteazaBifa("COM_POSTA", mod == "1");
  v.Adauga("COMUNICARE_TEXT", mod == "1"   ? "prin posta"
                              : mod == "2" ? "digital, prin e-mail"
                              : mod == "3" ? "direct, la sediul autoritatii"
                                           : "");
  v.SeteazaBifa("COM_EMAIL", mod == "2");
  v.SeteazaBifa("COM_SEDIU", mod == "3");
}

void bife(const RandAct& act, ListaCuvinteCheie& v) {
  // ANEXAPROC too: the investment acts print it as a box of its own.
  for (std::string_view coloana : {"TITREPSOL", "IMPREPSOL", "TEREN", "CONSTR", "EXTRASCF",
                                   "PLANST70", "ANEXAGIS", "ANEXAPLAN", "ANEXADOC", "ANEXAPROC"}) {
    v.SeteazaBifa(coloana, act.Bifat(coloana));
  }
  for (const auto& [cheie, coloana] :
       {std::pair{"ANEXA_DOCUMENTATIE", "ANEXADOC"}, {"ANEXA_PROPUNERE", "ANEXAPROP"},
        {"ANEXA_EXTRAS_CF", "EXTRASCF"}, {"ANEXA_PLAN_ST70", "PLANST70"},
        {"ANEXA_IMPUTERNICIRE", "ANEXAPROC"}}) {
    v.SeteazaBifa(cheie, act.Bifat(coloana));
  }
  const std::string operatiune = act.Text("OPERATIUNE");
  // The contains tests below use this lower-case copy, so they ignore case.
  const std::string mic = minuscule(operatiune);
  v.SeteazaBifa("OP_COMASARE", EgalFaraCaz(operatiune, "Comasare (alipire)"));
  v.SeteazaBifa("OP_DEZMEMBRARE", EgalFaraCaz(operatiune, "Dezmembrare (dezlipire)"));
  v.SeteazaBifa("OP_SERVITUTE", contine(mic, "servituti"));
  v.SeteazaBifa("OP_REEVIDENTIERE", contine(mic, "reevidentiere"));
  // "reevidentiere" contains "evidentiere", so it is excluded here: an operation naming
  // "Reevidentiere" ticks only OP_REEVIDENTIERE.
  v.SeteazaBifa("OP_EVIDENTIERE", contine(mic, "evidentiere") && !contine(mic, "reevidentiere"));
  const std::string rezultat = act.Text("REZULTAT");
  // REZULTAT "0", "1" and "2" tick one box each; other values tick none.
  v.SeteazaBifa("REZULTAT_CONFORM", rezultat == "0");
  v.SeteazaBifa("REZULTAT_PUZ", rezultat == "1");
  v.SeteazaBifa("REZULTAT_NU", rezultat == "2");
  const std::string lucrare = act.Text("TIPLUCRARE");
  v.SeteazaBifa("LUCRARE_CONSTRUIRE", EgalFaraCaz(lucrare, "Lucrari de constructii noi"));
  v.SeteazaBifa("LUCRARE_INTERVENTIE",
                EgalFaraCaz(lucrare, "Interventii asupra constructiilor existente"));
  v.SeteazaBifa("LUCRARE_AMENAJARE", EgalFaraCaz(lucrare, "Amenajari"));
  v.SeteazaBifa("LUCRARE_INGINEREASCA", EgalFaraCaz(lucrare, "Lucrari ingineresti"));
}

/// A notification act after the first takes the first notification's number and date.
void primaNotificare(TDBFOperatie& operatie, const RandAct& act, std::string_view tip,
                     ListaCuvinteCheie& v) {
  // Must run after numereSiDate. It replaces that step's NR_NOTIFICARE and DATA_NOTIFICARE with
  // those of the dossier's first F_NOT_01 act, while an F_NOT_01 act keeps its own.
  if (!TipEste(tip, kNotificare) || act.Text("TIPACT") == "F_NOT_01") return;
  auto query = operatie.NouQuery(
      "SELECT NRACT, DATAACT FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS AND TIPACT=:TIP ORDER BY IDACT");
  query->params().setFloat("IDDOS", act.Query().fieldByName("IDDOS").asFloat());
  query->params().setText("TIP", "F_NOT_01");
  query->open();
  if (query->isEmpty()) return;
  v.Seteaza("NR_NOTIFICARE", query->fieldByName("NRACT").asString());
  v.Seteaza("DATA_NOTIFICARE", query->fieldByName("DATAACT").asString());
}

}  // namespace

// Fills v from scratch for one act, and the order matters. The column keys go in first, so later
// Adauga calls cannot displace them, while the Seteaza steps after them replace earlier values.
// primaNotificare must follow numereSiDate, and CuvinteTipDosar runs last.
void PregatesteCuvinteCheie(const std::filesystem::path& dataDir, const db::Query& act,
                            const DateAutoritate& autoritateAct, ListaCuvinteCheie& v) {
  v.Goleste();
  const RandAct rand(act);
  TDBFOperatie operatie(dataDir, false);
  const std::string tip = tipDosar(operatie, rand);
  cuvinteColoane(rand, v);
  std::string juridic, tehnic;
  // Each text regime is added under its own name. The JURIDIC and TEHNIC texts are also kept for
  // regularizare.
  for (std::string_view regim : NumeRegimuri()) {
    std::string text = CitesteTextRegim(operatie, act, regim);
    if (regim == "JURIDIC") juridic = text;
    if (regim == "TEHNIC") tehnic = text;
    v.Adauga(regim, std::move(text));
  }
  aliasuri(rand, v);
  autoritate(autoritateAct, v);
  // The control keywords are built only for dossiers of that type.
  if (TipEste(tip, "Control si contraventii")) cuvinte::CuvinteControl(rand, autoritateAct, v);
  numereSiDate(rand, v);
  termeneNotificare(operatie, rand, tip, v);
  regularizare(rand, juridic, tehnic, v);
  detaliiImobil(rand, v);
  comunicare(rand, v);
  bife(rand, v);
  // The trimmed dossier type replaces any TIPDOS taken from the act row.
  v.Seteaza("TIPDOS", tip);
  primaNotificare(operatie, rand, tip, v);
  cuvinte::CuvinteTipDosar(rand, tip, v);
}

void AdaugaAutoritateListare(const DateAutoritate& a, ListaCuvinteCheie& v) {
  // Adauga leaves alone any key that already holds a value, such as UAT_JUDET when autoritate set
  // it. Only keys still missing take these untrimmed values.
  v.Adauga("UAT_JUDET", a.Judet);
  v.Adauga("UAT_DENUMIRE", a.DenumirePrimarie());
  v.Adauga("UAT_UNITATE", a.Unitate);
  v.Adauga("UAT_CIF", CodDinCasetaNumerica(a.CodFiscal));
  v.Adauga("UAT_ADRESA", a.Adresa);
  v.Adauga("UAT_TELEFON", a.Telefon);
  v.Adauga("UAT_EMAIL", a.Email);
}

void CuvinteCheieListare(const std::filesystem::path& dataDir, const db::Query& act,
                         const DateAutoritate& autoritate, ListaCuvinteCheie& valori) {
  // The keyword list is built in full first, and the authority keys are added after it.
  PregatesteCuvinteCheie(dataDir, act, autoritate, valori);
  AdaugaAutoritateListare(autoritate, valori);
}

}  // namespace zav::registry
