/*
 * Checks the folders FoldereRulare::initiale derives under the isolated root: program, data and
 * temp sit under the program folder, while settings and the system temp go under the home's config
 * and cache. It then checks that creeaza makes each of them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FoldereRulare.h"
#include "TestEnv.h"

namespace {

TEST(FoldereRulare, ALocalRunLivesInTheProgramFolder) {
  zav::test::IsolatedEnv env;
  auto f = zav::registry::FoldereRulare::initiale();
  const auto& root = env.dir().path();
  EXPECT_EQ(f.ProgDir, root / "prog");
  EXPECT_EQ(f.DataDir, root / "prog/Data");
  EXPECT_EQ(f.LocalDataDir, f.DataDir);
  EXPECT_EQ(f.TempDir, root / "prog/Temp");
  EXPECT_EQ(f.WinDir, root / "home/.config/zav4");
  EXPECT_EQ(f.TempSistem, root / "home/.cache/zav4/TEMP");
  EXPECT_FALSE(f.AdminMode);
  EXPECT_NE(f.LogUser.find(" - "), std::string::npos);

  f.creeaza();
  for (const auto& folder : {f.ProgDir, f.DataDir, f.TempDir, f.WinDir, f.TempSistem}) {
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  }
  // Only the permission bits are compared, so the system temp must be open to its owner alone,
  // whatever other mode bits stat reports.
  struct stat info {};
  ASSERT_EQ(::stat(f.TempSistem.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
