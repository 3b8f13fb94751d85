#pragma once
// The rollback journal. Before the first byte of a table changes on disk, the bytes that will be
// overwritten and the table's length are saved in "<table>-journal" beside it and flushed. The
// committer keeps an exclusive lock on the journal; a journal that holds saved bytes while nobody
// holds that lock is "hot": its writer died, and the table is put back byte for byte before anyone
// reads it. Ending the journal (its magic zeroed and flushed) is the moment a commit of one table
// takes effect; the file stays, so that the next commit changes nothing in the folder. A commit
// over several tables also writes a master journal listing theirs; removing the master is then
// the moment of commit, and a table journal whose master is gone is no longer hot.
// While a commit writes its tables it holds their commit gates, so readers never see it half done.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PosixFile.h"

namespace zav::db {

class DbfFile;

std::filesystem::path journalPathFor(const std::filesystem::path& table);

/// What a table's journal says about the table.
enum class JournalStatus {
  None,  // no journal, or one that no longer matters: the table is whole
  Live,  // a living writer is committing; the table is whole until it holds the commit gate
  Hot,   // its writer died while writing the table: the table must be put back before it is read
};

/// Looks at the table's journal. Call with the table's commit gate held, so that the answer
/// stays true while the table is read. Only a journal that does not exist is no journal: one
/// that cannot be opened or read throws DbError naming it and the system's reason.
JournalStatus journalStatus(const std::filesystem::path& table);

/// What a reader's attempt to put a table back found.
enum class Recovery {
  Done,      // the table was put back (or needed nothing) and may be read
  Busy,      // another process holds the table's write lock: it puts the table back itself
};

/// Puts the table back from a hot journal, for a reader: takes the table's write lock, and its
/// commit gate for the whole recovery, so no reader sees the table until it is whole. Throws
/// DbError when the table must be put back but cannot be opened for writing (a reader without
/// the right to change the data folder) and nobody else holds it.
Recovery recoverHotJournal(const std::filesystem::path& table);

/// The same for a writer that already holds the table's write lock through `tableFd`; also
/// removes a journal that no longer matters. Returns true when the table was put back.
bool recoverHotJournalLocked(const std::filesystem::path& table, int tableFd);

/// True for the name of a master journal (a commit over several tables).
bool isMasterJournal(const std::filesystem::path& file);

/// Removes the master journals of `folder` that no living writer holds and no hot table journal
/// names: left by a writer that died before its tables were touched.
void removeOrphanMasterJournals(const std::filesystem::path& folder);

/// One table of a commit: its bytes in memory and the descriptor it is written through.
struct TableChange {
  DbfFile* table;
  int fd;
};

/// Writes the changed pages of every table atomically: journals, then tables, then the commit
/// point. Refuses a table whose file was moved or replaced since it was opened (its descriptor no
/// longer names the file of its path). On failure before the commit point every table is put back
/// and DbError passes on.
void commitChanges(const std::vector<TableChange>& changes);

/// Test seam: called while a recovery holds the table's commit gate and its journal, before it
/// writes the table. Tests slow a recovery down from here, or kill it.
void setRecoveryHook(std::function<void()> hook);

/// Test seam: called with -1 once a master journal is on disk, with 0 once the table journals are
/// (before the commit gates are taken), then after each page written to a table with the number
/// of pages written so far. Tests kill the process from here to leave a hot journal.
void setCommitProgressHook(std::function<void(int pagesWritten)> hook);

}  // namespace zav::db
