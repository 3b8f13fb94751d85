// Names, creation, transactions, ALTER and pack through a connection.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "Journal.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::appendRows;
using test::charField;
using test::dateField;
using test::fileBytes;
using test::numberField;

// Each test gets a fresh folder. dir is declared before connection, so the folder exists when the
// connection is built on its path.
class ConnectionTest : public ::testing::Test {
 protected:
  zav::test::TempDir dir;
  Connection connection{dir.path()};
};

TEST_F(ConnectionTest, NamesResolveWithoutRegardToCase) {
  connection.createTable("LOG.DBF", test::sampleFields());
  // An existing table resolves to its spelling on disk, LOG.DBF, whatever case, extension,
  // absolute path or backslash form the name is given in.
  EXPECT_EQ(connection.resolveTable("Log.dbf"), dir.path() / "LOG.DBF");
  EXPECT_EQ(connection.resolveTable("log"), dir.path() / "LOG.DBF");
  EXPECT_EQ(connection.resolveTable((dir.path() / "log.dbf").string()), dir.path() / "LOG.DBF");
  std::string windowsStyle = dir.path().string() + "\\Log.Dbf";
  EXPECT_EQ(connection.resolveTable(windowsStyle), dir.path() / "LOG.DBF");
  EXPECT_TRUE(connection.tableExists("log.dbf"));
  EXPECT_FALSE(connection.tableExists("Dosare.dbf"));
  // A name with no table behind it resolves to the folder plus the name exactly as given.
  EXPECT_EQ(connection.resolveTable("Dosare.dbf"), dir.path() / "Dosare.dbf");
  // Creating a table whose name differs only in case from an existing one is refused.
  EXPECT_THROW(connection.createTable("Log.dbf", test::sampleFields()), DbError);
}

TEST_F(ConnectionTest, CreatedTableIsLevelSevenWithTheRegistryFields) {
  connection.createTable("Log.dbf", test::sampleFields());
  auto table = connection.readTable("Log.dbf");
  EXPECT_EQ(table->level(), 7);
  ASSERT_EQ(table->fields().size(), 4u);
  EXPECT_EQ(table->fields()[3].name, "ACTIUNE");
  EXPECT_EQ(table->fields()[3].length, 120);
  EXPECT_EQ(table->fieldIndex("actiune"), 3);
  EXPECT_EQ(table->fieldIndex("NOPE"), -1);
  EXPECT_EQ(table->recordCount(), 0u);
  std::string bytes = fileBytes(dir.path() / "Log.dbf");
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(static_cast<unsigned char>(bytes[29]), 0xC8);
  // With four fields and no rows: 68 + 4*48 + 1 + 1 = 262 bytes.
  EXPECT_EQ(bytes.size(), 68u + 4 * 48 + 1 + 1);
}

TEST_F(ConnectionTest, RefusesFieldsTheFormatCannotHold) {
  // Refused cases: a 255-byte text field, a 32-letter name, two names equal but for case, and no
  // fields at all. None of them leaves a file behind.
  EXPECT_THROW(connection.createTable("A", {charField("C", 255)}), DbError);
  EXPECT_THROW(connection.createTable("A", {charField(std::string(32, 'N'), 1)}), DbError);
  EXPECT_THROW(connection.createTable("A", {charField("X", 1), charField("x", 1)}), DbError);
  EXPECT_THROW(connection.createTable("A", {}), DbError);
  EXPECT_FALSE(connection.tableExists("A"));
}

TEST_F(ConnectionTest, RealActTableIsCreatedAndFilled) {
  const auto fields = test::acteFields();
  ASSERT_EQ(fields.size(), 139u);
  connection.createTable("Acte.dbf", fields);
  {
    Connection::StatementScope scope(connection);
    DbfTable& acte = connection.writeTable("Acte.dbf");
    for (int row = 0; row < 3; ++row) {
      auto r = acte.appendRecord();
      // Each value depends on the field's type. Dates fall on day 1 + f mod 28, numbers are
      // row*1000+f, and texts are length-1 copies of letter a + f mod 26 ending in "ț".
      for (int f = 0; f < 139; ++f) {
        const FieldDef& field = fields[f];
        if (field.type == FieldType::Date) {
          acte.setValue(r, f, Value(Date{2024, 1 + row, 1 + f % 28}));
        } else if (field.type == FieldType::Numeric) {
          acte.setValue(r, f, Value(row * 1000 + f));
        } else {
          acte.setValue(r, f, Value(std::string(static_cast<std::size_t>(field.length) - 1, 'a' + f % 26) + "ț"));
        }
      }
    }
    scope.commit();
  }
  auto acte = connection.readTable("acte.dbf");
  ASSERT_EQ(acte->fields().size(), 139u);
  int recordLength = 1;
  for (int f = 0; f < 139; ++f) {
    EXPECT_EQ(acte->fields()[f].name, fields[f].name);
    EXPECT_EQ(acte->fields()[f].length, fields[f].length);
    recordLength += fields[f].length;
  }
  EXPECT_GT(recordLength, 4000);
  ASSERT_EQ(acte->recordCount(), 3u);
  // The expected text, 59 letters from 'a' + 136 mod 26, shows ETAPAANT is field 136. IDRETELE is
  // field 135, and CTRLDATPL is field 129, read in row 0 and so in month 1.
  EXPECT_EQ(acte->value(2, acte->fieldIndex("ETAPAANT")).asText(), std::string(59, 'a' + 136 % 26) + "ț");
  EXPECT_EQ(acte->value(1, acte->fieldIndex("IDRETELE")), Value(1000 + 135));
  EXPECT_EQ(acte->value(0, acte->fieldIndex("CTRLDATPL")), Value(Date{2024, 1, 1 + 129 % 28}));
}

TEST_F(ConnectionTest, WritingNeedsAStatementOrTransaction) {
  connection.createTable("Log.dbf", test::sampleFields());
  // Writing is refused outside a statement or transaction. Commit without a transaction is
  // refused, and transactions do not nest.
  EXPECT_THROW(connection.writeTable("Log.dbf"), DbError);
  EXPECT_THROW(connection.commit(), DbError);
  connection.startTransaction();
  EXPECT_THROW(connection.startTransaction(), DbError);
  connection.rollback();
}

TEST_F(ConnectionTest, ReadsInsideATransactionSeeItsWritesAndRollbackUndoesThemByteForByte) {
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 300);
  const std::string before = fileBytes(dir.path() / "Log.dbf");

  connection.startTransaction();
  DbfTable& table = connection.writeTable("Log.dbf");
  // The same connection's reads see these changes at once, even when the name is spelled in
  // another case.
  table.setValue(5, 3, Value("schimbat"));
  table.markDeleted(7);
  auto added = table.appendRecord();
  auto seen = connection.readTable("LOG.dbf");
  EXPECT_EQ(seen->value(5, 3), Value("schimbat"));
  EXPECT_TRUE(seen->isDeleted(7));
  EXPECT_EQ(seen->recordCount(), added + 1);
  // A second connection reads the disk, which still holds only the 300 committed rows.
  Connection other(dir.path());
  EXPECT_EQ(other.readTable("Log.dbf")->recordCount(), 300u) << "uncommitted rows are not on disk";
  connection.rollback();

  EXPECT_EQ(fileBytes(dir.path() / "Log.dbf"), before);
  // appendRows puts "Rândul n" in row n-1, so row 5 holds "Rândul 6" again after the rollback.
  EXPECT_EQ(connection.readTable("Log.dbf")->value(5, 3), Value("Rândul 6 șțăîâ"));
}

TEST_F(ConnectionTest, StatementWithoutCommitLeavesNoTrace) {
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 3);
  const std::string before = fileBytes(dir.path() / "Log.dbf");
  {
    Connection::StatementScope scope(connection);
    // The scope ends without commit, so its set and its append are undone and no transaction is
    // left open.
    connection.writeTable("Log.dbf").setValue(0, 3, Value("nu ramane"));
    connection.writeTable("Log.dbf").appendRecord();
  }
  EXPECT_FALSE(connection.inTransaction());
  EXPECT_EQ(fileBytes(dir.path() / "Log.dbf"), before);
}

TEST_F(ConnectionTest, FailedStatementInsideATransactionUndoesOnlyItself) {
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 2);
  connection.startTransaction();
  appendRows(connection, "Log.dbf", 1);  // a statement that succeeds
  try {
    Connection::StatementScope scope(connection);
    DbfTable& t = connection.writeTable("Log.dbf");
    t.setValue(0, 3, Value("inceput"));
    t.markDeleted(1);
    auto r = t.appendRecord();
    // A text this long does not fit field 2, so setValue throws. The scope then undoes its own
    // set, delete and append, but not the earlier appendRows.
    t.setValue(r, 2, Value("prea lung pentru ora"));
    scope.commit();
  } catch (const DbError&) {
  }
  EXPECT_TRUE(connection.inTransaction());
  // ALTER works inside the open transaction and is committed with it. A second column with the
  // same name is refused.
  connection.addColumn("Log.dbf", charField("NOU", 3));
  EXPECT_THROW(connection.addColumn("Log.dbf", charField("NOU", 3)), DbError);
  connection.commit();
  auto t = connection.readTable("Log.dbf");
  ASSERT_EQ(t->recordCount(), 3u);
  // Row 0 keeps its text and row 1 is not deleted. The row from the earlier statement remains,
  // numbered 1 because appendRows numbers each call's rows from 1.
  EXPECT_EQ(t->value(0, 3), Value("Rândul 1 șțăîâ"));
  EXPECT_FALSE(t->isDeleted(1));
  EXPECT_EQ(t->value(2, 0), Value(1));
  EXPECT_EQ(t->fields().size(), 5u);
}

TEST_F(ConnectionTest, CommitWritesEveryTableAndRemovesTheJournals) {
  connection.createTable("Log.dbf", test::sampleFields());
  connection.createTable("Dosare.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 50);
  connection.startTransaction();
  connection.writeTable("Log.dbf").setValue(49, 2, Value("12:00"));
  auto r = connection.writeTable("Dosare.dbf").appendRecord();
  connection.writeTable("Dosare.dbf").setValue(r, 0, Value(99));
  connection.commit();

  Connection reader(dir.path());
  EXPECT_EQ(reader.readTable("Log.dbf")->value(49, 2), Value("12:00"));
  EXPECT_EQ(reader.readTable("Dosare.dbf")->value(0, 0), Value(99));
  // After the commit, no journal file remains anywhere in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_FALSE(test::journalFile(entry.path())) << entry.path();
  }
}

TEST_F(ConnectionTest, AddColumnKeepsEveryRowAndValue) {
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 120);
  {
    Connection::StatementScope scope(connection);
    connection.writeTable("Log.dbf").markDeleted(3);
    scope.commit();
  }
  auto before = connection.readTable("Log.dbf");
  connection.addColumn("log.dbf", charField("OBSERVATII", 160));
  connection.addColumn("log.dbf", dateField("TERMEN"));
  auto after = connection.readTable("Log.dbf");
  ASSERT_EQ(after->fields().size(), 6u);
  EXPECT_EQ(after->fields()[4].name, "OBSERVATII");
  ASSERT_EQ(after->recordCount(), 120u);
  for (std::uint32_t r = 0; r < 120; ++r) {
    // Deleted marks and every old value survive, and the two new fields read as null in each row.
    EXPECT_EQ(after->isDeleted(r), before->isDeleted(r));
    for (int f = 0; f < 4; ++f) ASSERT_EQ(after->value(r, f), before->value(r, f)) << r << "," << f;
    EXPECT_TRUE(after->value(r, 4).isNull());
    EXPECT_TRUE(after->value(r, 5).isNull());
  }
  // The name check ignores case, so "observatii" clashes with OBSERVATII.
  EXPECT_THROW(connection.addColumn("Log.dbf", charField("observatii", 5)), DbError);
  {
    Connection::StatementScope scope(connection);
    connection.writeTable("Log.dbf").setValue(0, 4, Value("nou"));
    scope.commit();
  }
  EXPECT_EQ(connection.readTable("Log.dbf")->value(0, 4), Value("nou"));
}

TEST_F(ConnectionTest, AddColumnInsideARolledBackTransactionIsUndone) {
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 10);
  const std::string before = fileBytes(dir.path() / "Log.dbf");
  connection.startTransaction();
  connection.addColumn("Log.dbf", charField("NOU", 5));
  EXPECT_EQ(connection.readTable("Log.dbf")->fields().size(), 5u);
  connection.rollback();
  // The rollback undoes the added column too, byte for byte.
  EXPECT_EQ(fileBytes(dir.path() / "Log.dbf"), before);
}

TEST_F(ConnectionTest, PackDropsDeletedRows) {
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 10);
  {
    Connection::StatementScope scope(connection);
    DbfTable& t = connection.writeTable("Log.dbf");
    // Rows hold ids from 1, so deleting rows 0, 4 and 9 removes ids 1, 5 and 10.
    for (std::uint32_t r : {0u, 4u, 9u}) t.markDeleted(r);
    scope.commit();
  }
  connection.pack("Log.dbf");
  auto t = connection.readTable("Log.dbf");
  ASSERT_EQ(t->recordCount(), 7u);
  std::vector<double> ids;
  for (std::uint32_t r = 0; r < t->recordCount(); ++r) ids.push_back(t->value(r, 0).asNumber());
  EXPECT_EQ(ids, (std::vector<double>{2, 3, 4, 6, 7, 8, 9}));
  // Seven records of 1+10+8+12+120 = 151 bytes each give 68 + 192 + 1 + 1057 + 1 = 1319 bytes.
  EXPECT_EQ(fileBytes(dir.path() / "Log.dbf").size(), 68 + 4 * 48 + 1 + 7 * (1 + 10 + 8 + 12 + 120) + 1u);
}

TEST_F(ConnectionTest, RepeatedReadsShareAnUnchangedTableAndSeeAChangeAtOnce) {
  connection.createTable("Log.dbf", test::sampleFields());
  appendRows(connection, "Log.dbf", 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the file's time settle
  Connection reader(dir.path());
  auto first = reader.readTable("Log.dbf");
  // An unchanged table is read once, and the same object is handed out again.
  EXPECT_EQ(reader.readTable("Log.dbf").get(), first.get());
  {
    Connection::StatementScope scope(connection);
    connection.writeTable("Log.dbf").setValue(0, 3, Value("nou"));
    scope.commit();
  }
  // After the commit a fresh read sees the new text, while the object handed out earlier keeps the
  // old one.
  EXPECT_EQ(reader.readTable("Log.dbf")->value(0, 3), Value("nou"));
  EXPECT_EQ(first->value(0, 3), Value("Rândul 1 șțăîâ")) << "a table already handed out does not change";
}

}  // namespace
}  // namespace zav::db
