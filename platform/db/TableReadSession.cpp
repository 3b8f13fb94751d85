#include "TableReadSession.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "DbError.h"
#include "DbfFormat.h"
#include "Journal.h"

namespace zav::db {

namespace {

constexpr long long kSecondNs = 1'000'000'000;
// A writer that holds a table whose journal is hot puts the table back as soon as it takes the
// lock; a reader waits for it this long.
constexpr auto kRecoveryWaitLimit = std::chrono::seconds(10);

}  // namespace

bool TableFileState::coarseTimes() const {
  return modifiedNs % kSecondNs == 0 && changedNs % kSecondNs == 0;
}

TableFileState readTableFileState(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    throw DbError("Starea fisierului nu poate fi aflata: " + systemReason(errno) + ".");
  }
  TableFileState state;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.size = st.st_size;
  state.modifiedNs = st.st_mtim.tv_sec * kSecondNs + st.st_mtim.tv_nsec;
  state.changedNs = st.st_ctim.tv_sec * kSecondNs + st.st_ctim.tv_nsec;
  state.counter = dbf::commitCounter(readAt(fd, 0, dbf::kStateBytes));
  return state;
}

TableReadSession::TableReadSession(const std::filesystem::path& table) : table_(table) {
  const auto deadline = std::chrono::steady_clock::now() + kRecoveryWaitLimit;
  for (;;) {
    file_ = FileHandle::open(table_, O_RDONLY, "pentru citire");
    gate_.emplace(file_.get(), table_);
    if (journalStatus(table_) != JournalStatus::Hot) break;
    gate_.reset();
    if (!recoverHotJournal(table_)) {
      if (std::chrono::steady_clock::now() > deadline) {
        throw DbError("Tabelul \"" + table_.filename().string() +
                      "\" este refacut de alta operatie dupa o scriere intrerupta. Reincercati.");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  state_ = readTableFileState(file_.get());
}

}  // namespace zav::db
