// The checks of the administration form, and the registration of the archive type.
#include <gtest/gtest.h>

#include "AsociereExtensie.h"
#include "ShellTestSupport.h"
#include "TestEnv.h"
#include "VerificariText.h"

using namespace zav::shell;

namespace {

// A code is accepted bare, with "RO" in either case, or with a blank after it; it is refused when
// it differs only in its last digit, contains a letter, or has 2 or 11 digits.
TEST(VerificariText, FiscalCode) {
  struct Caz {
    const char* cod;
    bool valid;
  };
  for (const Caz& c : {Caz{"18547290", true}, Caz{"RO 18547290", true}, Caz{"ro18547290", true},
                       Caz{"18547291", false}, Caz{"1854A290", false}, Caz{"12", false},
                       Caz{"12345678901", false}}) {
    EXPECT_EQ(VerificaCUI(c.cod), c.valid) << c.cod;
  }
}

// Each refused address fails on one point of its own: a two-letter name, a one-letter domain, a
// second dot in the domain, a blank, or no dot.
TEST(VerificariText, Email) {
  struct Caz {
    const char* adresa;
    bool valida;
  };
  for (const Caz& c : {Caz{"ion@primaria.ro", true}, Caz{"abc@site.com", true},
                       Caz{"io@primaria.ro", false}, Caz{"ion@x.y", false},
                       Caz{"ion@mail.primaria.ro", false}, Caz{"ion pop@site.ro", false},
                       Caz{"ion@site", false}}) {
    EXPECT_EQ(VerificaEmail(c.adresa), c.valida) << c.adresa;
  }
}

// Quotes are dropped, runs of blanks become one, and the ends are trimmed, so a text of blanks
// alone becomes empty.
TEST(VerificariText, CleanupTrimsQuotesAndDoubleBlanks) {
  EXPECT_EQ(CurataText("  PRIMARIA  \"COMUNA\"   X  "), "PRIMARIA COMUNA X");
  EXPECT_EQ(CurataText("   "), "");
}

// True means the files were written. Calling it again with the same program gives false, while a
// different program path rewrites them; the path with a blank is quoted in Exec.
TEST(AsociereExtensie, WritesOnceAndLeavesAnUnchangedAssociationAlone) {
  zav::test::TempDir dir;
  EXPECT_TRUE(AsociereExtensie(dir.path(), "za4", "/opt/zav 4/zav4", "/opt/ico1.ico"));
  std::string mime = zav::test::citesteFisier(dir / "mime/packages/zav4-archive.xml");
  EXPECT_NE(mime.find("<glob pattern=\"*.za4\"/>"), std::string::npos);
  std::string desktop = zav::test::citesteFisier(dir / "applications/zav4.desktop");
  EXPECT_NE(desktop.find("Exec=\"/opt/zav 4/zav4\" %f"), std::string::npos);
  EXPECT_NE(desktop.find(std::string("MimeType=") + kTipMimeArhiva + ";"), std::string::npos);
  EXPECT_FALSE(AsociereExtensie(dir.path(), "za4", "/opt/zav 4/zav4", "/opt/ico1.ico"));
  EXPECT_TRUE(AsociereExtensie(dir.path(), "za4", "/usr/bin/zav4", "/opt/ico1.ico"));
}

}  // namespace
