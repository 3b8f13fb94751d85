// One running copy per user: a second copy hands over to the first and ends.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>

#include "InstantaUnica.h"
#include "TestEnv.h"

using namespace zav::shell;

namespace {

// The name gets a fresh UUID, so it cannot meet a running program or another run of this test. The
// second Porneste must return false, and the first copy must emit AduInFata within five seconds.
TEST(InstantaUnica, SecondCopyAsksTheFirstToComeForward) {
  const QString nume = "zav4-test-" + QUuid::createUuid().toString(QUuid::Id128);
  InstantaUnica prima(nume);
  ASSERT_TRUE(prima.Porneste());
  QSignalSpy adusa(&prima, &InstantaUnica::AduInFata);
  InstantaUnica aDoua(nume);
  EXPECT_FALSE(aDoua.Porneste());
  EXPECT_TRUE(adusa.wait(5000));
}

// Each IsolatedEnv gives a different program folder. So NumeImplicit, read once under each, must
// give two different names.
TEST(InstantaUnica, TheNameDependsOnTheProgramFolder) {
  zav::test::IsolatedEnv unu;
  const QString primul = InstantaUnica::NumeImplicit();
  zav::test::IsolatedEnv doi;
  EXPECT_NE(primul, InstantaUnica::NumeImplicit());
}

// Returns whether a local server named nume accepts a connection within 200 ms. abort then drops
// the connection at once, so each probe leaves no open socket behind.
bool asculta(const QString& nume) {
  QLocalSocket socket;
  socket.connectToServer(nume);
  bool conectat = socket.waitForConnected(200);
  socket.abort();
  return conectat;
}

// Starts the real program offscreen and probes every 50 ms, for up to 15 s, until it listens. A
// second copy must then exit with code 0 within 10 s while the first stays Running. The first copy
// is killed at the end.
TEST(InstantaUnica, SecondProgramEndsAtOnceAndTheFirstRunsOn) {
  zav::test::IsolatedEnv env;
  const QString nume = InstantaUnica::NumeImplicit();
  QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
  mediu.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess prima;
  prima.setProcessEnvironment(mediu);
  prima.start(ZAV4_PROGRAM, {});
  ASSERT_TRUE(prima.waitForStarted(10000));
  QElapsedTimer ceas;
  ceas.start();
  while (!asculta(nume) && ceas.elapsed() < 15000) QThread::msleep(50);
  ASSERT_TRUE(asculta(nume)) << "the first copy listens";

  QProcess aDoua;
  aDoua.setProcessEnvironment(mediu);
  aDoua.start(ZAV4_PROGRAM, {});
  ASSERT_TRUE(aDoua.waitForFinished(10000));
  EXPECT_EQ(aDoua.exitCode(), 0);
  EXPECT_EQ(prima.state(), QProcess::Running);
  prima.kill();
  prima.waitForFinished(5000);
}

}  // namespace
