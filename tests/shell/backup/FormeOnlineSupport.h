#pragma once
// What the tests of the online windows share: the folders of a run with one data file, a file
// dialog that is never needed, and a step run inside a modal window once it shows.

#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "DialoguriFisiere.h"
#include "FoldereRulare.h"
#include "ShellTestSupport.h"

namespace zav::test {

/// The folders of a local run under the isolated environment, the data folder holding
/// Dosare.dbf with `date`.
inline registry::FoldereRulare FoldereCuDate(const std::string& date) {
  registry::FoldereRulare f = registry::FoldereRulare::initiale();
  f.TempDir = f.ProgDir / "Temp";
  for (const auto& folder : {f.DataDir, f.TempDir, f.WinDir}) std::filesystem::create_directories(folder);
  scrieFisier(f.DataDir / "Dosare.dbf", date);
  return f;
}

class DialoguriFixe : public registry::IDialoguriFisiere {
 public:
  QString salvat;
  QString AlegeFolder(QWidget*, const QString&) override { return {}; }
  QString FisierDeDeschis(QWidget*, const QString&, const QString&) override { return {}; }
  QString FisierDeSalvat(QWidget*, const QString&, const QString&) override { return salvat; }
};

/// Runs `pas` once `fereastra` shows (inside its modal loop), then closes it, also when an
/// assertion left `pas` early.
inline void InFereastra(QWidget* fereastra, std::function<void()> pas) {
  auto* asteapta = new QTimer(fereastra);
  QObject::connect(asteapta, &QTimer::timeout, fereastra, [asteapta, fereastra, pas = std::move(pas)] {
    if (!fereastra->isVisible()) return;
    asteapta->stop();
    asteapta->deleteLater();
    pas();
    fereastra->close();
  });
  asteapta->start(10);
}

}  // namespace zav::test
