// The engine's compound-file storage and stream: opening, creating, entering storages, writing
// to disk or to a caller's stream, and the engine's messages for what it refuses.

#include <gtest/gtest.h>

#include "../../platform/storage/CompoundTestTools.h"
#include "Ole2Storage.h"
#include "Ole2Stream.h"
#include "StorageError.h"
#include "TestEnv.h"
#include "XlsMessages.h"
#include "XlsStream.h"

namespace zav::xls {
namespace {

using zav::storage::StorageError;
using zav::test::TempDir;
namespace cfb = zav::test::cfb;

/// Runs the action and returns the message of the EExcelException it raises ("" when none).
template <typename Action>
std::string engineMessage(Action action) {
  // Only EExcelException is caught here, so a StorageError or any other exception passes through
  // to the test instead of being turned into a message.
  try {
    action();
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "";
}

// The test tools show no separate create call: opening a TOle2Stream by name on a storage in
// Create mode gives a stream to write, and the expectation checks that Write takes every byte.
void writeStream(TOle2Storage& storage, const std::u16string& name, const cfb::Bytes& bytes) {
  TOle2Stream stream(storage, name);
  EXPECT_EQ(stream.Write(bytes.data(), bytes.size()), bytes.size());
}

TEST(Ole2Storage, FilesThatAreNotCompoundFilesAreInvalid) {
  TempDir dir;
  const std::string text = (dir / "raport.xls").string();
  cfb::writeFile(text, cfb::Bytes(2000, 'a'));
  // A file of 2000 'a' bytes and a path that does not exist both give the same engine message,
  // with the path inside it.
  for (const std::string& path : {text, (dir / "lipsa.xls").string()}) {
    EXPECT_EQ(engineMessage([&] { TOle2Storage(path, nullptr, false, TOle2Mode::Open); }),
              "The file \"" + path + "\" is invalid");
  }
}

TEST(Ole2Storage, AMissingStreamIsAnInvalidFile) {
  TempDir dir;
  const std::string path = (dir / "vechi.xls").string();
  cfb::build({{"Book", cfb::pattern(100, 1)}}).writeFile(path, true);
  TOle2Storage storage(path, nullptr, false, TOle2Mode::Open);
  // The file holds only "Book", so asking for "Workbook" fails with the record-reading message,
  // not with the invalid-file one.
  EXPECT_EQ(engineMessage([&] { TOle2Stream(storage, u"Workbook"); }), "Error reading Excel records. File invalid");
  TOle2Stream book(storage, u"BOOK");  // names ignore case, as the format compares them
  EXPECT_EQ(book.Size(), 100u);
}

TEST(Ole2Storage, CreateWithoutOverwriteLeavesAnExistingFileAlone) {
  TempDir dir;
  const std::string path = (dir / "a.xls").string();
  cfb::writeFile(path, cfb::Bytes{'v', 'e', 'c', 'h', 'i'});
  // Create without overwrite raises the storage layer's StorageError rather than the engine
  // exception, and the five bytes already on disk stay as they were.
  EXPECT_THROW(TOle2Storage(path, nullptr, false, TOle2Mode::Create), StorageError);
  EXPECT_EQ(cfb::readFile(path), (cfb::Bytes{'v', 'e', 'c', 'h', 'i'}));

  TOle2Storage storage(path, nullptr, true, TOle2Mode::Create);
  writeStream(storage, u"Workbook", cfb::pattern(5000, 2));
  EXPECT_EQ(cfb::readFile(path), (cfb::Bytes{'v', 'e', 'c', 'h', 'i'}));  // nothing before Close
  storage.Close();
  // After Close, the file read back from disk must hold exactly one stream with the 5000 bytes
  // written.
  EXPECT_EQ(cfb::readWithOlefile(path, dir.path()), (cfb::Tree{{"Workbook", cfb::pattern(5000, 2)}}));
}

TEST(Ole2Storage, AStorageDestroyedWithoutCloseWritesNothing) {
  TempDir dir;
  const std::string path = (dir / "b.xls").string();
  {
    TOle2Storage storage(path, nullptr, true, TOle2Mode::Create);
    writeStream(storage, u"Workbook", cfb::pattern(10, 3));
  }
  // Leaving the scope without Close must not create the file at all.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Ole2Storage, SavingToACallersStreamFillsItAtCloseOnly) {
  TXlsMemoryStream target;
  {
    // With an empty path, the storage writes into target instead of a file.
    TOle2Storage storage("", &target, false, TOle2Mode::Create);
    storage.Enter(u"Macro");
    writeStream(storage, u"Modul", cfb::pattern(300, 4));
    storage.Leave();
    writeStream(storage, u"Workbook", cfb::pattern(6000, 5));
    EXPECT_EQ(target.Size(), 0u);
    storage.Close();
  }
  ASSERT_GT(target.Size(), 0u);

  // The listing gives the storage Kind 1 and the stream Kind 2 with its size.
  TOle2Storage reopened("", &target, false, TOle2Mode::Open);  // read back from the same stream
  std::vector<TOle2Element> elements = reopened.ListElements();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].Name, u"Macro");
  EXPECT_EQ(elements[0].Kind, 1);
  EXPECT_EQ(elements[1].Name, u"Workbook");
  EXPECT_EQ(elements[1].Kind, 2);
  EXPECT_EQ(elements[1].Size, 6000u);
  reopened.Enter(u"Macro");
  TOle2Stream modul(reopened, u"Modul");
  cfb::Bytes bytes(300);
  // Read asks for 1000 bytes but returns 300, the stream's size.
  EXPECT_EQ(modul.Read(bytes.data(), 1000), 300u);
  EXPECT_EQ(bytes, cfb::pattern(300, 4));
  reopened.Leave();
  // The first Leave returned to the root, so a second one is refused with the engine's logical
  // error.
  EXPECT_EQ(engineMessage([&] { reopened.Leave(); }), "Workbook engine: Logical Error");
}

TEST(Ole2Storage, WritesAreCountedAndCommittedEveryMebibyte) {
  TXlsMemoryStream target;
  TOle2Storage storage("", &target, false, TOle2Mode::Create);
  TOle2Stream stream(storage, u"Workbook");
  const cfb::Bytes chunk = cfb::pattern(64 * 1024, 6);
  for (int i = 0; i < 40; ++i) stream.Write(chunk.data(), chunk.size());  // 2.5 MiB
  // 40 chunks of 64 KiB make 2621440 bytes; with commits at 1 MiB and 2 MiB, 524288 bytes remain
  // counted since the last commit.
  EXPECT_EQ(storage.WrittenSinceCommit(), 512u * 1024);
}

TEST(Ole2Stream, SeekMovesFromTheStartThePositionOrTheEnd) {
  TXlsMemoryStream target;
  TOle2Storage storage("", &target, false, TOle2Mode::Create);
  TOle2Stream stream(storage, u"S");
  stream.Write("0123456789", 10);
  // Origin 0 counts from the start, 1 from the position and 2 from the end: 2, then 2+3=5, then
  // 10-4=6, so the byte read is '6'.
  EXPECT_EQ(stream.Seek(int32_t{2}, uint16_t{0}), 2u);
  EXPECT_EQ(stream.Seek(int32_t{3}, uint16_t{1}), 5u);
  EXPECT_EQ(stream.Seek(int32_t{-4}, uint16_t{2}), 6u);
  char c = 0;
  EXPECT_EQ(stream.Read(&c, 1), 1u);
  EXPECT_EQ(c, '6');
  EXPECT_EQ(stream.Read(&c, 0), 0u);
  // Going back 11 bytes from the end of a 10-byte stream would land before the start, and this
  // throws StorageError.
  EXPECT_THROW(stream.Seek(int32_t{-11}, uint16_t{2}), StorageError);
}

}  // namespace
}  // namespace zav::xls
