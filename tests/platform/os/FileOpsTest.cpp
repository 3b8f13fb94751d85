// Moving a file without replacing another, also where the file system cannot rename that way
// (a child process with a preloaded shim refusing such renames, and then hard links too).

#include "FileOps.h"
#include "OsError.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cerrno>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>

#include "TestChild.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;
using zav::test::environment;

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Runs `checks` here, then in children where renames that must not replace are refused, and
/// where hard links are refused as well; each child runs this same test.
void onEveryKindOfFileSystem(const std::function<void()>& checks) {
  if (environment("ZAV4_SHIM_NO_RENAME2") == "1") {
    errno = 0;
    ASSERT_NE(::renameat2(AT_FDCWD, "/nonexistent-a", AT_FDCWD, "/nonexistent-b", RENAME_NOREPLACE), 0);
    ASSERT_EQ(errno, EINVAL) << "the shim is not in place";
  }
  checks();
  if (!environment("ZAV4_SHIM_NO_RENAME2").empty()) return;
  for (const char* links : {"0", "1"}) {
    zav::test::TestChild child(zav::test::currentTestName(),
                               {{"ZAV4_SHIM_NO_RENAME2", "1"}, {"ZAV4_SHIM_NO_LINKS", links}}, ZAV4_FS_SHIM);
    EXPECT_TRUE(child.succeeded()) << "without links: " << links << "\n" << child.output();
  }
}

TEST(MoveNoReplace, MovesAFileToAFreeName) {
  onEveryKindOfFileSystem([] {
    zav::test::TempDir dir;
    write(dir / "a.docx", "continut");
    EXPECT_TRUE(zav::os::moveNoReplace(dir / "a.docx", dir / "b.tmp"));
    EXPECT_FALSE(fs::exists(dir / "a.docx"));
    EXPECT_EQ(read(dir / "b.tmp"), "continut");
  });
}

TEST(MoveNoReplace, NeverReplacesAFileAndLeavesBothAsTheyWere) {
  onEveryKindOfFileSystem([] {
    zav::test::TempDir dir;
    write(dir / "a.docx", "primul");
    write(dir / "b.tmp", "al doilea");
    errno = 0;
    EXPECT_FALSE(zav::os::moveNoReplace(dir / "a.docx", dir / "b.tmp"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read(dir / "a.docx"), "primul");
    EXPECT_EQ(read(dir / "b.tmp"), "al doilea");
    EXPECT_FALSE(zav::os::moveNoReplace(dir / "lipsa.docx", dir / "c.tmp"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(dir / "c.tmp"));
  });
}

/// The names in the folder, temporary files of writeFileAtomically included.
std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// Several files written together (the settings of two folders): when the rename of one fails,
// those already replaced get their contents back and a file that was new goes again.
TEST(ReplaceFilesTogether, AFailedRenamePutsTheFilesReplacedBeforeItBack) {
  zav::test::TempDir dir;
  write(dir / "a.set", "vechi");
  const std::vector<zav::os::FileReplacement> files{
      {dir / "a.set", "nou a"}, {dir / "b.set", "nou b"}, {dir / "c.set", "nou c"}};
  // Another program puts a folder with a file in it where c.set goes: no rename replaces it.
  zav::os::setBeforeReplacingHook([&](const fs::path& target) {
    if (target == dir / "c.set") write((fs::create_directories(target), target / "x"), "");
  });
  EXPECT_THROW(zav::os::replaceFilesTogether(files), zav::os::OsError);
  zav::os::setBeforeReplacingHook({});
  EXPECT_EQ(read(dir / "a.set"), "vechi");
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"a.set", "c.set"}));

  fs::remove_all(dir / "c.set");
  zav::os::replaceFilesTogether(files);
  for (const auto& file : files) EXPECT_EQ(read(file.target), file.bytes);
  EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"a.set", "b.set", "c.set"}));
}

}  // namespace
