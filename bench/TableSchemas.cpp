/*
 * Defines the column layouts of the benchmark's dBase tables. Each public function passes one
 * compact "NAME TYPE" list to parseColumns and returns the fields in the order they are written.
 * Field names and widths are taken exactly as written in those lists, so changing a width changes
 * how much text fitColumn keeps when rows are written.
 */
#include "TableSchemas.h"

#include <sstream>
#include <string>

namespace zav::bench {

namespace {

using db::FieldDef;
using db::FieldType;

// Parses "NAME TYPE,NAME TYPE,..." where TYPE is Cn, Nn (DECIMAL(n,0)) or D (DATE).
std::vector<FieldDef> parseColumns(const char* list) {
  std::vector<FieldDef> fields;
  std::istringstream in(list);
  std::string item;
  // Items are split on commas, so no name or type can contain one. Within an item, whitespace
  // separates the name from the type.
  while (std::getline(in, item, ',')) {
    std::istringstream parts(item);
    std::string name, type;
    parts >> name >> type;
    FieldDef field;
    field.name = name;
    // A "D" column is given the fixed width 8, whatever else follows in the item.
    if (type == "D") {
      field.type = FieldType::Date;
      field.length = 8;
    } else {
      // Only a leading 'N' makes a numeric field, and any other letter gives a character field.
      // The digits after the letter are the width; for example "NUMESOL C80" is an 80-wide text
      // and "IDDOS N10" a 10-wide number.
      field.type = type[0] == 'N' ? FieldType::Numeric : FieldType::Char;
      field.length = std::stoi(type.substr(1));
    }
    fields.push_back(field);
  }
  return fields;
}

}  // namespace

std::vector<FieldDef> dosareFields() {
  return parseColumns(
      "IDDOS N10,DATADOS D,TIPDOS C32,ETAPA C60,TERMEN D,NUMESOL C80,CNPSOL C13,CISeriaSol C4,"
      "CINrSol C10,CIPolSol C32,CIDataSol D,JudSol C24,LocSol C32,SatSol C24,StrSol C32,"
      "NrSol C16,ScSol C16,EtSol C10,ApSol C10,CodSol C7,TaraSol C60,TelSol C24,EmailSol C40,"
      "ReprezSol C80,CUISol C20,TitRepSol C1,ImpRepSol C1");
}

// The literal is built from adjacent string pieces. Each group's last item must end with a comma,
// or two column items would merge into one.
std::vector<FieldDef> acteFields() {
  return parseColumns(
      // identity
      "IDACT N10,IDDOS N10,ANACT N6,TIPACT C12,DENACT C100,NRACT C12,NRKEY C24,DATAACT D,"
      // applicant
      "NUMESOL C80,CNPSOL C13,CISERIASOL C4,CINRSOL C10,CIPOLSOL C32,CIDATASOL D,JUDSOL C32,"
      "LOCSOL C32,SATSOL C24,STRSOL C32,NRSOL C16,SCSOL C16,ETSOL C10,APSOL C10,CODSOL C7,"
      "TARASOL C60,TELSOL C24,EMAILSOL C40,REPREZSOL C80,CUISOL C20,TITREPSOL C1,IMPREPSOL C1,"
      // property
      "JUDIMOB C32,LOCIMOB C32,SATIMOB C24,STRIMOB C32,NRIMOB C16,SCIMOB C16,ETIMOB C10,"
      "APIMOB C10,CODIMOB C7,NRCADIMOB C32,CARTEIMOB C40,SUPIMOB C24,"
      // request and certificate
      "TEREN C1,CONSTR C1,EXTRASCF C1,PLANST70 C1,COMUNICARE C1,NRCERERE C12,DATACERERE D,"
      "DOCURB C254,HOTARARE C254,ANEXAGIS C1,ANEXAPLAN C1,TAXA C24,CHITANTA C64,DATACHIT D,"
      "DATATRANS D,ACTREGE C254,ACTREGT C254,"
      // cadastral operation
      "OPERATIUNE C60,DESCR_OP C254,ANEXADOC C1,ANEXAPROP C1,ANEXAPROC C1,MOTIVREF C254,"
      "REZULTAT C1,ARHSEF C80,"
      // investment
      "SCOPINV C254,TIPLUCRARE C60,TIPOBIECT C30,TIPDEMOL C30,NRPROIECT C30,DATAPROIECT D,"
      "PROIECTANT C100,VALOAREINV C24,DURATAINV C20,ANEXEPROIECT C254,NRCU C12,DATACU D,"
      "CUEMITENT C100,"
      // regularisation
      "SITREG C30,INCART C20,NRAUTV C12,DATAAUTV D,EMITAUTV C80,DENPROIECT C100,"
      // works notification
      "NOTFAZA C30,NOTCAT C180,NOTANEXE C24,NOTREAS C24,NOTCLAR C254,NOTMOTIV C254,NOTRESP D,"
      "NOTINCEP D,NOTFINAL D,NOTRECEP D,"
      // placement notice
      "AVIZCAT C32,AVIZANEX C24,AVIZCOND C8,AVIZALTE C254,AVIZVAL C80,AVIZPER C100,"
      // mayor's notice
      "AVPRBAZA C24,AVPRINST C120,AVPROBIECT C254,AVPRREZ C1,AVPRMOD C254,AVPRANEX C1,"
      // control report
      "CTRLAGENT C80,CTRLROLE C80,CTRLLEGIT C30,CTRLEMIT C100,CTRLORA C8,CTRLFAPTA C254,"
      "CTRL144 C254,CTRL570 C254,CTRLAM144 C24,CTRLAM570 C24,CTRLAV144 C1,CTRLAV570 C1,"
      "CTRLMEAS C254,CTRLTERM D,CTRLWIT C80,CTRLNOTE C254,CTRLOBIEC C254,CTRLCOM C24,"
      "CTRLREC C64,CTRLPLATA C24,CTRLORG C1,CTRLDATPL D,CTRLSTAD C20,"
      // tail
      "OBSERVATII C160,IDJURIDIC N10,IDECONOM N10,IDTEHNIC N10,IDRETELE N10,ETAPAANT C60,"
      "DOCX1 C254,DOCX2 C254");
}

// The number counter table: a year and the next number as text.
std::vector<FieldDef> nrActeFields() { return parseColumns("ANACT N4,URMATOR C24"); }

// Regime texts, kept one line of up to 100 characters per record, numbered by LINIA.
std::vector<FieldDef> regimuriFields() {
  return parseColumns("IDREG N10,LINIA N6,CONTINUT C100");
}

// File links of a dossier, with two paths of up to 254 characters each.
std::vector<FieldDef> dosLinkFields() {
  return parseColumns("IDLINK N10,IDDOS N10,CALE C254,CALE2 C254");
}

// Action log entries, with a date, a time as text and the user.
std::vector<FieldDef> logFields() {
  return parseColumns("IDLOG N10,DATAL D,ORA C12,ACTIUNE C120,UTILIZATOR C16");
}

}  // namespace zav::bench
