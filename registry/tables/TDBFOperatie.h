#pragma once
// One unit of database work on the data folder: its own connection, and for writers the folder's
// exclusive write lock file "ZAV4.scriere.lock" and the write locks of the tables it changes, all
// held until the operation is destroyed.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Connection.h"
#include "FileLock.h"
#include "Query.h"

namespace zav::registry {

class TDBFOperatie {
 public:
  /// Opens a connection on the data folder; with `Scriere`, takes the folder's write lock first,
  /// waiting a few seconds for another writer (here or on another computer) that holds it, and
  /// fails when that one holds it still, or when a restore moves the folder's files now or was
  /// cut short (the restore's own message).
  TDBFOperatie(const std::filesystem::path& dataDir, bool Scriere);
  /// Releases the table locks (last to first), rolls back an open transaction, closes the
  /// connection and lets go of the lock file, which stays on disk.
  ~TDBFOperatie();
  TDBFOperatie(const TDBFOperatie&) = delete;
  TDBFOperatie& operator=(const TDBFOperatie&) = delete;

  /// Keeps the table's write lock for the life of the operation. The name is a bare file name
  /// ("Acte.dbf"), found in the data folder.
  void BlocheazaTabel(std::string_view fisier);

  /// A new query on this operation's connection, with the given SQL text (may be empty).
  std::unique_ptr<db::Query> NouQuery(std::string sql = {});

  /// Runs one statement and returns the number of rows it changed.
  long Executa(std::string sql);

  /// Runs `lucru` in a transaction of the operation's connection and commits it. On any failure
  /// the transaction is rolled back (unless a failed commit did so already) and the error passes
  /// on.
  void InTranzactie(const std::function<void()>& lucru);

  db::Connection& Database() { return *FDatabase_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  bool Scriere() const { return hLock_.has_value(); }

  static constexpr const char* kFisierBlocare = "ZAV4.scriere.lock";

 private:
  std::filesystem::path dataDir_;
  std::optional<db::ExclusiveLockFile> hLock_;
  std::unique_ptr<db::Connection> FDatabase_;
  std::vector<std::string> FTabeleBlocate_;
};

}  // namespace zav::registry
