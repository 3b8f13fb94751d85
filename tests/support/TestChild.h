#pragma once
// Runs the current test binary again as a child process, restricted to one test and with extra
// environment variables: for tests that need a second process (a writer, a reader) that is a
// real program start, for example with a preloaded library (ZAV4_FS_SHIM) standing for an
// unusual file system. The child finds its role in the environment.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace zav::test {

/// "Suite.Name" of the test now running.
inline std::string currentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

/// The value of an environment variable, "" when unset.
inline std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class TestChild {
 public:
  /// Starts `/proc/self/exe --gtest_filter=<test>` with `extra` added to the environment. With
  /// `preload`, the library is preloaded (after a sanitizer runtime, which must come first).
  TestChild(const std::string& test, std::map<std::string, std::string> extra,
            const std::string& preload = {}) {
    char pattern[] = "/tmp/zav4-child-output-XXXXXX";
    int fd = ::mkstemp(pattern);
    output_ = pattern;
    if (!preload.empty()) {
      extra["LD_PRELOAD"] = preload;
      extra["ASAN_OPTIONS"] = environment("ASAN_OPTIONS") + ":verify_asan_link_order=0";
    }
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      if (!extra.count(entry.substr(0, entry.find('=')))) variables.push_back(entry);
    }
    for (const auto& [name, value] : extra) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    if (::posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
  }
  TestChild(const TestChild&) = delete;
  TestChild& operator=(const TestChild&) = delete;
  ~TestChild() {
    wait();
    std::error_code ec;
    std::filesystem::remove(output_, ec);
  }

  /// Waits for the child; true when it ran its test and passed.
  bool succeeded() {
    wait();
    return status_ == 0;
  }

  /// What the child printed.
  std::string output() const {
    std::ifstream in(output_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  void wait() {
    if (pid_ <= 0) return;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  int status_ = -1;
  std::filesystem::path output_;
};

}  // namespace zav::test
