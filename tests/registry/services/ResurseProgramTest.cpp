/*
 * Tests copying a resource carried with the program into a file. ResursaInFisier finds
 * <root>/<TYPE>/<NAME> whatever the case of the names, writes its bytes to the target and replaces
 * older content. CaleResursa gives the path of the same entry. A missing resource, or a target
 * folder that does not exist, throws OsError.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <fstream>

#include "OsError.h"
#include "ResurseProgram.h"
#include "TestEnv.h"

namespace {

namespace fs = std::filesystem;
using namespace zav::registry;

void scrie(const fs::path& cale, const std::string& continut) {
  fs::create_directories(cale.parent_path());
  std::ofstream(cale, std::ios::binary) << continut;
}

std::string citeste(const fs::path& cale) {
  std::ifstream in(cale, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using namespace std::string_literals;
// The string literal suffix keeps the embedded zero byte, so a copy that stopped at the first zero
// would fail the comparison.
const std::string kModel = "PK\x03\x04 model\0binar"s;  // bytes, a zero among them

/// Carried files laid out as the program registers them: <root>/<TYPE>/<NAME>.
struct Resurse : ::testing::Test {
  zav::test::TempDir dir;
  std::string radacina = (dir / "res").string();
  Resurse() {
    scrie(dir / "res/F_CU_01/MODEL", kModel);
    scrie(dir / "res/LEGE1/MODEL", "lege");
  }
};

TEST_F(Resurse, NamesAreFoundWithoutRegardToCase) {
  fs::path tinta = dir / "Data/ModelF_CU_01.docx";
  fs::create_directories(tinta.parent_path());
  EXPECT_TRUE(ResursaInFisier("f_cu_01", "Model", tinta, radacina));
  EXPECT_EQ(citeste(tinta), kModel);

  // The older content is longer than the model, so a write that did not truncate would leave its
  // tail behind.
  scrie(tinta, "un model mai vechi si mai lung");  // an existing file is replaced whole
  EXPECT_TRUE(ResursaInFisier("F_CU_01", "MODEL", tinta, radacina));
  EXPECT_EQ(citeste(tinta), kModel);
  EXPECT_FALSE(CaleResursa("lege1", "model", radacina).isEmpty());
}

TEST_F(Resurse, AMissingResourceOrFolderIsAnError) {
  fs::path tinta = dir / "Data/x.docx";
  fs::create_directories(tinta.parent_path());
  EXPECT_THAT([&] { ResursaInFisier("F_CU_02", "MODEL", tinta, radacina); },
              ::testing::ThrowsMessage<zav::os::OsError>(
                  ::testing::HasSubstr("F_CU_02 / MODEL nu se gaseste in program")));
  // F_CU_01 holds only MODEL, so the name LEGE fails too, and neither failure leaves a target file
  // behind.
  EXPECT_THROW(ResursaInFisier("F_CU_01", "LEGE", tinta, radacina), zav::os::OsError);
  EXPECT_FALSE(fs::exists(tinta));
  // The target's folder is absent, and writing into it throws as well.
  EXPECT_THROW(ResursaInFisier("F_CU_01", "MODEL", dir / "lipsa/x.docx", radacina),
               zav::os::OsError);
}

}  // namespace
