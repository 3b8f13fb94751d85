#pragma once
// The workbooks other programs write, made at test time from the flat sources the tests keep in
// tests/workbook/roundtrip: LibreOffice converts lo-features.fods, gnumeric's ssconvert converts
// gnumeric-features.gnumeric, python3-xlwt runs xlwt_features.py. They are made once per build
// folder (a lock keeps concurrent test processes from making them twice) and made again when a
// source changes. A program that is not installed makes its workbook missing, and the tests that
// need it skip; CI installs them all (scripts/install-deps).

#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../platform/storage/CompoundTestTools.h"
#include "TestEnv.h"

namespace zav::xls::test {

namespace fs = std::filesystem;
using zav::test::cfb::quoted;
using zav::test::cfb::run;

inline fs::path RoundTripSources() { return fs::path(ZAV4_SOURCE_DIR) / "tests" / "workbook" / "roundtrip"; }

inline bool HasProgram(const std::string& name) { return run("command -v " + name + " >/dev/null 2>&1").status == 0; }

inline bool HasPythonModule(const std::string& module) {
  return run("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1").status == 0;
}

/// Runs LibreOffice headless once for a batch of conversions, with a profile of its own that is
/// removed afterwards; returns what it printed.
inline zav::test::cfb::CommandResult RunLibreOffice(const std::string& arguments) {
  zav::test::TempDir profile;
  return run("soffice -env:UserInstallation=file://" + profile.str() + " --headless --norestore " + arguments +
             " 2>&1");
}

/// A name for the content of the sources: the workbooks are made again when it changes.
inline std::string SourcesStamp() {
  std::string all;
  for (const char* name : {"lo-features.fods", "gnumeric-features.gnumeric", "xlwt_features.py"}) {
    std::ifstream in(RoundTripSources() / name, std::ios::binary);
    all += std::string(std::istreambuf_iterator<char>(in), {});
  }
  return std::to_string(std::hash<std::string>()(all));
}

/// The folder holding the other programs' workbooks, made when missing or out of date.
inline fs::path OtherWorkbooksFolder() {
  const fs::path folder = fs::path(XLS_ROUNDTRIP).parent_path() / "other-programs";
  fs::create_directories(folder);
  const int lock = ::open((folder / "lock").c_str(), O_CREAT | O_RDWR, 0644);
  ::flock(lock, LOCK_EX);
  const std::string stamp = SourcesStamp();
  std::string made;
  std::ifstream(folder / "stamp") >> made;
  if (made != stamp) {
    for (const char* name : {"lo-features.xls", "gnumeric-features.xls", "xlwt-features.xls"}) fs::remove(folder / name);
    const fs::path sources = RoundTripSources();
    if (HasProgram("soffice"))
      RunLibreOffice("--convert-to xls --outdir " + quoted(folder.string()) + " " +
                     quoted((sources / "lo-features.fods").string()));
    if (HasProgram("ssconvert"))
      run("ssconvert -T Gnumeric_Excel:excel_biff8 " + quoted((sources / "gnumeric-features.gnumeric").string()) + " " +
          quoted((folder / "gnumeric-features.xls").string()) + " >/dev/null 2>&1");
    if (HasPythonModule("xlwt"))
      run("/usr/bin/python3 " + quoted((sources / "xlwt_features.py").string()) + " " + quoted(folder.string()));
    std::ofstream(folder / "stamp") << stamp;
  }
  ::flock(lock, LOCK_UN);
  ::close(lock);
  return folder;
}

/// A workbook another program wrote, and the program.
struct OtherWorkbook {
  std::string program;
  fs::path path;
};

/// Every workbook the other programs wrote that is there: the three made from the sources and
/// the two LibreOffice files of the storage fixtures.
inline std::vector<OtherWorkbook> OtherWorkbooks(std::string& missing) {
  const fs::path folder = OtherWorkbooksFolder();
  std::vector<OtherWorkbook> books;
  const std::pair<const char*, const char*> made[] = {
      {"LibreOffice", "lo-features.xls"}, {"ssconvert", "gnumeric-features.xls"}, {"python3-xlwt", "xlwt-features.xls"}};
  for (const auto& [program, name] : made) {
    if (fs::exists(folder / name)) books.push_back({program, folder / name});
    else missing += std::string(missing.empty() ? "" : ", ") + program;
  }
  for (const char* name : {"spreadsheet-small.xls", "spreadsheet-large.xls"})
    books.push_back({"LibreOffice", fs::path(ZAV4_FIXTURES) / "storage" / name});
  return books;
}

}  // namespace zav::xls::test
