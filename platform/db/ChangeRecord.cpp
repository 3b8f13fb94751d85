#include "ChangeRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "DbError.h"
#include "PosixFile.h"
#include "RecordCoding.h"

namespace zav::db {

namespace {

// Each commit: magic, counter (8), times before and after (3 x 8 each), whole (1), page count (4),
// the pages (4 each), checksum of the entry (8). Numbers are little-endian.
constexpr std::string_view kMagic = "ZCR1";
// Commits kept: enough for another process that was idle a while; one further behind reads anew.
constexpr std::size_t kKeptCommits = 64;
constexpr std::size_t kKeptBytes = 256 * 1024;
// A commit that wrote more pages than this is recorded as whole: reading the table anew costs
// about as much as reading them.
constexpr std::size_t kMostPages = 8192;

using coding::checksum;
using coding::get;
using coding::put;

void putTimes(std::string& out, const FileTimes& times) {
  put(out, static_cast<std::uint64_t>(times.size), 8);
  put(out, static_cast<std::uint64_t>(times.modifiedNs), 8);
  put(out, static_cast<std::uint64_t>(times.changedNs), 8);
}

bool getTimes(std::string_view in, std::size_t& at, FileTimes& times) {
  std::uint64_t size = 0, modified = 0, changed = 0;
  if (!get(in, at, 8, size) || !get(in, at, 8, modified) || !get(in, at, 8, changed)) return false;
  times = {static_cast<std::int64_t>(size), static_cast<std::int64_t>(modified), static_cast<std::int64_t>(changed)};
  return true;
}

std::string encode(const CommitRecord& commit) {
  std::string entry(kMagic);
  put(entry, commit.counter, 8);
  putTimes(entry, commit.before);
  putTimes(entry, commit.after);
  const bool whole = commit.whole || commit.pages.size() > kMostPages;
  entry += static_cast<char>(whole ? 1 : 0);
  put(entry, whole ? 0 : commit.pages.size(), 4);
  if (!whole) {
    for (std::uint32_t page : commit.pages) put(entry, page, 4);
  }
  put(entry, checksum(entry), 8);
  return entry;
}

/// The commits of the record, oldest first, each with its bytes; stops at the first torn entry.
std::vector<std::pair<CommitRecord, std::string_view>> decode(std::string_view bytes) {
  std::vector<std::pair<CommitRecord, std::string_view>> commits;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t start = at;
    if (bytes.substr(at, kMagic.size()) != kMagic) break;
    at += kMagic.size();
    CommitRecord commit;
    std::uint64_t whole = 0, count = 0, sum = 0;
    if (!get(bytes, at, 8, commit.counter) || !getTimes(bytes, at, commit.before) ||
        !getTimes(bytes, at, commit.after) || !get(bytes, at, 1, whole) || !get(bytes, at, 4, count)) {
      break;
    }
    if (count > (bytes.size() - at) / 4) break;
    commit.whole = whole != 0;
    for (std::uint64_t i = 0; i < count; ++i) {
      std::uint64_t page = 0;
      get(bytes, at, 4, page);
      commit.pages.push_back(static_cast<std::uint32_t>(page));
    }
    const std::size_t checked = at;
    if (!get(bytes, at, 8, sum) || sum != checksum(bytes.substr(start, checked - start))) break;
    commits.emplace_back(std::move(commit), bytes.substr(start, at - start));
  }
  return commits;
}

std::string readRecord(int fd) {
  return readAt(fd, 0, std::min<std::size_t>(static_cast<std::size_t>(fileSize(fd)), 4 * kKeptBytes));
}

std::string readRecord(const std::filesystem::path& path) {
  FileHandle file = openRegularFile(path, O_RDONLY);
  return file.valid() ? readRecord(file.get()) : std::string();
}

}  // namespace

FileTimes fileTimesOf(int fd) {
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    throw DbError("Starea fisierului nu poate fi aflata: " + systemReason(errno) + ".");
  }
  constexpr std::int64_t kSecondNs = 1'000'000'000;
  return {st.st_size, st.st_mtim.tv_sec * kSecondNs + st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec * kSecondNs + st.st_ctim.tv_nsec};
}

std::filesystem::path changeRecordPathFor(const std::filesystem::path& table) {
  auto path = table;
  path += "-changes";
  return path;
}

void recordCommit(const std::filesystem::path& table, const CommitRecord& commit) {
  const auto path = changeRecordPathFor(table);
  FileHandle file;
  try {
    // Something else by the record's name (readers do not trust it either) is left alone.
    file = openRegularFile(path, O_RDWR | O_CREAT);
  } catch (const DbError&) {
    return;
  }
  try {
    if (!file.valid()) {
      throw DbError("Fisierul \"" + path.filename().string() + "\" nu poate fi deschis: " + systemReason(errno) + ".");
    }
    // Closed at the end: on a network share, closing is what sends the bytes to the server.
    std::vector<std::string_view> kept;
    const std::string old = readRecord(file.get());
    for (const auto& [earlier, bytes] : decode(old)) {
      if (earlier.counter < commit.counter) kept.push_back(bytes);
    }
    const std::string entry = encode(commit);
    std::size_t total = entry.size();
    std::size_t first = kept.size();
    while (first > 0 && kept.size() - first + 1 < kKeptCommits && total + kept[first - 1].size() <= kKeptBytes) {
      total += kept[--first].size();
    }
    std::string bytes;
    bytes.reserve(total);
    for (std::size_t i = first; i < kept.size(); ++i) bytes += kept[i];
    bytes += entry;
    writeAt(file.get(), 0, bytes.data(), bytes.size(), path.filename().string());
    if (::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) {
      throw DbError("Fisierul \"" + path.filename().string() + "\" nu poate fi scris: " + systemReason(errno) + ".");
    }
  } catch (const DbError&) {
    // Readers then read the table anew; the commit itself stands.
    ::unlink(path.c_str());
  }
}

std::optional<std::vector<std::uint32_t>> pagesChangedBetween(const std::filesystem::path& table,
                                                              std::uint64_t from, const FileTimes& fromTimes,
                                                              std::uint64_t to, const FileTimes& toTimes) {
  if (to <= from) return std::nullopt;
  std::string bytes;
  try {
    bytes = readRecord(changeRecordPathFor(table));
  } catch (const DbError&) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> pages;
  std::uint64_t counter = from;
  FileTimes times = fromTimes;
  for (const auto& [commit, unused] : decode(bytes)) {
    if (commit.counter <= counter) continue;
    if (commit.counter != counter + 1 || commit.whole || !(commit.before == times)) return std::nullopt;
    pages.insert(pages.end(), commit.pages.begin(), commit.pages.end());
    counter = commit.counter;
    times = commit.after;
    if (counter == to) break;
  }
  if (counter != to || !(times == toTimes)) return std::nullopt;
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}

}  // namespace zav::db

