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
constexpr std::chrono::milliseconds kRecoveryWaitLimit = std::chrono::seconds(10);
std::chrono::milliseconds recoveryWaitLimit = kRecoveryWaitLimit;

std::function<void()>& readGateHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void setReadGateHook(std::function<void()> hook) { readGateHook() = std::move(hook); }

void setRecoveryWaitLimit(std::chrono::milliseconds limit) {
  recoveryWaitLimit = limit.count() == 0 ? kRecoveryWaitLimit : limit;
}

bool TableFileState::coarseTimes() const {
  return modifiedNs % kSecondNs == 0 && changedNs % kSecondNs == 0;
}

TableFileState readTableFileState(int fd, const std::filesystem::path& table) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    throw DbError("Starea fisierului \"" + table.filename().string() + "\" nu poate fi aflata: " +
                  systemReason(errno) + ".");
  }
  TableFileState state;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.size = st.st_size;
  state.modifiedNs = st.st_mtim.tv_sec * kSecondNs + st.st_mtim.tv_nsec;
  state.changedNs = st.st_ctim.tv_sec * kSecondNs + st.st_ctim.tv_nsec;
  const std::string head = readAt(fd, 0, dbf::kStateBytes);
  state.counter = dbf::commitCounter(head);
  state.incomplete = head.size() > dbf::kIncompleteFlagOffset && head[dbf::kIncompleteFlagOffset] != 0;
  struct stat journal{};
  if (::lstat(journalPathFor(table).c_str(), &journal) == 0) state.journal = journal.st_ino;
  return state;
}

void refuseIfIncomplete(int fd, const TableFileState& state, const std::filesystem::path& table) {
  if (!state.incomplete) return;
  try {
    dbf::parseLayout(readAt(fd, 0, dbf::kMaxHeaderLength), static_cast<std::uint64_t>(state.size),
                     table.filename().string());
  } catch (const DbError&) {
    return;  // not a table: its byte is no flag
  }
  throw DbError("Tabelul \"" + table.filename().string() +
                "\" a ramas nefinalizat dupa o scriere intrerupta si nu are jurnalul din care sa fie "
                "refacut. Refaceti datele dintr-o salvare.");
}

TableReadSession::TableReadSession(const std::filesystem::path& table) : table_(table) {
  const auto deadline = std::chrono::steady_clock::now() + recoveryWaitLimit;
  for (;;) {
    file_ = FileHandle::open(table_, O_RDONLY, "pentru citire");
    gate_.emplace(file_.get(), table_);
    const JournalStatus journal = journalStatus(table_);
    state_ = readTableFileState(file_.get(), table_);
    if (journal != JournalStatus::Hot) {
      // The flag is set only under the committer's gate, and cleared before it lets go: set here,
      // with no journal to play back, the table is torn for good.
      refuseIfIncomplete(file_.get(), state_, table_);
      if (readGateHook()) readGateHook()();
      return;
    }
    gate_.reset();
    // Put back here, or found put back: read again under the gate, however long that took.
    if (recoverHotJournal(table_) == Recovery::Done) continue;
    // The writer that holds the table puts it back; it is waited for a while.
    if (std::chrono::steady_clock::now() > deadline) {
      throw DbError("Tabelul \"" + table_.filename().string() +
                    "\" este refacut de alta operatie dupa o scriere intrerupta. Reincercati.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace zav::db
