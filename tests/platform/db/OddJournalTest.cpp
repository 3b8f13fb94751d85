// What may stand at the names the engine keeps beside a table instead of its own files: a FIFO or
// a symbolic link (to nothing, or to a file elsewhere) where the journal or the record of commits
// belongs; and a hot journal in a folder that no one may write. Nothing hangs, nothing is
// followed to write elsewhere, and what cannot be used is refused with a message naming it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "ChangeRecord.h"
#include "DbError.h"
#include "DbfTestSupport.h"
#include "Journal.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TableCache.h"
#include "TableFiles.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::fileBytes;
using zav::test::environment;

/// Ends the test binary when the test it guards takes longer than `limit`: a read that waits
/// forever for a FIFO's other end fails instead of hanging the run.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
            std::fprintf(stderr, "%s hung\n", zav::test::currentTestName().c_str());
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

/// The failure's message, or "" when `work` succeeds.
template <typename Work>
std::string failureOf(Work work) {
  try {
    work();
    return "";
  } catch (const DbError& e) {
    return e.what();
  }
}

void commitARow(const fs::path& folder) {
  Connection connection(folder);
  SqlExecutor(connection).execute(parseSql("UPDATE \"Log.dbf\" SET ACTIUNE='al nostru' WHERE IDLOG=7"), {});
}

std::string readARow(const fs::path& folder) {
  Connection connection(folder);
  ResultSet result = SqlExecutor(connection).select(parseSql("SELECT ACTIUNE FROM \"Log.dbf\" WHERE IDLOG=7"), {});
  return result.rowCount() == 1 ? result.value(0, 0).asText() : "";
}

struct OddEntry {
  const char* name;
  const char* kind;  // as the message says it
  void (*make)(const fs::path& at, const fs::path& elsewhere);
};

void makeFifo(const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); }
void makeDanglingLink(const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere, at); }
void makeLinkToAFile(const fs::path& at, const fs::path& elsewhere) {
  test::writeBytes(elsewhere, "al altcuiva");
  fs::create_symlink(elsewhere, at);
}

const OddEntry kOddEntries[] = {
    {"a FIFO", "un FIFO", makeFifo},
    {"a symbolic link to nothing", "o legatura simbolica", makeDanglingLink},
    {"a symbolic link to a file elsewhere", "o legatura simbolica", makeLinkToAFile},
};

class OddJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(dir / "Data");
    fs::create_directory(dir / "Altundeva");
    freshTable();
  }
  void TearDown() override { forgetCachedTables(); }

  /// The log table anew, in a process that has read nothing yet.
  void freshTable() {
    forgetCachedTables();
    removeTableFiles(folder / "Log.dbf");
    Connection connection(folder);
    connection.createTable("Log.dbf", test::sampleFields());
    test::appendRows(connection, "Log.dbf", 40);
  }

  zav::test::TempDir dir;
  const fs::path folder = dir / "Data";
  const fs::path elsewhere = dir / "Altundeva" / "tinta";
};

TEST_F(OddJournalTest, SomethingElseWhereTheJournalBelongsIsRefusedByReadersAndWritersNamingIt) {
  const fs::path journal = journalPathFor(folder / "Log.dbf");
  for (const OddEntry& entry : kOddEntries) {
    SCOPED_TRACE(entry.name);
    fs::remove(journal);
    fs::remove(elsewhere);
    entry.make(journal, elsewhere);
    const std::string before = fileBytes(folder / "Log.dbf");
    const std::string expected = "Jurnalul \"" + journal.string() + "\" nu este un fisier obisnuit, ci " +
                                 entry.kind + ". Tabelul \"Log.dbf\" nu poate fi folosit pana cand acesta nu este "
                                 "sters sau mutat din dosarul datelor.";
    {
      Watchdog watchdog(60s);
      forgetCachedTables();
      EXPECT_EQ(failureOf([&] { readARow(folder); }), expected) << "reading";
      EXPECT_EQ(failureOf([&] { commitARow(folder); }), expected) << "committing";
    }
    EXPECT_TRUE(fileBytes(folder / "Log.dbf") == before) << "the table changed";
    EXPECT_EQ(fs::exists(elsewhere), entry.make == makeLinkToAFile) << "the link was followed";
    if (entry.make == makeLinkToAFile) {
      EXPECT_EQ(fileBytes(elsewhere), "al altcuiva");
    }
  }
  fs::remove(journal);
  commitARow(folder);
  EXPECT_EQ(readARow(folder), "al nostru");
}

TEST_F(OddJournalTest, SomethingElseWhereTheRecordOfCommitsBelongsIsNeitherFollowedNorTrusted) {
  const fs::path record = changeRecordPathFor(folder / "Log.dbf");
  for (const OddEntry& entry : kOddEntries) {
    SCOPED_TRACE(entry.name);
    freshTable();
    fs::remove(record);
    fs::remove(elsewhere);
    ASSERT_TRUE(readARow(folder).starts_with("Rândul ")) << "held from before the next commit";
    entry.make(record, elsewhere);
    {
      Watchdog watchdog(60s);
      test::inAnotherProcess([&] { commitARow(folder); });
      EXPECT_EQ(readARow(folder), "al nostru") << "the table was not read again";
    }
    EXPECT_TRUE(fs::is_symlink(record) || fs::is_fifo(record)) << "what stood there was removed";
    EXPECT_EQ(fs::exists(elsewhere), entry.make == makeLinkToAFile) << "the link was followed";
    if (entry.make == makeLinkToAFile) {
      EXPECT_EQ(fileBytes(elsewhere), "al altcuiva");
    }
  }
}

// --- a hot journal in a folder no one may write ---

TEST(ReadOnlyFolder, AHotJournalThereIsRefusedSayingTheFolderIsReadOnly) {
  if (environment("ZAV4_TEST_ROLE") == "reader") {
    ::alarm(60);  // a child that hangs fails
    const std::string message = failureOf([] { readARow(environment("ZAV4_TEST_FOLDER")); });
    std::printf("%s\n", message.c_str());
    if (message.find("este numai pentru citire") == std::string::npos || message.find("utilizator") != std::string::npos) {
      throw std::runtime_error("an unclear message");
    }
    return;
  }
  zav::test::TempDir dir;
  {
    Connection connection(dir.path());
    connection.createTable("Log.dbf", test::sampleFields());
    test::appendRows(connection, "Log.dbf", 40);
  }
  ASSERT_TRUE(test::runAndKillDuringCommit(1, [&] { commitARow(dir.path()); }));
  const std::string torn = fileBytes(dir / "Log.dbf");
  // The reader's file system refuses every write, as a read-only one does.
  zav::test::TestChild reader(zav::test::currentTestName(),
                              {{"ZAV4_TEST_ROLE", "reader"},
                               {"ZAV4_TEST_FOLDER", dir.path().string()},
                               {"ZAV4_SHIM_READ_ONLY", "1"}},
                              ZAV4_FS_SHIM);
  EXPECT_TRUE(reader.succeeded()) << reader.output();
  EXPECT_NE(reader.output().find("Tabelul \"Log.dbf\" a ramas nefinalizat dupa o scriere intrerupta si trebuie refacut "
                                 "inainte de a fi citit, dar dosarul datelor \"" +
                                 dir.path().string() + "\" este numai pentru citire."),
            std::string::npos)
      << reader.output();
  EXPECT_TRUE(fileBytes(dir / "Log.dbf") == torn);
  EXPECT_TRUE(readARow(dir.path()).starts_with("Rândul ")) << "put back where it may be written";
}

}  // namespace
}  // namespace zav::db
