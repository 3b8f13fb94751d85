#pragma once
// The independent programs the workbook tests compare with: LibreOffice headless (one start for
// a batch of files, with its own profile folder) and /usr/bin/python3 scripts (xlwt, xlrd).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestEnv.h"

namespace zav::xls::test {

struct CommandResult {
  int status = -1;
  std::string output;  // standard output and standard error
};

inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    result.status = ::pclose(pipe);
  }
  return result;
}

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

/// Runs a python script (Debian's /usr/bin/python3) with the given arguments.
inline CommandResult RunPythonScript(const std::filesystem::path& folder, const std::string& script,
                                     const std::vector<std::string>& arguments) {
  const auto path = folder / "script.py";
  std::ofstream(path) << script;
  std::string command = "/usr/bin/python3 " + Quote(path.string());
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  return RunCommand(command);
}

/// Converts the files with one LibreOffice start into outDir; `target` is what --convert-to
/// takes ("pdf", "xls", "csv:..."). The profile lives in a folder of its own, removed after.
inline CommandResult ConvertWithLibreOffice(const std::vector<std::filesystem::path>& files, const std::string& target,
                                            const std::filesystem::path& outDir) {
  zav::test::TempDir profile;
  std::string command = "soffice -env:UserInstallation=file://" + profile.str() +
                        " --headless --norestore --convert-to " + Quote(target) + " --outdir " +
                        Quote(outDir.string());
  for (const auto& file : files) command += " " + Quote(file.string());
  return RunCommand(command);
}

/// The lines of a UTF-8 text file, without their line ends.
inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zav::xls::test
