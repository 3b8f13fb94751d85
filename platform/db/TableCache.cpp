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
// File times advance in steps of a clock tick, so a file changed within the same tick keeps its
// time. A table whose file changed this recently is not remembered.
constexpr long long kSettledNs = 200'000'000;

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  long long changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

bool stampOf(const std::filesystem::path& path, FileStamp& stamp) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return false;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedNs = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
  stamp.changedNs = st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec;
  return true;
}

struct Entry {
  std::filesystem::path path;
  FileStamp stamp;
  std::shared_ptr<const DbfFile> table;
};

std::mutex cacheMutex;
std::list<Entry> cache;  // most recently used first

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
  struct timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long nowNs = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
  const bool settled = nowNs - before.modifiedNs > kSettledNs && nowNs - before.changedNs > kSettledNs;
  if (settled && stampOf(path, after) && after == before) {
    std::lock_guard lock(cacheMutex);
    cache.remove_if([&](const Entry& e) { return e.path == path; });
    cache.push_front({path, before, table});
    if (cache.size() > kMaxTables) cache.pop_back();
  }
  return table;
}

}  // namespace zav::db
