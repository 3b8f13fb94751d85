#pragma once
// A file written beside its target under a temporary name and renamed over the target only when
// the whole content is on disk, so the target holds either its old or its new content.

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace zav::shell {

class FisierScrisAtomic {
 public:
  /// Creates the temporary file in the target's folder. Throws EroareArhiva when it cannot.
  /// `sincronizeaza` flushes the content to disk before the rename (a file that must survive a
  /// crash); work files leave it off.
  explicit FisierScrisAtomic(std::filesystem::path tinta, bool sincronizeaza = true);
  /// Removes the temporary file unless Confirma() succeeded.
  ~FisierScrisAtomic();
  FisierScrisAtomic(const FisierScrisAtomic&) = delete;
  FisierScrisAtomic& operator=(const FisierScrisAtomic&) = delete;

  /// Appends bytes. Throws EroareArhiva on a write failure (disk full).
  void Scrie(std::string_view octeti);
  /// Flushes to disk and renames the temporary file over the target. Throws EroareArhiva.
  void Confirma();

  const std::filesystem::path& Tinta() const { return tinta_; }
  const std::filesystem::path& Temporar() const { return temporar_; }

 private:
  std::filesystem::path tinta_;
  std::filesystem::path temporar_;
  std::FILE* fisier_ = nullptr;
  bool sincronizeaza_ = true;
  bool confirmat_ = false;
};

}  // namespace zav::shell
