#pragma once
// A restore run in a child process and killed (SIGKILL) at a chosen point of its work: a restore
// cut short by a crash or a computer switched off.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include "RestaurareDate.h"
#include "RestaurareInCurs.h"

namespace zav::test {

/// Starts the restore in a child process, where `punct` sees every point it passes.
inline pid_t restaurareInCopil(const std::function<void(std::string_view)>& punct,
                               const std::filesystem::path& arhiva,
                               const std::filesystem::path& date,
                               const std::filesystem::path& prog) {
  const pid_t copil = ::fork();
  if (copil != 0) return copil;
  shell::SeteazaPunctRestaurare(punct);
  try {
    shell::RestaureazaDate(arhiva, date, prog);
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

/// Runs the restore in a child process killed at the first point for which `ucide` says so. True
/// when it was killed; false when the restore ended first.
inline bool restaurareUcisa(std::function<bool(std::string_view)> ucide,
                            const std::filesystem::path& arhiva, const std::filesystem::path& date,
                            const std::filesystem::path& prog) {
  const pid_t copil = restaurareInCopil(
      [&](std::string_view punct) {
        if (ucide(punct)) ::kill(::getpid(), SIGKILL);
      },
      arhiva, date, prog);
  int stare = 0;
  ::waitpid(copil, &stare, 0);
  if (WIFEXITED(stare)) {
    EXPECT_EQ(WEXITSTATUS(stare), 0) << "the restore failed in the child";
  }
  return WIFSIGNALED(stare) && WTERMSIG(stare) == SIGKILL;
}

/// Kills at the `k`-th point (from 1).
inline bool restaurareUcisaLa(int k, const std::filesystem::path& arhiva,
                              const std::filesystem::path& date,
                              const std::filesystem::path& prog) {
  return restaurareUcisa([k, punct = 0](std::string_view) mutable { return ++punct == k; }, arhiva,
                         date, prog);
}

/// Kills at the point right after the first one named `dupa`.
inline bool restaurareUcisaDupa(std::string_view dupa, const std::filesystem::path& arhiva,
                                const std::filesystem::path& date,
                                const std::filesystem::path& prog) {
  return restaurareUcisa(
      [dupa, vazut = false](std::string_view punct) mutable {
        if (vazut) return true;
        vazut = punct == dupa;
        return false;
      },
      arhiva, date, prog);
}

/// Kills once the file `fisier` moved in the step `pas`.
inline bool restaurareUcisaDupaMutare(std::string_view pas, std::string_view fisier,
                                      const std::filesystem::path& arhiva,
                                      const std::filesystem::path& date,
                                      const std::filesystem::path& prog) {
  return restaurareUcisa(
      [pas, fisier, inPas = false](std::string_view punct) mutable {
        inPas = inPas || punct == pas;
        return inPas && punct == fisier;
      },
      arhiva, date, prog);
}

}  // namespace zav::test
