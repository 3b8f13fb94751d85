#pragma once
// Work done by another computer's program, as a process of its own forked from the test: what it
// ended with comes back to the test.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace zav::test {

/// Runs `work` in a forked child process and waits for it: the message of the exception it was
/// refused with, or nothing when it went through. The test fails when the child ends otherwise.
inline std::optional<std::string> failureInAnotherProcess(const std::function<void()>& work) {
  int channel[2];
  if (::pipe(channel) != 0) {
    ADD_FAILURE() << "no pipe to another process";
    return "no pipe";
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    int code = 0;
    std::string message;
    try {
      work();
    } catch (const std::exception& e) {
      message = e.what();
      code = 1;
    } catch (...) {
      code = 2;
    }
    for (std::size_t sent = 0; sent < message.size();) {
      const ssize_t n = ::write(channel[1], message.data() + sent, message.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::_exit(code);
  }
  ::close(channel[1]);
  std::string message;
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    ADD_FAILURE() << "the other process failed";
    return "failed";
  }
  if (WEXITSTATUS(status) == 0) return std::nullopt;
  return message;
}

}  // namespace zav::test
