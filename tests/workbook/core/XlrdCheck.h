#pragma once
// Runs xlrd (python3-xlrd, seen by /usr/bin/python3) as an independent reader of the bytes the
// engine writes. A missing xlrd fails the test that needs it.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "TestEnv.h"

namespace zav::xls::test {

/// Runs a python script with a file argument; returns what it printed, or "python failed: ...".
inline std::string RunPython(const std::string& script, const std::vector<uint8_t>& fileBytes) {
  zav::test::TempDir dir;
  const auto scriptPath = dir / "check.py";
  const auto dataPath = dir / "data.bin";
  std::ofstream(scriptPath) << script;
  std::ofstream(dataPath, std::ios::binary).write(reinterpret_cast<const char*>(fileBytes.data()),
                                                   static_cast<std::streamsize>(fileBytes.size()));
  const std::string command = "/usr/bin/python3 " + scriptPath.string() + " " + dataPath.string() + " 2>&1";
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (status != 0) return "python failed: " + output;
  } else {
    return "python failed: cannot start /usr/bin/python3";
  }
  return output;
}

/// A python script that lets xlrd unpack the SST and CONTINUE records of a stream into
/// `strings` and `runs`, then runs the given lines.
inline std::string UnpackSharedStringsScript(const std::string& then) {
  return R"(import struct, sys
import xlrd.book
data = open(sys.argv[1], 'rb').read()
pos, tab = 0, []
while pos < len(data):
    rid, size = struct.unpack_from('<HH', data, pos)
    if rid in (0x00FC, 0x003C):
        tab.append(data[pos + 4:pos + 4 + size])
    pos += 4 + size
count = struct.unpack_from('<I', tab[0], 4)[0]
strings, runs = xlrd.book.unpack_SST_table(tab, count)
)" + then;
}

/// The strings xlrd reads from a stream of SST and CONTINUE records, one UTF-8 line each.
inline std::string XlrdSharedStrings(const std::vector<uint8_t>& records) {
  return RunPython(UnpackSharedStringsScript(R"(sys.stdout.buffer.write(''.join(s + '\n' for s in strings).encode('utf-8'))
)"),
                   records);
}

/// The rich-text runs xlrd reads from a stream of SST and CONTINUE records: a line for each text
/// that has runs, "index: first/font ...".
inline std::string XlrdRichTextRuns(const std::vector<uint8_t>& records) {
  return RunPython(UnpackSharedStringsScript(R"(for index in sorted(runs):
    print('%d:%s' % (index, ''.join(' %d/%d' % tuple(run) for run in runs[index])))
)"),
                   records);
}

/// The sheet names xlrd reads from a workbook stream, one UTF-8 line each.
inline std::string XlrdSheetNames(const std::vector<uint8_t>& workbookStream) {
  return RunPython(R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sys.stdout.buffer.write(''.join(name + '\n' for name in book.sheet_names()).encode('utf-8'))
)",
                   workbookStream);
}

}  // namespace zav::xls::test
