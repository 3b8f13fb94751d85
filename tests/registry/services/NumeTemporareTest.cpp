/*
 * Tests how temporary names are handed out under a temp folder, which each call makes when it is
 * missing. DirTempNou returns a work folder named by the prefix and a number starting at 0; it
 * empties a left-over folder, or clears a file under that name, and reuses it. NumeFisierTemp
 * returns a file name without creating the file, deletes a file already there, and passes over a
 * name held by a folder. An empty path means no number is free.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "NumeTemporare.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;

// Parent folders are made first, so a file can be placed deep inside folders that do not exist
// yet.
void scrie(const fs::path& cale) {
  fs::create_directories(cale.parent_path());
  std::ofstream(cale) << "x";
}

TEST(NumeTemporare, AWorkFolderIsNewAndEmpty) {
  zav::test::TempDir dir;
  fs::path temp = dir / "prog/Temp";  // made when missing
  fs::path folder = DirTempNou(temp, "Arhiva");
  ASSERT_EQ(folder, temp / "Arhiva0");
  EXPECT_TRUE(fs::is_directory(folder));

  // A nested file makes the left-over folder non-empty, so reuse must clear it recursively.
  scrie(folder / "sub/fisier.dbf");
  EXPECT_EQ(DirTempNou(temp, "Arhiva"), folder);  // a left-over folder is emptied and reused
  EXPECT_TRUE(fs::is_empty(folder));

  fs::remove(folder);
  scrie(temp / "Arhiva0");  // a file in the way is cleared too
  EXPECT_EQ(DirTempNou(temp, "Arhiva"), folder);
  EXPECT_TRUE(fs::is_directory(folder));

  // A prefix that climbs out of the temp folder is refused rather than turned into a path beside
  // it.
  EXPECT_THROW(DirTempNou(temp, "../Data"), std::invalid_argument);
  EXPECT_THROW(DirTempNou(temp, ".."), std::invalid_argument);
}

TEST(NumeTemporare, AFileNameIsFreeOrFreedButNeverAFolder) {
  zav::test::TempDir dir;
  fs::path temp = dir / "Temp";
  EXPECT_EQ(NumeFisierTemp(temp, "raport", ".xls"), temp / "raport0.xls");
  EXPECT_TRUE(fs::is_directory(temp));
  EXPECT_FALSE(fs::exists(temp / "raport0.xls"));  // only the name is given

  scrie(temp / "raport0.xls");  // exists but can be deleted: the name is reused
  EXPECT_EQ(NumeFisierTemp(temp, "raport", ".xls"), temp / "raport0.xls");
  EXPECT_FALSE(fs::exists(temp / "raport0.xls"));

  scrie(temp / "raport0.xls/ocupat");  // a folder under the name is never emptied
  EXPECT_EQ(NumeFisierTemp(temp, "raport", ".xls"), temp / "raport1.xls");
  EXPECT_TRUE(fs::exists(temp / "raport0.xls/ocupat"));
}

TEST(NumeTemporare, AThousandTakenNamesGiveNone) {
  zav::test::TempDir dir;
  // Every name from f0 to f999 is a non-empty folder, so none can be freed. The empty result, and
  // f999 coming back once it is removed, show the numbers tried stop at 999.
  for (int n = 0; n < 1000; ++n) fs::create_directories(dir / ("f" + std::to_string(n) + "/x"));
  EXPECT_EQ(NumeFisierTemp(dir.path(), "f", ""), fs::path());
  fs::remove_all(dir / "f999");
  EXPECT_EQ(NumeFisierTemp(dir.path(), "f", ""), dir / "f999");
}

TEST(NumeTemporare, ATemporaryFolderThatCannotBeMadeIsReported) {
  zav::test::TempDir dir;
  zav::test::IsolatedEnv env;
  // A plain file sits where the temp folder should be, so the folder cannot be made and the call
  // throws instead of returning a name.
  std::ofstream(dir / "TEMP") << "un fisier in locul folderului";
  EXPECT_THROW(NumeFisierTemp(dir / "TEMP", "Lege", ".pdf"), std::runtime_error);
}

}  // namespace
