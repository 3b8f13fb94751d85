#pragma once
// The rollback journal. Before the first byte of a table changes on disk, the bytes that will be
// overwritten and the table's length are saved in "<table>-journal" beside it and flushed. The
// committer keeps an exclusive lock on the journal; a journal that exists while nobody holds that
// lock is "hot": its writer died, and the table is put back byte for byte before anyone reads it.
// A commit over several tables also writes a master journal listing theirs; removing the master
// is then the moment of commit, and a table journal whose master is gone is no longer hot.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PosixFile.h"

namespace zav::db {

class DbfFile;

std::filesystem::path journalPathFor(const std::filesystem::path& table);

/// Puts the table back from a hot journal, when there is one. For readers: takes the table's write
/// lock for the time of the recovery, and leaves the journal alone when a writer holds it (that
/// writer recovers it). Returns true when the table was put back.
bool recoverHotJournal(const std::filesystem::path& table);

/// The same for a writer that already holds the table's write lock through `tableFd`.
bool recoverHotJournalLocked(const std::filesystem::path& table, int tableFd);

/// One table of a commit: its bytes in memory and the descriptor it is written through.
struct TableChange {
  DbfFile* table;
  int fd;
};

/// Writes the changed pages of every table atomically: journals, then tables, then the commit
/// point. On failure before the commit point every table is put back and DbError passes on.
void commitChanges(const std::vector<TableChange>& changes);

/// Test seam: called after the journals are on disk and after each page written to a table, with
/// the number of pages written so far. Tests kill the process from here to leave a hot journal.
void setCommitProgressHook(std::function<void(int pagesWritten)> hook);

}  // namespace zav::db
