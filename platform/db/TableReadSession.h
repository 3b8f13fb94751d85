#pragma once
// A table file opened for reading one committed state of it: its commit gate is held, so no
// commit of this engine (in any process, on any computer sharing the folder) writes the file
// meanwhile, and a table that a dead writer left half-written was put back first, or refused.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "FileLock.h"
#include "PosixFile.h"

namespace zav::db {

/// What a table file looks like: which file, its size and times, and its header's commit
/// counter, which every commit of this engine moves. Other programs do not move the counter; their
/// writes show only in the size and times. A recovery puts the counter, size and times back as
/// they were; it shows in the journal, which it removes (commits keep theirs), and in the
/// incomplete-transaction flag of the torn file.
struct TableFileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  long long changedNs = 0;
  std::uint64_t counter = 0;
  bool incomplete = false;  // the header's incomplete-transaction flag
  ino_t journal = 0;        // the journal file beside the table, 0 when there is none
  bool operator==(const TableFileState&) const = default;

  /// True when the file's times come in whole seconds (a file system that keeps no finer ones).
  bool coarseTimes() const;
};

/// The state of the open file `table`.
TableFileState readTableFileState(int fd, const std::filesystem::path& table);

/// Refuses a table whose incomplete-transaction flag is set (`state`) while no journal can put
/// it back. A file whose header is no table's is left to whoever parses it.
void refuseIfIncomplete(int fd, const TableFileState& state, const std::filesystem::path& table);

/// Test seam: called when a session holds the gate of a whole table, before it is read. Tests
/// pause a reader here while another process commits.
void setReadGateHook(std::function<void()> hook);

/// Test seam: how long a reader waits for another process to put back a table it found to need
/// it (0: the usual 10 seconds).
void setRecoveryWaitLimit(std::chrono::milliseconds limit);

class TableReadSession {
 public:
  /// Opens the table and takes its gate. A table left half-written by a dead writer is put back
  /// first, here or by the process already doing it (waited for); never read as it is. Throws
  /// DbError when the file cannot be opened, or needs putting back and cannot be.
  explicit TableReadSession(const std::filesystem::path& table);
  TableReadSession(const TableReadSession&) = delete;
  TableReadSession& operator=(const TableReadSession&) = delete;

  int fd() const { return file_.get(); }
  const std::filesystem::path& table() const { return table_; }
  /// The file as it was when the session began.
  const TableFileState& state() const { return state_; }
  /// True when the file is still as state() says. Only a writer that ignores the gate (another
  /// program), or a file system that does not lock, can change it meanwhile.
  bool unchanged() const { return readTableFileState(fd(), table_) == state_; }

 private:
  std::filesystem::path table_;
  FileHandle file_;
  std::optional<TableReadGate> gate_;
  TableFileState state_;
};

}  // namespace zav::db
