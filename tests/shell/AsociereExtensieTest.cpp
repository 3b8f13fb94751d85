// The registration of the archive type with the desktop.
#include <gtest/gtest.h>

#include "AsociereExtensie.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"

using namespace zav::shell;

namespace {

// Each call reports whether it wrote anything. The first call into the empty folder writes and
// returns true. The same extension, program and icon a second time returns false. A changed
// program path writes again and returns true.
TEST(AsociereExtensie, WritesOnceAndLeavesAnUnchangedAssociationAlone) {
  zav::test::TempDir dir;
  EXPECT_TRUE(AsociereExtensie(dir.path(), "za4", "/opt/zav 4/zav4", "/opt/ico1.ico"));
  std::string mime = zav::test::citesteFisier(dir / "mime/packages/zav4-archive.xml");
  EXPECT_NE(mime.find("<glob pattern=\"*.za4\"/>"), std::string::npos);
  std::string desktop = zav::test::citesteFisier(dir / "applications/zav4.desktop");
  // The program path contains a space, so the Exec line must quote it before the %f file argument.
  EXPECT_NE(desktop.find("Exec=\"/opt/zav 4/zav4\" %f"), std::string::npos);
  EXPECT_NE(desktop.find(std::string("MimeType=") + kTipMimeArhiva + ";"), std::string::npos);
  EXPECT_FALSE(AsociereExtensie(dir.path(), "za4", "/opt/zav 4/zav4", "/opt/ico1.ico"));
  EXPECT_TRUE(AsociereExtensie(dir.path(), "za4", "/usr/bin/zav4", "/opt/ico1.ico"));
}

}  // namespace
