/*
 * Declares the registry's table layouts as compile-time arrays of column name, kind and width, and
 * wraps each array in a TabelRegistru with its file name. The accessors hand out the same objects
 * by reference, so table creation, the column upgrade and lookups all read one definition. The SQL
 * helpers turn a column into its type text and a column list into a definition list. The long-text
 * helpers split a value into two CHAR halves at a fixed width and join them back, counting UTF-8
 * characters rather than bytes.
 */
#include "CatalogColoane.h"

#include <array>

#include "TextRegistru.h"

namespace zav::registry {

namespace {

// C is a CHAR of n characters, N a DECIMAL of p digits with no decimals (TipSql writes ",0"), D a
// DATE of width 0, and Id a 10-digit DECIMAL key.
constexpr Coloana C(std::string_view nume, int n) { return {nume, TipColoana::Char, n}; }
constexpr Coloana N(std::string_view nume, int p) { return {nume, TipColoana::Decimal, p}; }
constexpr Coloana D(std::string_view nume) { return {nume, TipColoana::Date, 0}; }
constexpr Coloana Id(std::string_view nume) { return N(nume, 10); }

// The array size must match the initializer count. Too few initializers leave value-initialized
// entries with an empty name, kind Char and width 0, and DefinitiiSql would still emit them; too
// many does not compile.
constexpr std::array<Coloana, 27> kDosare{{
    Id("IDDOS"), D("DATADOS"), C("TIPDOS", 32), C("ETAPA", 60), D("TERMEN"), C("NUMESOL", 80),
    C("CNPSOL", 13), C("CISeriaSol", 4), C("CINrSol", 10), C("CIPolSol", 32), D("CIDataSol"),
    C("JudSol", 24), C("LocSol", 32), C("SatSol", 24), C("StrSol", 32), C("NrSol", 16),
    C("ScSol", 16), C("EtSol", 10), C("ApSol", 10), C("CodSol", 7), C("TaraSol", 60),
    C("TelSol", 24), C("EmailSol", 40), C("ReprezSol", 80), C("CUISol", 20), C("TitRepSol", 1),
    C("ImpRepSol", 1),
}};

// The same size rule holds here: 139 entries, grouped by the act kind that fills them.
// DefinitiiSql emits them in this order.
constexpr std::array<Coloana, 139> kActe{{
    // Identity.
    Id("IDACT"), Id("IDDOS"), N("ANACT", 6), C("TIPACT", 12), C("DENACT", 100), C("NRACT", 12),
    C("NRKEY", 24), D("DATAACT"),
    // Applicant, as in the dossier when the act was made.
    C("NUMESOL", 80), C("CNPSOL", 13), C("CISERIASOL", 4), C("CINRSOL", 10), C("CIPOLSOL", 32),
    D("CIDATASOL"), C("JUDSOL", 32), C("LOCSOL", 32), C("SATSOL", 24), C("STRSOL", 32),
    C("NRSOL", 16), C("SCSOL", 16), C("ETSOL", 10), C("APSOL", 10), C("CODSOL", 7),
    C("TARASOL", 60), C("TELSOL", 24), C("EMAILSOL", 40), C("REPREZSOL", 80), C("CUISOL", 20),
    C("TITREPSOL", 1), C("IMPREPSOL", 1),
    // Property.
    C("JUDIMOB", 32), C("LOCIMOB", 32), C("SATIMOB", 24), C("STRIMOB", 32), C("NRIMOB", 16),
    C("SCIMOB", 16), C("ETIMOB", 10), C("APIMOB", 10), C("CODIMOB", 7), C("NRCADIMOB", 32),
    C("CARTEIMOB", 40), C("SUPIMOB", 24),
    // Request and certificate.
    C("TEREN", 1), C("CONSTR", 1), C("EXTRASCF", 1), C("PLANST70", 1), C("COMUNICARE", 1),
    C("NRCERERE", 12), D("DATACERERE"), C("DOCURB", 254), C("HOTARARE", 254), C("ANEXAGIS", 1),
    C("ANEXAPLAN", 1), C("TAXA", 24), C("CHITANTA", 64), D("DATACHIT"), D("DATATRANS"),
    C("ACTREGE", 254), C("ACTREGT", 254),
    // Cadastral operation.
    C("OPERATIUNE", 60), C("DESCR_OP", 254), C("ANEXADOC", 1), C("ANEXAPROP", 1),
    C("ANEXAPROC", 1), C("MOTIVREF", 254), C("REZULTAT", 1), C("ARHSEF", 80),
    // Investment.
    C("SCOPINV", 254), C("TIPLUCRARE", 60), C("TIPOBIECT", 30), C("TIPDEMOL", 30),
    C("NRPROIECT", 30), D("DATAPROIECT"), C("PROIECTANT", 100), C("VALOAREINV", 24),
    C("DURATAINV", 20), C("ANEXEPROIECT", 254), C("NRCU", 12), D("DATACU"), C("CUEMITENT", 100),
    // Regularisation.
    C("SITREG", 30), C("INCART", 20), C("NRAUTV", 12), D("DATAAUTV"), C("EMITAUTV", 80),
    C("DENPROIECT", 100),
    // Works notification.
    C("NOTFAZA", 30), C("NOTCAT", 180), C("NOTANEXE", 24), C("NOTREAS", 24), C("NOTCLAR", 254),
    C("NOTMOTIV", 254), D("NOTRESP"), D("NOTINCEP"), D("NOTFINAL"), D("NOTRECEP"),
    // Placement notice.
    C("AVIZCAT", 32), C("AVIZANEX", 24), C("AVIZCOND", 8), C("AVIZALTE", 254), C("AVIZVAL", 80),
    C("AVIZPER", 100),
    // Mayor's notice.
    C("AVPRBAZA", 24), C("AVPRINST", 120), C("AVPROBIECT", 254), C("AVPRREZ", 1),
    C("AVPRMOD", 254), C("AVPRANEX", 1),
    // Control report.
    C("CTRLAGENT", 80), C("CTRLROLE", 80), C("CTRLLEGIT", 30), C("CTRLEMIT", 100),
    C("CTRLORA", 8), C("CTRLFAPTA", 254), C("CTRL144", 254), C("CTRL570", 254),
    C("CTRLAM144", 24), C("CTRLAM570", 24), C("CTRLAV144", 1), C("CTRLAV570", 1),
    C("CTRLMEAS", 254), D("CTRLTERM"), C("CTRLWIT", 80), C("CTRLNOTE", 254), C("CTRLOBIEC", 254),
    C("CTRLCOM", 24), C("CTRLREC", 64), C("CTRLPLATA", 24), C("CTRLORG", 1), D("CTRLDATPL"),
    C("CTRLSTAD", 20),
    // Notes, regime text ids, the stage before the act, the generated document's path.
    C("OBSERVATII", 160), Id("IDJURIDIC"), Id("IDECONOM"), Id("IDTEHNIC"), Id("IDRETELE"),
    C("ETAPAANT", 60), C("DOCX1", 254), C("DOCX2", 254),
}};

constexpr std::array<Coloana, 2> kNrActe{{N("ANACT", 4), C("URMATOR", 24)}};
constexpr std::array<Coloana, 3> kRegimuri{{Id("IDREG"), N("LINIA", 6), C("CONTINUT", 100)}};
constexpr std::array<Coloana, 4> kDosLink{{Id("IDLINK"), Id("IDDOS"), C("CALE", 254),
                                           C("CALE2", 254)}};
constexpr std::array<Coloana, 5> kLog{{Id("IDLOG"), D("DATAL"), C("ORA", 12), C("ACTIUNE", 120),
                                       C("UTILIZATOR", 16)}};

// The upgrade adds these columns in this order, not in kActe's order. Every name must also be in
// kActe, because the upgrade dereferences CautaColoana's result without a null check.
constexpr std::array<std::string_view, 82> kActeDeAdaugat{
    "IDJURIDIC",  "IDECONOM",   "IDTEHNIC",    "IDRETELE",   "ETAPAANT",   "DOCX1",
    "DOCX2",      "ACTREGE",    "ACTREGT",     "OPERATIUNE", "DESCR_OP",   "ANEXADOC",
    "ANEXAPROP",  "ANEXAPROC",  "MOTIVREF",    "REZULTAT",   "ARHSEF",     "SCOPINV",
    "TIPLUCRARE", "NRPROIECT",  "DATAPROIECT", "PROIECTANT", "VALOAREINV", "DURATAINV",
    "ANEXEPROIECT", "NRCU",     "DATACU",      "CUEMITENT",  "TIPOBIECT",  "TIPDEMOL",
    "SITREG",     "INCART",     "NRAUTV",      "DATAAUTV",   "EMITAUTV",   "DENPROIECT",
    "NOTFAZA",    "NOTCAT",     "NOTANEXE",    "NOTREAS",    "NOTCLAR",    "NOTMOTIV",
    "NOTRESP",    "NOTINCEP",   "NOTFINAL",    "NOTRECEP",   "AVIZCAT",    "AVIZANEX",
    "AVIZCOND",   "AVIZALTE",   "AVIZVAL",     "AVIZPER",    "AVPRBAZA",   "AVPRINST",
    "AVPROBIECT", "AVPRREZ",    "AVPRMOD",     "AVPRANEX",   "CTRLAGENT",  "CTRLROLE",
    "CTRLLEGIT",  "CTRLEMIT",   "CTRLORA",     "CTRLFAPTA",  "CTRL144",    "CTRL570",
    "CTRLAM144",  "CTRLAM570",  "CTRLAV144",   "CTRLAV570",  "CTRLMEAS",   "CTRLTERM",
    "CTRLWIT",    "CTRLNOTE",   "CTRLOBIEC",   "CTRLCOM",    "CTRLREC",    "CTRLPLATA",
    "CTRLDATPL",  "CTRLSTAD",   "CTRLORG",     "OBSERVATII",
};

// These names are also the prefixes of the legacy text columns, built by ColoanaVecheRegim, from
// JURIDIC1 to RETELE8.
constexpr std::array<std::string_view, 4> kRegimuri4{"JURIDIC", "ECONOM", "TEHNIC", "RETELE"};

// Each span points into an array with static storage, so the references returned below stay valid
// for the whole run.
const TabelRegistru kTabelDosare{"Dosare.dbf", kDosare};
const TabelRegistru kTabelActe{"Acte.dbf", kActe};
const TabelRegistru kTabelNrActe{"NrActe.dbf", kNrActe};
const TabelRegistru kTabelRegimuri{"Regimuri.dbf", kRegimuri};
const TabelRegistru kTabelDosLink{"DosLink.dbf", kDosLink};
const TabelRegistru kTabelLog{"Log.dbf", kLog};

/// The byte offset of the character `numar` (or the text's end).
std::size_t octetLaCaracter(std::string_view text, std::size_t numar) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A byte starts a character unless it is a continuation byte (10xxxxxx). For "ăb" (C4 83 62)
    // and numar 1, byte 0 moves n to 1, byte 1 is skipped, and byte 2 is returned.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == numar) return i;
  }
  // A text with numar characters or fewer yields its full length, so the second half comes out
  // empty.
  return text.size();
}

}  // namespace

const TabelRegistru& TabelDosare() { return kTabelDosare; }
const TabelRegistru& TabelActe() { return kTabelActe; }
const TabelRegistru& TabelNrActe() { return kTabelNrActe; }
const TabelRegistru& TabelRegimuri() { return kTabelRegimuri; }
const TabelRegistru& TabelDosLink() { return kTabelDosLink; }
const TabelRegistru& TabelLog() { return kTabelLog; }

std::span<const std::string_view> ColoaneActeDeAdaugat() { return kActeDeAdaugat; }
std::span<const std::string_view> NumeRegimuri() { return kRegimuri4; }

std::string ColoanaVecheRegim(std::string_view regim, int numar) {
  // No padding: ("JURIDIC", 3) gives "JURIDIC3".
  return std::string(regim) + std::to_string(numar);
}

const Coloana* CautaColoana(const TabelRegistru& tabel, std::string_view nume) {
  for (const auto& coloana : tabel.coloane) {
    // Returns the first match, ignoring case.
    if (EgalFaraCaz(coloana.nume, nume)) return &coloana;
  }
  return nullptr;
}

std::string TipSql(const Coloana& coloana) {
  switch (coloana.tip) {
    case TipColoana::Char: return "CHAR(" + std::to_string(coloana.lungime) + ")";
    case TipColoana::Decimal: return "DECIMAL(" + std::to_string(coloana.lungime) + ",0)";
    case TipColoana::Date: return "DATE";
  }
  // Reached only for a value outside the three enumerators, and yields an empty type text.
  return {};
}

std::string DefinitiiSql(std::span<const Coloana> coloane, std::string_view separator) {
  std::string text;
  for (const auto& coloana : coloane) {
    // The separator goes only between entries; an empty span gives an empty text.
    if (!text.empty()) text += separator;
    text += std::string(coloana.nume) + " " + TipSql(coloana);
  }
  return text;
}

std::pair<std::string, std::string> ImparteTextLung(std::string_view text) {
  // A 300-character text splits into 254 and 46 characters; a text of 254 or fewer gives an empty
  // second half.
  std::size_t taietura = octetLaCaracter(text, kLatimeTextLung);
  return {std::string(text.substr(0, taietura)), std::string(text.substr(taietura))};
}

std::string UnesteTextLung(std::string_view prima, std::string_view aDoua) {
  std::string text(prima);
  // A lone first half is returned as it is, without padding.
  if (aDoua.empty()) return text;
  std::size_t n = Caractere(prima);
  // Padding puts the second half back at character 254, where ImparteTextLung cut. A first half
  // read back as 250 characters gets 4 blanks; one of 254 or more gets none.
  if (n < kLatimeTextLung) text.append(kLatimeTextLung - n, ' ');
  return text + std::string(aDoua);
}

}  // namespace zav::registry
