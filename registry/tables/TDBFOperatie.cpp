#include "TDBFOperatie.h"

#include "DbError.h"
#include "FolderMoveMark.h"
#include "EroareRegistru.h"

namespace zav::registry {

TDBFOperatie::TDBFOperatie(const std::filesystem::path& dataDir, bool Scriere) : dataDir_(dataDir) {
  if (Scriere) {
    try {
      hLock_.emplace(dataDir_ / kFisierBlocare);
    } catch (const db::FilesMovingError& e) {
      throw EroareRegistru(e.what());
    } catch (const std::exception&) {
      throw EroareRegistru(
          "Datele sunt folosite de alta operatie de scriere sau nu pot fi accesate. Reincercati.");
    }
  }
  FDatabase_ = std::make_unique<db::Connection>(dataDir_);
}

TDBFOperatie::~TDBFOperatie() {
  for (auto it = FTabeleBlocate_.rbegin(); it != FTabeleBlocate_.rend(); ++it) {
    try {
      FDatabase_->unlockTable(*it);
    } catch (...) {
      // The connection's end below lets go of every lock it still holds.
    }
  }
  FDatabase_.reset();
  hLock_.reset();
}

void TDBFOperatie::BlocheazaTabel(std::string_view fisier) {
  FDatabase_->lockTable(fisier);
  FTabeleBlocate_.emplace_back(fisier);
}

std::unique_ptr<db::Query> TDBFOperatie::NouQuery(std::string sql) {
  auto query = std::make_unique<db::Query>(*FDatabase_);
  query->setSql(std::move(sql));
  return query;
}

long TDBFOperatie::Executa(std::string sql) {
  auto query = NouQuery(std::move(sql));
  query->execSql();
  return query->rowsAffected();
}

void TDBFOperatie::InTranzactie(const std::function<void()>& lucru) {
  db::Connection& baza = *FDatabase_;
  baza.startTransaction();
  try {
    lucru();
    baza.commit();
  } catch (...) {
    try {
      if (baza.inTransaction()) baza.rollback();
    } catch (...) {
      // The failure that stopped the work is the one to report. The journal beside each table
      // stays, so the table is put back when it is next opened.
    }
    throw;
  }
}

}  // namespace zav::registry
