#pragma once
// Python scripts run by Debian's /usr/bin/python3 (xlwt writes, xlrd reads) and the lines of
// the text files other programs write, for the workbook tests that compare with them.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OtherPrograms.h"

namespace zav::xls::test {

/// Runs a python script with the given arguments; the output holds what it printed on both
/// streams.
inline zav::test::cfb::CommandResult RunPythonScript(const std::filesystem::path& folder, const std::string& script,
                                                     const std::vector<std::string>& arguments) {
  const auto path = folder / "script.py";
  std::ofstream(path) << script;
  std::string command = "/usr/bin/python3 " + quoted(path.string());
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  return run(command + " 2>&1");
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
