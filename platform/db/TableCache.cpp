#include "TableCache.h"

#include <algorithm>
#include <ctime>
#include <list>
#include <mutex>

#include "ChangeRecord.h"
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
// A file that changes while its header is read without its gate (another program) is read again.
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

FileTimes timesOf(const TableFileState& state) { return {state.size, state.modifiedNs, state.changedNs}; }

/// Where times come in whole seconds, another program may change the file within the second of a
/// state we hold, unseen then and by every commit of ours that starts from that state: an entry
/// holding such a state is read anew once that second is over, and so is one brought up to date
/// from it. The time by which to do so; 0 when nothing is owed.
long long checkDueFor(const TableFileState& state) {
  if (!state.coarseTimes() || timesSettled(state)) return 0;
  return std::max(state.modifiedNs, state.changedNs) + kCoarseTimesStepNs;
}

/// The earlier of two times due, 0 standing for none.
long long earlierDue(long long a, long long b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

struct Entry {
  std::filesystem::path path;
  TableFileState state;
  bool settled = false;
  std::shared_ptr<const DbfFile> table;
  long long checkDue = 0;  // see checkDueFor

  /// False once a read anew is owed: then neither current nor a start for a refresh.
  bool trusted() const { return checkDue == 0 || nowNs() <= checkDue; }

  bool currentFor(const TableFileState& now) const {
    return state == now && (settled || now.counter != 0) && trusted();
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

std::optional<Entry> find(const std::filesystem::path& path) {
  std::lock_guard lock(cacheMutex);
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->path == path) {
      cache.splice(cache.begin(), cache, it);
      return *it;
    }
  }
  return std::nullopt;
}

/// The cached table brought up to the file's state by the pages that this engine's commits
/// changed since; null when the record of those commits cannot tell.
std::shared_ptr<const DbfFile> refreshedAfterCommits(const Entry& cached, const TableReadSession& session) {
  const TableFileState& now = session.state();
  if (!cached.trusted() || now.counter == 0 || now.counter <= cached.state.counter || now.inode != cached.state.inode ||
      now.device != cached.state.device) {
    return nullptr;
  }
  auto pages = pagesChangedBetween(session.table(), cached.state.counter, timesOf(cached.state), now.counter,
                                   timesOf(now));
  if (!pages) return nullptr;
  return cached.table->refreshed(session.fd(), *pages);
}

}  // namespace

TableView viewTableForReading(const std::filesystem::path& path) {
  for (int attempt = 1;; ++attempt) {
    auto session = std::make_unique<TableReadSession>(path);
    std::optional<Entry> cached = find(path);
    if (cached && cached->currentFor(session->state())) return TableView(std::move(session), cached->table);
    std::shared_ptr<const DbfFile> table = cached ? refreshedAfterCommits(*cached, *session) : nullptr;
    long long checkDue = checkDueFor(session->state());
    if (table) {
      checkDue = earlierDue(checkDue, cached->checkDue);
    } else {
      table = DbfFile::open(session->fd(), path);
    }
    if (!session->unchanged() && attempt < kReadAttempts) continue;  // another program writes it
    // A memo file changes without the table's counter: such tables are read anew each time.
    if (!table->hasMemoFields()) {
      remember({path, session->state(), timesSettled(session->state()), table, checkDue});
    }
    return TableView(std::move(session), table);
  }
}

std::shared_ptr<const DbfFile> loadTableForReading(const std::filesystem::path& path) {
  TableView view = viewTableForReading(path);
  view.needAll();
  return view.shared();
}

std::shared_ptr<DbfFile> loadTableForWriting(const std::filesystem::path& path, int fd) {
  // Under the writer's lock no other commit of this engine can change the file, and its journal
  // was looked at when the lock was taken: the table in the cache serves when the file's state is
  // still its own, without a reading session.
  const TableFileState state = readTableFileState(fd, path);
  refuseIfIncomplete(fd, state, path);
  std::optional<Entry> cached = find(path);
  std::shared_ptr<DbfFile> copy;
  FileTimes times = timesOf(state);
  if (cached && cached->currentFor(state)) {
    copy = cached->table->copy();
  } else {
    TableView view = viewTableForReading(path);
    copy = view.table().copy();
    times = timesOf(*view.fileState());  // another program may have written since `state`
  }
  copy->setSource(fd);
  copy->setDiskTimes(times);
  return copy;
}

void rememberCommittedTable(std::shared_ptr<const DbfFile> table, int fd) {
  const std::filesystem::path path = table->path();
  try {
    if (table->hasMemoFields()) throw DbError("a memo file changes without the table's counter");
    // The writer still holds the table's lock, so the file is exactly what it wrote, and what it
    // did not write is what it started from.
    const TableFileState state = readTableFileState(fd, path);
    std::optional<Entry> before = find(path);
    const long long checkDue = earlierDue(checkDueFor(state), before ? before->checkDue : 0);
    remember({path, state, true, std::move(table), checkDue});
  } catch (const DbError&) {
    forgetCachedTable(path);
  }
}

void forgetCachedTable(const std::filesystem::path& path) {
  std::lock_guard lock(cacheMutex);
  cache.remove_if([&](const Entry& e) { return e.path == path; });
}

void forgetCachedTables() {
  std::lock_guard lock(cacheMutex);
  cache.clear();
}

std::size_t cachedTablesBytes() {
  std::lock_guard lock(cacheMutex);
  std::size_t bytes = 0;
  for (const Entry& entry : cache) bytes += entry.table->memoryBytes();
  return bytes;
}

}  // namespace zav::db

