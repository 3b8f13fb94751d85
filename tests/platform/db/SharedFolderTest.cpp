// Several processes, as several computers, work on one data folder at once: writers take the
// folder's lock and number rows the registry's way, readers loop meanwhile. Each process is this
// test binary started again in a role; where file times do not move between commits (times in
// whole seconds and put back after each commit, or a file system that keeps only seconds), every
// commit must still be seen.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DbError.h"
#include "DbfFile.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
#include "Query.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

namespace fs = std::filesystem;
using zav::test::environment;
using zav::test::TestChild;

constexpr int kYear = 2024;

/// What the processes of a run tell each other, in a file every one of them maps.
struct Progress {
  std::atomic<long long> committed;  // the highest number a writer has committed
  std::atomic<int> writersDone;
  std::atomic<int> reads;
  std::atomic<int> faults;  // stale, torn or mixed reads
};

class SharedProgress {
 public:
  explicit SharedProgress(const fs::path& file) {
    FileHandle handle(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!handle.valid() || ::ftruncate(handle.get(), sizeof(Progress)) != 0) throw std::runtime_error("progress file");
    void* mapped = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED, handle.get(), 0);
    if (mapped == MAP_FAILED) throw std::runtime_error("mmap");
    progress_ = static_cast<Progress*>(mapped);
  }
  ~SharedProgress() { ::munmap(progress_, sizeof(Progress)); }
  Progress& get() { return *progress_; }

 private:
  Progress* progress_;
};

long run(Connection& connection, const std::string& sql, const SqlParameters& parameters = {}) {
  return SqlExecutor(connection).execute(parseSql(sql), parameters);
}

Value selectOne(Connection& connection, const std::string& sql) {
  ResultSet result = SqlExecutor(connection).select(parseSql(sql), {});
  return result.rowCount() == 0 ? Value() : result.value(0, 0);
}

/// The folder's write lock, waited for as a user would retry; a lock not taken in half a minute
/// (each writer holds it for one commit; one that cannot be opened is never taken) fails the
/// writer rather than keeping the test waiting.
std::unique_ptr<ExclusiveLockFile> takeFolderLock(const fs::path& folder) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    try {
      return std::make_unique<ExclusiveLockFile>(folder / "ZAV4.scriere.lock");
    } catch (const DbError&) {
      if (std::chrono::steady_clock::now() > giveUp) throw;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

/// Counts a writer done however it ends: the readers, which read until every writer is done,
/// never wait for one that failed.
class WriterDone {
 public:
  explicit WriterDone(Progress& progress) : progress_(progress) {}
  ~WriterDone() { ++progress_.writersDone; }
  WriterDone(const WriterDone&) = delete;
  WriterDone& operator=(const WriterDone&) = delete;

 private:
  Progress& progress_;
};

/// Gives the file its old times back, so that only its contents tell of the commit.
void putTimesBack(const fs::path& file) {
  const struct timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
  ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

// --- the counter: writers number acts the registry's way, readers read the number ---

void createCounterTables(const fs::path& folder) {
  Connection connection(folder);
  run(connection, "CREATE TABLE NrActe (AN DECIMAL(4,0), NR DECIMAL(10,0))");
  run(connection, "CREATE TABLE Acte (IDACT DECIMAL(10,0), NRACT DECIMAL(10,0), SCRIITOR DECIMAL(4,0))");
  run(connection, "INSERT INTO NrActe (AN, NR) VALUES (2024, 0)");
}

/// One act: under the folder's lock and the tables' locks, the next number and the next id are
/// read and written in one transaction.
void addAct(const fs::path& folder, int writer, Progress& progress) {
  auto folderLock = takeFolderLock(folder);
  Connection connection(folder);
  connection.lockTable("NrActe.dbf");
  connection.lockTable("Acte.dbf");
  connection.startTransaction();
  double number = selectOne(connection, "SELECT NR FROM NrActe WHERE AN=2024").asNumber() + 1;
  SqlParameters parameters;
  parameters.setFloat("NR", number);
  parameters.setFloat("AN", kYear);
  run(connection, "UPDATE NrActe SET NR=:NR WHERE AN=:AN", parameters);
  parameters.setFloat("ID", selectOne(connection, "SELECT MAX(IDACT) AS M FROM Acte").asNumber() + 1);
  parameters.setFloat("W", writer);
  run(connection, "INSERT INTO Acte (IDACT, NRACT, SCRIITOR) VALUES (:ID, :NR, :W)", parameters);
  connection.commit();
  long long seen = progress.committed.load();
  while (seen < number && !progress.committed.compare_exchange_weak(seen, static_cast<long long>(number))) {
  }
}

void counterWriter(const fs::path& folder, int writer, int commits, Progress& progress) {
  WriterDone done(progress);
  for (int i = 0; i < commits; ++i) {
    addAct(folder, writer, progress);
    putTimesBack(folder / "NrActe.dbf");
    putTimesBack(folder / "Acte.dbf");
  }
}

void counterReader(const fs::path& folder, int writers, Progress& progress) {
  while (progress.writersDone.load() < writers) {
    long long committed = progress.committed.load();
    Connection connection(folder);
    double read = selectOne(connection, "SELECT NR FROM NrActe WHERE AN=2024").asNumber();
    if (read < committed) {
      if (progress.faults++ < 5) std::printf("stale read: %.0f after %lld was committed\n", read, committed);
    }
    ++progress.reads;
  }
}

// --- torn rows: a writer rewrites every row of a table with one generation per commit ---

constexpr int kRows = 150;

std::string generationText(int generation, char letter) {
  std::string text;
  while (text.size() < 190) text += letter + std::to_string(generation);
  return text;
}

void createGenerationTable(const fs::path& folder) {
  Connection connection(folder);
  run(connection, "CREATE TABLE G (GEN DECIMAL(10,0), A CHAR(200), B CHAR(200), C DECIMAL(10,0))");
  Connection::StatementScope scope(connection);
  DbfTable& table = connection.writeTable("G");
  for (int i = 0; i < kRows; ++i) {
    auto r = table.appendRecord();
    table.setValue(r, 0, Value(0));
    table.setValue(r, 1, Value(generationText(0, 'a')));
    table.setValue(r, 2, Value(generationText(0, 'b')));
    table.setValue(r, 3, Value(0));
  }
  scope.commit();
}

void generationWriter(const fs::path& folder, int commits, Progress& progress) {
  WriterDone done(progress);
  Connection connection(folder);
  for (int generation = 1; generation <= commits; ++generation) {
    SqlParameters parameters;
    parameters.setFloat("G", generation);
    parameters.setText("A", generationText(generation, 'a'));
    parameters.setText("B", generationText(generation, 'b'));
    connection.startTransaction();
    if (generation % 10 == 0) run(connection, "INSERT INTO G (GEN, A, B, C) VALUES (:G, :A, :B, :G)", parameters);
    run(connection, "UPDATE G SET GEN=:G, A=:A, B=:B, C=:G", parameters);
    connection.commit();
    progress.committed = generation;
  }
}

/// Checks one result of the generation table; returns its generation, -1 when it is not one
/// that a commit produced.
int checkGenerations(const ResultSet& result) {
  if (result.rowCount() == 0) return -1;
  const int generation = static_cast<int>(result.value(0, 0).asNumber());
  if (result.rowCount() != static_cast<std::size_t>(kRows + generation / 10)) return -1;
  for (std::size_t row = 0; row < result.rowCount(); ++row) {
    if (result.value(row, 0) != Value(generation) ||
        result.value(row, 1) != Value(generationText(generation, 'a')) ||
        result.value(row, 2) != Value(generationText(generation, 'b')) || result.value(row, 3) != Value(generation)) {
      return -1;
    }
  }
  return generation;
}

void generationReader(const fs::path& folder, Progress& progress) {
  int last = 0;
  Connection connection(folder);
  for (int i = 0; progress.writersDone.load() < 1; ++i) {
    const char* sql = i % 2 ? "SELECT GEN, A, B, C FROM G ORDER BY C DESC" : "SELECT * FROM G";
    int generation = checkGenerations(SqlExecutor(connection).select(parseSql(sql), {}));
    if (generation < last) {
      if (progress.faults++ < 5) std::printf("read a state no commit produced (%d after %d)\n", generation, last);
    } else {
      last = generation;
    }
    ++progress.reads;
  }
}

// --- running the roles ---

/// In a child process: runs the role the environment names and returns true.
bool runRoleFromEnvironment() {
  const std::string role = environment("ZAV4_TEST_ROLE");
  if (role.empty()) return false;
  const fs::path folder = environment("ZAV4_TEST_FOLDER");
  const int writers = std::stoi(environment("ZAV4_TEST_WRITERS"));
  const int commits = std::stoi(environment("ZAV4_TEST_COMMITS"));
  // Tables read as far as queries need them rather than whole.
  if (environment("ZAV4_TEST_IN_PART") == "1") DbfFile::setWholeRowsLimit(1);
  SharedProgress progress(folder.parent_path() / "progress");
  if (role == "counter-writer") counterWriter(folder, std::stoi(environment("ZAV4_TEST_INDEX")), commits, progress.get());
  if (role == "counter-reader") counterReader(folder, writers, progress.get());
  if (role == "generation-writer") generationWriter(folder, commits, progress.get());
  if (role == "generation-reader") generationReader(folder, progress.get());
  return true;
}

struct Roles {
  const char* writer;
  int writers;
  const char* reader;
  int readers;
  int commits;
};

/// Runs the writers and readers as child processes on `folder` (whose parent holds the progress
/// file) and waits for them; every child must succeed. With `inPart`, they read tables only as far
/// as their queries need.
void runRoles(const fs::path& folder, const Roles& roles, const std::string& preload, Progress& progress,
              bool inPart = false) {
  std::vector<std::unique_ptr<TestChild>> children;
  auto start = [&](const char* role, int index) {
    children.push_back(std::make_unique<TestChild>(
        zav::test::currentTestName(),
        std::map<std::string, std::string>{{"ZAV4_TEST_ROLE", role},
                                           {"ZAV4_TEST_FOLDER", folder.string()},
                                           {"ZAV4_TEST_INDEX", std::to_string(index)},
                                           {"ZAV4_TEST_WRITERS", std::to_string(roles.writers)},
                                           {"ZAV4_TEST_COMMITS", std::to_string(roles.commits)},
                                           {"ZAV4_TEST_IN_PART", inPart ? "1" : "0"},
                                           {"ZAV4_SHIM_COARSE_TIMES", "1"}},
        preload));
  };
  for (int i = 0; i < roles.readers; ++i) start(roles.reader, i);
  for (int i = 0; i < roles.writers; ++i) start(roles.writer, i + 1);
  for (auto& child : children) EXPECT_TRUE(child->succeeded()) << child->output();
  EXPECT_GT(progress.reads.load(), 0);
  EXPECT_EQ(progress.faults.load(), 0) << "see the readers' output above";
}

void expectEveryActNumberedOnce(const fs::path& folder, int acts) {
  Connection connection(folder);
  EXPECT_EQ(selectOne(connection, "SELECT NR FROM NrActe WHERE AN=2024"), Value(acts)) << "lost increments";
  ResultSet result = SqlExecutor(connection).select(parseSql("SELECT IDACT, NRACT FROM Acte"), {});
  ASSERT_EQ(result.rowCount(), static_cast<std::size_t>(acts));
  std::set<double> ids, numbers;
  for (std::size_t row = 0; row < result.rowCount(); ++row) {
    ids.insert(result.value(row, 0).asNumber());
    numbers.insert(result.value(row, 1).asNumber());
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(acts)) << "an id was given twice";
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(acts)) << "a number was given twice";
}

void runCounterScenario(const fs::path& folder, const std::string& preload) {
  createCounterTables(folder);
  SharedProgress progress(folder.parent_path() / "progress");
  const Roles roles{"counter-writer", 3, "counter-reader", 2, 25};
  runRoles(folder, roles, preload, progress.get());
  expectEveryActNumberedOnce(folder, roles.writers * roles.commits);
}

TEST(SharedFolderTest, WhereFileTimesDoNotMoveNoIncrementIsLostAndNoReadIsStale) {
  if (runRoleFromEnvironment()) return;
  zav::test::TempDir dir;
  fs::create_directory(dir / "Data");
  // Times in whole seconds (the preloaded shim), put back after every commit.
  runCounterScenario(dir / "Data", ZAV4_FS_SHIM);
}

/// A small ext4 image with 128-byte inodes, whose files keep times in whole seconds, mounted for
/// the life of the object. Needs root and loop devices; `mounted()` is false otherwise.
class OneSecondFileSystem {
 public:
  explicit OneSecondFileSystem(const fs::path& work) : image_(work / "fs.img"), mount_(work / "mnt") {
    if (::geteuid() != 0) return;
    fs::create_directory(mount_);
    const std::string commands = "truncate -s 24M '" + image_.string() + "' && mkfs.ext4 -q -F -I 128 '" +
                                 image_.string() + "' >/dev/null 2>&1 && mount -o loop '" + image_.string() +
                                 "' '" + mount_.string() + "' >/dev/null 2>&1";
    mounted_ = std::system(commands.c_str()) == 0;
  }
  ~OneSecondFileSystem() {
    if (mounted_) std::system(("umount '" + mount_.string() + "' >/dev/null 2>&1").c_str());
  }
  bool mounted() const { return mounted_; }
  const fs::path& path() const { return mount_; }

 private:
  fs::path image_, mount_;
  bool mounted_ = false;
};

TEST(SharedFolderTest, OnAFileSystemWithOneSecondTimesNoIncrementIsLostAndNoReadIsStale) {
  if (runRoleFromEnvironment()) return;
  zav::test::TempDir dir;
  OneSecondFileSystem fileSystem(dir.path());
  if (!fileSystem.mounted()) GTEST_SKIP() << "cannot mount a loop device here (needs root)";
  fs::create_directory(fileSystem.path() / "Data");
  runCounterScenario(fileSystem.path() / "Data", "");
}

TEST(SharedFolderTest, AReaderNeverSeesATornRowOrAMixOfCommits) {
  if (runRoleFromEnvironment()) return;
  for (bool inPart : {false, true}) {
    SCOPED_TRACE(inPart ? "tables read in part" : "tables read whole");
    zav::test::TempDir dir;
    fs::create_directory(dir / "Data");
    createGenerationTable(dir / "Data");
    SharedProgress progress(dir / "progress");
    runRoles(dir / "Data", {"generation-writer", 1, "generation-reader", 2, 60}, "", progress.get(), inPart);
  }
}

}  // namespace
}  // namespace zav::db
