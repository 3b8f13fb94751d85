/*
 * Connects a workbook to its compound-file storage. Each of the four public functions opens or
 * creates a TOle2Storage, on a path or on the caller's stream, and passes it to Load or Save. Load
 * empties the kept list and refills it from the storage before it reads the workbook stream. Save
 * writes back every kept node except the one named as the workbook stream, then writes the
 * workbook anew and closes the storage.
 */
#include "WorkbookFile.h"

#include "Ole2Storage.h"
#include "Ole2Stream.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

std::u16string WorkbookStreamName() { return Utf8ToWide(MessageText(XlsMessage::WorkbookStreamName)); }

void Load(TOle2Storage& storage, TWorkbook& workbook, TXlsStorageList& kept) {
  kept = TXlsStorageList();
  kept.LoadFromStorage(storage, false);
  TOle2Stream stream(storage, WorkbookStreamName());
  workbook.LoadFromStream(stream);
}

void Save(TOle2Storage& storage, TWorkbook& workbook, const TXlsStorageList& kept) {
  for (size_t i = 0; i < kept.Count(); ++i) {
    const TXlsStorage& node = kept.GetItems(i);
    // The kept copy of the workbook stream is skipped because the stream is written fresh from the
    // workbook below.
    if (node.Name != WorkbookStreamName()) node.SaveToStorage(storage);
  }
  TOle2Stream stream(storage, WorkbookStreamName());
  workbook.SaveToStream(stream);
  storage.Close();
}

}  // namespace

void LoadWorkbookFile(const std::string& path, TWorkbook& workbook, TXlsStorageList& kept) {
  TOle2Storage storage(path, nullptr, false, TOle2Mode::Open);
  Load(storage, workbook, kept);
}

void LoadWorkbookStream(TXlsStream& source, TWorkbook& workbook, TXlsStorageList& kept) {
  TOle2Storage storage("", &source, false, TOle2Mode::Open);
  Load(storage, workbook, kept);
}

void SaveWorkbookFile(TWorkbook& workbook, const TXlsStorageList& kept, const std::string& path, bool overwrite) {
  TOle2Storage storage(path, nullptr, overwrite, TOle2Mode::Create);
  Save(storage, workbook, kept);
}

void SaveWorkbookStream(TWorkbook& workbook, const TXlsStorageList& kept, TXlsStream& target) {
  TOle2Storage storage("", &target, false, TOle2Mode::Create);
  Save(storage, workbook, kept);
}

}  // namespace zav::xls
