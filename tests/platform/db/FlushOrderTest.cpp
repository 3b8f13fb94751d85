// What reaches the disk before what, as a file system sees it: a commit's journal is written and
// flushed before the first byte of its table changes. The commit runs in a child process with a
// preloaded library that logs every positioned write, flush and rename (see FsShim.cpp).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DbfTestSupport.h"
#include "Journal.h"
#include "SqlExecutor.h"
#include "SqlParser.h"
#include "TestChild.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

namespace fs = std::filesystem;
using zav::test::environment;

std::vector<std::string> logLines(const fs::path& log) {
  std::istringstream in(test::fileBytes(log));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The index of the first (or last) line equal to `line`; -1 when there is none.
long find(const std::vector<std::string>& lines, const std::string& line, bool last = false) {
  long found = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != line) continue;
    found = static_cast<long>(i);
    if (!last) break;
  }
  return found;
}

TEST(FlushOrder, TheJournalIsOnDiskBeforeTheTableChanges) {
  const std::string role = environment("ZAV4_TEST_ROLE");
  if (role == "committer") {
    Connection connection(environment("ZAV4_TEST_FOLDER"));
    for (const char* sql : {"UPDATE \"Log.dbf\" SET ACTIUNE='prima' WHERE IDLOG<50",
                            "UPDATE \"Log.dbf\" SET ACTIUNE='a doua' WHERE IDLOG>100"}) {
      SqlExecutor(connection).execute(parseSql(sql), {});
    }
    return;
  }
  zav::test::TempDir dir;
  const fs::path folder = fs::canonical(dir.path());
  {
    Connection connection(folder);
    connection.createTable("Log.dbf", test::sampleFields());
    test::appendRows(connection, "Log.dbf", 300);
  }
  const fs::path log = folder / "calls.log";
  zav::test::TestChild child(zav::test::currentTestName(),
                             {{"ZAV4_TEST_ROLE", "committer"}, {"ZAV4_TEST_FOLDER", folder.string()},
                              {"ZAV4_SHIM_LOG", log.string()}},
                             ZAV4_FS_SHIM);
  ASSERT_TRUE(child.succeeded()) << child.output();
  std::vector<std::string> lines = logLines(log);
  const std::string table = (folder / "Log.dbf").string();
  const std::string journal = journalPathFor(folder / "Log.dbf").string();
  // Each commit: its journal writes, then the journal's flush, then the table's writes.
  long from = 0;
  for (int commit = 1; commit <= 2; ++commit) {
    SCOPED_TRACE("commit " + std::to_string(commit));
    std::vector<std::string> rest(lines.begin() + from, lines.end());
    const long firstTableWrite = find(rest, "pwrite " + table);
    ASSERT_GE(firstTableWrite, 0) << "the table was never written";
    std::vector<std::string> before(rest.begin(), rest.begin() + firstTableWrite);
    const long lastJournalWrite = find(before, "pwrite " + journal, true);
    const long journalFlush = find(before, "fdatasync " + journal, true);
    ASSERT_GE(lastJournalWrite, 0) << "no journal was written before the table";
    EXPECT_GT(journalFlush, lastJournalWrite) << "the table changed before its journal was flushed";
    // The next commit begins after this one's table flush.
    const long tableFlush = find(rest, "fdatasync " + table);
    ASSERT_GT(tableFlush, firstTableWrite);
    from += tableFlush + 1;
  }
}

}  // namespace
}  // namespace zav::db
