#pragma once
// A work folder of the saves and restores under the program's temporary folder, removed with its
// content when the object goes.

#include <filesystem>
#include <string_view>

namespace zav::shell {

class FolderDeLucru {
 public:
  /// A new folder `nume`<n> under `baza`; Cale() is empty when none could be made.
  FolderDeLucru(const std::filesystem::path& baza, std::string_view nume);
  ~FolderDeLucru();
  FolderDeLucru(const FolderDeLucru&) = delete;
  FolderDeLucru& operator=(const FolderDeLucru&) = delete;
  const std::filesystem::path& Cale() const { return cale_; }

 private:
  std::filesystem::path cale_;
};

}  // namespace zav::shell
