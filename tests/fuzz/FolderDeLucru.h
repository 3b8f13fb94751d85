#pragma once
// A private folder under the system's temporary folder for a whole fuzz run, removed at exit: it
// holds the files a target writes and the folders it unpacks into. A run that cannot make it stops.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class FolderDeLucru {
 public:
  explicit FolderDeLucru(const std::string& prefix) {
    std::string model = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
    if (::mkdtemp(model.data()) == nullptr) std::abort();
    cale_ = model;
  }
  ~FolderDeLucru() {
    std::error_code ignorat;
    std::filesystem::remove_all(cale_, ignorat);
  }
  FolderDeLucru(const FolderDeLucru&) = delete;
  FolderDeLucru& operator=(const FolderDeLucru&) = delete;

  const std::filesystem::path& Cale() const { return cale_; }

 private:
  std::filesystem::path cale_;
};
