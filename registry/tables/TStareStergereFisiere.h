#pragma once
// File deletions that follow a database change: each file is moved to a temporary name beside it
// before the change, moved back if the change fails, and deleted once the change is committed.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zav::registry {

class TStareStergereFisiere {
 public:
  /// Receives what the destructor could not put back (it never throws).
  using Raportor = std::function<void(const std::string&)>;

  /// The millisecond tick that goes into temporary names.
  using CeasMilisecunde = std::function<unsigned long()>;

  explicit TStareStergereFisiere(Raportor raportor = RaporteazaLaStderr,
                                 CeasMilisecunde ceas = MilisecundeDeLaPornire);
  /// When not confirmed, puts the files back; a failure goes to the reporter.
  ~TStareStergereFisiere();
  TStareStergereFisiere(const TStareStergereFisiere&) = delete;
  TStareStergereFisiere& operator=(const TStareStergereFisiere&) = delete;

  /// Stages a file for deletion by moving it to a temporary name. An empty path, a path already
  /// staged or a missing file is ignored. Throws EroareRegistru when the file cannot be moved.
  void Adauga(const std::string& cale);

  /// Moves the staged files back, last to first. Throws EroareRegistru listing the files left
  /// under their temporary names.
  void Restaureaza();

  /// Deletes the staged files for good; returns a warning listing the temporary files that could
  /// not be deleted (empty when all went). Never throws.
  std::string Confirma() noexcept;

  /// The temporary paths staged so far, in staging order.
  const std::vector<std::filesystem::path>& CaiTemporare() const { return CaiTemporare_; }

  static void RaporteazaLaStderr(const std::string& mesaj);
  static unsigned long MilisecundeDeLaPornire();

 private:
  std::filesystem::path numeTemporar(const std::filesystem::path& cale, int n) const;

  std::vector<std::filesystem::path> CaiFisiere_;
  std::vector<std::filesystem::path> CaiTemporare_;
  bool Confirmat_ = false;
  Raportor raportor_;
  CeasMilisecunde ceas_;
};

}  // namespace zav::registry
