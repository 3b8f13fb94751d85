// Memo fields (.dbt of dBase III, IV and 7), autoincrement and timestamp fields, and the refusal
// of a field type the engine does not know. Files of the independent writers: see InteropTest.

#include <gtest/gtest.h>

#include <cstring>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

using test::charField;

void putLe(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

/// A level 7 table of one CHAR(10) and one field of `type` and `length`, with one row per value
/// (each value the field's stored bytes).
std::string tableWith(char type, int length, const std::vector<std::string>& stored, unsigned char version = 0x8C) {
  const bool seven = version == 0x8C;
  std::string bytes = dbf::buildTableBytes(seven ? 7 : 3, {charField("NUME", 10), {"X", FieldType::Char, length, 0}});
  bytes[0] = static_cast<char>(version);
  bytes[seven ? 68 + 48 + 32 : 32 + 32 + 11] = type;
  bytes.pop_back();  // the end-of-file mark
  for (const std::string& value : stored) bytes += " rand      " + value;
  bytes += '\x1A';
  putLe(bytes, 4, static_cast<std::uint32_t>(stored.size()), 4);
  return bytes;
}

/// A dBase IV / 7 memo file: blocks of `blockSize` bytes, each memo behind a header with its length.
std::string headedMemoFile(const std::vector<std::string>& memos, std::size_t blockSize = 512) {
  std::string file(blockSize, '\0');
  putLe(file, 20, static_cast<std::uint32_t>(blockSize), 2);
  for (const std::string& memo : memos) {
    std::string block("\xFF\xFF\x08\x00", 4);
    block.resize(8);
    putLe(block, 4, static_cast<std::uint32_t>(memo.size() + 8), 4);
    block += memo;
    block.resize((block.size() + blockSize - 1) / blockSize * blockSize, ' ');
    file += block;
  }
  putLe(file, 0, static_cast<std::uint32_t>(file.size() / blockSize), 4);
  return file;
}

TEST(MemoFieldTest, LevelSevenMemosAreReadAsTextAndBlanksAsNull) {
  std::string memo = headedMemoFile({"Primul text \xBA\xFE", std::string(700, 'x') + "gata"});
  auto table = DbfFile::fromBytes("T.dbf", tableWith('M', 10, {"0000000001", "          ", "0000000002", "4         "}),
                                  memo + "\x1A" + std::string(511, ' '));
  EXPECT_EQ(table->value(0, 1), Value("Primul text șț"));
  EXPECT_TRUE(table->value(1, 1).isNull());
  EXPECT_EQ(table->value(2, 1), Value(std::string(700, 'x') + "gata"));
  EXPECT_TRUE(table->value(3, 1).isNull()) << "a block without a header reads to its end mark";
  EXPECT_EQ(table->fields()[1].type, FieldType::Memo);
}

TEST(MemoFieldTest, LevelThreeMemosEndAtTheirMark) {
  std::string memo(512, '\0');
  memo += std::string("Text vechi\x1A\x1A", 12);
  memo.resize(1024, '\0');
  memo += std::string(600, 'y') + "\x1A\x1A";
  // dBase III numbers blocks left-aligned or right-aligned.
  auto table = DbfFile::fromBytes("T.dbf", tableWith('M', 10, {"1         ", "         2"}, 0x83), memo);
  EXPECT_EQ(table->level(), 3);
  EXPECT_EQ(table->value(0, 1), Value("Text vechi"));
  EXPECT_EQ(table->value(1, 1), Value(std::string(600, 'y')));
}

TEST(MemoFieldTest, BinaryAndOleFieldsReadTheirBytes) {
  auto table = DbfFile::fromBytes("T.dbf", tableWith('B', 10, {"0000000001"}), headedMemoFile({std::string("A\0B", 3)}));
  EXPECT_EQ(table->value(0, 1), Value(std::string("A\0B", 3)));
}

TEST(MemoFieldTest, APointerOutsideTheMemoFileIsRefusedAsDamage) {
  const std::string memo = headedMemoFile({"unu"});
  for (std::string pointer : {"0000000009", "00000x0001", "  1  2    "}) {
    SCOPED_TRACE(pointer);
    try {
      DbfFile::fromBytes("T.dbf", tableWith('M', 10, {pointer}), memo);
      ADD_FAILURE() << "read";
    } catch (const DbError& e) {
      EXPECT_NE(std::string(e.what()).find("\"T.dbf\" este deteriorat: campul X"), std::string::npos) << e.what();
    }
  }
  std::string cut = memo.substr(0, memo.size() - 512 + 6);  // the memo's header says more than is there
  EXPECT_THROW(DbfFile::fromBytes("T.dbf", tableWith('M', 10, {"0000000001"}), cut), DbError);
}

TEST(MemoFieldTest, ATableWhoseMemoFileIsMissingIsRefused) {
  zav::test::TempDir dir;
  test::writeBytes(dir / "Stoc.dbf", tableWith('M', 10, {"0000000001"}));
  Connection connection(dir.path());
  try {
    connection.readTable("Stoc.dbf");
    FAIL() << "read without its memo file";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("Stoc.dbt"), std::string::npos) << e.what();
  }
  test::writeBytes(dir / "STOC.DBT", headedMemoFile({"gasit"}));  // found in any letter case
  EXPECT_EQ(connection.readTable("Stoc.dbf")->value(0, 1), Value("gasit"));
}

TEST(Level7TypeTest, AutoIncrementAndTimestampDecode) {
  // 2024-03-01 13:45:30.250 and 30.12.1899 as other programs store them.
  auto table = DbfFile::fromBytes("T.dbf", tableWith('@', 8, {std::string("\x42\xCD\x08\x88\xCB\x3E\xC5\x00", 8),
                                                             std::string(8, '\0'),
                                                             std::string("\x42\xCB\x40\x5D\x84\x2C\x00\x00", 8)}));
  EXPECT_DOUBLE_EQ(table->value(0, 1).asNumber(), 45352.0 + (13 * 3600 + 45 * 60 + 30.25) / 86400.0);
  EXPECT_TRUE(table->value(1, 1).isNull());
  EXPECT_EQ(table->value(2, 1), Value(0));
  auto counters = DbfFile::fromBytes("T.dbf", tableWith('+', 4, {std::string("\x80\x00\x00\x07", 4), std::string("\x80\x00\x00\x00", 4)}));
  EXPECT_EQ(counters->value(0, 1), Value(7));
  EXPECT_EQ(counters->value(1, 1), Value(0));
  EXPECT_EQ(counters->fields()[1].type, FieldType::AutoIncrement);
}

TEST(Level7TypeTest, AnUnknownTypeIsRefusedAsNotSupportedNamingTheField) {
  for (auto [type, length] : {std::pair{'X', 4}, std::pair{'M', 4}, std::pair{'Y', 8}}) {
    SCOPED_TRACE(type);
    try {
      DbfFile::fromBytes("Stoc.dbf", tableWith(type, length, {std::string(static_cast<std::size_t>(length), ' ')}));
      ADD_FAILURE() << "read";
    } catch (const DbError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("campul X are tipul '" + std::string(1, type) + "', care nu este suportat"), std::string::npos) << message;
      EXPECT_EQ(message.find("deteriorat"), std::string::npos) << message;
    }
  }
}

TEST(Level7TypeTest, WritingAnotherFieldOfSuchATableKeepsItsValuesAndDescriptors) {
  zav::test::TempDir dir;
  std::string bytes = tableWith('+', 4, {std::string("\x80\x00\x00\x05", 4)});
  bytes[68 + 48 + 42] = 6;  // another program's next autoincrement value, in the descriptor
  test::writeBytes(dir / "T.dbf", bytes);
  Connection connection(dir.path());
  {
    Connection::StatementScope scope(connection);
    DbfTable& table = connection.writeTable("T.dbf");
    table.setValue(0, 0, Value("schimbat"));
    EXPECT_THROW(table.setValue(0, 1, Value(9)), DbError) << "autoincrement values are the writer's";
    scope.commit();
  }
  connection.addColumn("T.dbf", charField("NOU", 3));
  auto table = connection.readTable("T.dbf");
  EXPECT_EQ(table->value(0, 0), Value("schimbat"));
  EXPECT_EQ(table->value(0, 1), Value(5));
  EXPECT_EQ(test::fileBytes(dir / "T.dbf")[68 + 48 + 42], 6);
}

}  // namespace
}  // namespace zav::db
