/*
 * Makes a work folder under the base and deletes it, with its content, on destruction, unless its
 * path stayed empty.
 */
#include "FolderDeLucru.h"

#include "NumeTemporare.h"
#include "StergereFisiere.h"

namespace zav::shell {

FolderDeLucru::FolderDeLucru(const std::filesystem::path& baza, std::string_view nume)
    : cale_(registry::DirTempNou(baza, nume)) {}

FolderDeLucru::~FolderDeLucru() {
  if (!cale_.empty()) StergeFolder(cale_);
}

}  // namespace zav::shell
