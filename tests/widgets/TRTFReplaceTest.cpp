/*
 * Checks that TRTFReplace::OpenDest hands an existing document and the folder holding it to the
 * launcher it was given, and hands nothing over otherwise. RecordingLauncher implements ILauncher
 * by only recording calls. Before each test the fixture writes a one-byte Model.docx into a
 * temporary directory and points RTFDest at it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <fstream>
#include <vector>

#include "Launcher.h"
#include "TRTFReplace.h"
#include "TestEnv.h"

using namespace zav::widgets;

namespace {

// Appends each requested path and folder to opened instead of launching anything, so tests can
// count and inspect the calls.
struct RecordingLauncher : zav::os::ILauncher {
  std::vector<std::pair<QString, QString>> opened;
  void open(const QString& path, const QString& folder) override { opened.emplace_back(path, folder); }
};

class RTFReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file must exist on disk; the temporary stream writes "x" and closes at the end of this
    // statement, before RTFDest is set.
    std::ofstream(dir / "Model.docx") << "x";
    opener.RTFDest = QString::fromStdString((dir / "Model.docx").string());
  }

  zav::test::TempDir dir;
  RecordingLauncher launcher;
  // The launcher pointer given here is where OpenDest sends its calls.
  TRTFReplace opener{nullptr, &launcher};
};

TEST_F(RTFReplaceTest, OpensTheDocumentInItsFolder) {
  opener.OpenDest(false);
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0].first, opener.RTFDest);
  EXPECT_EQ(launcher.opened[0].second, QString::fromStdString(dir.str()));
  // Asking for the word processor changes nothing here.
  opener.OpenDest(true);
  // The second call counts as a second open, with no other effect on the launcher.
  EXPECT_EQ(launcher.opened.size(), 2u);
}

TEST_F(RTFReplaceTest, OpensNothingForAMissingFileABareNameOrNoName) {
  const QString previous = QDir::currentPath();
  // The current directory is the one holding Model.docx, so the bare name would resolve to an
  // existing file, yet it must still not be opened.
  QDir::setCurrent(QString::fromStdString(dir.str()));
  for (const QString& dest : {QStringLiteral("Model.docx"), QString(),
                              QString::fromStdString((dir / "Lipsa.docx").string()),
                              QString::fromStdString(dir.str())}) {
    opener.RTFDest = dest;
    opener.OpenDest(false);
  }
  QDir::setCurrent(previous);
  EXPECT_TRUE(launcher.opened.empty());
}

}  // namespace
