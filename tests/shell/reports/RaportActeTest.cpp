// The CU and AC reports: which acts a period, a purpose and an applicant choose, in which order,
// what each column holds, how the rows go into the template, the fresh report name, and the
// dialog's checks and failures.

#include <gtest/gtest.h>

#include <QDate>
#include "ZvDateEdit.h"
#include "DateBoxSteps.h"
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QTest>

#include "ActeRaportFixture.h"
#include "CreareRaport.h"
#include "DbError.h"
#include "DialoguriFisiere.h"
#include "ExcelFileStub.h"
#include "Launcher.h"
#include "MesajeInregistrate.h"
#include "RaportActe.h"
#include "ScriereRaport.h"
#include "RegistruTestSupport.h"
#include "ResurseProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TExportXLSModel.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "ValidationBalloon.h"
#include "TRaportSelect.h"
#include "TXLSAdapter.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace fs = std::filesystem;
using namespace zav::shell;
using namespace zav::registry;
using zav::registry::test::executa;
using zav::xls::XlsVariant;

namespace {

// A data folder with dossiers of several types and acts of both reports and of other kinds.
class RaportActeTest : public ::testing::Test {
 protected:
  // Runs before each test so that the fixture's data folder has the tables that dosar and act
  // insert into.
  void SetUp() override { s.servicii.CreeazaTabele(); }
  const fs::path& date() const { return s.date(); }

  // Inserts one dossier with only its id and type. Acts point to it through IDDOS, and the
  // report's purpose filter is compared against this type. The tests show that filter ignores case
  // and the spaces around the type.
  void dosar(double id, const std::string& tip) {
    executa(date(), "INSERT INTO \"Dosare.dbf\" (IDDOS, TIPDOS) VALUES (:ID, :T)", {{"ID", id}, {"T", tip}});
  }

  /// An act with its code, dossier, number, date (an invalid date leaves it empty) and columns.
  void act(const std::string& tip, double idDos, const std::string& numar, zav::db::Date data,
           std::vector<std::pair<std::string, std::string>> coloane = {}) {
    // The column list and the placeholder list grow in step, so each column name sits at the same
    // position as its :name parameter.
    std::string nume = "IDACT, IDDOS, TIPACT, NRACT", valori = ":IDACT, :IDDOS, :TIPACT, :NRACT";
    // IDACT comes from ++ultimulAct, so acts get the ids 1, 2, 3… in the order the test creates
    // them. The report's first column is numbered separately: it follows the output order, not
    // these ids.
    zav::registry::test::Parametri parametri = {
        {"IDACT", ++ultimulAct}, {"IDDOS", idDos}, {"TIPACT", tip}, {"NRACT", numar}};
    // An invalid date leaves DATAACT out of the insert, so the column stays empty. Such an act can
    // still give an applicant to the list, but it is never chosen for a period.
    if (data.isValid()) {
      nume += ", DATAACT";
      valori += ", :DATAACT";
      parametri.emplace_back("DATAACT", data);
    }
    // Each extra column is written as text, just as the test gives it. The column name is placed
    // directly into the SQL, and only its value is bound as a parameter.
    for (const auto& [coloana, valoare] : coloane) {
      nume += ", " + coloana;
      valori += ", :" + coloana;
      parametri.emplace_back(coloana, valoare);
    }
    executa(date(), "INSERT INTO \"Acte.dbf\" (" + nume + ") VALUES (" + valori + ")", parametri);
  }

  // Reads every row of one report kind. The institution name is padded with spaces on purpose:
  // ColumnsOfAnAuthorisation shows that the report trims it to "Primaria Test".
  std::vector<RandRaport> randuri(const std::string& tip, CriteriiRaport criterii) {
    return RanduriRaport(date(), DefinitieRaportDupaTip(tip), criterii, "  Primaria Test  ");
  }

  // Sets only the two ends of the period. The purpose and applicant stay empty and dupaNumar stays
  // false, so ordering is by date until a test sets it.
  static CriteriiRaport perioada(zav::db::Date dela, zav::db::Date pana) {
    CriteriiRaport c;
    c.dela = dela;
    c.pana = pana;
    return c;
  }

  // Owns the temporary folder and the services that every helper of the fixture writes through.
  zav::registry::test::ServiciiDeTest s;
  // The last act id handed out; act increments it before each insert.
  double ultimulAct = 0;
};

// Turns a cell into comparable text. A string becomes UTF-8. A number gets a '#' and
// std::to_string's six decimals, so 1.0 reads "#1.000000". Any other alternative reads "?", so an
// unexpected cell type shows up as a mismatch.
std::string Text(const XlsVariant& valoare) {
  if (const auto* text = std::get_if<std::u16string>(&valoare)) return zav::xls::WideToUtf8(*text);
  if (const auto* numar = std::get_if<double>(&valoare)) return "#" + std::to_string(*numar);
  return "?";
}

// Collects one column across all rows. The column number is 1-based, like the report's own
// numbering, and at() throws if a row is shorter.
std::vector<std::string> Coloana(const std::vector<RandRaport>& randuri, size_t coloana) {
  std::vector<std::string> valori;
  for (const RandRaport& rand : randuri) valori.push_back(Text(rand.at(coloana - 1)));
  return valori;
}

using Texte = std::vector<std::string>;

// A kind is found regardless of case and surrounding spaces: " ac " still yields AC, whose first
// data row is 11. FAIL() runs only if no exception is thrown, so an unknown kind that is quietly
// accepted fails the test.
TEST_F(RaportActeTest, KindsAreKnownInAnyCaseAndOthersRefused) {
  EXPECT_EQ(DefinitieRaportDupaTip(" ac ").primulRand, 11);
  EXPECT_EQ(DefinitieRaportDupaTip("Cu").titluDialog, "Raportare CU");
  try {
    DefinitieRaportDupaTip("AB");
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Tip de raport necunoscut.");
  }
}

// The AC list takes applicants from F_A_04 and F_AR_02 acts, but not from F_CU_05. The F_AR_02 act
// has no date, so the list is not limited by a period. Spellings differing only in case count
// once, whichever is kept. " Albu Ana" is trimmed. The act without NUMESOL adds nothing. That
// gives four entries, counting the "* INDIFFERENT *" one.
TEST_F(RaportActeTest, ApplicantsOfTheKindEachOnceInNameOrder) {
  dosar(1, "Construire");
  act("F_A_04", 1, "1", {2024, 3, 1}, {{"NUMESOL", "Ionescu Dan"}});
  act("F_A_04", 1, "2", {2024, 3, 2}, {{"NUMESOL", "  Albu Ana"}});
  act("F_AR_02", 1, "3", {}, {{"NUMESOL", "IONESCU DAN"}});
  act("F_A_04", 1, "4", {2024, 3, 3}, {{"NUMESOL", "Ștefan Ion"}});
  act("F_A_04", 1, "5", {2024, 3, 3}, {{"NUMESOL", "ștefan ion"}});
  act("F_A_04", 1, "6", {2024, 3, 4});
  act("F_CU_05", 1, "7", {2024, 3, 5}, {{"NUMESOL", "Certificat Doar"}});
  const std::vector<std::string> solicitanti = SolicitantiRaport(date(), DefinitieRaportDupaTip("AC"));
  ASSERT_EQ(solicitanti.size(), 4u);
  EXPECT_EQ(solicitanti[0], "* INDIFFERENT *");
  EXPECT_EQ(solicitanti[1], "Albu Ana");
  EXPECT_TRUE(solicitanti[2] == "IONESCU DAN" || solicitanti[2] == "Ionescu Dan") << solicitanti[2];
  // Case folding makes either spelling of the diacritic name acceptable, since only one of the two
  // survives.
  EXPECT_EQ(QString::fromStdString(solicitanti[3]).toCaseFolded(), QString("ștefan ion"));
}

// F_CU_05, F_CU_06 and F_CU_07_0 are CU acts, while F_CU_01 and F_A_04 are not. Both ends are
// inclusive: 01.03 and 31.03 are in, 29.02 and 01.04 are out, and a one-day period still holds its
// day. A period with no acts gives an empty vector, not an error.
TEST_F(RaportActeTest, ThePeriodIncludesBothEndsAndOnlyTheKindsActs) {
  dosar(1, "Informare");
  act("F_CU_05", 1, "10", {2024, 2, 29});
  act("F_CU_06", 1, "11", {2024, 3, 1});
  act("F_CU_07_0", 1, "12", {2024, 3, 31});
  act("F_CU_05", 1, "13", {2024, 4, 1});
  act("F_CU_05", 1, "14", {});  // without a date: never chosen
  act("F_CU_01", 1, "15", {2024, 3, 10});
  act("F_A_04", 1, "16", {2024, 3, 10});
  // Column 3 joins the act number and the date as "number / dd.MM.yyyy".
  EXPECT_EQ(Coloana(randuri("CU", perioada({2024, 3, 1}, {2024, 3, 31})), 3),
            (Texte{"11 / 01.03.2024", "12 / 31.03.2024"}));
  EXPECT_EQ(Coloana(randuri("CU", perioada({2024, 3, 31}, {2024, 3, 31})), 3), Texte{"12 / 31.03.2024"});
  EXPECT_TRUE(randuri("CU", perioada({2024, 5, 1}, {2024, 5, 31})).empty());
}

// By date, the two acts of 01.03 come first, the one without a number before "10". An empty number
// leaves column 3 as the bare date.
TEST_F(RaportActeTest, OrderByDateOrByTheNumbersText) {
  dosar(1, "Construire");
  act("F_A_04", 1, "9", {2024, 3, 2});
  act("F_A_04", 1, "10", {2024, 3, 1});
  act("F_A_04", 1, "10", {2024, 3, 3});
  act("F_A_04", 1, "", {2024, 3, 1});
  CriteriiRaport criterii = perioada({2024, 3, 1}, {2024, 3, 31});
  EXPECT_EQ(Coloana(randuri("AC", criterii), 3), (Texte{"01.03.2024", "10 / 01.03.2024", "9 / 02.03.2024", "10 / 03.03.2024"}));
  // By number, the numbers compare as text: "" < "10" < "9", so both "10" acts come before "9",
  // and the two "10" acts follow their dates. Column 1 still reads 1 to 4 in output order, which
  // shows it counts rows rather than act ids.
  criterii.dupaNumar = true;
  EXPECT_EQ(Coloana(randuri("AC", criterii), 3), (Texte{"01.03.2024", "10 / 01.03.2024", "10 / 03.03.2024", "9 / 02.03.2024"}));
  EXPECT_EQ(Coloana(randuri("AC", criterii), 1), (Texte{"#1.000000", "#2.000000", "#3.000000", "#4.000000"}));
}

// The act of dossier 99 has no dossier row, yet it is listed while no purpose is chosen: three
// rows.
TEST_F(RaportActeTest, PurposeAndApplicantChooseActs) {
  dosar(1, "Construire");
  dosar(2, " desfiintare ");
  act("F_A_04", 1, "1", {2024, 3, 1}, {{"NUMESOL", "Albu Ana"}});
  act("F_A_04", 2, "2", {2024, 3, 2}, {{"NUMESOL", "Ionescu Dan"}});
  act("F_AR_02", 99, "3", {2024, 3, 3}, {{"NUMESOL", "ionescu dan"}});  // its dossier is gone
  CriteriiRaport criterii = perioada({2024, 3, 1}, {2024, 3, 31});
  EXPECT_EQ(Coloana(randuri("AC", criterii), 3).size(), 3u);
  // The purpose "Desfiintare" matches the dossier type " desfiintare ", so the match ignores case
  // and surrounding spaces.
  criterii.scop = "Desfiintare";
  EXPECT_EQ(Coloana(randuri("AC", criterii), 3), Texte{"2 / 02.03.2024"});
  criterii.scop.clear();
  // The applicant matches "Ionescu Dan" and "ionescu dan" alike. With purpose Construire and this
  // applicant, no act meets both conditions, so the result is empty.
  criterii.solicitant = "IONESCU DAN";
  EXPECT_EQ(Coloana(randuri("AC", criterii), 3), (Texte{"2 / 02.03.2024", "3 / 03.03.2024"}));
  criterii.scop = "Construire";
  EXPECT_TRUE(randuri("AC", criterii).empty());
}

// More acts than one batch holds: they are read on a thread of their own while the rows before
// are handed on, and come in order, numbered on; a failure on either side reaches the caller.
TEST_F(RaportActeTest, ActsOfManyBatchesComeInOrderAndFailuresOfEitherSideReachTheCaller) {
  dosar(1, "Informare");
  // Three full batches and five more rows, so the last batch is partial and every batch boundary
  // is crossed.
  const int acte = static_cast<int>(3 * kRanduriPeLot + 5);
  // Each act i gets its own day, counted from 1 January 2024 by day number, so date order equals
  // creation order.
  const auto zi = [](int i) { return zav::db::Date::fromDayNumber(zav::db::Date{2024, 1, 1}.toDayNumber() + i); };
  for (int i = 0; i < acte; ++i) act("F_CU_05", 1, std::to_string(1000 + i), zi(i));
  const CriteriiRaport criterii = perioada({2024, 1, 1}, {2024, 12, 31});
  const std::vector<RandRaport> toate = randuri("CU", criterii);
  ASSERT_EQ(toate.size(), static_cast<size_t>(acte));
  // Row i must carry number i + 1 and its own act, so numbering continues across batches and no
  // batch is reordered or lost.
  for (int i = 0; i < acte; ++i) {
    EXPECT_EQ(Text(toate[i][0]), "#" + std::to_string(i + 1) + ".000000") << i;
    EXPECT_EQ(Text(toate[i][2]), std::to_string(1000 + i) + " / " + zi(i).toString()) << i;
  }

  // Counts how many times the row consumer is called. It throws on the second call.
  int loturi = 0;
  // The consumer receives each batch as spans. Its exception must reach the caller, and because
  // loturi ends at 2, no batch is delivered after the throw.
  EXPECT_THROW(CitesteRanduriRaport(date(), DefinitieRaportDupaTip("CU"), criterii, "Primaria", {},
                                    [&](std::span<const RandRaport>, std::span<const int>) {
                                      if (++loturi == 2) throw std::runtime_error("Raportul nu poate fi scris.");
                                    }),
               std::runtime_error);
  EXPECT_EQ(loturi, 2);

  // With the acts table removed, the read must fail with a DbError whose text names Acte.dbf.
  fs::remove(date() / "Acte.dbf");
  try {
    randuri("CU", criterii);
    FAIL() << "a missing table was read";
  } catch (const zav::db::DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Acte.dbf"), std::string::npos) << e.what();
  }
}

// An authorisation report has ten columns. The act number " 25 " and the name " Albu Ana " come
// out trimmed.
TEST_F(RaportActeTest, ColumnsOfAnAuthorisation) {
  dosar(1, "Construire");
  act("F_A_04", 1, " 25 ", {2024, 3, 1},
      {{"NUMESOL", " Albu Ana "}, {"STRSOL", "Str. Lunga"}, {"NRSOL", "5"}, {"SCSOL", "B"}, {"ETSOL", "2"},
       {"APSOL", "7"}, {"LOCSOL", "Brasov"}, {"JUDSOL", "Brasov"}, {"LOCIMOB", "Sacele"}, {"SATIMOB", "Baciu"},
       {"NRIMOB", "12"}, {"SCOPINV", "Casa P+1"}, {"OPERATIUNE", "nefolosit"}, {"VALOAREINV", "250000.5"},
       {"PROIECTANT", "SC Proiect SRL"}});
  // A one-day period of 01.03.2024 chooses the single act.
  const std::vector<RandRaport> r = randuri("AC", perioada({2024, 3, 1}, {2024, 3, 1}));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].size(), 10u);
  EXPECT_EQ(Coloana(r, 2), Texte{"Primaria Test"});
  EXPECT_EQ(Coloana(r, 3), Texte{"25 / 01.03.2024"});
  EXPECT_EQ(Coloana(r, 4), Texte{"Albu Ana"});
  // The applicant's address is assembled from street, number, staircase, floor, flat, locality and
  // county, with the labels and commas shown.
  EXPECT_EQ(Coloana(r, 5), Texte{"Str. Lunga nr. 5, sc. B, et. 2, ap. 7, Brasov, jud. Brasov"});
  EXPECT_EQ(Coloana(r, 6), Texte{"Casa P+1"});
  // The property's address lists the number, then the village, then the locality.
  EXPECT_EQ(Coloana(r, 7), Texte{"nr. 12, sat Baciu, Sacele"});
  // OPERATIUNE is ignored in an AC row: column 6 holds SCOPINV and column 8 the typed value.
  // Column 9 stays empty and column 10 holds the designer.
  EXPECT_EQ(Coloana(r, 8), Texte{"250000.5"});
  EXPECT_EQ(Coloana(r, 9), Texte{""});
  EXPECT_EQ(Coloana(r, 10), Texte{"SC Proiect SRL"});
}

// A certificate report has eight columns. Column 6 is OPERATIUNE when the act has one, and DENACT
// otherwise.
TEST_F(RaportActeTest, ColumnsOfACertificateAndThePurposeFallbacks) {
  dosar(1, "Operatiuni cadastrale");
  act("F_CU_05", 1, "1", {2024, 3, 1}, {{"OPERATIUNE", "Dezmembrare"}, {"DENACT", "Certificat"}});
  act("F_CU_06", 1, "2", {2024, 3, 2}, {{"DENACT", "Certificat de informare"}});
  const std::vector<RandRaport> r = randuri("CU", perioada({2024, 3, 1}, {2024, 3, 2}));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].size(), 8u);
  EXPECT_EQ(Coloana(r, 6), (Texte{"Dezmembrare", "Certificat de informare"}));
  // Without applicant address fields column 5 is empty, and column 8 is empty for both acts.
  EXPECT_EQ(Coloana(r, 5), (Texte{"", ""}));
  EXPECT_EQ(Coloana(r, 8), (Texte{"", ""}));
}

// The investment value is the text the clerk typed, trimmed, whatever it reads as.
TEST_F(RaportActeTest, TheInvestmentValueIsTheTextAsTyped) {
  dosar(1, "Construire");
  // Each pair is the value typed and the text expected in column 8. Only the spaces around " 5000
  // " go. Commas, dots and words stay as typed, and an empty value stays empty text.
  const std::pair<const char*, const char*> sume[] = {{"120000", "120000"}, {"99,5", "99,5"}, {" 5000 ", "5000"},
                                                      {"7", "7"},           {"1.500", "1.500"}, {"1.250.000", "1.250.000"},
                                                      {"120 mii lei", "120 mii lei"}, {"", ""}};
  // The numbers 10 to 17 all have two digits, so ordering by number as text keeps them in creation
  // order, and row i matches sume[i].
  int numar = 10;
  for (const auto& [suma, asteptat] : sume) act("F_A_04", 1, std::to_string(numar++), {2024, 3, 1}, {{"VALOAREINV", suma}});
  CriteriiRaport criterii = perioada({2024, 3, 1}, {2024, 3, 1});
  criterii.dupaNumar = true;
  const std::vector<RandRaport> r = randuri("AC", criterii);
  ASSERT_EQ(r.size(), std::size(sume));
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(Text(r[i][7]), sume[i].second) << sume[i].first;
}

// A workbook that records the cells and rows the report writes.
class WorkbookInregistrat : public zav::xls::test::TExcelFileStub {
 public:
  // Holds a reference to the adapter's list, so that list must outlive the workbook. When the flag
  // is set, OpenFile logs the call and then raises the engine's invalid-file error.
  explicit WorkbookInregistrat(std::vector<std::string>& apeluri, bool esueazaLaDeschidere)
      : apeluri_(apeluri), esueaza_(esueazaLaDeschidere) {}
  void OpenFile(const std::string& nume) override {
    apeluri_.push_back("OpenFile " + fs::path(nume).filename().string());
    if (esueaza_) zav::xls::RaiseXls(zav::xls::XlsMessage::InvalidFile, {nume});
  }
  // A single sheet that is always the active one, so the report writes into sheet 1.
  int GetActiveSheet() override { return 1; }
  int SheetCount() override { return 1; }
  void SetCellValue(int row, int col, const XlsVariant& value) override {
    apeluri_.push_back(std::to_string(row) + "," + std::to_string(col) + "=" + Text(value));
  }
  void InsertAndCopyRows(int first, int last, int dest, int count, bool) override {
    apeluri_.push_back("Insert " + std::to_string(first) + "-" + std::to_string(last) + ">" + std::to_string(dest) +
                       "x" + std::to_string(count));
  }
  void DeleteRows(int row, int count) override {
    apeluri_.push_back("Delete " + std::to_string(row) + "x" + std::to_string(count));
  }
  // A save into a stream writes the words "registrul salvat" there.
  void Save(bool, const std::string& nume, zav::xls::TXlsStream* flux, const zav::xls::XlsSaveStreamEvent&,
            const zav::xls::XlsSaveNameEvent&) override {
    // The log shows whether the save went to a stream or to a named file. A stream receives
    // kSalvat, so the saved report's file content proves the stream was used.
    apeluri_.push_back("Save " + (flux ? std::string("in flux") : fs::path(nume).filename().string()));
    if (flux) flux->Write(kSalvat.data(), kSalvat.size());
  }
  static constexpr std::string_view kSalvat = "registrul salvat";
  void CloseFile() override { apeluri_.push_back("CloseFile"); }

 private:
  std::vector<std::string>& apeluri_;
  bool esueaza_;
};

// Every workbook it creates shares one call list, and each takes the failure flag as it stands
// when that workbook is created.
class AdapterInregistrat : public zav::xls::TExcelAdapter {
 public:
  std::unique_ptr<zav::xls::TExcelFile> GetWorkbook() override {
    return std::make_unique<WorkbookInregistrat>(apeluri, esueazaLaDeschidere);
  }
  std::vector<std::string> apeluri;
  bool esueazaLaDeschidere = false;
};

// Records the path and folder of each open request instead of starting any program.
class LauncherInregistrat : public zav::os::ILauncher {
 public:
  QStringList deschise, foldere;
  void open(const QString& path, const QString& folder) override {
    deschise << path;
    foldere << folder;
  }
};

// Drops the first primele calls, clamped to the list size. Passing size() - 3 keeps only the last
// three calls.
std::vector<std::string> Fara(std::vector<std::string> apeluri, size_t primele) {
  return {apeluri.begin() + static_cast<std::ptrdiff_t>(std::min(primele, apeluri.size())), apeluri.end()};
}

// The first logged call, the OpenFile of the template, is dropped before comparing.
TEST_F(RaportActeTest, RowsGoIntoCopiesOfTheTemplateRowWhichIsRemoved) {
  AdapterInregistrat adapter;
  LauncherInregistrat launcher;
  TExportXLSModel model(adapter, launcher);
  zav::test::scrieFisier(s.dir / "sablon.xls", "x");
  ASSERT_TRUE(model.Deschide(s.dir / "sablon.xls"));
  const DefinitieRaport& cu = DefinitieRaportDupaTip("CU");
  // The CU template row is 10. Two rows give "Insert 10-10>10x2", two copies of row 10 at row 10.
  // The rows are then written into rows 10 and 11. The template row has moved to 10 + 2 = 12 and
  // is deleted. The institution name " Primaria X " is trimmed.
  ScrieRaport(model.XCell, cu, {" Primaria X ", "Brasov", {2024, 3, 1}, {2024, 3, 31}},
              {{1.0, u"a"}, {2.0, u"b"}});
  EXPECT_EQ(Fara(adapter.apeluri, 1),
            (std::vector<std::string>{"1,1=PRIMARIA", "1,3=Primaria X", "2,1=JUDETUL", "2,3=Brasov",
                                      "5,1=SITUATIA CERTIFICATELOR DE URBANISM EMISE",
                                      "6,1=in perioada 01.03.2024 - 31.03.2024", "Insert 10-10>10x2", "10,1=#1.000000",
                                      "10,2=a", "11,1=#2.000000", "11,2=b", "Delete 12x1"}));
  adapter.apeluri.clear();
  ASSERT_TRUE(model.Deschide(s.dir / "sablon.xls"));
  // With no rows, nothing is inserted, and AC's template row 11 is simply deleted.
  ScrieRaport(model.XCell, DefinitieRaportDupaTip("AC"), {"", "", {2024, 3, 1}, {2024, 3, 1}}, {});
  EXPECT_EQ(adapter.apeluri.back(), "Delete 11x1");
}

// Names are tried in order, starting at Rap0.xls.
TEST_F(RaportActeTest, TheReportTakesTheFirstFreeName) {
  const fs::path folder = s.dir / "temp";
  fs::create_directories(folder);
  EXPECT_EQ(TExportXLSModel::NumeRaport(folder), folder / "Rap0.xls");
  // A leftover Rap0.xls without a lock is deleted so its name can be reused.
  zav::test::scrieFisier(folder / "Rap0.xls", "vechi");
  EXPECT_EQ(TExportXLSModel::NumeRaport(folder), folder / "Rap0.xls");  // deleted to make room
  EXPECT_FALSE(fs::exists(folder / "Rap0.xls"));
  // A report still open in an office program keeps its name.
  zav::test::scrieFisier(folder / "Rap0.xls", "deschis");
  // A file named ".~lock.<name>#" beside the report marks it as open in an office suite: the
  // report is left untouched and its name is passed over.
  zav::test::scrieFisier(folder / ".~lock.Rap0.xls#", "un utilizator");
  EXPECT_EQ(TExportXLSModel::NumeRaport(folder), folder / "Rap1.xls");
  EXPECT_EQ(zav::test::citesteFisier(folder / "Rap0.xls"), "deschis");
  fs::remove(folder / "Rap0.xls");
  fs::remove(folder / ".~lock.Rap0.xls#");
  // Names that cannot be deleted are passed over; with none free there is no name.
  for (int n = 0; n <= 100; ++n) zav::test::scrieFisier(folder / ("Rap" + std::to_string(n) + ".xls") / "ocupat", "x");
  EXPECT_TRUE(TExportXLSModel::NumeRaport(folder).empty());
  fs::remove_all(folder / "Rap57.xls");
  EXPECT_EQ(TExportXLSModel::NumeRaport(folder), folder / "Rap57.xls");
}

// The dialog test shares the acts fixture and records messages, balloons, workbook calls and
// launches.
class RaportSelectTest : public RaportActeTest {
 protected:
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  AdapterInregistrat adapter;
  LauncherInregistrat launcher;
  // The report environment: the program and data folders, a temp folder under cache/TEMP where
  // reports are saved, and the institution and county names.
  MediuRaport mediu() const {
    const FoldereRulare& f = s.servicii.Foldere();
    return {f.ProgDir, f.DataDir, s.dir / "cache" / "TEMP", "Primaria Test", "Brasov"};
  }
  // Declared after the recorders it refers to, so they are constructed first and destroyed after
  // it. The environment is read through the lambda, not copied once.
  TRaportSelect dialog{{mesaje, baloane, adapter, launcher, [this] { return mediu(); }}};

  /// Shows the dialog of the AC report, active, with nothing said and nothing written yet.
  void deschideDialogAC() {
    // Clears earlier calls and balloons, so each case of a loop is judged only by what happens in
    // it.
    adapter.apeluri.clear();
    baloane.probleme.clear();
    dialog.Pregateste("AC");
    dialog.show();
    dialog.activateWindow();
    // Key and mouse input reaches the date boxes only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
};

TEST_F(RaportSelectTest, PreparesTheKindsCaptionPeriodAndLists) {
  dosar(1, "Informare");
  act("F_CU_05", 1, "1", {2024, 3, 1}, {{"NUMESOL", "Albu Ana"}});
  // The kind is given in lower case. The period defaults to the 30 days ending today, both dates
  // shown as dd.MM.yyyy. Ordering defaults to by date, there are six purposes with "* indiferent
  // *" first, and two applicants: the "any" entry and Albu Ana.
  dialog.Pregateste("cu");
  EXPECT_EQ(dialog.windowTitle(), "Raportare CU");
  EXPECT_EQ(dialog.PanaLaData->date(), QDate::currentDate());
  EXPECT_EQ(dialog.DeLaData->date(), QDate::currentDate().addDays(-30));
  EXPECT_EQ(dialog.DeLaData->text(), QDate::currentDate().addDays(-30).toString("dd.MM.yyyy"));
  EXPECT_TRUE(dialog.OrdonareData->isChecked());
  EXPECT_EQ(dialog.Scop->count(), 6);
  EXPECT_EQ(dialog.Scop->currentText(), "* indiferent *");
  EXPECT_EQ(dialog.Solicitant->count(), 2);
  EXPECT_EQ(dialog.Solicitant->itemText(1), "Albu Ana");
}

TEST_F(RaportSelectTest, APeriodThatEndsBeforeItStartsIsRefused) {
  dialog.Pregateste("AC");
  dialog.DeLaData->setDate(QDate(2024, 3, 2));
  dialog.PanaLaData->setDate(QDate(2024, 3, 1));
  // Starting on 02.03 and ending on 01.03 shows one warning. Since no workbook call is logged, the
  // check comes before the template is opened.
  QTest::mouseClick(dialog.CreazaB, Qt::LeftButton);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Atentie");
  EXPECT_EQ(mesaje.apeluri[0].text, "Data de inceput trebuie sa fie anterioara sau egala cu data de sfarsit.");
  EXPECT_EQ(mesaje.apeluri[0].tip, TipAtentie);
  EXPECT_TRUE(adapter.apeluri.empty());
}

TEST_F(RaportSelectTest, AReportIsSavedAndOpenedAndTheDialogCloses) {
  dosar(1, "Construire");
  const QDate azi = QDate::currentDate();
  // Dated today, so the act falls inside the default period.
  act("F_A_04", 1, "7", {azi.year(), azi.month(), azi.day()});
  const fs::path sablon = s.servicii.Foldere().ProgDir / "Poze/Rapoarte/RaportAC.xls";
  zav::test::scrieFisier(sablon, "sablonul utilizatorului");
  dialog.Pregateste("AC");
  dialog.show();
  QTest::mouseClick(dialog.CreazaB, Qt::LeftButton);
  // Google Test evaluates the streamed text only when the expectation fails, so mesaje.apeluri[0]
  // is read only when a message exists.
  EXPECT_TRUE(mesaje.apeluri.empty()) << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(adapter.apeluri.front(), "OpenFile RaportAC.xls");
  // AC's template row 11, with one row inserted, ends at row 12 and is deleted. The workbook is
  // then saved into a stream and closed.
  EXPECT_EQ(Fara(adapter.apeluri, adapter.apeluri.size() - 3),
            (std::vector<std::string>{"Delete 12x1", "Save in flux", "CloseFile"}));
  // The saved report is Rap0.xls in the temp folder, holding exactly what the stream received. The
  // launcher opens it with the program folder as its folder.
  EXPECT_EQ(zav::test::citesteFisier(mediu().tempSistem / "Rap0.xls"), WorkbookInregistrat::kSalvat);
  ASSERT_EQ(launcher.deschise.size(), 1);
  EXPECT_EQ(launcher.deschise[0].toStdString(), (mediu().tempSistem / "Rap0.xls").string());
  EXPECT_EQ(launcher.foldere[0].toStdString(), s.servicii.Foldere().ProgDir.string());
  EXPECT_EQ(zav::test::citesteFisier(sablon), "sablonul utilizatorului");  // an existing template is kept
}

// The period is typed as a clerk types it, after a click anywhere in each date, and is the
// period of the report; a day its month does not have makes no report.
TEST_F(RaportSelectTest, ThePeriodTypedAfterAClickIsThePeriodOfTheReport) {
  using zav::test::DatePart;
  // The act of 29.02.2024 falls in each valid period below, and the act of 02.04.2024 in none.
  dosar(1, "Construire");
  act("F_A_04", 1, "7", {2024, 2, 29});
  act("F_A_04", 1, "8", {2024, 4, 2});
  zav::test::scrieFisier(s.servicii.Foldere().ProgDir / "Poze/Rapoarte/RaportAC.xls", "sablon");
  struct Caz {
    DatePart parte;
    const char* dela;
    const char* pana;
    const char* perioada;  // nullptr: refused at the date that is not one
  };
  // Each case clicks into one part of both dates and types keys. "4032024" gives 04.03.2024. 31.04
  // fails because April has 30 days, and 29.02.2023 fails because 2023 is not a leap year.
  const Caz cazuri[] = {
      {DatePart::Day, "29022024", "31032024", "in perioada 29.02.2024 - 31.03.2024"},
      {DatePart::Month, "01022024", "01032024", "in perioada 01.02.2024 - 01.03.2024"},
      {DatePart::Year, "01.2.2024", "4032024", "in perioada 01.02.2024 - 04.03.2024"},
      {DatePart::Month, "01022024", "31042024", nullptr},
      {DatePart::Year, "29022023", "01032024", nullptr},
  };
  for (const Caz& c : cazuri) {
    SCOPED_TRACE(std::string(c.dela) + " - " + c.pana);
    deschideDialogAC();
    // Types into both ends in turn, each followed by Tab to leave the field.
    for (auto [data, taste] : {std::pair{dialog.DeLaData, c.dela}, std::pair{dialog.PanaLaData, c.pana}}) {
      zav::test::clickIn(*data, c.parte);
      zav::test::typeKeys(taste);
      QTest::keyClick(data, Qt::Key_Tab);
      // Once a refused date has raised its balloon, the other end is not typed, so the refused
      // field keeps the error.
      if (!c.perioada && !baloane.probleme.empty()) break;
    }
    // For a refused date, the click on Create raises a second balloon on the same control, and the
    // dialog stays open without touching a workbook.
    QTest::mouseClick(dialog.CreazaB, Qt::LeftButton);
    if (!c.perioada) {
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_TRUE(adapter.apeluri.empty());
      ASSERT_EQ(baloane.probleme.size(), 2u);
      EXPECT_TRUE(baloane.probleme[1].mesaj.contains(" nu este o data: "));
      EXPECT_EQ(baloane.probleme[1].control, baloane.probleme[0].control);
      dialog.reject();
      continue;
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The period row, row 6, shows the typed dates as dd.MM.yyyy. One "Insert" call means the
    // report held exactly the one act.
    EXPECT_NE(std::find(adapter.apeluri.begin(), adapter.apeluri.end(), std::string("6,1=") + c.perioada),
              adapter.apeluri.end());
    // The act of 29.02.2024 falls in each period, that of 02.04.2024 in none.
    EXPECT_EQ(std::count_if(adapter.apeluri.begin(), adapter.apeluri.end(),
                            [](const std::string& a) { return a.starts_with("Insert "); }),
              1);
  }
}

// Every row of the date box's table, in either end of the period: the period of the report is the
// date the clerk meant, and a date refused at its field makes no report.
TEST_F(RaportSelectTest, EveryWayOfTypingEitherEndIsThePeriodOfTheReport) {
  // No acts are inserted here: each report only needs its header, where row 6 shows the period.
  zav::test::scrieFisier(s.servicii.Foldere().ProgDir / "Poze/Rapoarte/RaportAC.xls", "sablon");
  for (bool inceput : {true, false}) {
    for (const auto& tip : zav::test::dateBoxRows()) {
      for (const zav::test::DateBoxRow& rand : tip) {
        SCOPED_TRACE(std::string(inceput ? "DeLaData, " : "PanaLaData, ") + rand.what);
        deschideDialogAC();
        zav::widgets::ZvDateEdit* data = inceput ? dialog.DeLaData : dialog.PanaLaData;
        zav::widgets::ZvDateEdit* celalalt = inceput ? dialog.PanaLaData : dialog.DeLaData;
        // Rows of the table that do not apply to this date box are skipped.
        if (!rand.isFor(*data)) continue;
        // The other end is set far out, 31.12.2099 or 01.01.1900, so any date kept by the row
        // still gives a valid period.
        celalalt->setDate(inceput ? QDate(2099, 12, 31) : QDate(1900, 1, 1));
        // Every row acts on a box that starts at 15.03.2024.
        data->setDate(QDate(2024, 3, 15));
        rand.act(*data);
        const bool refuzat = rand.kept == nullptr;
        EXPECT_EQ(baloane.probleme.size(), static_cast<std::size_t>(rand.refusals)) << "the balloons at the field";
        // Focus stays on the field only when its text was refused. An accepted date lets Tab move
        // on.
        EXPECT_EQ(QApplication::focusWidget() == data, refuzat) << "Tab leaves a date, not a text that is none";
        QTest::mouseClick(dialog.CreazaB, Qt::LeftButton);
        if (refuzat) {
          EXPECT_TRUE(dialog.isVisible());
          EXPECT_TRUE(adapter.apeluri.empty());
          ASSERT_FALSE(baloane.probleme.empty());
          // The last balloon, raised by Create, points at the refused field.
          EXPECT_EQ(baloane.probleme.back().control, data);
          EXPECT_TRUE(baloane.probleme.back().mesaj.contains(" nu este o data: "));
          dialog.reject();
          continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The kept date must appear as the typed end of the period in row 6.
        const std::string perioada = inceput ? std::string("in perioada ") + rand.kept + " - 31.12.2099"
                                             : std::string("in perioada 01.01.1900 - ") + rand.kept;
        EXPECT_NE(std::find(adapter.apeluri.begin(), adapter.apeluri.end(), "6,1=" + perioada), adapter.apeluri.end())
            << perioada;
        // Closes the dialog if it is still shown, so the next row starts from deschideDialogAC
        // with a hidden dialog.
        if (dialog.isVisible()) dialog.reject();
      }
    }
  }
}

// What the engine says of a file it refuses, in its own words.
std::string TextulMotorului(const std::string& fisier) {
  try {
    zav::xls::RaiseXls(zav::xls::XlsMessage::InvalidFile, {fisier});
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TEST_F(RaportSelectTest, AFailureIsShownInRomanianWithTheEnginesTextTheWorkbookClosedAndTheDialogStaysOpen) {
  // A template file exists, but the recording workbook refuses to open it.
  const fs::path sablon = s.servicii.Foldere().ProgDir / "Poze/Rapoarte/RaportCU.xls";
  zav::test::scrieFisier(sablon, "x");
  adapter.esueazaLaDeschidere = true;
  dialog.Pregateste("CU");
  dialog.show();
  QTest::mouseClick(dialog.CreazaB, Qt::LeftButton);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare la crearea raportului");
  // The message joins a Romanian sentence, the template path and the engine's own text, separated
  // by "\r\n". The dialog stays open and nothing is launched.
  EXPECT_EQ(mesaje.apeluri[0].text.toStdString(), "Modelul de raport Excel nu poate fi deschis:\r\n" + sablon.string() +
                                                      "\r\n" + TextulMotorului(sablon.string()));
  EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(launcher.deschise.isEmpty());
}

// With every name from Rap0.xls to Rap100.xls taken by a report still open elsewhere, nothing is
// saved: the clerk is told so and the dialog stays open for another try.
TEST_F(RaportSelectTest, WithoutAFreeNameTheFailureIsShownAndTheDialogStaysOpen) {
  dosar(1, "Construire");
  const QDate azi = QDate::currentDate();
  act("F_A_04", 1, "7", {azi.year(), azi.month(), azi.day()});
  zav::test::scrieFisier(s.servicii.Foldere().ProgDir / "Poze/Rapoarte/RaportAC.xls", "sablon");
  const fs::path rapoarte = mediu().tempSistem;
  // Both the report and its lock exist for each of the 101 names, so NumeRaport finds none free.
  for (int n = 0; n <= 100; ++n) {
    const std::string nume = "Rap" + std::to_string(n) + ".xls";
    zav::test::scrieFisier(rapoarte / nume, "raport deschis");
    zav::test::scrieFisier(rapoarte / (".~lock." + nume + "#"), "alt utilizator");
  }
  dialog.Pregateste("AC");
  dialog.show();
  QTest::mouseClick(dialog.CreazaB, Qt::LeftButton);
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare la crearea raportului");
  EXPECT_TRUE(mesaje.apeluri[0].text.startsWith("Raportul nu poate fi salvat: fisierele Rap0.xls ... Rap100.xls"))
      << mesaje.apeluri[0].text.toStdString();
  EXPECT_EQ(mesaje.apeluri[0].tip, TipEroare);
  // Nothing is saved, yet "CloseFile" is the last call, so the workbook is closed after the
  // failure. Rap0.xls keeps its earlier content.
  EXPECT_TRUE(std::none_of(adapter.apeluri.begin(), adapter.apeluri.end(),
                           [](const std::string& apel) { return apel.starts_with("Save"); }));
  EXPECT_EQ(adapter.apeluri.back(), "CloseFile");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(launcher.deschise.isEmpty());
  EXPECT_EQ(zav::test::citesteFisier(rapoarte / "Rap0.xls"), "raport deschis");
}

}  // namespace

namespace {

// The templates the program carries: the header labels, the title, the row of column numbers
// right above the template row, the template row's formats, and the signatures below it; the
// template row's cells and the workbook's default font name the one font the rows are measured
// with, 9 point DejaVu Sans.
TEST(SabloaneRapoarte, TheProgramCarriesTemplatesShapedAsTheReportsNeed) {
  // Checks the template carried inside the program for each kind.
  zav::test::TempDir dir;
  for (const char* tip : {"AC", "CU"}) {
    const DefinitieRaport& raport = DefinitieRaportDupaTip(tip);
    const fs::path fisier = dir / (raport.resursa + ".xls");
    // Writes the embedded "MODEL" resource to a file, which must equal the template in the source
    // tree byte for byte.
    ResursaInFisier("MODEL", raport.resursa, fisier);
    EXPECT_EQ(zav::test::citesteFisier(fisier),
              zav::test::citesteFisier(fs::path(ZAV4_SOURCE_DIR) / "resources/reports" / (raport.resursa + ".xls")));
    QProcess xlrd;
    // xlrd prints the header cells, then the column count and whether the row above the template
    // row reads "1" to ncols, then the template row's first format, its column B type and the cell
    // two rows below, then whether the title row is merged across all columns and the warning
    // count, and finally the fonts.
    xlrd.start("/usr/bin/python3", {"-c", R"(import sys, io, xlrd
log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=log)
sheet = book.sheet_by_index(0)
row = int(sys.argv[2]) - 1
fmt = lambda r, c: book.format_map[book.xf_list[sheet.cell_xf_index(r, c)].format_key].format_str
print(sheet.cell_value(0, 0), sheet.cell_value(1, 0), sheet.cell_value(4, 0), sep='|')
print(sheet.ncols, [sheet.cell_value(row - 1, c) for c in range(sheet.ncols)] == [str(c + 1) for c in range(sheet.ncols)])
print(fmt(row, 0), sheet.cell_type(row, 1), sheet.cell_value(row + 2, 1))
print((4, 5, 0, sheet.ncols) in sheet.merged_cells, log.getvalue().count('WARNING'))
font = lambda c: book.font_list[book.xf_list[sheet.cell_xf_index(row, c)].font_index]
print(book.font_list[0].name, book.font_list[0].height, set((font(c).name, font(c).height) for c in range(sheet.ncols)))
)", QString::fromStdString(fisier.string()), QString::number(raport.primulRand)});
    // Waits at most 30 seconds. A Python process that has not ended fails the test.
    ASSERT_TRUE(xlrd.waitForFinished(30000));
    // AC has 10 columns and CU has 8, matching the row widths read earlier. Type 6 is a blank cell
    // in xlrd. A height of 180 in twentieths of a point is 9 points.
    const std::string asteptat = "PRIMARIA|JUDETUL|" + raport.titlu + "\n" + (raport.tip == "AC" ? "10" : "8") +
                                 " True\n0 6 Intocmit,\nTrue 0\n" + "DejaVu Sans 180 {('DejaVu Sans', 180)}\n";
    EXPECT_EQ(xlrd.readAllStandardOutput().toStdString(), asteptat) << xlrd.readAllStandardError().toStdString();
  }
}

}  // namespace

namespace {

// Every picker returns an empty path. The report items tested here never ask for a file.
class DialoguriNefolosite : public IDialoguriFisiere {
 public:
  QString AlegeFolder(QWidget*, const QString&) override { return {}; }
  QString FisierDeDeschis(QWidget*, const QString&, const QString&) override { return {}; }
  QString FisierDeSalvat(QWidget*, const QString&, const QString&) override { return {}; }
};

// The main window's "Lista A.C." and "Lista C.U." run the reports and show their failures.
class ListeFereastraPrincipalaTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the forms that form3 takes by reference are already
  // built when it is constructed.
  zav::registry::test::ServiciiDeTest s;
  MesajeInregistrate mesaje;
  ProblemeInregistrate baloane;
  DialoguriNefolosite dialoguri;
  LauncherInregistrat launcher;
  TContor contor;
  TForm4 form4{s.servicii, mesaje, baloane, dialoguri};
  TForm5 form5;
  TForm6 form6{s.servicii, mesaje, dialoguri, contor};
  TLogView logView;
  TForm3 form3{{s.servicii, mesaje, launcher, form4, form5, form6, logView, contor}};
};

TEST_F(ListeFereastraPrincipalaTest, TheReportItemsRunTheirKindAndShowFailures) {
  std::vector<std::string> cerute;
  // The callback stands in for running a report. It records each kind and throws for CU.
  form3.SeteazaRapoarte([&cerute](const std::string& tip) {
    cerute.push_back(tip);
    if (tip == "CU") throw std::runtime_error("Tabelul Acte.dbf nu poate fi citit.");
  });
  ASSERT_TRUE(form3.ListaAC->isEnabled());
  EXPECT_EQ(form3.ListaAC->text(), "Lista A.C.");
  // The AC item passes "AC" and, with no exception, shows nothing.
  form3.ListaAC->trigger();
  EXPECT_TRUE(mesaje.apeluri.empty());
  // The CU exception is caught and shown as one error titled "Eroare raport C.U.", with the
  // exception's text and only an OK button.
  form3.ListaCU->trigger();
  EXPECT_EQ(cerute, (std::vector<std::string>{"AC", "CU"}));
  ASSERT_EQ(mesaje.apeluri.size(), 1u);
  EXPECT_EQ(mesaje.apeluri[0].titlu, "Eroare raport C.U.");
  EXPECT_EQ(mesaje.apeluri[0].text, "Tabelul Acte.dbf nu poate fi citit.");
  EXPECT_EQ(mesaje.apeluri[0].butoane, ButonOK);
}

}  // namespace

namespace {

// Acts saved through the act store, as the act editor saves them.
TEST(RapoarteDinDepozit, ListTheCertificatesAndPermitsSavedThroughTheActStore) {
  zav::registry::test::ServiciiDeTest s;
  // Writes the acts through the act store, as the act editor saves them, and expects 16 of them.
  ASSERT_EQ(zav::test::ScrieActeRaport(s.servicii, {2026, 3, 15}), 16);
  CriteriiRaport criterii;
  // A period of 13.02.2026 to 15.03.2026 chooses five certificates and three permits.
  criterii.dela = {2026, 2, 13};
  criterii.pana = {2026, 3, 15};
  const std::vector<RandRaport> cu = RanduriRaport(s.date(), DefinitieRaportDupaTip("CU"), criterii, "Primaria Brașov");
  ASSERT_EQ(cu.size(), 5u);
  // Names are shown as stored: "popescu ion" and "Popescu Ion" are two rows.
  EXPECT_EQ(Coloana(cu, 4), (Texte{"Albu Ioana", "popescu ion", "Țânțăreanu Mircea", "Ștefănescu Ana", "Popescu Ion"}));
  EXPECT_EQ(Text(cu[3][4]), "Str. Lungă nr. 4, Săcele, jud. Brașov");
  EXPECT_EQ(Text(cu[3][5]), "Dezmembrare teren");
  EXPECT_EQ(Text(cu[3][6]), "Str. Câmpului nr. 11, Săcele");
  const std::vector<RandRaport> ac = RanduriRaport(s.date(), DefinitieRaportDupaTip("AC"), criterii, "Primaria Brașov");
  ASSERT_EQ(ac.size(), 3u);
  // Investment values keep the clerk's commas and dots.
  EXPECT_EQ(Coloana(ac, 8), (Texte{"12000,50", "1.250.000", "450000"}));
  EXPECT_EQ(Coloana(ac, 6), (Texte{"Desființare anexă", "Hală depozitare", "Locuință P+1E"}));
  criterii.scop = "Regularizare";
  // The purpose "Regularizare" leaves one permit, whose applicant is a company. The institution
  // name is not needed for this column.
  EXPECT_EQ(Coloana(RanduriRaport(s.date(), DefinitieRaportDupaTip("AC"), criterii, ""), 4), Texte{"SC Construct SRL"});
  // Both spellings of one applicant are one name of the list.
  EXPECT_EQ(SolicitantiRaport(s.date(), DefinitieRaportDupaTip("CU")).size(), 5u);
}

}  // namespace

namespace {

// Runs python3 with the script and its arguments for at most 60 seconds. It returns standard
// output followed by standard error, so a Python failure appears in the compared text. A timeout
// returns a fixed sentence that matches nothing expected.
std::string RuleazaPython(const QString& script, const QStringList& argumente) {
  QProcess python;
  python.start("/usr/bin/python3", QStringList{"-c", script} + argumente);
  if (!python.waitForFinished(60000)) return "python nu a terminat";
  return python.readAllStandardOutput().toStdString() + python.readAllStandardError().toStdString();
}

// The reports made with the workbook engine, from acts saved through the act store, read back
// by python3-xlrd and by LibreOffice.
TEST(RapoarteInRegistru, TheWorkbooksHoldTheHeaderAndOneTypedRowPerAct) {
  // Uses the real workbook engine, so the files are genuine .xls workbooks.
  zav::registry::test::ServiciiDeTest s;
  zav::test::ScrieActeRaport(s.servicii, {2026, 3, 15});
  zav::xls::TXLSAdapter adapter;
  LauncherInregistrat launcher;
  const MediuRaport mediu{s.servicii.Foldere().ProgDir, s.date(), s.dir / "TEMP", "Primăria Municipiului Brașov",
                          "Brașov"};
  CriteriiRaport criterii;
  criterii.dela = {2026, 2, 13};
  criterii.pana = {2026, 3, 15};
  std::vector<fs::path> rapoarte;
  for (const char* tip : {"CU", "AC"}) {
    TExportXLSModel model(adapter, launcher);
    CreeazaRaport(DefinitieRaportDupaTip(tip), criterii, mediu, model);
    rapoarte.push_back(model.FisierRaport());
    // The first report stays open in an office program while the second is made.
    zav::test::scrieFisier(mediu.tempSistem / (".~lock." + model.FisierRaport().filename().string() + "#"), "");
  }
  ASSERT_EQ(rapoarte[0], mediu.tempSistem / "Rap0.xls");
  ASSERT_EQ(rapoarte[1], mediu.tempSistem / "Rap1.xls");
  // For each file, prints header cells A1, C1, C2 and A6, then every row whose column A is a
  // number, as type:value cells, then the row count, the last row's column B and the warning
  // count.
  const std::string citit = RuleazaPython(R"(import sys, io, xlrd
for name in sys.argv[1:]:
    log = io.StringIO()
    book = xlrd.open_workbook(name, formatting_info=True, logfile=log)
    sheet = book.sheet_by_index(0)
    print(sheet.cell_value(0, 0), sheet.cell_value(0, 2), sheet.cell_value(1, 2), sheet.cell_value(5, 0), sep='|')
    for r in range(sheet.nrows):
        if sheet.cell_type(r, 0) == xlrd.XL_CELL_NUMBER:
            row = [sheet.cell(r, c) for c in range(sheet.ncols)]
            print(r + 1, '|'.join('%d:%s' % (cell.ctype, cell.value) for cell in row))
    print('last', sheet.nrows, sheet.cell_value(sheet.nrows - 1, 1), log.getvalue().count('WARNING'))
)", {QString::fromStdString(rapoarte[0].string()), QString::fromStdString(rapoarte[1].string())});
  // Type 2 is a number, 1 is text and 6 is blank. The first CU row is row 10, and its eighth
  // column is blank.
  const std::string cu =
      "PRIMARIA|Primăria Municipiului Brașov|Brașov|in perioada 13.02.2026 - 15.03.2026\n"
      "10 2:1.0|1:Primăria Municipiului Brașov|1:12 / 09.03.2026|1:Albu Ioana|1:Str. Morii nr. 7, Ghimbav, jud. Brașov|"
      "1:Desființare anexă|1:Str. Câmpului nr. 14, Ghimbav|6:\n";
  EXPECT_NE(citit.find(cu), std::string::npos) << citit;
  // CU's five rows fill rows 10 to 14. The template row is deleted, and the signatures end up at
  // 10 + 5 + 1 = 16, one blank row after the last act.
  EXPECT_NE(citit.find("14 2:5.0|"), std::string::npos) << citit;
  EXPECT_EQ(citit.find("15 2:"), std::string::npos) << citit;
  EXPECT_NE(citit.find("last 16 Intocmit, 0\n"), std::string::npos) << citit;
  // The permits: the investment value as the clerk typed it.
  EXPECT_NE(citit.find("|1:12000,50|6:|1:SC Arhitect Proiect SRL\n"), std::string::npos) << citit;
  EXPECT_NE(citit.find("|1:1.250.000|6:|1:SC Arhitect Proiect SRL\n"), std::string::npos) << citit;
  // AC's three rows fill rows 11 to 13, so its signatures are at 11 + 3 + 1 = 15.
  EXPECT_NE(citit.find("last 15 Intocmit, 0\n"), std::string::npos) << citit;

  // LibreOffice opens them and shows the same cells, the investment values as typed.
  QProcess office;
  zav::test::TempDir profil;
  // LibreOffice runs headless with its own profile folder and converts both workbooks to CSV with
  // ';' between fields, writing Rap0.csv and Rap1.csv into the test folder.
  office.start("soffice", {"-env:UserInstallation=file://" + QString::fromStdString(profil.str()), "--headless",
                           "--norestore", "--convert-to", "csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,true,true",
                           "--outdir", QString::fromStdString(s.dir.str()),
                           QString::fromStdString(rapoarte[0].string()), QString::fromStdString(rapoarte[1].string())});
  // Waits up to two minutes for the conversion.
  ASSERT_TRUE(office.waitForFinished(120000));
  const std::string csv = zav::test::citesteFisier(s.dir / "Rap0.csv");
  EXPECT_NE(csv.find("\n1;Primăria Municipiului Brașov;12 / 09.03.2026;Albu Ioana;"), std::string::npos) << csv;
  // A blank row, then the signature row with "Intocmit," and "Arhitect sef,".
  EXPECT_NE(csv.find("\n;;;;;;;\n;Intocmit,;;;;Arhitect sef,;;"), std::string::npos) << csv;
  EXPECT_NE(csv.find("5;Primăria Municipiului Brașov;"), std::string::npos) << csv;
  const std::string ac = zav::test::citesteFisier(s.dir / "Rap1.csv");
  for (const char* valoare : {";12000,50;", ";1.250.000;", ";450000;"}) EXPECT_NE(ac.find(valoare), std::string::npos) << ac;
}

}  // namespace

namespace {

// Reports made by the workbook engine into the templates the program carries.
class RaportInSablonTest : public RaportActeTest {
 protected:
  /// The AC report of 1 March 2024, saved; its file.
  fs::path RaportAC() {
    // Creates the AC report for 1 March 2024, ordered by number, with the real engine, and returns
    // the path of the saved file.
    zav::xls::TXLSAdapter adapter;
    LauncherInregistrat launcher;
    TExportXLSModel model(adapter, launcher);
    CriteriiRaport criterii = perioada({2024, 3, 1}, {2024, 3, 1});
    criterii.dupaNumar = true;
    CreeazaRaport(DefinitieRaportDupaTip("AC"), criterii,
                  {s.servicii.Foldere().ProgDir, date(), s.dir / "TEMP", "Primăria Brașov", "Brașov"}, model);
    return model.FisierRaport();
  }
};

// Every form of an investment value is written as the text the clerk typed, trimmed: a text
// cell, whatever it reads as. Read back by python3-xlrd.
TEST_F(RaportInSablonTest, InvestmentValuesAreTheTextsAsTyped) {
  dosar(1, "Construire");
  // Each pair is the typed value and the expected xlrd type:value. Type 1 is text. An empty value
  // gives type 0, an empty cell rather than empty text.
  const std::pair<const char*, const char*> sume[] = {
      {"450000", "1:450000"},         {"12000,50", "1:12000,50"},  {"12000.5", "1:12000.5"},
      {" 99,5 ", "1:99,5"},           {",75", "1:,75"},            {"7.", "1:7."},
      {"5000", "1:5000"},             {"7", "1:7"},                {"1.500", "1:1.500"},
      {"1.250.000", "1:1.250.000"},   {"1,250", "1:1,250"},        {"120 mii lei", "1:120 mii lei"},
      {"1250 lei", "1:1250 lei"},     {"", "0:"},
  };
  // Numbers 10 to 23 all have two digits, so ordering by number as text keeps creation order.
  int numar = 10;
  for (const auto& [suma, asteptat] : sume)
    act("F_A_04", 1, std::to_string(numar++), {2024, 3, 1}, {{"VALOAREINV", suma}});
  // Reads column H (index 7) from row index 10 onward, which is row 11, AC's first data row, one
  // line per act.
  const std::string citit = RuleazaPython(R"(import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for r in range(10, 10 + int(sys.argv[2])):
    cell = sheet.cell(r, 7)
    print('%d:%s' % (cell.ctype, cell.value))
)", {QString::fromStdString(RaportAC().string()), QString::number(std::size(sume))});
  std::string asteptat;
  for (const auto& [suma, valoare] : sume) asteptat += std::string(valoare) + "\n";
  EXPECT_EQ(citit, asteptat);
}

}  // namespace
