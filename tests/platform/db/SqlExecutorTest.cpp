/*
 * Drives the SQL executor through SqlFolder, which runs statements on DBF tables in its folder and
 * can return one result column as texts. The SqlActs fixture creates Acte.dbf and inserts five
 * acts through parameterised INSERTs. Its ids helper selects IDACT with whatever clause is
 * appended, so an empty clause gives file order. Tests cover NULL and blank values in conditions,
 * typed and named parameters, ordering, aggregates over empty sets, UPDATE and DELETE row counts,
 * table and column name matching, refused statements, undoing failed writes and transactions, and
 * dates stored as zeros.
 */
#include "SqlExecutor.h"

#include <gtest/gtest.h>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "SqlTestSupport.h"

namespace {

using namespace zav::db;
using zav::db::test::params;
using zav::db::test::SqlFolder;
using Texts = std::vector<std::string>;

/// A small act table: ids, dossier, code, a text that may be blank, a date.
class SqlActs : public ::testing::Test {
 protected:
  SqlFolder db;

  void SetUp() override {
    // addAct never fills NotResp, so it stays NULL in every row until an UPDATE sets it.
    db.exec(
        "CREATE TABLE \"Acte.dbf\" (IDACT DECIMAL(10,0), IDDOS DECIMAL(10,0), "
        "TIPACT CHAR(12), DESCR_OP CHAR(254), DATAACT DATE, NotResp DATE)");
    addAct(1, 10, "F_CU_01", "abc", Date{2024, 3, 1});
    // Act 2 gets an empty text and act 3 only blanks; both read back as NULL, like the missing
    // value of act 4.
    addAct(2, 10, "F_CU_05", "", Date{2024, 3, 5});
    addAct(3, 20, "F_CU_01", "   ", Date{2024, 2, 1});
    addAct(4, 20, "F_A_04", Value::null(), Value::null());
    // Act 5 differs from act 1 only by trailing blanks, so comparisons with 'abc' match both.
    addAct(5, 10, "F_CU_01", "abc   ", Date{2023, 12, 31});
  }

  // Each insert must report exactly one row; the placeholders :TIP, :D and :DATA differ from the
  // column names, so values bind by placeholder name, not by column.
  void addAct(int id, int dossier, const char* code, Value descr, Value date) {
    EXPECT_EQ(
        db.exec(
            "INSERT INTO \"Acte.dbf\" (IDACT, IDDOS, TIPACT, DESCR_OP, DATAACT) "
            "VALUES (:IDACT, :IDDOS, :TIP, :D, :DATA)",
            params(
                {{"IDACT", id}, {"IDDOS", dossier}, {"TIP", code}, {"D", descr}, {"DATA", date}})),
        1);
  }

  Texts ids(const std::string& where, const SqlParameters& parameters = {}) {
    // Takes column 0 of the result as texts, with the given parameters bound.
    return db.column("SELECT IDACT FROM \"Acte.dbf\" " + where, 0, parameters);
  }
};

// Blank CHAR fields read as NULL; a comparison with NULL is never true.
TEST_F(SqlActs, NullAndBlankInConditions) {
  struct Case {
    const char* where;
    Texts ids;
  };
  // NOT DESCR_OP='abc' finds nothing: acts 1 and 5 are equal, and for the NULL rows the comparison
  // is unknown, which NOT leaves unknown, so only the OR with IDACT=4 brings act 4 back. Text
  // values compare case-sensitively, so 'f_cu_01' matches none, while IDACT>=4.5 compares as
  // decimals and finds only act 5.
  const Case cases[] = {
      {"WHERE DESCR_OP<>''", {"1", "5"}},
      {"WHERE DESCR_OP=''", {}},
      {"WHERE DESCR_OP IS NULL", {"2", "3", "4"}},
      {"WHERE DESCR_OP IS NOT NULL", {"1", "5"}},
      {"WHERE DESCR_OP=NULL", {}},
      {"WHERE DESCR_OP<>NULL", {}},
      {"WHERE NOT DESCR_OP='abc'", {}},
      {"WHERE NOT (DESCR_OP='abc') OR IDACT=4", {"4"}},
      {"WHERE DESCR_OP='abc'", {"1", "5"}},
      {"WHERE DESCR_OP='abc    '", {"1", "5"}},
      {"WHERE DATAACT IS NULL", {"4"}},
      {"WHERE NOTRESP IS NOT NULL", {}},
      {"WHERE DATAACT<>'01.03.2024'", {"2", "3", "5"}},
      {"WHERE IDACT>3 OR DATAACT>='05.03.2024'", {"2", "4", "5"}},
      {"WHERE (IDDOS=10 AND TIPACT='F_CU_01') OR IDACT=-1", {"1", "5"}},
      {"WHERE tipact = 'f_cu_01'", {}},
      {"WHERE IDACT<=2 AND NOT IDDOS<>10", {"1", "2"}},
      {"WHERE 1=1 AND IDACT>=4.5", {"5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(c.where), c.ids) << c.where;
}

TEST_F(SqlActs, TypedParameters) {
  // The double 10.0 matches the DECIMAL(10,0) column by value.
  EXPECT_EQ(
      ids("WHERE IDDOS=:IDDOS AND TIPACT=:TIP", params({{"IDDOS", 10.0}, {"TIP", "F_CU_01"}})),
      (Texts{"1", "5"}));
  // Both bounds are inclusive: act 1 on 1 March and act 3 on 1 February are found, and act 2 on 5
  // March is not.
  EXPECT_EQ(ids("WHERE DATAACT>=:DELA AND DATAACT<=:PANA",
                params({{"DELA", Date{2024, 2, 1}}, {"PANA", Date{2024, 3, 1}}})),
            (Texts{"1", "3"}));
  // The minus applies to the parameter's value: -(-2) is 2.
  EXPECT_EQ(ids("WHERE IDACT=-:P", params({{"P", -2}})), Texts{"2"});
  // A parameter names ignore case; an unset one is refused by name.
  EXPECT_EQ(ids("WHERE IDACT=:id", params({{"ID", 4}})), Texts{"4"});
  // The missing :IDDOS must raise DbError; reaching FAIL means the statement ran without it.
  try {
    ids("WHERE IDDOS=:IDDOS");
    FAIL();
  } catch (const DbError& error) {
    EXPECT_STREQ(error.what(), "Parametrul :IDDOS nu are valoare.");
  }
}

TEST_F(SqlActs, OrderByColumnsNullsFirstDescendingAndFileOrder) {
  EXPECT_EQ(ids(""), (Texts{"1", "2", "3", "4", "5"}));
  // NULL sorts first: act 4, then 31.12.2023 (5), 01.02.2024 (3), 01.03.2024 (1) and 05.03.2024
  // (2); DESC reverses the whole list, so the NULL goes last.
  EXPECT_EQ(ids("ORDER BY DATAACT"), (Texts{"4", "5", "3", "1", "2"}));
  EXPECT_EQ(ids("ORDER BY DATAACT DESC"), (Texts{"2", "1", "3", "5", "4"}));
  EXPECT_EQ(ids("ORDER BY IDDOS DESC, IDACT"), (Texts{"3", "4", "1", "2", "5"}));
  EXPECT_EQ(ids("ORDER BY IDDOS ASC, IDACT DESC"), (Texts{"5", "2", "1", "4", "3"}));
  // Blank texts are NULL and come first (2, 3, 4 by IDACT); the two 'abc' values then tie, and
  // IDACT orders them.
  EXPECT_EQ(ids("ORDER BY DESCR_OP, IDACT"), (Texts{"2", "3", "4", "1", "5"}));
  // Equal keys keep file order.
  EXPECT_EQ(ids("ORDER BY TIPACT"), (Texts{"4", "1", "3", "5", "2"}));
}

TEST_F(SqlActs, MaxAndCountGiveOneRowAlsoOverNoRows) {
  ResultSet max = db.select("SELECT MAX(IDACT) AS MAXID FROM \"Acte.dbf\" WHERE IDDOS=10");
  ASSERT_EQ(max.rowCount(), 1u);
  EXPECT_EQ(max.columns()[0].field.name, "MAXID");
  // Act 5 has the largest IDACT in dossier 10.
  EXPECT_EQ(max.value(0, 0), Value(5));
  // No row is in dossier 99, yet MAX still yields one row, whose value is NULL and reads as 0 when
  // taken as a number.
  ResultSet none = db.select("SELECT MAX(IDACT) AS MAXID FROM \"Acte.dbf\" WHERE IDDOS=99");
  ASSERT_EQ(none.rowCount(), 1u);
  EXPECT_TRUE(none.value(0, 0).isNull());
  EXPECT_EQ(none.value(0, 0).asNumber(), 0);
  // COUNT over no rows gives 0, and over the NULL texts of acts 2, 3 and 4 it gives 3.
  EXPECT_EQ(db.column("SELECT COUNT(*) AS NR FROM \"Acte.dbf\" WHERE IDDOS=99"), Texts{"0"});
  EXPECT_EQ(db.column("SELECT COUNT(*) AS NR FROM \"Acte.dbf\" WHERE DESCR_OP IS NULL"),
            Texts{"3"});
  // The largest date comes back as text in day.month.year form.
  EXPECT_EQ(db.column("SELECT MAX(DATAACT) AS M FROM \"Acte.dbf\""), Texts{"05.03.2024"});
}

TEST_F(SqlActs, UpdateSetsParametersAndNullAndReportsRows) {
  // IDDOS=10 selects acts 1, 2 and 5, so the count is 3; the stored Date{2025,1,2} is then found
  // by the text '02.01.2025'.
  EXPECT_EQ(db.exec("UPDATE \"Acte.dbf\" SET TIPACT=:TIP, DESCR_OP=NULL, NOTRESP=:R WHERE IDDOS=:D",
                    params({{"TIP", "X"}, {"R", Date{2025, 1, 2}}, {"D", 10}})),
            3);
  EXPECT_EQ(ids("WHERE TIPACT='X' AND DESCR_OP IS NULL AND NOTRESP='02.01.2025'"),
            (Texts{"1", "2", "5"}));
  // An empty date parameter writes NULL.
  SqlParameters empty;
  // A default Date is the empty date; after this update act 1 joins acts 3 and 4, which never had
  // NOTRESP set.
  empty.setDate("R", Date{});
  EXPECT_EQ(db.exec("UPDATE \"Acte.dbf\" SET NOTRESP=:R WHERE IDACT=1", empty), 1);
  EXPECT_EQ(ids("WHERE NOTRESP IS NULL"), (Texts{"1", "3", "4"}));
  // An UPDATE that matches no row reports 0 and does not throw.
  EXPECT_EQ(db.exec("UPDATE \"Acte.dbf\" SET TIPACT='Y' WHERE IDACT=99"), 0);
}

TEST_F(SqlActs, DeleteReportsRowsAndDeletedRowsAreSkipped) {
  // Acts 3 and 4 are the two rows in dossier 20.
  EXPECT_EQ(db.exec("DELETE FROM \"Acte.dbf\" WHERE IDDOS=20"), 2);
  EXPECT_EQ(ids(""), (Texts{"1", "2", "5"}));
  EXPECT_EQ(db.column("SELECT COUNT(*) AS NR FROM \"Acte.dbf\""), Texts{"3"});
  // MAX over only deleted rows is NULL, which column renders as an empty text.
  EXPECT_EQ(db.column("SELECT MAX(IDACT) AS M FROM \"Acte.dbf\" WHERE IDDOS=20"), Texts{""});
  // Only the three rows still live are counted.
  EXPECT_EQ(db.exec("DELETE FROM \"Acte.dbf\""), 3);
  EXPECT_EQ(ids(""), Texts{});
}

TEST_F(SqlActs, TableNamedByBareNameFileNameOrFullPath) {
  std::string full = (db.path() / "Acte.dbf").string();
  // A bare name, the file name in another case, the quoted file name, the quoted full path and an
  // upper-case name must all reach the same five-row table.
  const std::string names[] = {"Acte", "acte.DBF", "\"Acte.dbf\"", "\"" + full + "\"", "ACTE"};
  for (const std::string& name : names) {
    EXPECT_EQ(db.column("SELECT COUNT(*) AS NR FROM " + name), Texts{"5"}) << name;
  }
}

TEST_F(SqlActs, ColumnNamesIgnoreCase) {
  // Keywords, table and column names match in any case, and the same column may be selected twice,
  // once under an alias.
  EXPECT_EQ(db.column("select idact, NotResp, notresp AS nr from acte where IdDos = 20 "
                      "order by IDact desc"),
            (Texts{"4", "3"}));
  ResultSet result = db.select("SELECT notresp FROM Acte");
  // The result column takes the name as stored in the table, NotResp, not as written in the query.
  EXPECT_EQ(result.columns()[0].field.name, "NotResp");
}

TEST_F(SqlActs, UnknownColumnsAndIncomparableValuesAreRefused) {
  // In order: an unknown column in the select list, in WHERE, in ORDER BY and in SET; a column
  // named twice in INSERT; a text compared with a number; an impossible date (31 February); and an
  // unknown table.
  const char* statements[] = {
      "SELECT NOPE FROM Acte",
      "SELECT * FROM Acte WHERE NOPE=1",
      "SELECT * FROM Acte ORDER BY NOPE",
      "UPDATE Acte SET NOPE=1",
      "INSERT INTO Acte (IDACT, IDACT) VALUES (1, 2)",
      "SELECT * FROM Acte WHERE IDACT='abc'",
      "SELECT * FROM Acte WHERE DATAACT='31.02.2024'",
      "SELECT * FROM Nimic",
  };
  for (std::string sql : statements) {
    // Statements that begin with SELECT go to select and the rest to exec, because each call
    // refuses the other kind.
    if (sql.rfind("SELECT", 0) == 0) {
      EXPECT_THROW(db.select(sql), DbError) << sql;
    } else {
      EXPECT_THROW(db.exec(sql), DbError) << sql;
    }
  }
}

TEST_F(SqlActs, AFailedWriteLeavesTheTableUnchanged) {
  auto file = db.path() / "Acte.dbf";
  // The raw bytes are kept so the test can show that both failed statements leave the file byte
  // for byte the same.
  std::string before = zav::db::test::fileBytes(file);
  // The record is appended before the too-long text fails: the whole statement is undone.
  EXPECT_THROW(db.exec("INSERT INTO Acte (IDACT, TIPACT) VALUES (6, 'much too long code')"),
               DbError);
  // 'not a date' cannot be stored in the DATE column, so the update of all five rows fails and
  // none of them changes.
  EXPECT_THROW(db.exec("UPDATE Acte SET DATAACT='not a date'"), DbError);
  EXPECT_EQ(zav::db::test::fileBytes(file), before);
  EXPECT_EQ(db.column("SELECT COUNT(*) AS NR FROM Acte"), Texts{"5"});
}

TEST_F(SqlActs, WritesInATransactionAreSeenAndRolledBack) {
  // Inside the transaction, selects see act 1 deleted and the new act 6 at the end of file order;
  // rollback returns the table to its five original acts.
  db.connection().startTransaction();
  db.exec("DELETE FROM Acte WHERE IDACT=1");
  db.exec("INSERT INTO Acte (IDACT, IDDOS) VALUES (6, 30)");
  EXPECT_EQ(ids(""), (Texts{"2", "3", "4", "5", "6"}));
  db.connection().rollback();
  EXPECT_EQ(ids(""), (Texts{"1", "2", "3", "4", "5"}));
}

// The change-log line is written with its values between double quotes.
TEST(SqlExecutor, InsertConvertsTextValuesToTheColumnTypes) {
  SqlFolder db;
  // The table is created as LOG.DBF by full path, then written as Log.dbf and read as Log, so all
  // these names must reach the same table.
  db.exec("CREATE TABLE \"" + (db.path() / "LOG.DBF").string() +
          "\" (IDLOG DECIMAL(10,0), DATAL DATE, ORA CHAR(12), ACTIUNE CHAR(120), "
          "UTILIZATOR CHAR(16))");
  // The double-quoted values are text literals converted to the column types on insert: 7 to a
  // number and "12.12.2026" to a date; backslash and non-ASCII letters are kept as written.
  db.exec("INSERT INTO \"" + (db.path() / "Log.dbf").string() +
          "\"\n(IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR)\nVALUES (7,\"12.12.2026\",\"10:11:12\","
          "\"Act adăugat ș\",\"PC\\ion\")");
  ResultSet row = db.select("SELECT * FROM Log");
  ASSERT_EQ(row.rowCount(), 1u);
  EXPECT_EQ(row.value(0, 0), Value(7));
  EXPECT_EQ(row.value(0, 1), Value(Date{2026, 12, 12}));
  EXPECT_EQ(row.value(0, 3), Value("Act adăugat ș"));
  EXPECT_EQ(row.value(0, 4), Value("PC\\ion"));
  // IDLOG<-12 reads as less than minus twelve; no row matches, and the following IDLOG<8 removes
  // the single row.
  EXPECT_EQ(db.exec("DELETE FROM \"" + (db.path() / "Log.dbf").string() + "\"\nWHERE IDLOG<-12"),
            0);
  EXPECT_EQ(db.exec("DELETE FROM Log WHERE IDLOG<8"), 1);
}

TEST(SqlExecutor, CreateAndAlterTable) {
  SqlFolder db;
  db.exec("CREATE TABLE \"NrActe.dbf\" (ANACT DECIMAL(4,0), URMATOR CHAR(24))");
  // Creating a table that already exists is refused.
  EXPECT_THROW(db.exec("CREATE TABLE \"NrActe.dbf\" (ANACT DECIMAL(4,0))"), DbError);
  db.exec("INSERT INTO \"NrActe.dbf\" (ANACT,URMATOR) VALUES (:AN,:NR)",
          params({{"AN", 2024}, {"NR", "17"}}));
  // The single stored row gets NULL in the added column, which is why TERMEN IS NULL finds it
  // below.
  db.exec("ALTER TABLE \"NrActe.dbf\" ADD TERMEN DATE");
  // Column names clash regardless of case.
  EXPECT_THROW(db.exec("ALTER TABLE \"NrActe.dbf\" ADD termen DATE"), DbError);
  // A select that matches no row still reports all three columns, the added one last.
  ResultSet probe = db.select("SELECT * FROM \"NrActe.dbf\" WHERE ANACT=-1");
  EXPECT_EQ(probe.rowCount(), 0u);
  ASSERT_EQ(probe.columns().size(), 3u);
  EXPECT_EQ(probe.columns()[2].field.name, "TERMEN");
  EXPECT_EQ(db.column("SELECT URMATOR FROM NrActe WHERE TERMEN IS NULL AND ANACT=2024"),
            Texts{"17"});
  // A number written where a text goes, and a numeric text where a number goes.
  EXPECT_EQ(db.exec("UPDATE \"NrActe.dbf\" SET URMATOR=:NR WHERE ANACT=:AN",
                    params({{"NR", 18}, {"AN", "2024"}})),
            1);
  // The number 18 bound to the CHAR column reads back as the text 18.
  EXPECT_EQ(db.column("SELECT URMATOR FROM NrActe"), Texts{"18"});
}

TEST(SqlExecutor, SelectIsNotExecutedAndWritesAreNotSelected) {
  SqlFolder db;
  db.exec("CREATE TABLE T (A DECIMAL(4,0))");
  // exec refuses a SELECT, and select refuses a DELETE.
  EXPECT_THROW(db.exec("SELECT * FROM T"), DbError);
  EXPECT_THROW(db.select("DELETE FROM T"), DbError);
}

}  // namespace

namespace {

// Another program may store an empty date as zeros: it reads, compares and sorts as NULL.
TEST(SqlExecutor, AZeroDateIsNull) {
  SqlFolder db;
  db.exec("CREATE TABLE T (N DECIMAL(4,0), D DATE)");
  db.exec("INSERT INTO T (N, D) VALUES (1, '02.03.2024')");
  db.exec("INSERT INTO T (N, D) VALUES (2, '01.03.1999')");
  auto file = db.path() / "T.dbf";
  std::string bytes = zav::db::test::fileBytes(file);
  // The date 02.03.2024 appears in the file as the eight digits 20240302; overwriting them with
  // zeros gives row 1 a zero date.
  auto at = bytes.find("20240302");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 8, "00000000");
  zav::db::test::writeBytes(file, bytes);
  // The zero date acts as NULL: D<'01.01.2000' finds only row 2, DESC ordering puts row 1 last,
  // and MAX ignores it.
  EXPECT_EQ(db.column("SELECT N FROM T WHERE D IS NULL"), Texts{"1"});
  EXPECT_EQ(db.column("SELECT N FROM T WHERE D<'01.01.2000'"), Texts{"2"});
  EXPECT_EQ(db.column("SELECT N FROM T ORDER BY D DESC"), (Texts{"2", "1"}));
  EXPECT_EQ(db.column("SELECT MAX(D) AS M FROM T"), Texts{"01.03.1999"});
}

}  // namespace
