#pragma once
// Where a statement's table name points: a bare name, a relative path or a full path, the file
// found in its folder without regard to letter case.

#include <filesystem>
#include <string_view>

namespace zav::db {

/// Resolves `name` against `folder`. "\" separators are taken as "/"; a name without an extension
/// gets ".dbf". When no file has exactly that name, a file of the folder whose name differs only in
/// letter case is taken; when there is none either, the path is returned as written.
std::filesystem::path resolveTablePath(const std::filesystem::path& folder, std::string_view name);

}  // namespace zav::db
