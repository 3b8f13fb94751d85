#pragma once
// An in-memory copy of a storage tree: what a workbook keeps of its file besides the "Workbook"
// stream, so that a save writes the other streams and storages back unchanged.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "XlsStream.h"

namespace zav::xls {

class TOle2Storage;
class TXlsStorage;

/// The nodes of one storage, in the order the storage listed them; it owns them.
class TXlsStorageList {
 public:
  TXlsStorageList();
  TXlsStorageList(TXlsStorageList&&) noexcept;
  TXlsStorageList& operator=(TXlsStorageList&&) noexcept;
  /// Frees the whole tree, however deep.
  ~TXlsStorageList();

  size_t Count() const { return Items_.size(); }
  TXlsStorage& GetItems(size_t i) const { return *Items_.at(i); }
  /// The bytes of the first stream named exactly Name, positioned at their start; raises
  /// "Can't open Stream "%s"".
  TXlsMemoryStream& GetStream(const std::u16string& Name) const;
  /// Appends a node and returns it.
  TXlsStorage& Add(std::unique_ptr<TXlsStorage> Node);

  /// Copies the current storage of Storage with everything under it. Without KeepWorkbook the
  /// storage's own "Workbook" stream is left out (the workbook reads and rewrites it itself).
  void LoadFromStorage(TOle2Storage& Storage, bool KeepWorkbook);

 private:
  std::vector<std::unique_ptr<TXlsStorage>> Items_;
};

/// One kept node: a stream (Data holds its bytes) or a storage (Children holds its nodes).
class TXlsStorage {
 public:
  explicit TXlsStorage(std::u16string Name) : Name(std::move(Name)) {}

  /// Writes the node into the current storage of Storage (Create mode): a stream with data, or a
  /// storage with its children. An empty stream or storage is not written.
  void SaveToStorage(TOle2Storage& Storage) const;

  std::u16string Name;
  TXlsMemoryStream Data;
  TXlsStorageList Children;
};

}  // namespace zav::xls
