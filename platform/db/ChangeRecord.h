#pragma once
// The short record that commits leave beside a table ("<table>-changes"): for each of the last
// commits, its counter, the pages it wrote, and the file's size and times before and after it. A
// process that holds the table as it was before some commits reads only those pages again. The
// record is written by a committer under the table's lock and commit gate and read under the gate;
// it is only a shortcut: whatever it cannot tell makes the reader read the table anew.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace zav::db {

/// The size and times of a table file, as they chain one commit to the next (the device and
/// inode differ between computers sharing the file).
struct FileTimes {
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileTimes&) const = default;
};

/// The size and times of the open file.
FileTimes fileTimesOf(int fd);

struct CommitRecord {
  std::uint64_t counter = 0;  // the table's counter after the commit
  FileTimes before;
  FileTimes after;
  bool whole = false;                // the commit replaced the table (ALTER, pack): read it anew
  std::vector<std::uint32_t> pages;  // the pages it wrote
};

std::filesystem::path changeRecordPathFor(const std::filesystem::path& table);

/// Adds a commit to the record, dropping those of its counter and above (commits a crash undid)
/// and the oldest beyond a small size. Best effort: when it cannot write, the record is removed,
/// so that no reader trusts it.
void recordCommit(const std::filesystem::path& table, const CommitRecord& commit);

/// The pages that the commits after counter `from` changed, up to counter `to`, when the record
/// holds every one of them in order, each starting from the file as the one before left it (no
/// other program wrote in between): from `fromTimes` to `toTimes`. std::nullopt otherwise.
std::optional<std::vector<std::uint32_t>> pagesChangedBetween(const std::filesystem::path& table,
                                                              std::uint64_t from, const FileTimes& fromTimes,
                                                              std::uint64_t to, const FileTimes& toTimes);

}  // namespace zav::db
