#pragma once
// File operations the registry needs beyond std::filesystem: writing a file so that readers see
// either the old or the new contents, and moving a file without replacing one already there.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav::os {

/// Reads a whole file. Throws OsError when it cannot be opened or read.
std::string readFile(const std::filesystem::path& path);

/// Whether a write waits until its bytes are on the disk: a file that must survive a power cut
/// does; a temporary export, opened at once and made again when lost, need not.
enum class Durability { OnDisk, InMemory };

/// Writes `bytes` to a temporary file in the target's folder ("." + the target's name +
/// ".<process id>.<8 hex digits>.tmp"), flushes it to disk (unless asked not to) and renames it
/// over the target. On failure the target is untouched and the temporary file removed; a process
/// killed meanwhile leaves the temporary file.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         Durability durability = Durability::OnDisk);

/// One file of replaceFilesTogether: its path and its new contents.
struct FileReplacement {
  std::filesystem::path target;
  std::string bytes;
};

/// Replaces several files so that either all of them change or none does: every new content is
/// first written beside its target (as writeFileAtomically does) and flushed; only then are the
/// files renamed over their targets, and when a rename fails, the files already replaced get
/// their previous contents back (a file that did not exist is removed again). Throws OsError.
void replaceFilesTogether(const std::vector<FileReplacement>& files);

/// Test seam: called in replaceFilesTogether with each target just before the new contents are
/// renamed over it (a test puts something there that the rename cannot replace).
void setBeforeReplacingHook(std::function<void(const std::filesystem::path& target)> hook);

/// A temporary file of writeFileAtomically: the name of its target and the process that wrote it.
struct TemporarySibling {
  std::string targetName;
  int process = 0;
};
/// What a file name says when it is one writeFileAtomically gives its temporary files; nothing
/// for any other name.
std::optional<TemporarySibling> temporarySiblingOf(std::string_view fileName);

/// Whether a process with this id runs on this computer (one that another user runs too).
bool processRunning(int process);

/// Moves a file within one file system; fails (returns false, errno set) when `to` exists. Where
/// the file system cannot rename without replacing, the file is linked under the new name and
/// unlinked from the old one, or, without links, moved after a check that the new name is free.
bool moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// The longest file name (one path component, in bytes) the folder's file system accepts.
std::size_t maxFileNameLength(const std::filesystem::path& folder);

}  // namespace zav::os
