#pragma once
// Another computer writing the data folder, as a child process: the program's own unit of
// database work (the folder's write lock, then the table's) or a bare connection of the engine
// (the table's write lock at its first write, as the change log and the dossier dialog write). It
// begins a transaction that sets GEN=99 on every row of a table (see DateDeTest.h), or takes only
// its locks when it names no table, says whether it began, and commits when it is let go, at
// once, or a moment later by itself. Its exit status says how its save ended. However the test
// ends, the child is let go and waited for.

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Connection.h"
#include "DateDeTest.h"
#include "TDBFOperatie.h"

namespace zav::test {

enum class FelScriitor {
  Operatie,   // TDBFOperatie with the write lock, the table locked first
  Conexiune,  // a bare connection with a transaction
};

enum class SalvareScriitor {
  LaComanda,  // when the test lets it go
  Imediat,    // right after it began
  DupaPauza,  // a moment after it began, by itself
};

/// How the writer's save ended (its exit status).
enum class RezultatScriitor { Salvat = 0, RefuzatLaInceput = 1, RefuzatLaSalvare = 2, Altfel = 3 };

/// The value every row of the table takes.
inline constexpr int kGeneratieScriitor = 99;

class ScriitorInCopil {
 public:
  ScriitorInCopil(FelScriitor fel, const std::filesystem::path& date, const std::string& tabel,
                  SalvareScriitor cand) {
    // A socket pair: a word sent to a child that is gone fails, rather than killing the test.
    int capete[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, capete) != 0) return;
    copil_ = ::fork();
    if (copil_ == 0) {
      ::close(capete[0]);
      lucreaza(fel, date, tabel, cand, capete[1]);
    }
    ::close(capete[1]);
    legatura_ = capete[0];
  }
  ~ScriitorInCopil() { Asteapta(); }
  ScriitorInCopil(const ScriitorInCopil&) = delete;
  ScriitorInCopil& operator=(const ScriitorInCopil&) = delete;

  /// True when it began its transaction; false when it was refused (or failed) at the beginning.
  bool AInceput() {
    if (!inceput_) {
      char c = 0;
      inceput_ = ::recv(legatura_, &c, 1, 0) == 1 && c == 'r';
    }
    return *inceput_;
  }

  /// Its process id while it runs; -1 once it ended.
  pid_t Pid() const { return copil_; }

  /// Lets it save, and waits for the end.
  RezultatScriitor Asteapta() {
    if (copil_ > 0) {
      (void)!::send(legatura_, "s", 1, MSG_NOSIGNAL);
      int stare = 0;
      const pid_t copil = copil_.exchange(-1);
      ::waitpid(copil, &stare, 0);
      rezultat_ = WIFEXITED(stare) && WEXITSTATUS(stare) <= 2 ? static_cast<RezultatScriitor>(WEXITSTATUS(stare))
                                                             : RezultatScriitor::Altfel;
      ::close(legatura_);
    }
    return rezultat_;
  }

 private:
  [[noreturn]] static void lucreaza(FelScriitor fel, const std::filesystem::path& date, const std::string& tabel,
                                    SalvareScriitor cand, int legatura) {
    std::optional<registry::TDBFOperatie> operatie;
    std::optional<db::Connection> conexiune;
    db::Connection* baza = nullptr;
    try {
      if (fel == FelScriitor::Operatie) {
        operatie.emplace(date, true);
        if (!tabel.empty()) operatie->BlocheazaTabel(tabel);
        baza = &operatie->Database();
      } else {
        conexiune.emplace(date);
        baza = &*conexiune;
      }
      baza->startTransaction();
      if (!tabel.empty()) executa(*baza, "UPDATE \"" + tabel + "\" SET GEN=" + std::to_string(kGeneratieScriitor));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "writer refused at the beginning: %s\n", e.what());
      (void)!::send(legatura, "x", 1, MSG_NOSIGNAL);
      ::_exit(1);
    }
    (void)!::send(legatura, "r", 1, MSG_NOSIGNAL);
    char c = 0;
    if (cand == SalvareScriitor::LaComanda) (void)!::recv(legatura, &c, 1, 0);
    if (cand == SalvareScriitor::DupaPauza) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    try {
      baza->commit();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "writer refused at its save: %s\n", e.what());
      ::_exit(2);
    }
    ::_exit(0);
  }

  std::atomic<pid_t> copil_{-1};  // read by a WaitGuard's watchdog
  int legatura_ = -1;
  std::optional<bool> inceput_;
  RezultatScriitor rezultat_ = RezultatScriitor::Altfel;
};

/// The rows of `tabel` in `folder` that the writer's save changed; 0 when the table is not there.
inline long RanduriScriitor(const std::filesystem::path& folder, const std::string& tabel) {
  std::error_code ec;
  if (tabel.empty() || !std::filesystem::is_regular_file(folder / tabel, ec)) return 0;
  db::Connection conexiune(folder);
  const db::ResultSet rezultat =
      db::SqlExecutor(conexiune).select(db::parseSql("SELECT COUNT(*) AS N FROM \"" + tabel + "\" WHERE GEN=" +
                                                     std::to_string(kGeneratieScriitor)), {});
  return static_cast<long>(rezultat.value(0, 0).asNumber());
}

}  // namespace zav::test
