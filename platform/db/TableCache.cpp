#include "TableCache.h"

#include <ctime>
#include <list>
#include <mutex>

#include "DbError.h"
#include "DbfFile.h"
#include "PosixFile.h"
#include "TableReadSession.h"

namespace zav::db {

namespace {

constexpr std::size_t kMaxTables = 8;
constexpr long long kSecondNs = 1'000'000'000;
// Another program's write shows only in the file's times, which advance in steps. A table read
// from a file changed less than a step ago may be changed again within the same step, unseen; it
// is not trusted while nothing but its times could tell. Tables this engine committed to carry a
// counter that every commit moves, and are trusted on it.
constexpr long long kFineTimesStepNs = 200'000'000;
constexpr long long kCoarseTimesStepNs = 2 * kSecondNs;
// A file that changes while it is read without its gate (another program) is read again.
constexpr int kReadAttempts = 3;

long long nowNs() {
  struct timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * kSecondNs + now.tv_nsec;
}

bool timesSettled(const TableFileState& state) {
  const long long step = state.coarseTimes() ? kCoarseTimesStepNs : kFineTimesStepNs;
  const long long now = nowNs();
  return now - state.modifiedNs > step && now - state.changedNs > step;
}

struct Entry {
  std::filesystem::path path;
  TableFileState state;
  bool settled = false;
  std::shared_ptr<const DbfFile> table;

  bool currentFor(const TableFileState& now) const {
    return state == now && (settled || now.counter != 0);
  }
};

std::mutex cacheMutex;
std::list<Entry> cache;  // most recently used first

void remember(Entry entry) {
  std::lock_guard lock(cacheMutex);
  cache.remove_if([&](const Entry& e) { return e.path == entry.path; });
  cache.push_front(std::move(entry));
  if (cache.size() > kMaxTables) cache.pop_back();
}

std::shared_ptr<const DbfFile> findCurrent(const std::filesystem::path& path, const TableFileState& state) {
  std::lock_guard lock(cacheMutex);
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->path == path && it->currentFor(state)) {
      cache.splice(cache.begin(), cache, it);
      return it->table;
    }
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const DbfFile> loadTableForReading(const std::filesystem::path& path) {
  for (int attempt = 1;; ++attempt) {
    TableReadSession session(path);
    if (auto cached = findCurrent(path, session.state())) return cached;
    std::shared_ptr<const DbfFile> table = DbfFile::load(session.fd(), path);
    if (session.unchanged()) {
      // A memo file changes without the table's counter: such tables are read anew each time.
      if (!table->hasMemoFields()) remember({path, session.state(), timesSettled(session.state()), table});
      return table;
    }
    if (attempt == kReadAttempts) return table;  // another program keeps writing it
  }
}

std::shared_ptr<DbfFile> loadTableForWriting(const std::filesystem::path& path) {
  return loadTableForReading(path)->copy();
}

void rememberCommittedTable(const DbfFile& table, int fd) {
  try {
    // The writer still holds the table's lock, so the file is exactly what it wrote.
    remember({table.path(), readTableFileState(fd), true, table.copy()});
  } catch (const DbError&) {
    std::lock_guard lock(cacheMutex);
    cache.remove_if([&](const Entry& e) { return e.path == table.path(); });
  }
}

}  // namespace zav::db
