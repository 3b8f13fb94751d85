#pragma once
// The source of templates kept in memory instead of on disk.

#include <string>

namespace zav::xls {

class TXlsStorageList;

class TXlsBaseTemplateStore {
 public:
  virtual ~TXlsBaseTemplateStore() = default;
  /// The kept storage tree of the template FileName; the store keeps ownership.
  virtual TXlsStorageList& GetStorages(const std::string& FileName) = 0;
  /// Whether the templates the store holds are current.
  virtual bool IsUpToDate() const = 0;
  /// Reloads the templates the store holds.
  virtual void Refresh() = 0;
};

}  // namespace zav::xls
