// The engine's failures word the system's reason in Romanian, never in the system's English.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Connection.h"
#include "DbError.h"
#include "DbfTestSupport.h"
#include "FileLock.h"
#include "TestEnv.h"

namespace zav::db {
namespace {

// Each case's work must throw DbError whose message holds the Romanian reason for the case's errno
// and lacks std::strerror's wording of that errno; a case that returns normally is reported by
// name.
TEST(SystemReason, EngineFailuresGiveTheReasonInRomanian) {
  zav::test::TempDir dir;
  // Never created, so opening anything below it fails with ENOENT.
  const std::filesystem::path missing = dir / "lipsa";
  struct Case {
    const char* what;
    std::function<void()> work;
    std::string expected;
    int error;
  };
  const std::vector<Case> cases = {
      {"a table created in a folder that does not exist",
       [&] { Connection(missing).createTable("Acte.dbf", test::sampleFields()); },
       "nu poate fi deschis pentru scriere: fisierul sau folderul nu exista.", ENOENT},
      {"the write lock of a folder that does not exist",
       [&] { ExclusiveLockFile lock(missing / "ZAV4.scriere.lock"); },
       "nu poate fi deschis pentru blocare: fisierul sau folderul nu exista.", ENOENT},
      {"a table created where a file stands in for the folder",
       [&] {
         // A plain file used as the connection's folder puts a non-folder inside the path, which
         // the case pairs with ENOTDIR.
         test::writeBytes(dir / "fisier", "x");
         Connection(dir / "fisier").createTable("Acte.dbf", test::sampleFields());
       },
       "nu poate fi deschis pentru scriere: o parte a caii nu este folder.", ENOTDIR},
  };
  for (const Case& c : cases) {
    try {
      c.work();
      // Only DbError is caught; any other exception fails the test through gtest.
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const DbError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(message.find(std::strerror(c.error)), std::string::npos) << c.what << ": " << message;
    }
  }
}

}  // namespace
}  // namespace zav::db
