// The mark of a folder whose files are being moved keeps every writer of the engine out, in this
// process and in another one, also once the process that moves them is gone: the folder's write
// lock, a table's write lock (a statement, a table kept locked) and the creation of a table (one
// moved aside is not made anew). The refusal tells a move under way from one cut short. Readers
// read on, and once the mark goes every writer writes again.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DbError.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
#include "FolderMoveMark.h"
#include "PosixFile.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

namespace fs = std::filesystem;
using test::appendRows;

struct Writer {
  const char* name;
  std::function<void(const fs::path&)> write;
};

std::vector<Writer> writers() {
  return {
      {"the folder's write lock", [](const fs::path& folder) { ExclusiveLockFile lock(folder / "ZAV4.scriere.lock"); }},
      {"a statement",
       [](const fs::path& folder) {
         Connection connection(folder);
         appendRows(connection, "Acte.dbf", 1);
       }},
      {"a table kept locked",
       [](const fs::path& folder) {
         Connection connection(folder);
         connection.lockTable("Acte.dbf");
       }},
      {"a new table",
       [](const fs::path& folder) {
         Connection connection(folder);
         connection.createTable("Dosare.dbf", test::sampleFields());
       }},
  };
}

class FolderMoveMarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Connection setup(dir.path());
    setup.createTable("Acte.dbf", test::sampleFields());
    appendRows(setup, "Acte.dbf", 3);
    fs::create_directory(dir / kMoveWorkFolder);
  }

  /// The message a writer of this process and one of another process are refused with; the
  /// test fails when either writes.
  std::string refusal(const Writer& writer) {
    std::string message;
    try {
      writer.write(dir.path());
      ADD_FAILURE() << "a writer of this process wrote";
    } catch (const FilesMovingError& e) {
      message = e.what();
    }
    const int status = test::childStatus([&] {
      try {
        writer.write(dir.path());
      } catch (const FilesMovingError&) {
        _exit(4);
      }
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << "a writer of another process was not refused so";
    return message;
  }

  zav::test::TempDir dir;
};

TEST_F(FolderMoveMarkTest, WhileTheMarkStandsEveryWriterIsRefusedSayingWhetherTheMoveWasCutShort) {
  setFilesMovingMark(dir.path());
  const std::string tableBefore = test::fileBytes(dir / "Acte.dbf");
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    EXPECT_EQ(refusal(writer),
              "Restaurarea datelor din \"" + dir.str() +
                  "\" a fost intrerupta inainte sa se termine, asa ca datele nu pot fi modificate. Porniti "
                  "programul din nou: la pornire el termina restaurarea.");
    {
      // The process moving the files holds the move's lock: the move is under way.
      FileHandle holder = FileHandle::open(dir / kMoveWorkFolder / kMoveHolderLock, O_RDWR | O_CREAT, "");
      ASSERT_TRUE(tryLockExclusive(holder.get(), 0, 0));
      EXPECT_NE(refusal(writer).find("sunt restaurate chiar acum de alt program"), std::string::npos);
    }
  }
  EXPECT_EQ(test::fileBytes(dir / "Acte.dbf"), tableBefore);
  EXPECT_FALSE(fs::exists(dir / "Dosare.dbf")) << "a table was made while the files moved";
  EXPECT_EQ(Connection(dir.path()).readTable("Acte.dbf")->recordCount(), 3u) << "readers read on";

  clearFilesMovingMark(dir.path());
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.name);
    EXPECT_NO_THROW(writer.write(dir.path()));
  }
  EXPECT_EQ(Connection(dir.path()).readTable("Acte.dbf")->recordCount(), 4u);
}

/// A writer that waits for the lock while the files move is told why, not that another writer
/// holds the lock.
TEST_F(FolderMoveMarkTest, AWriterThatWaitsInVainForAMoveIsRefusedForTheMove) {
  FileHandle folderLock = FileHandle::open(dir / "ZAV4.scriere.lock", O_RDWR | O_CREAT, "");
  ASSERT_TRUE(tryLockExclusive(folderLock.get(), 0, 0));
  setFilesMovingMark(dir.path());
  const auto before = setWriterWait(std::chrono::milliseconds(100));
  EXPECT_THROW(ExclusiveLockFile lock(dir / "ZAV4.scriere.lock"), FilesMovingError);
  setWriterWait(before);
}

TEST(RenameNoReplaceTest, ANameTakenIsNeverRenamedOver) {
  zav::test::TempDir dir;
  std::error_code ec;
  std::ofstream(dir / "a") << "a";
  std::ofstream(dir / "b") << "b";
  EXPECT_FALSE(renameNoReplace(dir / "a", dir / "b", ec));
  EXPECT_EQ(ec, std::errc::file_exists);
  EXPECT_EQ(test::fileBytes(dir / "a"), "a");
  EXPECT_EQ(test::fileBytes(dir / "b"), "b");
  EXPECT_TRUE(renameNoReplace(dir / "a", dir / "c", ec));
  EXPECT_FALSE(fs::exists(dir / "a"));
  EXPECT_EQ(test::fileBytes(dir / "c"), "a");
}

}  // namespace
}  // namespace zav::db
