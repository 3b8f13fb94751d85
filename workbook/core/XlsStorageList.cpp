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
TXlsStorageList& TXlsStorageList::operator=(TXlsStorageList&&) noexcept = default;
TXlsStorageList::~TXlsStorageList() = default;

TXlsMemoryStream& TXlsStorageList::GetStream(const std::u16string& Name) const {
  for (const auto& item : Items_) {
    if (item->Name == Name) return item->Data;
  }
  RaiseXls(XlsMessage::CantOpenStream, {WideToUtf8(Name)});
}

TXlsStorage& TXlsStorageList::Add(std::unique_ptr<TXlsStorage> Node) {
  Items_.push_back(std::move(Node));
  return *Items_.back();
}

void TXlsStorageList::LoadFromStorage(TOle2Storage& Storage, bool KeepWorkbook) {
  for (const TOle2Element& element : Storage.ListElements()) {
    if (element.Kind == kStorageKind) {
      Storage.Enter(element.Name);
      TXlsStorage& node = Add(std::make_unique<TXlsStorage>(element.Name));
      node.Children.LoadFromStorage(Storage, true);
      Storage.Leave();
    } else if (element.Kind == kStreamKind) {
      if (!KeepWorkbook && IsWorkbookStream(element.Name)) continue;
      TOle2Stream stream(Storage, element.Name);
      TXlsStorage& node = Add(std::make_unique<TXlsStorage>(element.Name));
      std::vector<uint8_t> bytes(stream.Size());
      stream.Read(bytes.data(), bytes.size());
      node.Data.Write(bytes.data(), bytes.size());
    }
  }
}

void TXlsStorage::SaveToStorage(TOle2Storage& Storage) const {
  if (Data.Size() > 0) {
    TOle2Stream stream(Storage, Name);
    const std::vector<uint8_t>& bytes = Data.Bytes();
    stream.Write(bytes.data(), bytes.size());
    return;
  }
  if (Children.Count() == 0) return;
  Storage.Enter(Name);
  for (size_t i = 0; i < Children.Count(); ++i) Children.GetItems(i).SaveToStorage(Storage);
  Storage.Leave();
}

}  // namespace zav::xls
