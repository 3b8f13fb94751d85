/*
 * Checks parseSql, which turns the text of one statement into an SqlStatement: a body holding the
 * parsed statement of its kind, plus the names of the parameters it uses. The tests read back the
 * tree: select items with aliases, the table name without quotes, a WHERE expression whose nodes
 * carry a Kind, ORDER BY keys with their direction, CREATE TABLE column types and lengths, and
 * literal values. Faults surface as DbError, whose message gives the position. Conditions nested
 * or chained past a limit are refused the same way.
 */
#include "SqlParser.h"

#include <gtest/gtest.h>

#include "DbError.h"

namespace {

using namespace zav::db;

// Statements as the registry, the forms and the reports write them.
TEST(SqlParser, ReadsTheStatementsTheProgramWrites) {
  // These cover quoted file names and full paths, line breaks between clauses, named parameters,
  // NULL in SET, double-quoted text values, a negative literal right after <, and lowercase
  // keywords ending in a semicolon.
  const char* statements[] = {
      "SELECT * FROM \"Acte.dbf\" WHERE IDACT=-1",
      "SELECT MAX(IDREG) AS MAXID FROM \"Regimuri.dbf\"",
      "INSERT INTO \"Regimuri.dbf\" (IDREG,LINIA,CONTINUT) VALUES (:IDREG,:LINIA,:CONTINUT)",
      "SELECT LINIA, CONTINUT FROM \"Regimuri.dbf\" WHERE IDREG=:IDREG ORDER BY LINIA",
      "SELECT COUNT(*) AS NR FROM \"Acte.dbf\" WHERE IDJURIDIC=:R0 OR IDECONOM=:R1 OR "
      "IDTEHNIC=:R2 OR IDRETELE=:R3",
      "DELETE FROM \"Regimuri.dbf\" WHERE IDREG=:IDREG",
      "SELECT IDACT, DATAACT, DATATRANS FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS AND TIPACT=:TIP "
      "ORDER BY IDACT DESC",
      "SELECT NOTRESP FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS AND TIPACT=:TIP AND NOTRESP IS NOT "
      "NULL ORDER BY IDACT DESC",
      "UPDATE \"Dosare.dbf\" SET ETAPA=:ETAPA, TERMEN=:TERMEN WHERE IDDOS=:IDDOS",
      "UPDATE \"Acte.dbf\" SET NRACT=:NRACT,DOCX1=NULL,DOCX2=NULL WHERE IDACT=:IDACT AND "
      "IDDOS=:IDDOS",
      "CREATE TABLE \"NrActe.dbf\" (ANACT DECIMAL(4,0), URMATOR CHAR(24))",
      "CREATE TABLE \"/data/Regimuri.dbf\" (IDREG DECIMAL(10,0), LINIA DECIMAL(6,0), CONTINUT "
      "CHAR(100))",
      "ALTER TABLE \"Acte.dbf\" ADD OBSERVATII CHAR(160)",
      "ALTER TABLE \"Dosare.dbf\" ADD TERMEN DATE",
      "SELECT MAX(IDDOS) AS MAX1\nFROM \"/data/Dosare.dbf\"",
      "INSERT INTO \"/data/Log.dbf\"\n(IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR)\nVALUES "
      "(15,\"12.12.2026\",\"10:11:12\",\"Act adaugat\",\"PC\\ion\")",
      "DELETE FROM \"/data/Log.dbf\"\nWHERE IDLOG<-12",
      "SELECT * FROM \"/data/Dosare.dbf\"\nORDER BY CNPSOL, IDDOS DESC",
      "SELECT IDACT, DESCR_OP FROM \"/data/Acte.dbf\" WHERE DESCR_OP<>'' ORDER BY IDACT DESC",
      "SELECT * FROM \"Acte.dbf\" WHERE (TIPACT='F_A_04' OR TIPACT='F_AR_02') AND "
      "DATAACT>=:DELA AND DATAACT<=:PANA ORDER BY NRACT, DATAACT",
      "SELECT IDJURIDIC, IDECONOM AS ACTREG_VALUE FROM \"/d/Acte.dbf\" WHERE IDJURIDIC>0 "
      "ORDER BY IDJURIDIC DESC",
      "SELECT IDSTOC, DATAORA, OBS\nFROM \"/prog/Temp/Stoc.dbf\"",
      "DELETE FROM \"/prog/Temp/Stoc.dbf\"\nWHERE IDSTOC=42",
      "select idact from acte where not (iddos = 1) ;",
  };
  for (const char* sql : statements) {
    // Only acceptance is checked here; the tests below check the shape of the tree.
    EXPECT_NO_THROW(parseSql(sql)) << sql;
  }
}

TEST(SqlParser, BuildsTheSelectTree) {
  SqlStatement statement = parseSql(
      "SELECT IDACT, TAXA AS T FROM \"Acte.dbf\" WHERE TIPACT=:TIPACT AND NOT IDDOS IS NULL "
      "ORDER BY IDDOS, IDACT DESC");
  // std::get throws std::bad_variant_access if the body is not a SelectStatement, which fails the
  // test.
  const auto& select = std::get<SelectStatement>(statement.body);
  ASSERT_EQ(select.items.size(), 2u);
  EXPECT_EQ(select.items[1].column, "TAXA");
  EXPECT_EQ(select.items[1].alias, "T");
  EXPECT_EQ(select.table, "Acte.dbf");
  ASSERT_TRUE(select.where);
  EXPECT_EQ(select.where->kind, SqlExpr::Kind::And);
  // NOT covers the whole IDDOS IS NULL test, which is the right operand of the AND.
  EXPECT_EQ(select.where->right->kind, SqlExpr::Kind::Not);
  ASSERT_EQ(select.orderBy.size(), 2u);
  EXPECT_FALSE(select.orderBy[0].descending);
  EXPECT_TRUE(select.orderBy[1].descending);
  // The parameter is listed by name, without its colon.
  EXPECT_EQ(statement.parameters, std::vector<std::string>{"TIPACT"});
}

TEST(SqlParser, AndBindsTighterThanOr) {
  SqlStatement statement = parseSql("DELETE FROM T WHERE A=1 OR B=2 AND C=3");
  const auto& where = *std::get<DeleteStatement>(statement.body).where;
  // The condition parses as A=1 OR (B=2 AND C=3): the OR is the root and the AND its right
  // operand.
  EXPECT_EQ(where.kind, SqlExpr::Kind::Or);
  EXPECT_EQ(where.right->kind, SqlExpr::Kind::And);
}

TEST(SqlParser, TableNamesBareQuotedAndFullPaths) {
  struct Case {
    const char* sql;
    const char* table;
  };
  // Unquoted names keep their .dbf suffix; a path with spaces must be quoted, and the quotes are
  // dropped.
  const Case cases[] = {
      {"DELETE FROM Acte", "Acte"},
      {"DELETE FROM Acte.dbf", "Acte.dbf"},
      {"DELETE FROM \"Acte.dbf\"", "Acte.dbf"},
      {"DELETE FROM \"/home/u/Data cu spatii/Acte.dbf\"", "/home/u/Data cu spatii/Acte.dbf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::get<DeleteStatement>(parseSql(c.sql).body).table, c.table) << c.sql;
  }
}

TEST(SqlParser, ColumnTypesOfCreateTable) {
  SqlStatement statement =
      parseSql("create table \"T.dbf\" (A char(12), B decimal(10,0), C date, D Decimal(6))");
  const auto& columns = std::get<CreateTableStatement>(statement.body).columns;
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].type, FieldType::Char);
  EXPECT_EQ(columns[0].length, 12);
  EXPECT_EQ(columns[1].type, FieldType::Numeric);
  EXPECT_EQ(columns[1].length, 10);
  EXPECT_EQ(columns[2].type, FieldType::Date);
  EXPECT_EQ(columns[3].length, 6);
}

TEST(SqlParser, LiteralsAndParameters) {
  SqlStatement statement =
      parseSql("INSERT INTO T (A,B,C,D,E) VALUES ('it''s', -2.5, NULL, :P, \"dbl\")");
  const auto& values = std::get<InsertStatement>(statement.body).values;
  EXPECT_EQ(values[0]->literal, Value("it's"));
  EXPECT_EQ(values[1]->literal, Value(-2.5));
  EXPECT_TRUE(values[2]->literal.isNull());
  EXPECT_EQ(values[3]->kind, SqlExpr::Kind::Parameter);
  EXPECT_EQ(values[4]->literal, Value("dbl"));
}

// Each error names where it was found, as line and column.
TEST(SqlParser, SyntaxErrorsNameThePosition) {
  struct Case {
    const char* sql;
    const char* where;
  };
  // Columns count from 1 on each line: in SELECT * FORM T the F of FORM is column 10, and an
  // unclosed string is reported at its opening quote, column 27. A missing closing bracket is
  // reported at the end of the statement, and a select that mixes a column with MAX is reported at
  // its first item, column 8.
  const Case cases[] = {
      {"SELEC * FROM T", "linia 1, coloana 1 (pozitia 1)"},
      {"SELECT * FORM T", "linia 1, coloana 10"},
      {"SELECT *\nFROM T\nWHERE A = = 1", "linia 3, coloana 11"},
      {"SELECT * FROM T WHERE A = 'abc", "linia 1, coloana 27"},
      {"SELECT * FROM T WHERE (A = 1", "sfarsitul instructiunii"},
      {"INSERT INTO T (A, B) VALUES (1)", "linia 1, coloana 29"},
      {"UPDATE T SET A = B", "linia 1, coloana 18"},
      {"CREATE TABLE T (A CHAR(0))", "linia 1, coloana 24"},
      {"CREATE TABLE T (A BLOB)", "linia 1, coloana 19"},
      {"SELECT * FROM T ORDER IDACT", "linia 1, coloana 23"},
      {"SELECT * FROM T WHERE A = 1 B", "linia 1, coloana 29"},
      {"SELECT * FROM T WHERE A ? 1", "linia 1, coloana 25"},
      {"SELECT IDACT, MAX(IDACT) FROM T", "linia 1, coloana 8"},
      {"", "linia 1, coloana 1"},
  };
  for (const Case& c : cases) {
    try {
      parseSql(c.sql);
      // ADD_FAILURE rather than FAIL, so the remaining cases still run.
      ADD_FAILURE() << "no error for: " << c.sql;
    } catch (const DbError& error) {
      std::string message = error.what();
      // Every message must carry the common syntax-error text as well as the position.
      EXPECT_NE(message.find("Eroare de sintaxa SQL"), std::string::npos) << message;
      EXPECT_NE(message.find(c.where), std::string::npos) << c.sql << " -> " << message;
    }
  }
}

}  // namespace

namespace {

// Conditions are walked recursively: an endless one is refused instead of exhausting the stack.
TEST(SqlParser, RefusesConditionsWithoutEnd) {
  // 100000 opening brackets nest the condition, while the chain repeats AND NOT 20000 times.
  std::string nested = "SELECT * FROM T WHERE " + std::string(100000, '(') + "A=1";
  std::string chain = "SELECT * FROM T WHERE A=1";
  for (int i = 0; i < 20000; ++i) chain += " AND NOT A=1";
  // Each must end in a DbError carrying the length message; ADD_FAILURE records an accepted one
  // and the loop goes on.
  for (const std::string& sql : {nested, chain}) {
    try {
      parseSql(sql);
      ADD_FAILURE() << "accepted";
    } catch (const DbError& error) {
      EXPECT_NE(std::string(error.what()).find("conditia este prea lunga"), std::string::npos);
    }
  }
  std::string usual = "SELECT * FROM T WHERE A=1";
  // Forty bracketed OR groups with AND and NOT, a usual size, must still parse.
  for (int i = 0; i < 40; ++i) usual += " OR (A=1 AND NOT B=2)";
  EXPECT_NO_THROW(parseSql(usual));
}

}  // namespace
