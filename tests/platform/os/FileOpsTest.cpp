// Moving a file without replacing another, also where the file system cannot rename that way
// (a child process with a preloaded shim refusing such renames, and then hard links too).

#include "FileOps.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cerrno>
#include <fstream>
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

}  // namespace
