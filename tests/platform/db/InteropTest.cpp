// Independent readers and writers: Free Pascal's dBase unit (through the small DbfTool.pas, built
// here) for levels 7 and 4, and python3-dbf for level III. They are used only as black boxes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "Cp1250.h"
#include "DbError.h"
#include "DbfTestSupport.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::charField;
using test::dateField;
using test::numberField;

/// Runs a shell command; returns its standard output, and its exit status in `status`.
std::string run(const std::string& command, int& status) {
  std::string output;
  // popen hands the command to the shell, so callers pass paths through shellQuoted. Output is
  // read to the end before pclose, which waits for the child and returns its wait status; that
  // status is 0 only when the command exited with code 0. If popen fails, the output is empty and
  // status keeps the caller's value (-1 in every caller).
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  status = pclose(pipe);
  return output;
}

// The single quotes stop the shell from splitting or expanding spaces and special characters in
// temporary paths.
std::string shellQuoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }


/// A value as DbfTool prints it: texts in code page 1250, whole numbers without decimals,
/// date-times as "dd.mm.yyyy hh:nn:ss.zzz".
std::string toolForm(const Value& value, FieldType type) {
  if (value.isNull()) return "<NULL>";
  if (type == FieldType::Timestamp) {
    // A timestamp is a day count plus a fraction of a day, counted from 30.12.1899. For example,
    // 45352.5732668 splits into day 45352 (01.03.2024) and llround(0.5732668 × 86400000) =
    // 49530250 ms. That gives 13 hours, 825 % 60 = 45 minutes, 49530 % 60 = 30 seconds and 250 ms.
    double days = std::floor(value.asNumber());
    long long milliseconds = std::llround((value.asNumber() - days) * 86400000.0);
    Date date = Date::fromDayNumber(static_cast<long>(days) + Date{1899, 12, 30}.toDayNumber());
    char text[40];
    std::snprintf(text, sizeof text, "%s %02lld:%02lld:%02lld.%03lld", date.toString().c_str(), milliseconds / 3600000,
                  milliseconds / 60000 % 60, milliseconds / 1000 % 60, milliseconds % 1000);
    return text;
  }
  // Text is converted from UTF-8 to code page 1250 because the tool prints the file's raw bytes.
  // Other kinds use their own asText form, which the comparisons expect to match the tool's.
  return value.kind() == ValueKind::Text ? cp1250::fromUtf8(value.asText()) : value.asText();
}

/// The table as DbfTool dumps it, read by this engine.
std::string dumpedByUs(const DbfTable& table) {
  // This builds the same line format as the tool's dump. Deleted records are skipped because the
  // tool leaves them out.
  std::string out = "LEVEL " + std::to_string(table.level()) + "\n";
  for (const FieldDef& f : table.fields()) {
    // The FieldType value cast to char is the dBase type letter that the tool prints, such as C, N
    // or D.
    out += "FIELD " + f.name + "|" + static_cast<char>(f.type) + "|" + std::to_string(f.length) + "|" +
           std::to_string(f.decimals) + "\n";
  }
  for (std::uint32_t r = 0; r < table.recordCount(); ++r) {
    if (table.isDeleted(r)) continue;
    out += "ROW";
    for (int f = 0; f < static_cast<int>(table.fields().size()); ++f) {
      out += "|" + toolForm(table.value(r, f), table.fields()[f].type);
    }
    out += "\n";
  }
  return out;
}

class InteropTest : public ::testing::Test {
 protected:
  // The tool is compiled once for the whole suite into a temporary folder (-FE sets where fpc
  // writes the executable). A failed build is not fatal here: its log is kept and reported by each
  // tool call, so the Python tests still run.
  static void SetUpTestSuite() {
    tools_ = std::make_unique<zav::test::TempDir>();
    std::string source = std::string(ZAV4_SOURCE_DIR) + "/tests/platform/db/DbfTool.pas";
    int status = -1;
    std::string log = run("fpc -O1 -FE" + shellQuoted(tools_->path()) + " " + shellQuoted(source) + " 2>&1", status);
    toolBuilt_ = status == 0;
    if (!toolBuilt_) buildLog_ = log;
  }
  // Removing the folder also deletes the built tool.
  static void TearDownTestSuite() { tools_.reset(); }

  /// The tool's output for `arguments`; fails the test when the tool is missing or fails.
  std::string tool(const std::string& arguments) {
    // This is EXPECT rather than ASSERT, so the run below is still attempted and also fails when
    // the tool is missing.
    EXPECT_TRUE(toolBuilt_) << "Free Pascal (fp-compiler, fp-units-db) could not build DbfTool.pas:\n" << buildLog_;
    int status = -1;
    // Standard error is merged into the output so that a failing run shows its message in the test
    // report.
    std::string out = run(shellQuoted(tools_->path() / "DbfTool") + " " + arguments + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  std::string python(const std::string& script) {
    int status = -1;
    // The quoted heredoc delimiter stops the shell from expanding $ or backticks in the script.
    // Because standard error is merged, any Python warning would also appear in the compared
    // output.
    std::string out = run("/usr/bin/python3 - <<'PYEOF' 2>&1\nimport dbf, datetime\n" + script + "\nPYEOF", status);
    EXPECT_EQ(status, 0) << "python3-dbf failed:\n" << out;
    return out;
  }

  // tools_ is shared by every test in the suite, while dir is a fresh folder for each test.
  static std::unique_ptr<zav::test::TempDir> tools_;
  static bool toolBuilt_;
  static std::string buildLog_;
  zav::test::TempDir dir;
};

std::unique_ptr<zav::test::TempDir> InteropTest::tools_;
bool InteropTest::toolBuilt_ = false;
std::string InteropTest::buildLog_;

TEST_F(InteropTest, PascalReadsWhatWeWriteAtLevelSeven) {
  Connection connection(dir.path());
  connection.createTable("Acte.dbf", {charField("DENUMIREPROIECT", 40), numberField("IDACT", 10),
                                      numberField("SUMA", 12, 2), dateField("DATAACT")});
  {
    Connection::StatementScope scope(connection);
    DbfTable& t = connection.writeTable("Acte.dbf");
    auto r = t.appendRecord();
    t.setValue(r, 0, Value("Știință și țară ĂÂÎ"));
    // -999999999 is ten characters including its sign, the full width of IDACT.
    t.setValue(r, 1, Value(-999999999));
    t.setValue(r, 2, Value(-45.5));
    t.setValue(r, 3, Value(Date{2024, 3, 1}));
    // This record is left without values, so the tool dumps every one of its fields as <NULL>.
    t.appendRecord();
    r = t.appendRecord();
    t.setValue(r, 0, Value("sters"));
    // The deleted record does not appear in the expected dump.
    t.markDeleted(r);
    r = t.appendRecord();
    t.setValue(r, 0, Value(std::string(40, 'z')));
    // 9999999999 and 123456789.25 each fill the whole width of their field (10 and 12 characters).
    t.setValue(r, 1, Value(9999999999.0));
    t.setValue(r, 2, Value(123456789.25));
    t.setValue(r, 3, Value(Date{1999, 12, 31}));
    scope.commit();
  }
  std::string expected = "LEVEL 7\n"
                         "FIELD DENUMIREPROIECT|C|40|0\n"
                         "FIELD IDACT|N|10|0\n"
                         "FIELD SUMA|N|12|2\n"
                         "FIELD DATAACT|D|8|0\n"
                         "ROW|" + cp1250::fromUtf8("Știință și țară ĂÂÎ") + "|-999999999|-45.5|01.03.2024\n"
                         "ROW|<NULL>|<NULL>|<NULL>|<NULL>\n"
                         "ROW|" + std::string(40, 'z') + "|9999999999|123456789.25|31.12.1999\n";
  EXPECT_EQ(tool("dump " + shellQuoted(dir / "Acte.dbf")), expected);
}

TEST_F(InteropTest, PascalReadsTheActTableWithItsLongRows) {
  const auto fields = test::acteFields();
  Connection connection(dir.path());
  connection.createTable("Acte.dbf", fields);
  std::string expectedRow = "ROW";
  {
    Connection::StatementScope scope(connection);
    DbfTable& acte = connection.writeTable("Acte.dbf");
    auto r = acte.appendRecord();
    for (int f = 0; f < static_cast<int>(fields.size()); ++f) {
      if (fields[f].type == FieldType::Date) {
        // Taking 1 + f % 28 keeps the day between 1 and 28, so every date in December is valid.
        acte.setValue(r, f, Value(Date{2023, 12, 1 + f % 28}));
        expectedRow += "|" + Date{2023, 12, 1 + f % 28}.toString();
      } else if (fields[f].type == FieldType::Numeric) {
        acte.setValue(r, f, Value(f - 70));
        expectedRow += "|" + std::to_string(f - 70);
      } else {
        // Here "ș" is two bytes in UTF-8 but one byte in code page 1250, so length − 1 letters
        // plus "ș" fill the field exactly.
        std::string text = std::string(static_cast<std::size_t>(fields[f].length) - 1, 'a' + f % 26) + "ș";
        acte.setValue(r, f, Value(text));
        expectedRow += "|" + cp1250::fromUtf8(text);
      }
    }
    scope.commit();
  }
  std::string dump = tool("dump " + shellQuoted(dir / "Acte.dbf"));
  std::string expectedFields;
  for (const auto& f : fields) {
    // Every field is expected with zero decimals, matching the whole numbers written to the
    // numeric fields.
    expectedFields += "FIELD " + f.name + "|" + static_cast<char>(f.type) + "|" + std::to_string(f.length) + "|0\n";
  }
  EXPECT_EQ(dump, "LEVEL 7\n" + expectedFields + expectedRow + "\n");
}

TEST_F(InteropTest, WeReadWhatPascalWritesAtLevelsSevenAndFour) {
  for (int level : {7, 4}) {
    SCOPED_TRACE(level);
    auto path = dir / ("Pascal" + std::to_string(level) + ".dbf");
    tool("write " + std::to_string(level) + " " + shellQuoted(path));
    Connection connection(dir.path());
    auto t = connection.readTable(path.filename().string());
    // At level 4 the only requirement is that the table does not report level 7.
    EXPECT_EQ(t->level() == 7, level == 7);
    ASSERT_EQ(t->fields().size(), 6u);
    EXPECT_EQ(t->fields()[2].name, "VALOARE");
    EXPECT_EQ(t->fields()[2].decimals, 2);
    ASSERT_EQ(t->recordCount(), 4u);
    EXPECT_EQ(t->value(0, 0), Value("Primul rând Și Țară"));
    EXPECT_EQ(t->value(0, 1), Value(123));
    EXPECT_EQ(t->value(0, 2), Value(-45.5));
    EXPECT_EQ(t->value(0, 3), Value(Date{2024, 3, 1}));
    EXPECT_EQ(t->value(0, 4), Value::boolean(true));
    EXPECT_EQ(t->value(0, 5), Value(123));
    // Row 1 has no values in any of its six fields, and row 2 is deleted.
    for (int f = 0; f < 6; ++f) EXPECT_TRUE(t->value(1, f).isNull()) << f;
    EXPECT_TRUE(t->isDeleted(2));
    EXPECT_FALSE(t->isDeleted(3));
    EXPECT_EQ(t->value(3, 1), Value(-999999999));
    EXPECT_EQ(t->value(3, 2), Value(1234567.89));
    EXPECT_EQ(t->value(3, 3), Value(Date{1999, 12, 31}));
    EXPECT_EQ(t->value(3, 4), Value::boolean(false));
    EXPECT_EQ(t->value(3, 5), Value(-99999));

    // What we change in its table, it reads back.
    {
      Connection::StatementScope scope(connection);
      DbfTable& w = connection.writeTable(path.filename().string());
      // This fills the all-NULL row 1. The check below searches for its line rather than comparing
      // the whole dump, while the other fields must stay NULL.
      w.setValue(1, 0, Value("ș"));
      w.setValue(1, 1, Value(7));
      scope.commit();
    }
    std::string dump = tool("dump " + shellQuoted(path));
    EXPECT_NE(dump.find("ROW|" + cp1250::fromUtf8("ș") + "|7|<NULL>|<NULL>|<NULL>|<NULL>\n"), std::string::npos) << dump;
  }
}

TEST_F(InteropTest, WeReadMemoAutoincrementAndTimestampTablesThatPascalWritesAsItReadsThem) {
  for (int level : {7, 4, 3}) {
    SCOPED_TRACE(level);
    auto path = dir / ("Tipuri" + std::to_string(level) + ".dbf");
    tool("writetypes " + std::to_string(level) + " " + shellQuoted(path));
    Connection connection(dir.path());
    auto table = connection.readTable(path.filename().string());
    // The whole dump of this engine must match the tool's, including memo, binary and timestamp
    // fields.
    EXPECT_EQ(dumpedByUs(*table), tool("dump " + shellQuoted(path)));
    const int note = table->fieldIndex("NOTA");
    EXPECT_EQ(table->value(0, note), Value("Text și țară ȘȚĂÎÂ"));
    // The literal is split because "\x01CD" would be read as a single hex escape that swallows C
    // and D.
    EXPECT_EQ(table->value(0, table->fieldIndex("DATE")), Value("AB\x01" "CD"));
    // This memo is longer than 1500 bytes, so reading it depends on the memo file's links being
    // followed correctly.
    EXPECT_EQ(table->value(3, note), Value(std::string(1500, 'x') + "sfarsit"));
    if (level == 7) {
      EXPECT_EQ(table->fields()[1].type, FieldType::AutoIncrement);
      EXPECT_EQ(toolForm(table->value(0, table->fieldIndex("MOMENT")), FieldType::Timestamp), "01.03.2024 13:45:30.250");
    }
    // A change to another field keeps the memo file and the memos.
    {
      Connection::StatementScope scope(connection);
      // Only a character field of row 1 changes. The dumps that follow show that the memo file and
      // its texts survive the rewrite.
      connection.writeTable(path.filename().string()).setValue(1, 0, Value("schimbat"));
      scope.commit();
    }
    std::string dump = tool("dump " + shellQuoted(path));
    EXPECT_NE(dump.find("ROW|schimbat|"), std::string::npos) << dump;
    EXPECT_EQ(dumpedByUs(*connection.readTable(path.filename().string())), dump);
  }
}

TEST_F(InteropTest, WeReadMemoTablesThatPythonWritesAsItReadsThem) {
  auto path = dir / "Memo.dbf";
  std::string printed = python("t = dbf.Table('" + path.string() + "', 'NUME C(20); NOTA M; SUMA N(10,0)', "
                               "dbf_type='db3', codepage='cp1250')\n"
                               "t.open(dbf.READ_WRITE)\n"
                               "t.append(('unu', 'Memo din Python Ştiinţă', 5))\n"
                               "t.append(('doi', '', 6))\n"
                               "t.append(('trei', 'x' * 1200 + 'gata', 7))\n"
                               "t.close()\n"
                               "t.open()\n"
                               "for r in t:\n"
                               "    print(r.nume.strip(), repr(r.nota), r.suma)\n"
                               "t.close()");
  Connection connection(dir.path());
  auto table = connection.readTable("Memo.dbf");
  std::string ours;
  for (std::uint32_t r = 0; r < table->recordCount(); ++r) {
    // Each record is built into Python's printed form: the name, the memo in single quotes, and
    // the sum.
    std::string note = table->value(r, 1).asText();
    // Python reads code page 1250 with the cedilla letters the comma-below ones share bytes with.
    for (auto [from, to] : {std::pair<std::string, std::string>{"ș", "ş"}, {"ț", "ţ"}, {"Ș", "Ş"}, {"Ț", "Ţ"}}) {
      for (std::size_t at; (at = note.find(from)) != std::string::npos;) note.replace(at, from.size(), to);
    }
    // The memo '' printed for the empty note matches the empty text that this engine reads.
    ours += table->value(r, 0).asText() + " '" + note + "' " + table->value(r, 2).asText() + "\n";
  }
  EXPECT_EQ(ours, printed);
  // Unaltered, this engine reads those same bytes as the comma-below letters.
  EXPECT_EQ(table->value(0, 1), Value("Memo din Python Știință"));
}

TEST_F(InteropTest, LevelThreeWithPython) {
  auto path = dir / "Trei.dbf";
  python("t = dbf.Table('" + path.string() + "', 'NUME C(20); SUMA N(10,0); DATA D', dbf_type='db3', "
         "codepage='cp1250')\n"
         "t.open(dbf.READ_WRITE)\n"
         "t.append(('Ştiinţă', 42, datetime.date(2023, 5, 17)))\n"
         "t.append(('abc', -7, None))\n"
         "t.close()");
  Connection connection(dir.path());
  {
    auto t = connection.readTable("trei.dbf");
    EXPECT_EQ(t->level(), 3);
    ASSERT_EQ(t->recordCount(), 2u);
    EXPECT_EQ(t->value(0, 0), Value("Știință"));
    EXPECT_EQ(t->value(0, 1), Value(42));
    EXPECT_EQ(t->value(0, 2), Value(Date{2023, 5, 17}));
    EXPECT_TRUE(t->value(1, 2).isNull());
  }
  {
    Connection::StatementScope scope(connection);
    DbfTable& w = connection.writeTable("Trei.dbf");
    auto r = w.appendRecord();
    w.setValue(r, 0, Value("Țară nouă"));
    w.setValue(r, 1, Value(-123456789));
    w.setValue(r, 2, Value(Date{2024, 2, 29}));
    // Python's record 'abc' is marked deleted; Python still lists it and shows True from
    // is_deleted.
    w.markDeleted(1);
    scope.commit();
  }
  // The new column is filled with spaces in existing rows too, which Python prints as five blanks.
  connection.addColumn("Trei.dbf", charField("OBS", 5));
  // PREALUNGNUME has 12 characters, more than a level III field name can hold, so adding it is
  // refused.
  EXPECT_THROW(connection.addColumn("Trei.dbf", charField("PREALUNGNUME", 5)), DbError);
  std::string out = python("t = dbf.Table('" + path.string() + "')\n"
                           "t.open()\n"
                           "print(t.field_names)\n"
                           "for r in t:\n"
                           "    print(dbf.is_deleted(r), repr(r.nume.strip()), r.suma, r.data, repr(r.obs))\n"
                           "t.close()");
  // Python lists the records in file order, including the deleted one.
  EXPECT_EQ(out,
            "['nume', 'suma', 'data', 'obs']\n"
            "False 'Ştiinţă' 42 2023-05-17 '     '\n"
            "True 'abc' -7 None '     '\n"
            "False 'Ţară nouă' -123456789 2024-02-29 '     '\n");
}

}  // namespace
}  // namespace zav::db
