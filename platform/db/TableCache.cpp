#include "TableCache.h"

#include <sys/stat.h>

#include <ctime>
#include <list>
#include <mutex>

#include "DbError.h"
#include "DbfFile.h"
#include "PosixFile.h"

namespace zav::db {

namespace {

constexpr std::size_t kMaxTables = 8;
// File times advance in steps of a clock tick, so a file changed twice within one tick keeps its
// time. A table read from a file changed this recently is not remembered: someone else (another
// process, another computer) may change it again within the same tick, unseen.
constexpr long long kSettledNs = 200'000'000;
constexpr long long kSecondNs = 1'000'000'000;

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  long long changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampFrom(const struct stat& st) {
  FileStamp stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedNs = st.st_mtim.tv_sec * kSecondNs + st.st_mtim.tv_nsec;
  stamp.changedNs = st.st_ctim.tv_sec * kSecondNs + st.st_ctim.tv_nsec;
  return stamp;
}

bool stampOf(const std::filesystem::path& path, FileStamp& stamp) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp = stampFrom(st);
  return true;
}

long long nowNs() {
  struct timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * kSecondNs + now.tv_nsec;
}

struct Entry {
  std::filesystem::path path;
  FileStamp stamp;
  std::shared_ptr<const DbfFile> table;
};

std::mutex cacheMutex;
std::list<Entry> cache;  // most recently used first

void remember(const std::filesystem::path& path, const FileStamp& stamp, std::shared_ptr<const DbfFile> table) {
  std::lock_guard lock(cacheMutex);
  cache.remove_if([&](const Entry& e) { return e.path == path; });
  cache.push_front({path, stamp, std::move(table)});
  if (cache.size() > kMaxTables) cache.pop_back();
}

void forget(const std::filesystem::path& path) {
  std::lock_guard lock(cacheMutex);
  cache.remove_if([&](const Entry& e) { return e.path == path; });
}

}  // namespace

std::shared_ptr<const DbfFile> loadTableForReading(const std::filesystem::path& path) {
  FileStamp before;
  if (!stampOf(path, before)) return DbfFile::load(path);  // load() gives the error
  {
    std::lock_guard lock(cacheMutex);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
      if (it->path == path && it->stamp == before) {
        cache.splice(cache.begin(), cache, it);
        return it->table;
      }
    }
  }
  std::shared_ptr<const DbfFile> table = DbfFile::load(path);
  FileStamp after;
  // Remember the table only when the file did not change while it was read.
  const long long now = nowNs();
  const bool settled = now - before.modifiedNs > kSettledNs && now - before.changedNs > kSettledNs;
  if (settled && stampOf(path, after) && after == before) remember(path, before, table);
  return table;
}

std::shared_ptr<DbfFile> loadTableForWriting(const std::filesystem::path& path) {
  return loadTableForReading(path)->copy();
}

void rememberCommittedTable(const DbfFile& table, int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    forget(table.path());
    return;
  }
  FileStamp stamp = stampFrom(st);
  // The writer still holds the table's lock, so the file is exactly what it wrote. A file system
  // with fine times gives a change after a time was read a later time; one that counts whole
  // seconds (its times end in zero nanoseconds) could keep the time for another writer's change
  // within the same second, so there the table is remembered only when read again, settled.
  const bool fineTimes = stamp.modifiedNs % kSecondNs != 0 || stamp.changedNs % kSecondNs != 0;
  if (fineTimes) {
    remember(table.path(), stamp, table.copy());
  } else {
    forget(table.path());
  }
}

}  // namespace zav::db
