// Our files read by olefile and gsf; files of gsf, of a spreadsheet program and a hand-built
// version 4 file read by us.

#include <gtest/gtest.h>

#include "CompoundTestTools.h"
#include "StorageError.h"
#include "TestEnv.h"

namespace zav::test::cfb {
namespace {

using storage::CompoundFile;

// Builds a tree that covers each kind of entry. Streams fall on both sides of 4096 bytes, the size
// below which the compound file format keeps a stream in the mini stream. It also has storages
// nested two deep, an empty stream (Bytes{}), a storage with no children, and a name outside plain
// ASCII. An entry mapped to nullopt is a storage.
Tree mixedTree() {
  Tree tree;
  tree["Workbook"] = pattern(20000, 1);
  tree["\x05SummaryInformation"] = pattern(180, 2);
  // The literal is split in two because a hex escape takes every hex digit after it, and the D
  // that follows would otherwise become part of \x05.
  tree["\x05" "DocumentSummaryInformation"] = pattern(4096, 3);
  tree["_VBA_PROJECT_CUR"] = std::nullopt;
  tree["_VBA_PROJECT_CUR/VBA"] = std::nullopt;
  tree["_VBA_PROJECT_CUR/VBA/dir"] = pattern(4095, 4);
  tree["_VBA_PROJECT_CUR/VBA/Foaie1"] = pattern(1, 5);
  tree["_VBA_PROJECT_CUR/PROJECT"] = pattern(700, 6);
  tree["Foaie \xC8\x99i \xC8\x9B"] = pattern(64, 7);
  tree["Gol"] = Bytes{};
  tree["Dosar gol"] = std::nullopt;
  // Twenty sibling streams, sized 100 to 803 bytes with seeds 10 to 29, so the directory holds
  // many entries side by side.
  for (int i = 0; i < 20; ++i) tree["Flux" + std::to_string(i)] = pattern(100 + 37 * i, 10 + i);
  return tree;
}

TEST(IndependentReaders, OlefileReadsEveryStreamWeWrite) {
  // The second tree has one stream 3 bytes past 8 MiB, so its last sector is only partly filled,
  // next to a 9-byte stream.
  for (const Tree& tree : {mixedTree(), Tree{{"Mare", pattern(8 * 1024 * 1024 + 3, 8)}, {"Mic", pattern(9, 9)}}}) {
    TempDir dir;
    build(tree).writeFile(dir / "f.xls", true);
    // Storages and empty streams count too: the tree olefile reads must equal the written one
    // entry for entry.
    EXPECT_EQ(readWithOlefile(dir / "f.xls", dir.path()), tree);
  }
}

TEST(IndependentReaders, GsfListsAndDumpsEveryStreamWeWrite) {
  TempDir dir;
  const Tree tree = mixedTree();
  build(tree).writeFile(dir / "f.xls", true);
  Tree expected = tree;  // gsf lists a storage without children as an empty file
  // A storage is childless when the next key after it in the sorted map does not begin with its
  // path and a slash. For example, "Dosar gol" is followed by "Flux0" and becomes an empty stream,
  // while "_VBA_PROJECT_CUR" is followed by "_VBA_PROJECT_CUR/PROJECT" and stays a storage.
  for (auto& [path, content] : expected) {
    const auto next = tree.upper_bound(path);
    if (!content && (next == tree.end() || next->first.rfind(path + "/", 0) != 0)) content = Bytes{};
  }
  EXPECT_EQ(readWithGsf(dir / "f.xls"), expected);
}

TEST(IndependentReaders, WeReadWhatGsfWrites) {
  TempDir dir;
  const auto source = dir / "src";
  std::filesystem::create_directories(source / "sub" / "adanc");
  Tree expected;
  // The sizes straddle 4096 bytes, put a 300000-byte file two folders deep, and include an empty
  // file.
  const std::pair<std::string, size_t> files[] = {
      {"mic", 10}, {"limita", 4096}, {"sub/sub4095", 4095}, {"sub/adanc/mare", 300000}, {"gol", 0}};
  unsigned seed = 20;
  for (const auto& [name, size] : files) {
    writeFile(source / name, pattern(size, seed));
    // The seed is incremented only after its second use, so the file and its expectation share a
    // pattern; the seeds run 20 to 24.
    expected["src/" + name] = pattern(size, seed++);
  }
  // The source folder and both subfolders are expected as storages.
  expected["src"] = expected["src/sub"] = expected["src/sub/adanc"] = std::nullopt;
  // gsf runs inside dir, so every name it stores starts with "src/". Stderr is merged so that
  // gsf's own message shows if the build fails.
  const CommandResult made = run("cd " + quoted(dir.str()) + " && gsf createole made.ole src 2>&1");
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(readBack(CompoundFile::open(dir / "made.ole")), expected);
}

TEST(IndependentReaders, WeReadSpreadsheetFilesAsGsfDoes) {
  for (const char* name : {"spreadsheet-small.xls", "spreadsheet-large.xls"}) {
    const auto path = std::filesystem::path(ZAV4_FIXTURES) / "storage" / name;
    const Tree ours = readBack(CompoundFile::open(path));
    // Asserting the Workbook stream first keeps the comparison from passing on two empty trees.
    ASSERT_TRUE(ours.count("Workbook")) << name;
    EXPECT_EQ(ours, readWithGsf(path)) << name;
  }
}

TEST(IndependentReaders, VersionFourFilesAreReadAsOlefileReadsThem) {
  TempDir dir;
  const Tree expected{{"Mic", pattern(150, 1)},
                      {"Sub", std::nullopt},
                      {"Mare", pattern(20000, 2)},
                      {"Sub/Interior", pattern(700, 3)}};
  // The three contents go to versionFourFile in the order Mic, Sub/Interior, Mare.
  writeFile(dir / "v4.bin", versionFourFile(*expected.at("Mic"), *expected.at("Sub/Interior"), *expected.at("Mare")));
  EXPECT_EQ(readWithOlefile(dir / "v4.bin", dir.path()), expected);  // the hand-built file is sound
  const CompoundFile file = CompoundFile::open(dir / "v4.bin");
  // Major version 4 is the variant of the format with 4096-byte sectors.
  EXPECT_EQ(file.majorVersion(), 4);
  EXPECT_EQ(readBack(file), expected);
}

}  // namespace
}  // namespace zav::test::cfb
