// The kept storage tree of a workbook: what a load keeps comes back byte for byte after a save,
// except the workbook stream, which the save writes anew.

#include <gtest/gtest.h>

#include "../../platform/storage/CompoundTestTools.h"
#include "Ole2Storage.h"
#include "Ole2Stream.h"
#include "TestEnv.h"
#include "XlsMessages.h"
#include "XlsStorageList.h"

namespace zav::xls {
namespace {

using zav::test::TempDir;
namespace cfb = zav::test::cfb;

/// Opens a file and keeps everything but its workbook stream, as a workbook load does.
TXlsStorageList loadKept(const std::string& path) {
  // Opens the existing file at the path; no memory stream is given.
  TOle2Storage storage(path, nullptr, false, TOle2Mode::Open);
  TXlsStorageList kept;
  // The resulting list holds every node except the top-level workbook stream.
  kept.LoadFromStorage(storage, false);
  return kept;
}

/// Writes the kept nodes and then a new workbook stream, as a workbook save does.
void saveWithWorkbook(const TXlsStorageList& kept, const std::string& path, const cfb::Bytes& workbook) {
  TOle2Storage storage(path, nullptr, true, TOle2Mode::Create);
  for (size_t i = 0; i < kept.Count(); ++i) {
    // Any item named Workbook is skipped, so the new stream below is the only one by that name.
    if (kept.GetItems(i).Name != u"Workbook") kept.GetItems(i).SaveToStorage(storage);
  }
  TOle2Stream stream(storage, u"Workbook");
  stream.Write(workbook.data(), workbook.size());
  // The file is read back only after this close.
  storage.Close();
}

// A 9000-byte workbook is replaced by a 12345-byte one; the VBA storage, with its own nested
// "Workbook" stream, comes back unchanged, while the empty stream and the empty storage disappear.
TEST(XlsStorageList, KeptStreamsAndStoragesComeBackAndEmptyOnesAreDropped) {
  TempDir dir;
  const cfb::Tree input{
      {"Workbook", cfb::pattern(9000, 1)},
      {"\x05SummaryInformation", cfb::pattern(236, 2)},
      {"_VBA_PROJECT_CUR", std::nullopt},
      {"_VBA_PROJECT_CUR/VBA", std::nullopt},
      {"_VBA_PROJECT_CUR/VBA/Modul1", cfb::pattern(5000, 3)},
      {"_VBA_PROJECT_CUR/Workbook", cfb::pattern(40, 4)},  // not the workbook stream: kept
      {"Gol", cfb::Bytes{}},
      {"Dosar gol", std::nullopt},
  };
  cfb::build(input).writeFile(dir / "in.xls", true);
  const TXlsStorageList kept = loadKept((dir / "in.xls").string());

  const cfb::Bytes workbook = cfb::pattern(12345, 9);
  saveWithWorkbook(kept, (dir / "out.xls").string(), workbook);
  cfb::Tree expected = input;
  expected.erase("Gol");
  expected.erase("Dosar gol");
  expected["Workbook"] = workbook;
  // Two independent readers, olefile and libgsf, must both see the same tree.
  EXPECT_EQ(cfb::readWithOlefile(dir / "out.xls", dir.path()), expected);
  EXPECT_EQ(cfb::readWithGsf(dir / "out.xls"), expected);
}

TEST(XlsStorageList, SpreadsheetFilesKeepTheirOtherStreamsThroughLoadAndSave) {
  TempDir dir;
  for (const char* name : {"spreadsheet-small.xls", "spreadsheet-large.xls"}) {
    const auto path = std::filesystem::path(ZAV4_FIXTURES) / "storage" / name;
    cfb::Tree original = cfb::readWithOlefile(path, dir.path());
    const TXlsStorageList kept = loadKept(path.string());
    // The workbook stream is not kept, so asking for it throws.
    EXPECT_THROW(kept.GetStream(u"Workbook"), EExcelException);
    // Writing back the original workbook bytes means the whole saved tree must equal the one read.
    saveWithWorkbook(kept, (dir / name).string(), *original.at("Workbook"));
    EXPECT_EQ(cfb::readWithOlefile(dir / name, dir.path()), original) << name;
  }
}

// "WORKBOOK" is taken as the workbook stream despite its case, so only "Alt" is kept, and the save
// adds a single "Workbook".
TEST(XlsStorageList, AWorkbookStreamInAnotherCaseIsNotKeptTwice) {
  TempDir dir;
  cfb::build({{"WORKBOOK", cfb::pattern(5000, 1)}, {"Alt", cfb::pattern(10, 2)}}).writeFile(dir / "in.xls", true);
  const TXlsStorageList kept = loadKept((dir / "in.xls").string());
  ASSERT_EQ(kept.Count(), 1u);
  saveWithWorkbook(kept, (dir / "out.xls").string(), cfb::pattern(100, 3));
  EXPECT_EQ(cfb::readWithOlefile(dir / "out.xls", dir.path()),
            (cfb::Tree{{"Workbook", cfb::pattern(100, 3)}, {"Alt", cfb::pattern(10, 2)}}));
}

// Loading, saving and freeing the kept tree walk it without recursion: storages nested a hundred
// thousand levels deep go through like any other.
TEST(XlsStorageList, StoragesNestedAtAnyDepthLoadSaveAndFree) {
  // A recursive walk of this depth would exhaust the stack.
  constexpr int kDepth = 100000;
  storage::CompoundFile file = storage::CompoundFile::create();
  storage::Storage current = file.root();
  // Each level is one storage named S inside the previous one, and the stream "Fund" sits at the
  // bottom.
  for (int level = 0; level < kDepth; ++level) current = current.createStorage(u"S");
  current.createStream(u"Fund").write("abc", 3);

  // Steps down while a level holds exactly one item that has children; for this tree that is
  // 100000 steps, from the top S to the list holding Fund.
  auto deepest = [](const TXlsStorageList& list, int& depth) -> const TXlsStorage& {
    const TXlsStorageList* level = &list;
    depth = 0;
    while (level->Count() == 1 && level->GetItems(0).Children.Count() > 0) {
      level = &level->GetItems(0).Children;
      ++depth;
    }
    return level->GetItems(0);
  };
  // An empty path with a memory stream reads the compound file from memory.
  auto load = [](TXlsMemoryStream& bytes) {
    TOle2Storage storage("", &bytes, false, TOle2Mode::Open);
    TXlsStorageList kept;
    kept.LoadFromStorage(storage, false);
    return kept;
  };

  TXlsMemoryStream input(file.toBytes());
  const TXlsStorageList kept = load(input);
  int depth = 0;
  EXPECT_EQ(deepest(kept, depth).Name, u"Fund");
  EXPECT_EQ(depth, kDepth);

  TXlsMemoryStream output;
  {
    TOle2Storage storage("", &output, true, TOle2Mode::Create);
    // Only the top storage is saved; it carries the whole chain below it.
    kept.GetItems(0).SaveToStorage(storage);
    storage.Close();
  }
  const TXlsStorageList again = load(output);
  const TXlsStorage& leaf = deepest(again, depth);
  EXPECT_EQ(depth, kDepth);
  // The three bytes written at the bottom survive a load, a save and a second load.
  EXPECT_EQ(leaf.Data.Bytes(), (cfb::Bytes{'a', 'b', 'c'}));
}

// Lookup is exact: a name differing only in case is not found.
TEST(XlsStorageList, GetStreamFindsTheExactNameOnly) {
  TempDir dir;
  cfb::build({{"\x05SummaryInformation", cfb::pattern(50, 1)}, {"Workbook", cfb::pattern(10, 2)}})
      .writeFile(dir / "in.xls", true);
  const TXlsStorageList kept = loadKept((dir / "in.xls").string());
  EXPECT_EQ(kept.GetStream(u"\x05SummaryInformation").Bytes(), cfb::pattern(50, 1));
  // The stream is handed out ready to be read from its start.
  TXlsMemoryStream& stream = kept.GetStream(u"\x05SummaryInformation");
  cfb::Bytes read(50);
  EXPECT_EQ(stream.Read(read.data(), read.size()), 50u);
  EXPECT_EQ(read, cfb::pattern(50, 1));
  try {
    kept.GetStream(u"\x05summaryinformation");
    FAIL();
  } catch (const EExcelException& e) {
    // The message repeats the name asked for.
    EXPECT_EQ(std::string(e.what()), "Can't open Stream \"\x05summaryinformation\"");
  }
}

}  // namespace
}  // namespace zav::xls
