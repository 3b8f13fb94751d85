// Opening a document through the desktop: a missing opener and an opener that refuses are
// reported; one that keeps running is taken as having opened it. A document another program has
// open is recognised.
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "Launcher.h"
#include "QtTestApp.h"
#include "TRTFReplace.h"
#include "TestEnv.h"

namespace {

using zav::os::EroareDeschidere;
using zav::os::XdgLauncher;

// Each test gets its own temporary folder; document() writes a one-byte file there and returns its
// path, and script() writes a shell script with the given body and returns its path.
class Deschizator : public zav::test::QtFixture {
 protected:
  zav::test::TempDir dir;
  QString document() {
    const QString cale = QString::fromStdString((dir / "Act_1_F_06.docx").string());
    std::ofstream(cale.toStdString()) << "x";
    return cale;
  }
  QString script(const char* nume, const char* corp) {
    const auto cale = dir / nume;
    std::ofstream(cale) << "#!/bin/sh\n" << corp << "\n";
    // Owner read, write and execute replace the defaults, so the script can be run as the opener.
    std::filesystem::permissions(cale, std::filesystem::perms::owner_all);
    return QString::fromStdString(cale.string());
  }
};

TEST_F(Deschizator, AMissingOpenerOrARefusalIsReported) {
  const QString cale = document();
  XdgLauncher lipsa("/nu/exista/xdg-open");
  EXPECT_THROW(lipsa.open(cale, QString::fromStdString(dir.str())), EroareDeschidere);
  XdgLauncher refuza(script("refuza", "exit 3"));
  try {
    refuza.open(cale, QString::fromStdString(dir.str()));
    ADD_FAILURE() << "a refusal must be reported";
  } catch (const EroareDeschidere& e) {
    // The message names the document by its file name, without its folder.
    EXPECT_STREQ(e.what(), "Nu exista o aplicatie care sa deschida documentul Act_1_F_06.docx.");
  }
}

TEST_F(Deschizator, AnOpenerThatEndsWellOrKeepsRunningHasOpenedIt) {
  const QString cale = document();
  XdgLauncher reuseste(script("reuseste", "exit 0"));
  EXPECT_NO_THROW(reuseste.open(cale, QString::fromStdString(dir.str())));
  // A script that sleeps two seconds without exiting must not raise a refusal.
  XdgLauncher ramane(script("ramane", "sleep 2"), 200);
  EXPECT_NO_THROW(ramane.open(cale, QString::fromStdString(dir.str())));
}

TEST_F(Deschizator, TheDocumentOpenerPassesARefusalOn) {
  XdgLauncher refuza(script("refuza", "exit 4"));
  zav::widgets::TRTFReplace rtf(nullptr, &refuza);
  rtf.RTFDest = document();
  // OpenDest passes the launcher's refusal on as an EroareDeschidere instead of ending quietly.
  EXPECT_THROW(rtf.OpenDest(false), EroareDeschidere);
}

TEST_F(Deschizator, ADocumentLockedOrWithAnEditorsLockFileIsInUse) {
  const QString cale = document();
  EXPECT_FALSE(zav::os::documentInUse(cale));
  // A ".~lock.<name>#" file beside the document marks it as in use.
  std::ofstream((dir / ".~lock.Act_1_F_06.docx#").string()) << "ion,PC";
  EXPECT_TRUE(zav::os::documentInUse(cale));
  // Removed, so the check below sees only the record lock.
  std::filesystem::remove(dir / ".~lock.Act_1_F_06.docx#");
  const int fd = ::open(QFile::encodeName(cale).constData(), O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  // An open-file-description lock over the whole file, since a zeroed flock has start 0 and length
  // 0; unlike a classic process lock it conflicts even with another descriptor opened by this same
  // process.
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
  EXPECT_TRUE(zav::os::documentInUse(cale));
  ::close(fd);
  // Closing the only descriptor releases the lock.
  EXPECT_FALSE(zav::os::documentInUse(cale));
}

}  // namespace
