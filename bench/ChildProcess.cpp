/*
 * Starts this same executable again with posix_spawn, with one pipe feeding its standard input and
 * another carrying its standard output. Both sides exchange newline-ended lines through stdio
 * streams. finish closes the child's input so it reads end of file, waits for it, then closes its
 * output. The destructor calls finish, so a child that is still running is waited for when the
 * object goes away.
 */
#include "ChildProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

// Passed to posix_spawn so the child gets this process's environment.
extern char** environ;

namespace zav::bench {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
  int toChild[2], fromChild[2];
  if (::pipe(toChild) != 0) throw std::runtime_error("pipe");
  if (::pipe(fromChild) != 0) {
    ::close(toChild[0]);
    ::close(toChild[1]);
    throw std::runtime_error("pipe");
  }
  // On Linux this link resolves to the running program's executable.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> words = {self};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into `words`, so `words` must outlive the posix_spawn call.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the read end of toChild becomes descriptor 0 and the write end of fromChild
  // becomes descriptor 1. The parent's ends are closed there, so the child reads end of file once
  // the parent closes `in_`.
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  posix_spawn_file_actions_addclose(&actions, toChild[1]);
  posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  int failed = ::posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  in_ = ::fdopen(toChild[1], "w");
  out_ = ::fdopen(fromChild[0], "r");
  if (failed != 0) {
    // Reset so finish does not wait for a process that was never started.
    pid_ = -1;
    throw std::runtime_error("Cannot start " + self);
  }
}

ChildProcess::~ChildProcess() { finish(); }

void ChildProcess::writeLine(const std::string& line) {
  std::fputs((line + "\n").c_str(), in_);
  // Flushed on every line so the child receives it at once rather than when the buffer fills.
  std::fflush(in_);
}

std::string ChildProcess::readLine() {
  std::string line;
  for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';) line += static_cast<char>(c);
  // Only an empty read at end of file throws. A last line without a newline is still returned, and
  // an empty line that ends in '\n' comes back as "".
  if (line.empty() && std::feof(out_)) throw std::runtime_error("the child process ended");
  return line;
}

bool ChildProcess::finish() {
  if (in_) std::fclose(in_);
  in_ = nullptr;
  int status = -1;
  // When there is no child, status stays -1, so finish returns false; a second call does the same.
  if (pid_ > 0) ::waitpid(pid_, &status, 0);
  pid_ = -1;
  if (out_) std::fclose(out_);
  out_ = nullptr;
  return status == 0;
}

}  // namespace zav::bench
