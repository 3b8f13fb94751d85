/*
 * Exercises Query, a cursor over an SQL result, against a five-row Dosare table that the fixture
 * fills through parameterised INSERTs and reads ordered by DATADOS. The text and its parameters
 * are set before open(), and giving it new text closes the query. Once open, the cursor moves by
 * position, record number, locate or bookmark, and a filter or per-row calculated fields can
 * narrow or widen the visible rows. Observers get notifications unless controls are disabled. A
 * live result of one table writes edit, append and delete straight to the table, inside the
 * connection's transaction if one is running.
 */
#include "Query.h"

#include <gtest/gtest.h>

#include "DbError.h"
#include "SqlTestSupport.h"

namespace {

using namespace zav::db;
using zav::db::test::SqlFolder;

/// Counts the notifications a bound view receives.
struct Recorder : DatasetObserver {
  // Events in the order the query sent them, so a test can compare the whole sequence.
  std::vector<DatasetEvent> events;
  void datasetChanged(DatasetEvent event) override { events.push_back(event); }
};

/// A dossier table of five rows, ids 1..5, read through a query ordered by date.
class QueryFixture : public ::testing::Test {
 protected:
  // Declared before the query, because members are built in declaration order and the query needs
  // the connection.
  SqlFolder db;
  Query query{db.connection()};

  void SetUp() override {
    db.exec(
        "CREATE TABLE \"Dosare.dbf\" (IDDOS DECIMAL(10,0), DATADOS DATE, TIPDOS CHAR(32), "
        "ETAPA CHAR(60), TERMEN DATE, NUMESOL CHAR(80))");
    // The deadline is a Value rather than a Date, so that rows 3 and 4 can insert null.
    const struct {
      int id;
      Date date;
      const char* stage;
      Value deadline;
      const char* name;
    } rows[] = {
        {1, {2024, 5, 1}, "Dosar nou", Date{2024, 5, 20}, "POPESCU ION"},
        {2, {2024, 1, 9}, "Finalizat", Date{2024, 1, 30}, "IONESCU ANA"},
        {3, {2024, 3, 2}, "Cerere inregistrata", Value::null(), "POP MARIA"},
        {4, {2024, 2, 2}, "Dosar inchis", Value::null(), "ȘERBAN Ștefan"},
        {5, {2024, 4, 4}, "Dosar nou", Date{2099, 1, 1}, "VASILE"},
    };
    for (const auto& r : rows) {
      SqlParameters p;
      p.setFloat("ID", r.id);
      p.setDate("D", r.date);
      p.setText("E", r.stage);
      p.set("T", r.deadline);
      p.setText("N", r.name);
      // TIPDOS is the literal 'Informare' in every row. The table is named without its .dbf
      // ending, and the insert still finds it.
      db.exec(
          "INSERT INTO Dosare (IDDOS, DATADOS, TIPDOS, ETAPA, TERMEN, NUMESOL) "
          "VALUES (:ID, :D, 'Informare', :E, :T, :N)",
          p);
    }
    query.setSql("SELECT * FROM \"" + (db.path() / "Dosare.dbf").string() + "\"\nORDER BY DATADOS");
  }

  // Walks from the first visible row to eof, so the cursor is left past the last row.
  std::vector<long long> ids() {
    std::vector<long long> result;
    for (query.first(); !query.eof(); query.next()) {
      result.push_back(query.fieldByName("IDDOS").asInteger());
    }
    return result;
  }
};

TEST_F(QueryFixture, NavigatesTheRowsInOrder) {
  query.open();
  EXPECT_EQ(query.recordCount(), 5);
  EXPECT_TRUE(query.bof());
  // By DATADOS the rows run 9 Jan (2), 2 Feb (4), 2 Mar (3), 4 Apr (5), 1 May (1).
  EXPECT_EQ(ids(), (std::vector<long long>{2, 4, 3, 5, 1}));
  EXPECT_TRUE(query.eof());
  // last() already reports eof, and prior() clears it. recNo() counts from 1.
  query.last();
  EXPECT_TRUE(query.eof());
  EXPECT_EQ(query.recNo(), 5);
  EXPECT_EQ(query.fieldByName("iddos").asInteger(), 1);
  query.prior();
  EXPECT_FALSE(query.eof());
  EXPECT_EQ(query.fieldByName("IDDOS").asInteger(), 5);
  query.first();
  query.prior();
  EXPECT_TRUE(query.bof());
  EXPECT_EQ(query.recNo(), 1);
  // From row 1 only four moves remain, so moveBy returns the count actually made, 4, not the 10
  // asked for.
  EXPECT_EQ(query.moveBy(10), 4);
  EXPECT_TRUE(query.eof());
  query.setRecNo(3);
  EXPECT_EQ(query.fieldByName("IDDOS").asInteger(), 3);
}

TEST_F(QueryFixture, TheOrderLineIsReplacedAndTheQueryReopened) {
  query.open();
  query.setSqlLine(1, "ORDER BY NUMESOL");
  EXPECT_FALSE(query.isOpen());  // a new text closes the query
  query.open();
  // By name the order is IONESCU (2), POP MARIA (3), POPESCU (1), ȘERBAN (4), VASILE (5).
  EXPECT_EQ(ids(), (std::vector<long long>{2, 3, 1, 4, 5})) << "Ș sorts between S and T";
  // CRLF and LF both end a line, so this text splits into three lines.
  query.setSql("SELECT IDDOS FROM Dosare\r\nWHERE IDDOS>:ID\nORDER BY IDDOS DESC");
  EXPECT_EQ(query.sqlLines().size(), 3u);
  EXPECT_EQ(query.sqlLines()[0], "SELECT IDDOS FROM Dosare");
  query.params().setFloat("ID", 3);
  query.open();
  EXPECT_EQ(ids(), (std::vector<long long>{5, 4}));
}

// Texts compare as the table stores them: the cedilla and comma-below letters are one letter. A
// comparison is exact (byte order: Ș after V), ORDER BY alphabetical (Ș before V).
TEST_F(QueryFixture, TextComparesInTheStoredCodePage) {
  // The query spells the name with cedilla letters, yet it matches row 4, which was inserted with
  // comma-below letters.
  EXPECT_EQ(db.column("SELECT IDDOS FROM Dosare WHERE NUMESOL='ŞERBAN Ştefan'"),
            std::vector<std::string>{"4"});
  // Text the code page cannot hold matches nothing instead of raising an error.
  EXPECT_EQ(db.column("SELECT IDDOS FROM Dosare WHERE NUMESOL='日本'"),
            std::vector<std::string>{});
  // Both ȘERBAN (stored byte 0xAA) and VASILE compare greater than 'V', and ORDER BY then puts Ș
  // first: 4, 5.
  EXPECT_EQ(db.column("SELECT IDDOS FROM Dosare WHERE NUMESOL>'V' ORDER BY NUMESOL"),
            (std::vector<std::string>{"4", "5"}));
}

TEST_F(QueryFixture, FieldAccessors) {
  query.open();
  query.setRecNo(3);  // dossier 3: no deadline
  QueryField deadline = query.fieldByName("TERMEN");
  EXPECT_TRUE(deadline.isNull());
  // A null date gives an invalid Date and an empty string instead of failing.
  EXPECT_FALSE(deadline.asDate().isValid());
  EXPECT_EQ(deadline.asString(), "");
  EXPECT_EQ(query.fieldByName("DATADOS").asDate(), (Date{2024, 3, 2}));
  // Dates format as dd.mm.yyyy, and DECIMAL(10,0) prints without decimals.
  EXPECT_EQ(query.fieldByName("DATADOS").asString(), "02.03.2024");
  EXPECT_EQ(query.fieldByName("IDDOS").asFloat(), 3.0);
  EXPECT_EQ(query.fieldByName("IDDOS").asString(), "3");
  EXPECT_EQ(query.fieldByName("ETAPA").asString(), "Cerere inregistrata");
  EXPECT_THROW(query.fieldByName("ETAPA").asFloat(), DbError);
  try {
    query.fieldByName("NUMESOLX");
    FAIL();
  } catch (const DbError& error) {
    EXPECT_STREQ(error.what(), "Campul NUMESOLX nu exista in interogare.");
  }
}

TEST_F(QueryFixture, MaximumOverNoRowsReadsAsZero) {
  query.setSql("SELECT MAX(IDDOS) AS MAXID FROM Dosare WHERE IDDOS>:ID");
  query.params().setFloat("ID", 100);
  query.open();
  // An aggregate over no rows still yields one row whose value is null, and asFloat turns that
  // null into 0.
  EXPECT_EQ(query.recordCount(), 1);
  EXPECT_TRUE(query.fieldByName("MAXID").isNull());
  EXPECT_EQ(query.fieldByName("MAXID").asFloat() + 1, 1.0);
}

TEST_F(QueryFixture, LocateFindsAValueOfAnyKind) {
  query.open();
  EXPECT_TRUE(query.locate("IDDOS", Value(5)));
  EXPECT_EQ(query.fieldByName("NUMESOL").asString(), "VASILE");
  // The text "3" is matched against the numeric column as 3. A text that is not a number, like
  // "x", just fails to match, and a failed locate leaves the cursor on row 3.
  EXPECT_TRUE(query.locate("IDDOS", Value("3")));
  EXPECT_EQ(query.recNo(), 3);
  EXPECT_FALSE(query.locate("IDDOS", Value(99)));
  EXPECT_FALSE(query.locate("IDDOS", Value("x")));
  EXPECT_EQ(query.recNo(), 3);
  // Rows 4 and 3 both lack a deadline. Row 4 comes first by date, so locate stops there.
  EXPECT_TRUE(query.locate("TERMEN", Value::null()));
  EXPECT_EQ(query.fieldByName("IDDOS").asInteger(), 4);
  EXPECT_TRUE(query.locate("NUMESOL", Value("ȘERBAN Ștefan")));
}

TEST_F(QueryFixture, FilterHidesRowsAndCanBeSwitchedOff) {
  query.open();
  query.setFilter([](const RowView& row) {
    std::string stage = row.value("ETAPA").asText();
    return stage != "Dosar inchis" && stage != "Finalizat" &&
           row.value("NUMESOL").asText().rfind("POP", 0) == 0;
  });
  // setFilter only stores the predicate, and nothing is hidden until setFiltered(true).
  EXPECT_EQ(query.recordCount(), 5);  // not filtering yet
  query.setFiltered(true);
  // Only rows 1 and 3 start with POP and are neither closed nor finished. By date, 3 comes before
  // 1.
  EXPECT_EQ(ids(), (std::vector<long long>{3, 1}));
  // Row 2 is hidden by the filter, so locate cannot reach it.
  EXPECT_FALSE(query.locate("IDDOS", Value(2)));
  query.setFiltered(false);
  EXPECT_EQ(query.recordCount(), 5);
}

TEST_F(QueryFixture, CalculatedFieldsAreFilledPerRow) {
  // The calculated field is added before open(), becomes a seventh column after the six stored
  // ones, and fieldIndex finds it in any letter case.
  query.addCalculatedField({"DEPASIT", FieldType::Char, 1, 0});
  int calls = 0;
  query.setCalculateFields([&calls](CalculatedRow& row) {
    ++calls;
    Value deadline = row.value("TERMEN");
    bool overdue = !deadline.isNull() && deadline.asDate() < Date{2024, 6, 1} &&
                   row.value("ETAPA").asText() != "Finalizat";
    row.setValue("DEPASIT", overdue ? Value("X") : Value::null());
  });
  query.open();
  EXPECT_EQ(query.fieldCount(), 7);
  EXPECT_EQ(query.fieldIndex("depasit"), 6);
  std::vector<std::string> marks;
  for (query.first(); !query.eof(); query.next()) {
    marks.push_back(query.fieldByName("DEPASIT").asString());
  }
  // Only row 1 has a deadline (20 May 2024) before June while not being finished. It comes last by
  // date, so the mark is at position 4.
  EXPECT_EQ(marks, (std::vector<std::string>{"", "", "", "", "X"}));
  EXPECT_EQ(query.valueAt(4, 6), Value("X"));
  // The loop and valueAt read the field again, but the callback ran once per row, so its values
  // are kept.
  EXPECT_EQ(calls, 5);  // each row once
  // A calculated field cannot be set through the cursor.
  EXPECT_THROW(query.fieldByName("DEPASIT").setValue(Value("X")), DbError);
}

// The stored bytes of a CHAR column (code page 1250, without trailing blanks) of any rows, one
// at a time or several together, without moving the cursor; other columns have none.
TEST_F(QueryFixture, GivesTheStoredTextsOfAnyRows) {
  query.open();
  query.setRecNo(3);
  const int name = query.fieldIndex("NUMESOL");
  // Positions count from 0 in the DATADOS order: 4 is dossier 1, 0 is dossier 2 and 1 is dossier
  // 4. A position may repeat.
  const std::vector<int> rows = {4, 0, 1, 0};
  const std::vector<std::string> stored = {"POPESCU ION", "IONESCU ANA", "\xAA" "ERBAN \xAA" "tefan", "IONESCU ANA"};
  std::vector<std::optional<std::string_view>> texts(rows.size());
  query.storedTextsAt(rows, name, texts);
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_TRUE(texts[i].has_value()) << i;
    EXPECT_EQ(*texts[i], stored[i]) << i;
    EXPECT_EQ(query.storedTextAt(rows[i], name), texts[i]) << i;
  }
  // Reading stored texts leaves the cursor where it was.
  EXPECT_EQ(query.recNo(), 3);

  // Non-CHAR columns, such as DECIMAL here and DATE below, give no value for any row.
  query.storedTextsAt(rows, query.fieldIndex("IDDOS"), texts);
  for (const auto& text : texts) EXPECT_FALSE(text.has_value());
  EXPECT_FALSE(query.storedTextAt(0, query.fieldIndex("DATADOS")).has_value());

  // Position 5 is past the last row (0 to 4), and so is -1. An output span shorter than the row
  // list is also refused.
  EXPECT_THROW(query.storedTextsAt(std::vector<int>{0, 5}, name, texts), DbError);
  EXPECT_THROW(query.storedTextsAt(rows, name, std::span(texts).first(2)), DbError);
  EXPECT_THROW(query.storedTextAt(-1, name), DbError);
}

TEST_F(QueryFixture, ReadsAnyRowWithoutMovingAndKeepsBookmarks) {
  query.open();
  query.setRecNo(2);
  // valueAt counts positions from 0, so position 4 is dossier 1, the last by date.
  EXPECT_EQ(query.valueAt(4, query.fieldIndex("IDDOS")), Value(1));
  EXPECT_EQ(query.recNo(), 2);
  Bookmark mark = query.bookmark();
  EXPECT_TRUE(query.bookmarkValid(mark));
  query.last();
  ASSERT_TRUE(query.gotoBookmark(mark));
  EXPECT_EQ(query.fieldByName("IDDOS").asInteger(), 4);
  // A bookmark survives a filter that keeps its row, and fails for one that hides it.
  query.setFilter([](const RowView& row) { return row.value("IDDOS").asNumber() != 4; });
  query.setFiltered(true);
  EXPECT_FALSE(query.bookmarkValid(mark));
  EXPECT_FALSE(query.gotoBookmark(mark));
  // With row 4 hidden, the visible order is 2, 3, 5, 1, so filtered position 2 is dossier 5. Its
  // bookmark still finds that row once the filter is off.
  Bookmark five = query.bookmarkAt(2);
  query.setFiltered(false);
  ASSERT_TRUE(query.gotoBookmark(five));
  EXPECT_EQ(query.fieldByName("IDDOS").asInteger(), 5);
}

TEST_F(QueryFixture, DisabledControlsGetOneNotificationAtTheLastEnable) {
  Recorder view;
  query.addObserver(&view);
  query.open();
  query.next();
  EXPECT_EQ(view.events,
            (std::vector<DatasetEvent>{DatasetEvent::Opened, DatasetEvent::CursorMoved}));
  view.events.clear();
  int scrolls = 0;
  query.setAfterScroll([&scrolls] { ++scrolls; });
  // Disabling nests: after two disables, the first enable still sends nothing, and only the
  // matching second one sends a single DataChanged for all that happened in between.
  query.disableControls();
  query.disableControls();
  query.close();
  query.open();
  query.last();
  query.enableControls();
  EXPECT_TRUE(view.events.empty());
  query.enableControls();
  EXPECT_EQ(view.events, std::vector<DatasetEvent>{DatasetEvent::DataChanged});
  // The after-scroll handler is not silenced by disabled controls.
  EXPECT_EQ(scrolls, 1);  // the form's handlers still ran
  view.events.clear();
  query.disableControls();
  query.enableControls();
  EXPECT_TRUE(view.events.empty());  // nothing happened, nothing to tell
  // Once the observer is removed it hears nothing, even when the cursor moves.
  query.removeObserver(&view);
  query.first();
  EXPECT_TRUE(view.events.empty());
}

TEST_F(QueryFixture, LiveResultEditPostAppendDelete) {
  // Live results must be asked for before open().
  query.setRequestLive(true);
  query.open();
  ASSERT_TRUE(query.locate("IDDOS", Value(3)));
  query.edit();
  EXPECT_EQ(query.state(), DatasetState::Edit);
  query.fieldByName("ETAPA").setValue(Value("Certificat emis"));
  // A text in dd.mm.yyyy form is accepted for a DATE field and reads back as a Date after post.
  query.fieldByName("TERMEN").setValue(Value("07.07.2024"));
  EXPECT_EQ(query.fieldByName("ETAPA").asString(), "Certificat emis");
  query.post();
  EXPECT_EQ(query.state(), DatasetState::Browse);
  EXPECT_EQ(query.fieldByName("TERMEN").asDate(), (Date{2024, 7, 7}));
  // post writes at once, so a separate query sees the change.
  EXPECT_EQ(db.column("SELECT ETAPA FROM Dosare WHERE IDDOS=3"),
            std::vector<std::string>{"Certificat emis"});

  query.edit();
  query.fieldByName("ETAPA").setValue(Value("nimic"));
  // cancel drops the unposted value and restores the posted one.
  query.cancel();
  EXPECT_EQ(query.fieldByName("ETAPA").asString(), "Certificat emis");

  query.append();
  query.fieldByName("IDDOS").setValue(Value(6));
  query.fieldByName("NUMESOL").setValue(Value("NOU"));
  query.post();
  // After post the new row is counted and current.
  EXPECT_EQ(query.recordCount(), 6);
  EXPECT_EQ(query.fieldByName("IDDOS").asInteger(), 6);
  EXPECT_EQ(db.column("SELECT NUMESOL FROM Dosare WHERE IDDOS=6"), std::vector<std::string>{"NOU"});

  ASSERT_TRUE(query.locate("IDDOS", Value(2)));
  query.deleteRow();
  EXPECT_EQ(query.recordCount(), 5);
  // The deleted row 2 was first by date, so its successor, row 4, becomes current.
  EXPECT_EQ(query.fieldByName("IDDOS").asInteger(), 4);  // the next row became current
  EXPECT_EQ(db.column("SELECT COUNT(*) AS NR FROM Dosare"), std::vector<std::string>{"5"});
  // The appended row 6, which has no DATADOS, is listed last.
  EXPECT_EQ(ids(), (std::vector<long long>{4, 3, 5, 1, 6}));
}

TEST_F(QueryFixture, MovingPostsAPendingEditAndAFailedPostKeepsTheEdit) {
  query.setRequestLive(true);
  query.open();
  query.edit();
  query.fieldByName("ETAPA").setValue(Value("Finalizat!"));
  // The cursor starts on row 2, and moving while in Edit posts the change first.
  query.next();  // posts
  EXPECT_EQ(db.column("SELECT ETAPA FROM Dosare WHERE IDDOS=2"),
            std::vector<std::string>{"Finalizat!"});
  query.edit();
  query.fieldByName("TIPDOS").setValue(Value(std::string(40, 'x')));  // longer than CHAR(32)
  // A value too long for CHAR(32) makes post fail. The query stays in Edit, so cancel is still
  // needed, and the table keeps 'Informare'.
  EXPECT_THROW(query.post(), DbError);
  EXPECT_EQ(query.state(), DatasetState::Edit);
  query.cancel();
  EXPECT_EQ(db.column("SELECT TIPDOS FROM Dosare WHERE IDDOS=4"),
            std::vector<std::string>{"Informare"});
}

TEST_F(QueryFixture, PostInsideTheConnectionsTransactionIsUndoneByRollback) {
  query.setRequestLive(true);
  query.open();
  // The post happens inside this transaction, so rollback also undoes what post wrote.
  db.connection().startTransaction();
  query.edit();
  query.fieldByName("ETAPA").setValue(Value("In tranzactie"));
  query.post();
  EXPECT_EQ(db.column("SELECT ETAPA FROM Dosare WHERE IDDOS=2"),
            std::vector<std::string>{"In tranzactie"});
  db.connection().rollback();
  EXPECT_EQ(db.column("SELECT ETAPA FROM Dosare WHERE IDDOS=2"),
            std::vector<std::string>{"Finalizat"});
}

TEST_F(QueryFixture, OnlyALiveResultOfOneTableIsEdited) {
  query.open();
  // A result that was not requested live refuses edit.
  EXPECT_THROW(query.edit(), DbError);
  query.close();
  query.setSql("SELECT COUNT(*) AS NR FROM Dosare");
  query.setRequestLive(true);
  // An aggregate cannot be opened live, and the failed open leaves the query closed.
  EXPECT_THROW(query.open(), DbError);
  EXPECT_FALSE(query.isOpen());
}

TEST_F(QueryFixture, ExecSqlReportsRowsAffected) {
  query.setSql("UPDATE Dosare SET TERMEN=NULL\nWHERE ETAPA=:E");
  query.params().setText("E", "Dosar nou");
  query.execSql();
  // The two "Dosar nou" rows, 1 and 5, are updated.
  EXPECT_EQ(query.rowsAffected(), 2);
  // open() refuses a statement that is not a SELECT, and execSql() refuses a SELECT.
  EXPECT_THROW(query.open(), DbError);
  query.setSql("SELECT * FROM Dosare");
  EXPECT_THROW(query.execSql(), DbError);
}

TEST_F(QueryFixture, AnEmptyResult) {
  query.setSql("SELECT * FROM Dosare WHERE IDDOS=-1");
  query.open();
  EXPECT_TRUE(query.isEmpty());
  EXPECT_TRUE(query.bof());
  EXPECT_TRUE(query.eof());
  // With no rows, bof and eof are both true, recNo is 0 and fields read as null, yet the columns
  // are still known.
  EXPECT_EQ(query.recNo(), 0);
  EXPECT_TRUE(query.fieldByName("IDDOS").isNull());
  query.next();
  EXPECT_TRUE(query.eof());
  EXPECT_FALSE(query.bookmark().isValid());
  EXPECT_GE(query.fieldIndex("TERMEN"), 0);
}

}  // namespace
