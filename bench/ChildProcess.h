#pragma once
// This benchmark program started again as another process, talking over its standard input and
// output line by line: for what must happen in a process of its own (another computer's commit,
// the first query of a program just started).

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zav::bench {

class ChildProcess {
 public:
  /// Starts /proc/self/exe with `arguments`. Throws std::runtime_error when it cannot.
  explicit ChildProcess(const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void writeLine(const std::string& line);
  /// The next line the child printed (without its end); throws when the child ended.
  std::string readLine();
  /// Closes its input and waits for it; true when it exited with 0.
  bool finish();

 private:
  pid_t pid_ = -1;
  std::FILE* in_ = nullptr;   // the child's standard input
  std::FILE* out_ = nullptr;  // the child's standard output
};

}  // namespace zav::bench
