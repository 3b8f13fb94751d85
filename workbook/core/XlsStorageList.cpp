#include "XlsStorageList.h"

#include "EntryName.h"
#include "Ole2Storage.h"
#include "Ole2Stream.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr int kStorageKind = 1;
constexpr int kStreamKind = 2;

/// The workbook's own stream. Names in a compound file are compared without regard to case, so
/// a "WORKBOOK" stream is the workbook stream too: kept as well, it would clash with the stream
/// that the save writes.
bool IsWorkbookStream(const std::u16string& name) {
  return zav::storage::sameEntryName(name, Utf8ToWide(MessageText(XlsMessage::WorkbookStreamName)));
}

}  // namespace

TXlsStorageList::TXlsStorageList() = default;
TXlsStorageList::TXlsStorageList(TXlsStorageList&&) noexcept = default;

TXlsStorageList& TXlsStorageList::operator=(TXlsStorageList&& other) noexcept {
  TXlsStorageList old(std::move(*this));
  Items_ = std::move(other.Items_);
  return *this;
}

// The nodes are freed one level at a time from a work list, so a tree of any depth is freed
// without deep recursion.
TXlsStorageList::~TXlsStorageList() {
  std::vector<std::unique_ptr<TXlsStorage>> pending = std::move(Items_);
  while (!pending.empty()) {
    std::unique_ptr<TXlsStorage> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->Children.Items_) pending.push_back(std::move(child));
    node->Children.Items_.clear();
  }
}

TXlsMemoryStream& TXlsStorageList::GetStream(const std::u16string& Name) const {
  for (const auto& item : Items_) {
    if (item->Name == Name) {
      item->Data.Seek(0);
      return item->Data;
    }
  }
  RaiseXls(XlsMessage::CantOpenStream, {WideToUtf8(Name)});
}

TXlsStorage& TXlsStorageList::Add(std::unique_ptr<TXlsStorage> Node) {
  Items_.push_back(std::move(Node));
  return *Items_.back();
}

// Storages are walked with a stack of our own rather than by recursion, so a file nesting its
// storages thousands of levels deep loads and saves like any other.
void TXlsStorageList::LoadFromStorage(TOle2Storage& Storage, bool KeepWorkbook) {
  struct Level {
    TXlsStorageList* list;
    std::vector<TOle2Element> elements;
    size_t next;
  };
  std::vector<Level> levels;
  levels.push_back({this, Storage.ListElements(), 0});
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.elements.size()) {
      levels.pop_back();
      if (!levels.empty()) Storage.Leave();
      continue;
    }
    const TOle2Element& element = level.elements[level.next++];
    TXlsStorageList& list = *level.list;
    if (element.Kind == kStorageKind) {
      TXlsStorage& node = list.Add(std::make_unique<TXlsStorage>(element.Name));
      Storage.Enter(element.Name);
      levels.push_back({&node.Children, Storage.ListElements(), 0});
    } else if (element.Kind == kStreamKind) {
      // Only the root's own workbook stream is left out.
      if (!KeepWorkbook && levels.size() == 1 && IsWorkbookStream(element.Name)) continue;
      TOle2Stream stream(Storage, element.Name);
      TXlsStorage& node = list.Add(std::make_unique<TXlsStorage>(element.Name));
      std::vector<uint8_t> bytes(stream.Size());
      stream.Read(bytes.data(), bytes.size());
      node.Data.Write(bytes.data(), bytes.size());
      node.Data.Seek(0);
    }
  }
}

void TXlsStorage::SaveToStorage(TOle2Storage& Storage) const {
  struct Level {
    const TXlsStorageList* list;
    size_t next;
  };
  auto save = [&Storage](const TXlsStorage& node) {
    TOle2Stream stream(Storage, node.Name);
    const std::vector<uint8_t>& bytes = node.Data.Bytes();
    stream.Write(bytes.data(), bytes.size());
  };
  if (Data.Size() > 0) {
    save(*this);
    return;
  }
  if (Children.Count() == 0) return;
  Storage.Enter(Name);
  std::vector<Level> levels{{&Children, 0}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.list->Count()) {
      levels.pop_back();
      Storage.Leave();
      continue;
    }
    const TXlsStorage& node = level.list->GetItems(level.next++);
    if (node.Data.Size() > 0) {
      save(node);
    } else if (node.Children.Count() > 0) {
      Storage.Enter(node.Name);
      levels.push_back({&node.Children, 0});
    }
  }
}

}  // namespace zav::xls
