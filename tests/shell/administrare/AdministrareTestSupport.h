#pragma once
// The administrator's windows over an isolated program folder: the administration form, the login
// of the main window with its password prompt, the settings files read back as bytes, a clerk's
// typing and pasting, and a record of every failure that reached the program's last guard (the
// fixture fails a test that lets one through).

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <string>

#include "ErrorReport.h"
#include "Launcher.h"
#include "MesajeInregistrate.h"
#include "ServiciiProgram.h"
#include "ShellTestSupport.h"
#include "TContor.h"
#include "TForm3.h"
#include "TForm4.h"
#include "TForm5.h"
#include "TForm6.h"
#include "TLogView.h"
#include "TastareTestSupport.h"
#include "TestEnv.h"
#include "ValidationBalloon.h"

namespace zav::test {

/// How the clerk puts a text into a box.
enum class Intrare { Tastat, Lipit };

inline const char* nume(Intrare intrare) { return intrare == Intrare::Tastat ? "typed" : "pasted"; }

/// Empties the box and types the text key by key, or pastes it with Ctrl+V from the clipboard.
inline void Scrie(QLineEdit* camp, const QString& text, Intrare intrare) {
  camp->setFocus();
  camp->selectAll();
  QTest::keyClick(camp, Qt::Key_Delete);
  if (intrare == Intrare::Tastat) {
    registry::test::TasteazaLitere(camp, text);
  } else {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(camp, Qt::Key_V, Qt::ControlModifier);
  }
}

/// The three settings files of a run, byte for byte ("" for a file that is not there).
struct FisiereSetari {
  std::string zav4Date;
  std::string zav4Local;
  std::string gmt;
  bool operator==(const FisiereSetari&) const = default;
};

inline void PrintTo(const FisiereSetari& f, std::ostream* out) {
  *out << "ZAV4.set {" << f.zav4Date << "} local ZAV4.set {" << f.zav4Local << "} GMT.dII {" << f.gmt << "}";
}

class LauncherNefolosit : public os::ILauncher {
 public:
  void open(const QString&, const QString&) override {}
};

class AdministrareTest : public ::testing::Test {
 protected:
  AdministrareTest() {
    widgets::setErrorReporter([this](QWidget*, const QString& text) { garda_ << text; });
  }
  ~AdministrareTest() override { widgets::setErrorReporter({}); }
  void TearDown() override {
    EXPECT_TRUE(garda_.isEmpty()) << "a failure reached the program's last guard: "
                                  << garda_.join(" | ").toStdString();
  }

  IsolatedEnv env;
  registry::ServiciiProgram servicii{foldere()};
  registry::MesajeInregistrate mesaje;
  registry::ProblemeInregistrate baloane;
  DialoguriInregistrate dialoguri;
  LauncherNefolosit launcher;
  shell::TContor contor;
  shell::TForm4 form4{servicii, mesaje, baloane, dialoguri};
  shell::TForm5 form5;
  shell::TForm6 form6{servicii, mesaje, dialoguri, contor};
  shell::TLogView logView;
  shell::TForm3 form3{{servicii, mesaje, launcher, form4, form5, form6, logView, contor}};
  int inchideriProgram = 0;

  /// A local run: the data folder is the local one.
  static registry::FoldereRulare foldere() {
    registry::FoldereRulare f = registry::FoldereRulare::initiale();
    f.TempDir = f.ProgDir / "Temp";
    for (const auto& folder : {f.DataDir, f.TempDir, f.WinDir}) std::filesystem::create_directories(folder);
    return f;
  }

  /// Settings as a clerk left them, loaded into the form.
  void SetariInitiale() {
    form4.SeteazaInchideProgramul([this] { ++inchideriProgram; });
    const auto& f = servicii.Foldere();
    scrieFisier(f.DataDir / "ZAV4.set",
                "[CONST]\r\nUNITATE=PRIMARIA VECHE\r\nLOCALIT=SAT\r\nEMAIL=\r\n[INIT]\r\nWIN=\r\n");
    if (f.LocalDataDir != f.DataDir) scrieFisier(f.LocalDataDir / "ZAV4.set", "[CONST]\r\nOPERATOR=ANA\r\n");
    scrieFisier(f.WinDir / "GMT.dII", "[107]\r\nSERVER=\r\nCALESALVARI=" + (env.dir() / "salvari").string() + "\r\n");
    std::filesystem::create_directories(env.dir() / "salvari");
    form4.LoadSettings();
  }

  FisiereSetari Fisiere() const {
    const auto& f = servicii.Foldere();
    const auto citeste = [](const std::filesystem::path& cale) {
      return std::filesystem::is_regular_file(cale) ? citesteFisier(cale) : std::string();
    };
    return {citeste(f.DataDir / "ZAV4.set"), citeste(f.LocalDataDir / "ZAV4.set"), citeste(f.WinDir / "GMT.dII")};
  }

  QStringList garda_;
};

}  // namespace zav::test
