#pragma once
// A work file or folder of the backup, removed when its owner goes out of scope, whatever the
// outcome of the work.

#include <filesystem>
#include <system_error>

#include "StergereFisiere.h"

namespace zav::shell {

class FisierDeLucru {
 public:
  explicit FisierDeLucru(std::filesystem::path cale, bool folder = false)
      : cale_(std::move(cale)), folder_(folder) {}
  ~FisierDeLucru() {
    std::error_code ignorat;
    if (folder_) {
      StergeFolder(cale_);
    } else if (!cale_.empty()) {
      std::filesystem::remove(cale_, ignorat);
    }
  }
  FisierDeLucru(const FisierDeLucru&) = delete;
  FisierDeLucru& operator=(const FisierDeLucru&) = delete;
  const std::filesystem::path& Cale() const { return cale_; }

 private:
  std::filesystem::path cale_;
  bool folder_;
};

}  // namespace zav::shell
