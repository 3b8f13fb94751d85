#pragma once
// Running an outside program from a test: its arguments passed as they are (no shell), its
// output and errors collected together, and LibreOffice converting a batch of documents in one
// start, with a profile of its own so that runs in parallel do not meet.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace zav::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output and errors, interleaved
};

inline ProgramResult runProgram(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  ProgramResult result;
  if (started != 0) {
    ::close(pipeEnds[0]);
    result.output = "cannot start " + arguments.front();
    return result;
  }
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) result.output.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  ::close(pipeEnds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

/// Converts the documents into `outFolder` with LibreOffice headless, in one start. `filter` is
/// the target of --convert-to ("docx", "pdf", "txt:Text (encoded):UTF8"). The profile lives
/// under `work`.
inline ProgramResult convertWithLibreOffice(const std::vector<std::filesystem::path>& documents,
                                            const std::string& filter,
                                            const std::filesystem::path& outFolder,
                                            const std::filesystem::path& work) {
  std::vector<std::string> arguments{
      "soffice", "-env:UserInstallation=file://" + (work / "lo-profile").string(), "--headless",
      "--norestore", "--nologo", "--convert-to", filter, "--outdir", outFolder.string()};
  for (const auto& document : documents) arguments.push_back(document.string());
  return runProgram(arguments);
}

}  // namespace zav::test
