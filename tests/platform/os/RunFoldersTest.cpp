/*
 * Checks, inside an isolated environment rooted at a temporary folder, that the run folders come
 * from environment variables and fall back under HOME as those variables are removed, that the
 * temporary folder is private to its owner, and that the computer and user names can be read.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "RunFolders.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;

TEST(RunFolders, FollowTheEnvironment) {
  zav::test::IsolatedEnv env;
  const auto& root = env.dir().path();
  EXPECT_EQ(zav::os::programFolder(), root / "prog");
  EXPECT_EQ(zav::os::configFolder(), root / "home/.config/zav4");
  EXPECT_EQ(zav::os::systemTempFolder(), root / "home/.cache/zav4/TEMP");

  ::unsetenv("ZAV4_HOME");
  // Without ZAV4_HOME, the program folder moves to the XDG data folder under the isolated HOME.
  EXPECT_EQ(zav::os::programFolder(), root / "home/.local/share/zav4");
  ::unsetenv("XDG_DATA_HOME");  // the XDG default under HOME
  EXPECT_EQ(zav::os::programFolder(), root / "home/.local/share/zav4");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  // A relative XDG_CONFIG_HOME is not used, so the folder stays under HOME.
  EXPECT_EQ(zav::os::configFolder(), root / "home/.config/zav4");
}

TEST(RunFolders, TheTemporaryFolderIsPrivate) {
  zav::test::IsolatedEnv env;
  auto folder = zav::os::systemTempFolder();
  zav::os::ensureFolder(folder, true);
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // Only the permission bits are compared: read, write and search for the owner, and nothing for
  // group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(RunFolders, NamesOfComputerAndUser) {
  EXPECT_FALSE(zav::os::computerName().empty());
  // The computer name is a short host name, without a domain part.
  EXPECT_EQ(zav::os::computerName().find('.'), std::string::npos);
  EXPECT_TRUE(zav::os::userName().has_value());
}

}  // namespace
