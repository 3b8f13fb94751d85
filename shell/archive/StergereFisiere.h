#pragma once
// Removing what the program leaves on disk: whole folder trees (work folders, an opened archive's
// copy) and the index file of a restored table.

#include <filesystem>

namespace zav::shell {

/// Deletes the folder with everything in it; true when it is gone (or was never there).
bool StergeFolder(const std::filesystem::path& folder);

/// Clears the production-index flag (byte 28) of a dBase table and deletes its .mdx file, so
/// the table opens without its index. A file that cannot be opened is left alone.
void StergeIndexMDX(const std::filesystem::path& tabel);

}  // namespace zav::shell
