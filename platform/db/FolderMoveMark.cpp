/*
 * Tells writers whether a data folder's files are being moved, and puts up or takes down the mark
 * that says so. Writers call refuseWhileFilesMove before writing. It looks for the mark file in
 * the work folder, and when the mark is there it checks the lock on the holder file to tell a move
 * under way from one cut short. setFilesMovingMark and clearFilesMovingMark sync the folder entry
 * so the mark survives a crash.
 */
#include "FolderMoveMark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "PosixFile.h"
#include "SystemReason.h"

namespace zav::db {

namespace {

std::filesystem::path markPath(const std::filesystem::path& folder) {
  return folder / kMoveWorkFolder / kMoveMark;
}

/// True when a process holds the move's lock: the move is under way, not cut short.
bool moveUnderWay(const std::filesystem::path& folder) {
  FileHandle holder(::open((folder / kMoveWorkFolder / kMoveHolderLock).c_str(), O_RDONLY | O_CLOEXEC));
  // A holder file that cannot be opened counts as unlocked, so the move is then reported as cut
  // short.
  return holder.valid() && writeLockedByAnother(holder.get(), 0, 0);
}

}  // namespace

void refuseWhileFilesMove(const std::filesystem::path& folder) {
  struct stat st{};
  if (::stat(markPath(folder).c_str(), &st) != 0) {
    // ENOTDIR also means no mark, for example when the work folder's name is taken by a plain
    // file.
    if (errno == ENOENT || errno == ENOTDIR) return;
    // Whether the files move cannot be told: writing could lose data.
    throw FilesMovingError("Nu se poate afla daca datele din \"" + folder.string() +
                           "\" sunt restaurate acum: " + systemReason(errno) + ". Reincercati.");
  }
  if (moveUnderWay(folder)) {
    throw FilesMovingError("Datele din \"" + folder.string() +
                           "\" sunt restaurate chiar acum de alt program, asa ca nu pot fi modificate. "
                           "Reincercati dupa ce restaurarea se termina.");
  }
  // Reached only when the mark stands and no other process holds the holder's lock.
  throw FilesMovingError("Restaurarea datelor din \"" + folder.string() +
                         "\" a fost intrerupta inainte sa se termine, asa ca datele nu pot fi modificate. "
                         "Porniti programul din nou: la pornire el termina restaurarea.");
}

void setFilesMovingMark(const std::filesystem::path& folder) {
  const std::filesystem::path mark = markPath(folder);
  struct stat st{};
  if (::stat(mark.c_str(), &st) == 0) return;
  {
    FileHandle file = FileHandle::open(mark, O_WRONLY | O_CREAT, "pentru marcarea restaurarii");
    // The mark's file is synced and closed before its folder entry is synced.
    syncFile(file.get(), mark.filename().string());
  }
  syncFolder(mark.parent_path());
}

void clearFilesMovingMark(const std::filesystem::path& folder) {
  const std::filesystem::path mark = markPath(folder);
  if (::unlink(mark.c_str()) != 0) {
    // A mark already gone counts as cleared, and the folder is not synced.
    if (errno == ENOENT) return;
    throw DbError("Fisierul \"" + mark.string() + "\" nu poate fi sters: " + systemReason(errno) + ".");
  }
  syncFolder(mark.parent_path());
}

}  // namespace zav::db
