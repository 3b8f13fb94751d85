/*
 * Holds the act editor's layout as fixed tables: the pages, the choice lists and one row per
 * control giving its page, kind, label, own length limit, choices, default, the Acte column it
 * maps to, its encoding and the group that decides whether it is written. Callers read the tables
 * through spans, or by name through a hash index built once on first use. LimitaControl narrows a
 * text control's own limit to the width of each Char column of the Acte table it fills. GrupScris
 * tells whether a group of controls applies to an act type or a dossier type. Unknown page or
 * control names throw std::out_of_range.
 */
#include "ControaleAct.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "CatalogColoane.h"
#include "ComunicareControl.h"
#include "Judete.h"
#include "TextRegistru.h"

namespace zav::registry {

namespace {

using enum TipControl;
using enum Codare;
using enum Grup;
using Alegeri = std::span<const std::string_view>;

// One entry per editor page; the first field is the name that the first column of kControale
// refers to and that PaginaAct searches for. NrAct and DataAct sit on a page named "", which no
// entry carries, so PaginaAct throws when asked for their page.
const DescrierePagina kPagini[] = {
    {"Solicitant", " Solicitant ", "   SOLICITANTUL "},
    {"TabSheet1", " Imobilul ", "  IMOBILUL "},
    {"CertificatTab", " Certificat - temei si regimuri ", ""},
    {"DetaliiCertTab", " Certificat - tehnic, retele si anexe ", ""},
    {"OperatiuneTab", " Operatiune cadastrala ", ""},
    {"ConditiiOpTab", " Conditii operatiune ", ""},
    {"InvestitieTab", " Investitie / autorizatie ", ""},
    {"RegularizareTab", " Date pentru regularizare ", ""},
    {"NotificareTab", " Lucrari prin notificare ", "", true},
    {"AmplasareTab", " Aviz de amplasare ", ""},
    {"AvizPrimarTab", " Avizul primarului ", ""},
    {"ControlTab", " Control și sancțiune ", "", true},
};

// Choice lists offered by the Lista, Combo, GrupRadio and ListaBife rows below. Each std::array
// size is written by hand: an entry added past it fails to compile, while one dropped leaves a
// trailing empty string_view inside the span the control receives.
constexpr std::array<std::string_view, 1> kTari{"ROMANIA"};
constexpr std::array<std::string_view, 5> kOperatiuni{
    "Comasare (alipire)", "Dezmembrare (dezlipire)", "Inscrierea unor servituti de trecere",
    "Evidentiere de imobil in cartea funciara", "Reevidentiere de imobil in cartea funciara"};
constexpr std::array<std::string_view, 3> kRezultate{
    "Se poate realiza conform documentatiei cadastrale anexate, vizate spre neschimbare",
    "Se poate realiza conditionat de elaborarea / aprobarea unei documentatii PUZ",
    "Nu se poate realiza"};
constexpr std::array<std::string_view, 4> kLucrariConstructie{
    "Lucrari de constructii noi", "Interventii asupra constructiilor existente", "Amenajari",
    "Lucrari ingineresti"};
constexpr std::array<std::string_view, 2> kLucrariDesfiintare{"Desfiintare partiala",
                                                              "Desfiintare totala"};
constexpr std::array<std::string_view, 3> kObiecte{"Cladiri si amenajari", "Lucrari ingineresti",
                                                   "Constructii speciale"};
constexpr std::array<std::string_view, 2> kSituatiiReg{"Executate fara autorizatie de construire",
                                                       "Executate cu nerespectarea autorizatiei"};
constexpr std::array<std::string_view, 4> kIncadrari{
    "Art. 301 alin. (2) - locuinta unifamiliala, maximum 150 mp",
    "Art. 301 alin. (2) - anexa, maximum 150 mp",
    "Art. 301 alin. (2) - inchidere balcon fara extindere",
    "Art. 301 alin. (7) - alte categorii, in termenul de exceptie"};
constexpr std::array<std::string_view, 27> kCategoriiNotificare{
    "A.1 constructii noi exterioare", "A.2 locuinta unifamiliala", "B.1 imprejmuiri",
    "B.2 acoperis", "B.3 mansardare", "B.4 bucatarie / baie / logii", "B.5 compartimentari",
    "B.6 remodelari fatade", "B.7 reabilitare energetica", "B.8 compartimentari usoare",
    "B.9 schimbare destinatie", "B.10 grupuri sanitare / camere tehnice", "B.11 retele edilitare",
    "C.1 reparatii constructii", "C.2 reparatii interioare", "C.3 imprejmuiri / acoperis / terase",
    "C.4 compartimentari demontabile", "C.5 schimbare destinatie",
    "C.6 instalatii securitate incendiu", "D.1 campinguri / tabere", "D.2 modificari camping",
    "D.3 teren sport / parc", "D.4 spatii publice / gradini",
    "D.5 trotuare / ziduri / scari / terase", "D.6 perdele forestiere",
    "D.7 constructii funerare", "D.8 rampe acces"};
constexpr std::array<std::string_view, 7> kAnexeNotificare{
    "Titlu asupra imobilului", "Proiect tehnic simplificat", "Studiu geotehnic",
    "Studiu topografic", "Aviz patrimoniu", "Aviz arhitect-sef judetean", "Dovada plata taxe"};
constexpr std::array<std::string_view, 4> kStadiiNotificare{
    "Termen implinit fara clarificari - acord tacit", "Procedura in clarificare",
    "Necesita autorizatie", "Notificare respinsa"};
constexpr std::array<std::string_view, 4> kMotiveRespingere{
    "Neincadrare in art. 294", "Conditii de calitate in constructii",
    "Conditii de mediu / patrimoniu", "Alt motiv"};
constexpr std::array<std::string_view, 9> kCategoriiAviz{
    "a) rastel / statie incarcare vehicule", "b) punct de masurare a calitatii aerului",
    "c) sistem / recipiente pentru deseuri reciclabile",
    "d) semnalizare / nomenclatura / monitorizare trafic", "e) toaleta ecologica mobila",
    "f) toneta / pupitru / automat / rulota, max. 12 mp",
    "g) mobilier pentru comert de intampinare", "h) amenajare temporara in aer liber",
    "i) statie de monitorizare a zgomotului"};
constexpr std::array<std::string_view, 7> kAnexeAviz{
    "Certificat de inregistrare (CUI)", "Act identitate administrator", "Extras de carte funciara",
    "Plan de amplasament", "Contract de inchiriere", "Memoriu tehnic", "Aviz anterior"};
constexpr std::array<std::string_view, 2> kConditiiAviz{
    "Fara congestionarea / blocarea traficului", "Cu bransare la utilitati, dupa caz"};
// Each entry is two adjacent string literals that the compiler joins into one, which is why three
// entries match the size 3. A missing comma between entries would merge two of them and leave an
// empty third.
constexpr std::array<std::string_view, 3> kTemeiuriPrimar{
    "Art. 41 alin. (3) — consultare reciprocă pentru PUZ aferent unei investiții pe mai multe "
    "UAT-uri",
    "Art. 69 alin. (3) — aviz prealabil pentru inițierea PUZ cu teritoriu în cel puțin două "
    "UAT-uri",
    "Art. 304 alin. (3) — lucrări peste limita UAT sau în UAT fără structură de specialitate"};
constexpr std::array<std::string_view, 3> kRezultateAviz{"Favorabil", "Favorabil cu condiții",
                                                         "Nefavorabil"};
// Offered by CtrlTemei, a row with no key, encoding Nimic and group FaraCheie, so GrupScris never
// reports it as written.
constexpr std::array<std::string_view, 2> kTemeiuriControl{
    "Art. 144 — urbanism / amenajarea teritoriului",
    "Art. 570 — regimul autorizării construcțiilor"};
constexpr std::array<std::string_view, 2> kContravenienti{"Persoană fizică", "Persoană juridică"};
constexpr std::array<std::string_view, 2> kStadiiControl{"În curs", "Finalizat"};

// Shared label of ActRegEconomic and ActRegTehnic. In the table below, rows that stop early
// (NrAct, DataAct, ActNotificare, ActAmplasare, ActAvizPrimar) leave every later member at its
// default. Several rows fill one Acte column, each with its own group: SCOPINV for ScopInv,
// LucrariReg and LucrariNot; JURIDIC and TEHNIC for both the certificate memos and the
// regularisation ones. GrupScris decides for an act which of these rows are written. The three
// Com*Imob radios share COMUNICARE and differ only by their value, "1", "2" or "3".
constexpr std::string_view kActReg = "Prevederea: Actul de reglementare (RLU · HCL · lege, nr./an)";

// clang-format off
const DescriereControl kControale[] = {
// page, name, kind, label, limit, choices, default, key, encoding, step [, heading, decimals or columns, value, beside]
{"", "NrAct", Edit, "Numar:", 12},
{"", "DataAct", DataFixa, "din data:"},

{"Solicitant", "NumeSol", Edit, "Nume si prenume / Denumire solicitant", 80, {}, {}, "NUMESOL", CaText, Mereu},
{"Solicitant", "CNPSol", Edit, "CNP", 13, {}, {}, "CNPSOL", CaText, Mereu},
{"Solicitant", "CISeriaSol", Edit, "Seria", 4, {}, {}, "CISERIASOL", CaText, Mereu, "Act de identitate"},
{"Solicitant", "CINrSol", Edit, "Numarul", 10, {}, {}, "CINRSOL", CaText, Mereu},
{"Solicitant", "CIPolSol", Edit, "Eliberat de", 32, {}, {}, "CIPOLSOL", CaText, Mereu},
{"Solicitant", "CIDataSol", DataOptionala, "Data eliberarii", 0, {}, {}, "CIDATASOL", CaData, Mereu},
{"Solicitant", "JudSol", Lista, "Judet / Raion", 0, Judete(), "0", "JUDSOL", CaTextAles, Mereu, "Domiciliul"},
{"Solicitant", "LocSol", Edit, "Municipiu / Oras / Comuna", 32, {}, {}, "LOCSOL", CaText, Mereu},
{"Solicitant", "SatSol", Edit, "Sat / Sector", 24, {}, {}, "SATSOL", CaText, Mereu},
{"Solicitant", "StrSol", Edit, "Strada", 32, {}, {}, "STRSOL", CaText, Mereu},
{"Solicitant", "NrSol", Edit, "Numar", 16, {}, {}, "NRSOL", CaText, Mereu},
{"Solicitant", "ScSol", Edit, "Scara", 16, {}, {}, "SCSOL", CaText, Mereu},
{"Solicitant", "EtSol", Edit, "Etaj", 10, {}, {}, "ETSOL", CaText, Mereu},
{"Solicitant", "ApSol", Edit, "Apartament", 10, {}, {}, "APSOL", CaText, Mereu},
{"Solicitant", "CodSol", Cod, "Cod postal", 7, {}, "0", "CODSOL", CaText, Mereu},
{"Solicitant", "TaraSol", Combo, "Tara", 60, kTari, {}, "TARASOL", CaText, Mereu},
{"Solicitant", "TelSol", Edit, "Telefon / Fax", 24, {}, {}, "TELSOL", CaText, Mereu, "Date de contact"},
{"Solicitant", "EmailSol", Edit, "E-mail", 40, {}, {}, "EMAILSOL", CaText, Mereu},
{"Solicitant", "ReprezSol", Edit, "In calitate de reprezentant al", 80, {}, {}, "REPREZSOL", CaText, Mereu, "Reprezentare"},
{"Solicitant", "CUISol", Edit, "CUI / CIF", 20, {}, {}, "CUISOL", CaText, Mereu},
{"Solicitant", "TitRepSol", Bifa, "Titular al dreptului de proprietate", 0, {}, {}, "TITREPSOL", CaBifa, Mereu},
{"Solicitant", "ImpRepSol", Bifa, "Imputernicit al titularului", 0, {}, {}, "IMPREPSOL", CaBifa, Mereu},

{"TabSheet1", "JudImob", Lista, "Judet", 0, Judete(), "0", "JUDIMOB", CaTextAles, Mereu},
{"TabSheet1", "LocImob", Edit, "Municipiu / Oras / Comuna", 32, {}, {}, "LOCIMOB", CaText, Mereu},
{"TabSheet1", "satImob", Edit, "Sat / Sector", 24, {}, {}, "SATIMOB", CaText, Mereu},
{"TabSheet1", "StrImob", Edit, "Strada", 32, {}, {}, "STRIMOB", CaText, Mereu},
{"TabSheet1", "NrImob", Edit, "Numar", 16, {}, {}, "NRIMOB", CaText, Mereu},
{"TabSheet1", "ScImob", Edit, "Scara", 16, {}, {}, "SCIMOB", CaText, Mereu},
{"TabSheet1", "EtImob", Edit, "Etaj", 10, {}, {}, "ETIMOB", CaText, Mereu},
{"TabSheet1", "ApImob", Edit, "Apartament", 10, {}, {}, "APIMOB", CaText, Mereu},
{"TabSheet1", "CodImob", Cod, "Cod postal", 7, {}, "0", "CODIMOB", CaText, Mereu},
{"TabSheet1", "NrCadImob", Edit, "Numar cadastral (daca imobilul este inscris in e-Terra)", 16, {}, {}, "NRCADIMOB", CaText, Mereu},
{"TabSheet1", "CarteImob", Edit, "Carte funciara nr.", 40, {}, {}, "CARTEIMOB", CaText, Mereu},
{"TabSheet1", "TipTeren", Radio, "Teren", 0, {}, "X", "TEREN", CaBifa, Mereu},
{"TabSheet1", "TipCon", Radio, "Constructii", 0, {}, {}, "CONSTR", CaBifa, Mereu},
{"TabSheet1", "SupImob", Numeric, "Suprafata terenului (mp)", 9, {}, "0", "SUPIMOB", CaText, Mereu, {}, 2},
{"TabSheet1", "CheckBox3", Bifa, "Extras de carte funciara actualizat, anexat", 0, {}, {}, "EXTRASCF", CaBifa, Mereu},
{"TabSheet1", "CheckBox4", Bifa, "Plan de incadrare in zona in sistem Stereo 70, anexat", 0, {}, {}, "PLANST70", CaBifa, Mereu},
{"TabSheet1", "Com1Imob", Radio, "in format scris, prin posta", 0, {}, "X", "COMUNICARE", CaBifa, Mereu, "COMUNICAREA RASPUNSULUI", 0, "1"},
{"TabSheet1", "Com2Imob", Radio, "In format digital, la adresa de e-mail indicata", 0, {}, {}, "COMUNICARE", CaBifa, Mereu, {}, 0, "2"},
{"TabSheet1", "Com3Imob", Radio, "ridicare de la sediul autoritatii", 0, {}, {}, "COMUNICARE", CaBifa, Mereu, {}, 0, "3"},

{"CertificatTab", "NrCerere", Edit, "Cererea nr.", 12, {}, {}, "NRCERERE", CaTextTaiat, Certificat},
{"CertificatTab", "DataCerere", DataOptionala, "Din data", 0, {}, {}, "DATACERERE", CaData, Certificat},
{"CertificatTab", "DocUrb", Combo, "Documentatia de urbanism aplicabila (nr. / faza PUG, PUZ, PUD)", 254, {}, {}, "DOCURB", CaText, Certificat},
{"CertificatTab", "Hotarare", Combo, "Aprobata prin hotararea CJ / CL nr. / data", 254, {}, {}, "HOTARARE", CaText, Certificat},
{"CertificatTab", "Juridic", Memo, "Regimul juridic", 0, {}, {}, "JURIDIC", CaRegim, RegimCertificat},
{"CertificatTab", "LupaJuridic", Lupa, "Alege un text anterior - juridic", 0, {}, {}, {}, Nimic, FaraCheie, {}, 0, "X", "Juridic"},
{"CertificatTab", "Economic", Memo, "Regimul economic", 0, {}, {}, "ECONOM", CaRegim, RegimCertificat},
{"CertificatTab", "LupaEconomic", Lupa, "Alege un text anterior - economic", 0, {}, {}, {}, Nimic, FaraCheie, {}, 0, "X", "Economic"},
{"CertificatTab", "ActRegEconomic", Edit, kActReg, 254, {}, {}, "ACTREGE", CaText, Certificat},

{"DetaliiCertTab", "Tehnic", Memo, "Regimul tehnic", 0, {}, {}, "TEHNIC", CaRegim, RegimCertificat},
{"DetaliiCertTab", "LupaTehnic", Lupa, "Alege un text anterior - tehnic", 0, {}, {}, {}, Nimic, FaraCheie, {}, 0, "X", "Tehnic"},
{"DetaliiCertTab", "ActRegTehnic", Edit, kActReg, 254, {}, {}, "ACTREGT", CaText, Certificat},
{"DetaliiCertTab", "Retele", Memo, "Trasee, amplasare, calitate si capacitate retele edilitare", 0, {}, {}, "RETELE", CaRegim, RegimCertificat},
{"DetaliiCertTab", "LupaRetele", Lupa, "Alege un text anterior - retele edilitare", 0, {}, {}, {}, Nimic, FaraCheie, {}, 0, "X", "Retele"},
{"DetaliiCertTab", "AnexaGIS", Bifa, "Extras din sistemul GIS cu retelele edilitare, dupa caz", 0, {}, {}, "ANEXAGIS", CaBifa, Certificat},
{"DetaliiCertTab", "AnexaPlan", Bifa, "Plan de incadrare in documentatia de urbanism aplicabila, dupa caz", 0, {}, {}, "ANEXAPLAN", CaBifa, Certificat},
{"DetaliiCertTab", "Taxa", Edit, "Taxa achitata (lei)", 24, {}, {}, "TAXA", CaText, Certificat},
{"DetaliiCertTab", "Chitanta", Edit, "Chitanta nr.", 64, {}, {}, "CHITANTA", CaText, Certificat},
{"DetaliiCertTab", "DataChit", DataOptionala, "Data chitantei", 0, {}, {}, "DATACHIT", CaData, Certificat},
{"DetaliiCertTab", "DataTrans", DataOptionala, "Transmis solicitantului la data", 0, {}, {}, "DATATRANS", CaData, Certificat},
{"DetaliiCertTab", "ArhSef", Combo, "Arhitect-sef", 80, {}, {}, "ARHSEF", CaTextTaiat, Certificat},

{"OperatiuneTab", "Operatiune", Lista, "Tipul operatiunii cadastrale solicitate", 0, kOperatiuni, {}, "OPERATIUNE", CaTextAles, Cadastral},
{"OperatiuneTab", "DescrOp", Memo, "Descrierea operatiunii cadastrale propuse", 0, {}, {}, "DESCR_OP", CaText, Cadastral},
{"OperatiuneTab", "LupaDescriere", Lupa, "Alege o descriere cadastrala memorata", 0, {}, {}, {}, Nimic, FaraCheie, {}, 0, "X", "DescrOp"},
{"OperatiuneTab", "AnexaDoc", Bifa, "Documentatia cadastrala", 0, {}, {}, "ANEXADOC", CaBifa, Cadastral},
{"OperatiuneTab", "AnexaProp", Bifa, "Plan cu propunere de comasare / dezmembrare", 0, {}, {}, "ANEXAPROP", CaBifa, Cadastral},
{"OperatiuneTab", "AnexaImputernicire", Bifa, "Imputernicire, daca este cazul", 0, {}, {}, "ANEXAPROC", CaBifa, Cadastral},

{"ConditiiOpTab", "Rezultat", GrupRadio, "Conditii pentru realizarea operatiunii cadastrale", 0, kRezultate, {}, "REZULTAT", CaIndex, ConditiiCadastrale},
{"ConditiiOpTab", "MotivRef", Memo, "Motivarea imposibilitatii, daca este cazul", 0, {}, {}, "MOTIVREF", CaText, ConditiiCadastrale},

{"InvestitieTab", "ScopInv", Memo, "Obiectivul de investitii si descrierea lucrarilor propuse", 254, {}, {}, "SCOPINV", CaText, Investitie},
{"InvestitieTab", "TipLucrare", Lista, "Categoria lucrarilor", 0, kLucrariConstructie, {}, "TIPLUCRARE", CaTextAles, Investitie},
{"InvestitieTab", "NrCU", Edit, "Numarul certificatului de urbanism", 12, {}, {}, "NRCU", CaTextTaiat, CerereInvestitie},
{"InvestitieTab", "DataCU", DataFixa, "Data certificatului de urbanism", 0, {}, {}, "DATACU", CaData, Autorizatie},
{"InvestitieTab", "TipObiect", Lista, "Categoria obiectului autorizat", 0, kObiecte, {}, "TIPOBIECT", CaTextAles, Investitie},
{"InvestitieTab", "CUEmitent", Edit, "Emitentul certificatului de urbanism", 100, {}, {}, "CUEMITENT", CaTextTaiat, CerereInvestitie},
{"InvestitieTab", "NrProiect", Edit, "Nr. PAC / PAD", 30, {}, {}, "NRPROIECT", CaText, Investitie},
{"InvestitieTab", "DataProiect", DataFixa, "Data proiectului", 0, {}, {}, "DATAPROIECT", CaData, Autorizatie},
{"InvestitieTab", "Proiectant", Edit, "Elaboratorul proiectului", 100, {}, {}, "PROIECTANT", CaText, Investitie},
{"InvestitieTab", "ValoareInv", Edit, "Valoarea investitiei (lei)", 24, {}, {}, "VALOAREINV", CaText, Investitie},
{"InvestitieTab", "DurataInv", Edit, "Durata executiei", 20, {}, {}, "DURATAINV", CaText, Investitie},
{"InvestitieTab", "AnexeProiect", Memo, "Documente si avize anexate / mentiuni (maximum 254 caractere)", 254, {}, {}, "ANEXEPROIECT", CaText, Investitie},
{"InvestitieTab", "AnexaProc", Bifa, "Se solicita si autorizarea organizarii executiei lucrarilor", 0, {}, {}, "ANEXAPROC", CaBifa, Investitie},
{"InvestitieTab", "TipDemol", Lista, "Pentru dosarul combinat, categoria desfiintarii se completeaza separat:", 0, kLucrariDesfiintare, {}, "TIPDEMOL", CaTextAles, Investitie},

{"RegularizareTab", "SitReg", Lista, "Situatia lucrarilor", 0, kSituatiiReg, {}, "SITREG", CaIndex, Regularizare},
{"RegularizareTab", "IncArt", Lista, "Incadrarea legala (art. 301)", 0, kIncadrari, {}, "INCART", CaIndex, Regularizare},
{"RegularizareTab", "NrAutV", Edit, "Autorizatia nerespectata - numar", 12, {}, {}, "NRAUTV", CaTextTaiat, Regularizare},
{"RegularizareTab", "DataAutV", DataFixa, "Data autorizatiei", 0, {}, {}, "DATAAUTV", CaData, Regularizare},
{"RegularizareTab", "EmitAutV", Edit, "Emitent", 80, {}, {}, "EMITAUTV", CaTextTaiat, Regularizare},
{"RegularizareTab", "LucrariReg", Memo, "Lucrarile pentru care se solicita regularizarea", 0, {}, {}, "SCOPINV", CaText, Regularizare},
{"RegularizareTab", "NrPAC", Edit, "P.A.C. nr.", 30, {}, {}, "NRPROIECT", CaTextTaiat, Regularizare, "P.A.C. - numar / data / titlul documentatiei / elaborator"},
{"RegularizareTab", "DataPAC", DataFixa, "Data P.A.C.", 0, {}, {}, "DATAPROIECT", CaData, Regularizare},
{"RegularizareTab", "DenPAC", Edit, "Titlul documentatiei", 100, {}, {}, "DENPROIECT", CaTextTaiat, Regularizare},
{"RegularizareTab", "ProiectantReg", Edit, "Elaborator / proiectant autor", 100, {}, {}, "PROIECTANT", CaTextTaiat, Regularizare},
{"RegularizareTab", "ValoareReg", Edit, "Valoarea lucrarilor (lei)", 24, {}, {}, "VALOAREINV", CaTextTaiat, Regularizare},
{"RegularizareTab", "DurataReg", Edit, "Durata lucrarilor", 20, {}, {}, "DURATAINV", CaTextTaiat, Regularizare},
{"RegularizareTab", "Expertize", Memo, "Expertize tehnice - cerinte fundamentale si rapoarte (maximum 254 caractere)", 0, {}, {}, "JURIDIC", CaRegim, Regularizare},
{"RegularizareTab", "RaportReg", Memo, "Raport privind respectarea reglementarilor urbanistice si alte mentiuni (maximum 254 caractere)", 0, {}, {}, "TEHNIC", CaRegim, Regularizare},

{"NotificareTab", "ActNotificare", Lista, "Actul din procedura notificarii"},
{"NotificareTab", "NotCat", ListaBife, "Categoriile de lucrari din art. 294", 0, kCategoriiNotificare, {}, "NOTCAT", CaListaCoduri, Notificare, {}, 2},
{"NotificareTab", "DenProiectNot", Edit, "Denumirea / codul proiectului", 100, {}, {}, "DENPROIECT", CaTextTaiat, Notificare},
{"NotificareTab", "NrProiectNot", Edit, "Numarul proiectului", 30, {}, {}, "NRPROIECT", CaTextTaiat, Notificare},
{"NotificareTab", "ProiectantNot", Edit, "Proiectant / arhitect - coordonator", 100, {}, {}, "PROIECTANT", CaTextTaiat, Notificare},
{"NotificareTab", "NotResp", DataOptionala, "Data primirii clarificarilor", 0, {}, {}, "NOTRESP", CaData, Notificare},
{"NotificareTab", "LucrariNot", Memo, "Lucrarile propuse prin notificare", 0, {}, {}, "SCOPINV", CaText, Notificare},
{"NotificareTab", "NotClar", Memo, "Clarificari / motivare / mentiuni (maximum 254 caractere)", 0, {}, {}, "NOTCLAR", CaText, Notificare},
{"NotificareTab", "NotAnexe", ListaBife, "Documentele anexate la F_NOT_01", 0, kAnexeNotificare, {}, "NOTANEXE", CaListaIndexuri, Notificare, {}, 2},
{"NotificareTab", "StadiuNot", Lista, "Stadiul procedurii (pentru F_NOT_06)", 0, kStadiiNotificare, {}, {}, Nimic, StadiuNotificare},
{"NotificareTab", "NotReas", ListaBife, "Motive de respingere (pentru F_NOT_05)", 0, kMotiveRespingere, {}, "NOTREAS", CaListaIndexuri, Notificare, {}, 1},
{"NotificareTab", "NotIncep", DataOptionala, "Data inceperii lucrarilor", 0, {}, {}, "NOTINCEP", CaData, Notificare},
{"NotificareTab", "NotFinal", DataOptionala, "Data finalizarii lucrarilor", 0, {}, {}, "NOTFINAL", CaData, Notificare},
{"NotificareTab", "NotRecep", DataOptionala, "Data propusa pentru receptie", 0, {}, {}, "NOTRECEP", CaData, Notificare},

{"AmplasareTab", "ActAmplasare", Lista, "Actul din procedura avizului de amplasare"},
{"AmplasareTab", "AvizCat", ListaBife, "Obiectivul solicitat potrivit art. 300", 0, kCategoriiAviz, {}, "AVIZCAT", CaListaLitere, Amplasare, {}, 1},
{"AmplasareTab", "AvizAnex", ListaBife, "Documente anexate cererii F_05", 0, kAnexeAviz, {}, "AVIZANEX", CaListaIndexuri, Amplasare, {}, 2},
{"AmplasareTab", "AvizCond", ListaBife, "Conditii care se inscriu in avizul F_06", 0, kConditiiAviz, {}, "AVIZCOND", CaListaIndexuri, Amplasare, {}, 1},
{"AmplasareTab", "AvizAlte", Memo, "Alte conditii impuse (maximum 254 caractere)", 0, {}, {}, "AVIZALTE", CaText, Amplasare},
{"AmplasareTab", "AvizVal", Edit, "Termenul de valabilitate a avizului", 0, {}, {}, "AVIZVAL", CaTextTaiat, Amplasare},
{"AmplasareTab", "AvizPer", Edit, "Perioada de amplasare (amenajari temporare)", 0, {}, {}, "AVIZPER", CaTextTaiat, Amplasare},

{"AvizPrimarTab", "ActAvizPrimar", Lista, "Actul din procedura"},
{"AvizPrimarTab", "AvPrInst", Edit, "Instituția Arhitectului-Șef solicitantă (județ / municipiul București)", 0, {}, {}, "AVPRINST", CaTextTaiat, AvizPrimar},
{"AvizPrimarTab", "ArhSefPrimar", Combo, "Arhitect-șef reprezentant", 0, {}, {}, "ARHSEF", CaTextTaiat, AvizPrimar},
{"AvizPrimarTab", "AvPrBaza", ListaBife, "Temeiurile legale aplicabile din Cod (pentru F_A_05)", 0, kTemeiuriPrimar, {}, "AVPRBAZA", CaListaIndexuri, AvizPrimar, {}, 1},
{"AvizPrimarTab", "AvPrObiect", Memo, "Obiectivul de investiții / documentația de urbanism", 0, {}, {}, "AVPROBIECT", CaText, AvizPrimar},
{"AvizPrimarTab", "AvPrRez", GrupRadio, "Rezultatul avizului (F_A_06)", 0, kRezultateAviz, {}, "AVPRREZ", CaIndexOptional, AvizPrimar},
{"AvizPrimarTab", "AvPrMod", Memo, "Condiții / motivul neîncadrării (maximum 254 caractere)", 0, {}, {}, "AVPRMOD", CaText, AvizPrimar},
{"AvizPrimarTab", "NrCUPrimar", Edit, "Certificat de urbanism de referință — număr / dată (pentru F_A_06)", 0, {}, {}, "NRCU", CaTextTaiat, AvizPrimar},
{"AvizPrimarTab", "DataCUPrimar", DataOptionala, "", 0, {}, {}, "DATACU", CaData, AvizPrimar, {}, 0, "X", "NrCUPrimar"},
{"AvizPrimarTab", "AvPrAnex", Bifa, "Anexez certificatul și planurile-anexă (F_A_05)", 0, {}, {}, "AVPRANEX", CaBifa, AvizPrimar},

{"ControlTab", "CtrlTemei", ListaBife, "Temeiul constatării", 0, kTemeiuriControl, {}, {}, Nimic, FaraCheie, {}, 2},
{"ControlTab", "CtrlOrg", Lista, "Contravenient", 0, kContravenienti, "0", "CTRLORG", CaIndex, Control},
{"ControlTab", "CtrlAgent", Edit, "Agent constatator", 0, {}, {}, "CTRLAGENT", CaTextTaiat, Control},
{"ControlTab", "CtrlRole", Edit, "Funcția / calitatea", 0, {}, {}, "CTRLROLE", CaTextTaiat, Control},
{"ControlTab", "CtrlLegit", Edit, "Legitimația de control nr.", 0, {}, {}, "CTRLLEGIT", CaTextTaiat, Control},
{"ControlTab", "CtrlEmit", Edit, "Eliberată de", 0, {}, {}, "CTRLEMIT", CaTextTaiat, Control},
{"ControlTab", "CtrlOra", Edit, "Ora controlului (HH:MM)", 0, {}, {}, "CTRLORA", CaTextTaiat, Control},
{"ControlTab", "CtrlWit", Edit, "Martor (dacă este cazul)", 0, {}, {}, "CTRLWIT", CaTextTaiat, Control},
{"ControlTab", "CtrlFapta", Memo, "Constatarea faptică", 0, {}, {}, "CTRLFAPTA", CaTextTaiat, Control},
{"ControlTab", "Ctrl144", Memo, "Art. 144 alin. / lit. și temeiul exact", 0, {}, {}, "CTRL144", CaTextTaiat, Control},
{"ControlTab", "Ctrl570", Memo, "Art. 570 alin. / lit. și temeiul exact", 0, {}, {}, "CTRL570", CaTextTaiat, Control},
{"ControlTab", "CtrlAm144", Edit, "Amendă art. 144 (lei)", 0, {}, {}, "CTRLAM144", CaTextTaiat, Control},
{"ControlTab", "CtrlAv144", Bifa, "Avertisment art. 144", 0, {}, {}, "CTRLAV144", CaBifa, Control},
{"ControlTab", "CtrlAm570", Edit, "Amendă art. 570 (lei)", 0, {}, {}, "CTRLAM570", CaTextTaiat, Control},
{"ControlTab", "CtrlMeas", Memo, "Măsuri dispuse", 0, {}, {}, "CTRLMEAS", CaTextTaiat, Control},
{"ControlTab", "CtrlTerm", DataOptionala, "Termen de îndeplinire", 0, {}, {}, "CTRLTERM", CaData, Control},
{"ControlTab", "CtrlCom", Lista, "Comunicare PV", 0, ModuriComunicareControl, {}, "CTRLCOM", CaTextAles, Control},
{"ControlTab", "CtrlRec", Edit, "Nr. recomandate / dovadă", 0, {}, {}, "CTRLREC", CaTextTaiat, Control},
{"ControlTab", "CtrlStad", Lista, "Stadiul urmăririi", 0, kStadiiControl, "0", "CTRLSTAD", Nimic, Control},
{"ControlTab", "CtrlObiec", Memo, "Obiecțiuni (maximum 254 caractere)", 0, {}, {}, "CTRLOBIEC", CaTextTaiat, Control},
{"ControlTab", "CtrlNote", Memo, "Mențiuni organ constatator (maximum 254 caractere)", 0, {}, {}, "CTRLNOTE", CaTextTaiat, Control},
{"ControlTab", "CtrlPlata", Edit, "Amendă achitată (lei) / data", 0, {}, {}, "CTRLPLATA", CaTextTaiat, Control},
{"ControlTab", "CtrlDatPl", DataOptionala, "", 0, {}, {}, "CTRLDATPL", CaData, Control, {}, 0, "X", "CtrlPlata"},
{"ControlTab", "CtrlDataCom", DataOptionala, "Data comunicării procesului-verbal", 0, {}, {}, "DATATRANS", CaData, Control},
};
// clang-format on

const std::unordered_map<std::string_view, std::size_t>& indexDupaNume() {
  // Built once on first call; a function-local static is initialised thread-safely. The keys are
  // views of the table's literal names, which live for the whole run. emplace ignores a repeated
  // key, so a duplicated name would always resolve to its first row.
  static const auto index = [] {
    std::unordered_map<std::string_view, std::size_t> m;
    for (std::size_t i = 0; i < std::size(kControale); ++i) m.emplace(kControale[i].nume, i);
    return m;
  }();
  return index;
}

/// The act columns the field list fills by hand with a control's text, besides the control's
/// own key: the act's number (also a certificate's own reference), the agent of a control report
/// (also its chief architect), the clarifications of a notification (also its reasons).
struct ColoanaSuplimentara {
  std::string_view control;
  std::string_view coloana;
};
// NrAct is listed twice, so LimitaControl narrows it by both the NRACT and the NRCU width. Extra
// columns are matched by the control's name, not by its key.
constexpr ColoanaSuplimentara kColoaneSuplimentare[] = {
    {"NrAct", "NRACT"}, {"NrAct", "NRCU"}, {"CtrlAgent", "ARHSEF"}, {"NotClar", "NOTMOTIV"}};

// Only Edit, Numeric, Cod, Combo and Memo rows count as typed text, and a CaRegim memo does not
// (Juridic, Economic, Tehnic, Retele, Expertize, RaportReg). For any other row LimitaControl
// returns 0 without consulting a column.
bool scrieText(const DescriereControl& d) {
  switch (d.tip) {
    case TipControl::Edit:
    case TipControl::Numeric:
    case TipControl::Cod:
    case TipControl::Combo:
    case TipControl::Memo: return d.codare != Codare::CaRegim;
    default: return false;
  }
}

/// The limit the control has of itself: characters, or for a numeric edit its digits, its mark
/// and its decimals.
int limitaProprie(const DescriereControl& d) {
  // A numeric edit's limit counts digits, so one more place is added for the mark and one per
  // decimal. SupImob has limit 9 and 2 decimals, giving 9 + 2 + 1 = 12; with no decimals it would
  // stay 9.
  if (d.tip == TipControl::Numeric && d.limita > 0) {
    return d.limita + (d.zecimale > 0 ? d.zecimale + 1 : 0);
  }
  return d.limita;
}

// Only a Char column of the Acte table narrows the limit; a missing or non-Char column leaves it
// as it is. A limit of 0 stands for none of its own and takes the column's width. Otherwise the
// smaller value wins, so a limit of 80 against a Char column of width 50 gives 50.
int celMaiMic(int limita, std::string_view coloana) {
  const Coloana* c = CautaColoana(TabelActe(), coloana);
  if (c == nullptr || c->tip != TipColoana::Char) return limita;
  return limita == 0 ? c->lungime : std::min(limita, c->lungime);
}

}  // namespace

// Starts from the control's own limit and narrows it by its key column, then by each extra column
// listed for its name. For CtrlAgent (own limit 0), the CTRLAGENT width is taken if that column is
// Char, and the result is then narrowed by the ARHSEF width. The result is 0 for non-text rows, or
// when neither the control nor any Char column sets a limit.
int LimitaControl(const DescriereControl& d) {
  if (!scrieText(d)) return 0;
  int limita = limitaProprie(d);
  // Among the text rows only NrAct has no key, so its limit is narrowed through
  // kColoaneSuplimentare alone.
  if (!d.cheie.empty()) limita = celMaiMic(limita, d.cheie);
  for (const auto& s : kColoaneSuplimentare) {
    if (s.control == d.nume) limita = celMaiMic(limita, s.coloana);
  }
  return limita;
}

// The span views the static array, so it stays valid for the whole run.
std::span<const DescrierePagina> PaginiAct() { return kPagini; }

// Linear search over the twelve pages. Any other name, including the empty page name of NrAct and
// DataAct, throws std::out_of_range.
const DescrierePagina& PaginaAct(std::string_view nume) {
  for (const auto& pagina : kPagini) {
    if (pagina.nume == nume) return pagina;
  }
  throw std::out_of_range("Pagina necunoscuta a editorului de acte: " + std::string(nume));
}

// Gives the rows in table order; IndexControlAct returns positions within this span.
std::span<const DescriereControl> ControaleAct() { return kControale; }

// Hash lookup through the index built on first use; an unknown name throws std::out_of_range
// instead of returning a sentinel.
std::size_t IndexControlAct(std::string_view nume) {
  const auto& index = indexDupaNume();
  auto it = index.find(nume);
  if (it == index.end()) {
    throw std::out_of_range("Control necunoscut al editorului de acte: " + std::string(nume));
  }
  return it->second;
}

// Throws exactly as IndexControlAct does; the reference is valid for the whole run.
const DescriereControl& ControlAct(std::string_view nume) { return kControale[IndexControlAct(nume)]; }

// Tells whether a row of the given group is written for an act. Most groups go by the act's code,
// while Amplasare, AvizPrimar, Notificare and Control go by the dossier type. The code lists
// overlap. Tracing "F_AR_02": Certificat and Regularizare are true, but RegimCertificat is false.
// Such an act therefore writes NrCerere and the other certificate rows, while JURIDIC and TEHNIC
// come from the Expertize and RaportReg rows rather than the certificate memos. Likewise F_CU_07_0
// is in Investitie but not CerereInvestitie, so NrCU and CUEmitent are not written for it.
bool GrupScris(Grup grup, std::string_view tipAct, std::string_view tipDos) {
  auto cod = [tipAct](std::initializer_list<std::string_view> coduri) {
    for (auto c : coduri) {
      if (c == tipAct) return true;
    }
    return false;
  };
  // Act codes are compared with == and so must match exactly; dossier types are compared through
  // EgalFaraCaz with the literal type names.
  switch (grup) {
    case FaraCheie: return false;
    case Mereu: return true;
    case Investitie: return cod({"F_CU_04", "F_CU_07_0", "F_A_01", "F_A_04"});
    case CerereInvestitie: return cod({"F_CU_04", "F_A_01", "F_A_04"});
    case Autorizatie: return cod({"F_A_01", "F_A_04"});
    case Regularizare: return cod({"F_AR_01", "F_AR_02"});
    case Certificat:
      return cod({"F_CU_05", "F_CU_06", "F_CU_07_0", "F_A_04", "F_AR_02", "F_06", "F_A_06"});
    case RegimCertificat:
      return cod({"F_CU_05", "F_CU_06", "F_CU_07_0", "F_A_04", "F_06", "F_A_06"});
    case Cadastral: return cod({"F_CU_02", "F_CU_06"});
    case ConditiiCadastrale: return cod({"F_CU_06"});
    case Amplasare: return EgalFaraCaz(tipDos, "Aviz de amplasare");
    case AvizPrimar: return EgalFaraCaz(tipDos, "Avizul primarului");
    case Notificare: return EgalFaraCaz(tipDos, "Lucrari prin notificare");
    case StadiuNotificare: return cod({"F_NOT_06"});
    case Control: return EgalFaraCaz(tipDos, "Control si contraventii");
  }
  // Reached only for a Grup value that none of the cases above name.
  return false;
}

// These return the same arrays the TipLucrare and TipDemol rows offer, so callers and the controls
// see identical texts.
std::span<const std::string_view> AlegeriLucrariConstructie() { return kLucrariConstructie; }
std::span<const std::string_view> AlegeriLucrariDesfiintare() { return kLucrariDesfiintare; }

}  // namespace zav::registry
