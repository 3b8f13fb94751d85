// The import component the reports call: it needs a linked adapter and an open workbook, and
// passes each call on to the workbook in the order the reports make them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExcelFileStub.h"
#include "XlsImport.h"
#include "XlsMessages.h"

namespace zav::xls {
namespace {

// Records the calls a workbook receives; shared by the adapter that makes it.
struct CallLog {
  // Each entry is a call name followed by its arguments as text; the tests compare the whole
  // sequence in order.
  std::vector<std::string> calls;
  // Counts RecordingWorkbook objects that exist now; a 0 shows that the import component has
  // destroyed every workbook it got.
  int alive = 0;
};

// The getters return the configured values without logging; every other call appends its name and
// arguments to the shared log.
class RecordingWorkbook : public test::TExcelFileStub {
 public:
  RecordingWorkbook(CallLog& log, int activeSheet, int sheetCount, bool failOpen)
      : log_(log), activeSheet_(activeSheet), sheetCount_(sheetCount), failOpen_(failOpen) {
    ++log_.alive;
  }
  ~RecordingWorkbook() override { --log_.alive; }

  void Connect() override { log_.calls.push_back("Connect"); }
  void Disconnect() override { log_.calls.push_back("Disconnect"); }
  // The call is logged before it can throw, so a failed open still shows as "OpenFile <name>".
  void OpenFile(const std::string& name) override {
    log_.calls.push_back("OpenFile " + name);
    // The file name fills the message, giving "Can't find the file \"missing.xls\"".
    if (failOpen_) RaiseXls(XlsMessage::FileNotFound, {name});
  }
  void CloseFile() override { log_.calls.push_back("CloseFile"); }
  // This value drives the SelectSheet call the import component makes right after opening.
  int GetActiveSheet() override { return activeSheet_; }
  void SetActiveSheet(int sheet) override { log_.calls.push_back("SetActiveSheet " + std::to_string(sheet)); }
  int SheetCount() override { return sheetCount_; }
  void SelectSheet(int sheet) override { log_.calls.push_back("SelectSheet " + std::to_string(sheet)); }
  void SetCellValue(int row, int col, const XlsVariant&) override {
    log_.calls.push_back("SetCellValue " + std::to_string(row) + "," + std::to_string(col));
  }
  void InsertAndCopyRows(int first, int last, int dest, int count, bool onlyFormulas) override {
    log_.calls.push_back("InsertAndCopyRows " + std::to_string(first) + "," + std::to_string(last) + "," +
                         std::to_string(dest) + "," + std::to_string(count) + (onlyFormulas ? ",formulas" : ",all"));
  }
  void DeleteRows(int row, int count) override {
    log_.calls.push_back("DeleteRows " + std::to_string(row) + "," + std::to_string(count));
  }
  // The suffix tells a save to a stream from a save by name; these tests save by name only.
  void Save(bool, const std::string& name, TXlsStream* target, const XlsSaveStreamEvent&,
            const XlsSaveNameEvent&) override {
    log_.calls.push_back("Save " + name + (target ? " to a stream" : ""));
  }

 private:
  CallLog& log_;
  int activeSheet_, sheetCount_;
  bool failOpen_;
};

// Each GetWorkbook returns a new workbook that reads the settings at that moment and writes to
// this adapter's log, so settings must be made before OpenFile.
class RecordingAdapter : public TExcelAdapter {
 public:
  std::unique_ptr<TExcelFile> GetWorkbook() override {
    return std::make_unique<RecordingWorkbook>(log, activeSheet, sheetCount, failOpen);
  }
  CallLog log;
  int activeSheet = 1, sheetCount = 1;
  bool failOpen = false;
};

// Returns the message of an EExcelException, or "no failure"; other exception types pass through
// and fail the test.
std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "no failure";
}

TEST(XlsImport, NeedsAnAdapterAndAnOpenWorkbook) {
  TXlsImport import;
  // With no adapter linked, even opening is refused.
  EXPECT_EQ(FailureOf([&] { import.OpenFile("RaportCU.xls"); }), "There is no Adapter linked to the report");
  const std::vector<std::function<void()>> needOpen = {
      [&] { import.SetActiveSheet(1); },        [&] { import.InsertAndCopyRows(2, 2, 3, 1); },
      [&] { import.SetCellValue(1, 1, 2.0); }, [&] { import.DeleteRows(2, 1); },
      [&] { import.Save("out.xls"); }};
  // Each of the five calls needs an open workbook and fails with the same message.
  for (const auto& call : needOpen) EXPECT_EQ(FailureOf(call), "There is no open file");
  EXPECT_EQ(import.FileName(), "");
}

TEST(XlsImport, PassesTheReportsCallsToTheWorkbook) {
  RecordingAdapter adapter;
  adapter.activeSheet = 2;
  adapter.sheetCount = 3;
  {
    TXlsImport import;
    import.SetAdapter(&adapter);
    import.OpenFile("RaportAC.xls");
    import.SetActiveSheet(1);
    import.InsertAndCopyRows(5, 5, 6, 10);
    import.SetCellValue(6, 2, std::u16string(u"F_CU_01"));
    import.DeleteRows(5, 1);
    import.Save("a.xls");
    import.Save("b.xls");
    // The file name follows the latest save.
    EXPECT_EQ(import.FileName(), "b.xls");
    // Both saves go to the one workbook made at open.
    EXPECT_EQ(adapter.log.alive, 1);
  }
  // Opening selects the stored active sheet 2 (within the 3 sheets); SetActiveSheet 1 passes on
  // and then selects sheet 1.
  const std::vector<std::string> expected = {
      "Connect",        "OpenFile RaportAC.xls", "SelectSheet 2", "SetActiveSheet 1", "SelectSheet 1",
      "InsertAndCopyRows 5,5,6,10,all", "SetCellValue 6,2", "DeleteRows 5,1", "Save a.xls", "Save b.xls",
      "CloseFile",      "Disconnect"};
  EXPECT_EQ(adapter.log.calls, expected);
  EXPECT_EQ(adapter.log.alive, 0);
}

TEST(XlsImport, SelectsTheFirstSheetWhenTheStoredOneIsMissing) {
  RecordingAdapter adapter;
  adapter.activeSheet = 4;
  adapter.sheetCount = 2;
  TXlsImport import;
  import.SetAdapter(&adapter);
  import.OpenFile("t.xls");
  // The stored sheet 4 is past the 2 sheets, so sheet 1 is selected as the last step of the open.
  EXPECT_EQ(adapter.log.calls.back(), "SelectSheet 1");
}

TEST(XlsImport, ClosesThePreviousWorkbookBeforeOpeningAnother) {
  RecordingAdapter adapter;
  TXlsImport import;
  import.SetAdapter(&adapter);
  import.OpenFile("one.xls");
  import.OpenFile("two.xls");
  // The first workbook is already destroyed when the second one exists.
  EXPECT_EQ(adapter.log.alive, 1);
  // The log runs Connect, OpenFile one.xls, SelectSheet 1, so index 3 shows the close coming
  // before the second Connect.
  EXPECT_EQ(adapter.log.calls[3], "CloseFile");
  EXPECT_EQ(import.FileName(), "two.xls");
  import.CloseFile();
  EXPECT_EQ(import.FileName(), "");
  EXPECT_EQ(adapter.log.alive, 0);
}

TEST(XlsImport, KeepsNoWorkbookThatFailedToOpen) {
  RecordingAdapter adapter;
  adapter.failOpen = true;
  TXlsImport import;
  import.SetAdapter(&adapter);
  // A failed open is still followed by Disconnect, and the workbook is freed instead of being
  // kept.
  EXPECT_EQ(FailureOf([&] { import.OpenFile("missing.xls"); }), "Can't find the file \"missing.xls\"");
  EXPECT_EQ(import.Workbook(), nullptr);
  EXPECT_EQ(import.FileName(), "");
  EXPECT_EQ(adapter.log.alive, 0);
  EXPECT_EQ(adapter.log.calls, (std::vector<std::string>{"Connect", "OpenFile missing.xls", "Disconnect"}));
  // With no workbook kept, later calls report no open file.
  EXPECT_EQ(FailureOf([&] { import.SetCellValue(1, 1, 2.0); }), "There is no open file");
}

TEST(XlsImport, ForgetsAnAdapterThatGoesAway) {
  RecordingAdapter adapter, other;
  TXlsImport import;
  import.SetAdapter(&adapter);
  import.Notification(&other);
  EXPECT_EQ(import.Adapter(), &adapter);
  import.Notification(&adapter);
  EXPECT_EQ(import.Adapter(), nullptr);
}

// An adapter whose workbooks record into a log that outlives it.
class ShortLivedAdapter : public TExcelAdapter {
 public:
  // Holds a reference to a log outside it, so workbooks it made can go on recording after it is
  // destroyed.
  explicit ShortLivedAdapter(CallLog& log) : log_(log) {}
  std::unique_ptr<TExcelFile> GetWorkbook() override { return std::make_unique<RecordingWorkbook>(log_, 1, 1, false); }

 private:
  CallLog& log_;
};

// When the adapter is destroyed, it clears the link of each component still linked to it; a
// component destroyed first must unlink itself, or the adapter would notify a dead object.
TEST(XlsImport, AnAdapterThatGoesAwayTellsItsComponents) {
  CallLog log;
  TXlsImport first, second, unlinked;
  {
    ShortLivedAdapter adapter(log);
    first.SetAdapter(&adapter);
    second.SetAdapter(&adapter);
    first.OpenFile("t.xls");
    {
      TXlsImport shortLived;
      shortLived.SetAdapter(&adapter);  // unlinks itself when it goes first
    }
  }
  // Clearing the link does not close the workbook this component opened.
  EXPECT_EQ(first.Adapter(), nullptr);
  EXPECT_EQ(second.Adapter(), nullptr);
  EXPECT_EQ(unlinked.Adapter(), nullptr);
  // The workbook opened before stays usable until closed.
  EXPECT_NO_THROW(first.SetCellValue(1, 1, 2.0));
  // With its link cleared, this component can no longer open files.
  EXPECT_EQ(FailureOf([&] { second.OpenFile("t.xls"); }), "There is no Adapter linked to the report");
}

}  // namespace
}  // namespace zav::xls
