#pragma once
// The temporary files that unfinished saves of the reports leave in their folders. A save is
// written beside its file and renamed over it; one killed while it writes (by a full disk, by a
// limit on the size of files, by the end of the program) leaves its bytes under the temporary
// name. Each folder's writer clears those of its own files before it writes again: never a file
// of another name, nor one that a running process may still be writing.

#include <filesystem>
#include <functional>
#include <string_view>

namespace zav::shell {

/// Removes from `folder` the temporary files of unfinished saves of the files that `alNostru`
/// accepts (it is given a file name): those that os::writeFileAtomically names after its
/// process, when that process no longer runs; and those that the workbook engine's own save
/// names "<file>.tmp<digits>", the form earlier versions of the reports left, when nothing has
/// written to them for an hour. A file that cannot be removed is left.
void StergeSalvariNeterminate(const std::filesystem::path& folder, const std::function<bool(std::string_view)>& alNostru);

/// Whether a file name is a report's: "Rap0.xls" to "Rap100.xls".
bool EsteNumeRaport(std::string_view nume);

}  // namespace zav::shell
