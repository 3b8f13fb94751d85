// Files we write, read back by our own reader: contents, names, the directory tree, determinism,
// stream positioning and writing to disk.

#include <gtest/gtest.h>

#include "CompoundFormat.h"
#include "CompoundTestTools.h"
#include "StorageError.h"
#include "TestEnv.h"

namespace zav::test::cfb {
namespace {

using storage::CompoundFile;
using storage::StorageError;
namespace fmt = storage::format;

// Builds the tree that most round-trip tests use: one root stream per size, nested storages, an
// empty storage, a name beginning with the control character 0x05 and a non-ASCII name.
Tree sampleTree() {
  Tree tree;
  // Sizes around the mini sector (64), the sector (512) and the mini-stream cutoff (4096).
  const size_t sizes[] = {1, 63, 64, 65, 511, 512, 513, 4095, 4096, 4097, 70000};
  unsigned seed = 1;
  // Each size stream gets its own seed, so a stream read back under the wrong name would not
  // match.
  for (size_t size : sizes) tree["S" + std::to_string(size)] = pattern(size, seed++);
  // Storages are listed explicitly because readBack records every storage as a nullopt entry, and
  // the trees are compared whole.
  tree["Macro"] = std::nullopt;
  tree["Macro/VBA"] = std::nullopt;
  tree["Macro/VBA/Modul"] = pattern(3000, 99);
  tree["Macro/Workbook"] = pattern(5000, 98);
  tree["Gol"] = std::nullopt;
  tree["\x05SummaryInformation"] = pattern(200, 97);
  tree["Foaie \xC8\x99i \xC8\x9B"] = pattern(10, 96);  // "Foaie și ț"
  return tree;
}

TEST(CompoundRoundTrip, EveryStreamAndStorageComesBack) {
  const Tree tree = sampleTree();
  const CompoundFile written = build(tree);
  // Reading from the serialized bytes, rather than from the object built in memory, makes the
  // reader parse everything the writer produced.
  const CompoundFile read = CompoundFile::openMemory(written.toBytes());
  // Created files are version 3, and the offsets in the other tests assume its 512-byte sectors.
  EXPECT_EQ(read.majorVersion(), 3);
  EXPECT_EQ(readBack(read), tree);
}

TEST(CompoundRoundTrip, EmptyFileHasOnlyTheRoot) {
  const CompoundFile read = CompoundFile::openMemory(CompoundFile::create().toBytes());
  EXPECT_TRUE(read.root().elements().empty());
  EXPECT_EQ(read.root().name(), u"Root Entry");
}

TEST(CompoundRoundTrip, StreamsPastTheFatHeaderListNeedDifatSectors) {
  // More than 109 FAT sectors (109 x 128 x 512 bytes) are listed in DIFAT sectors.
  Tree tree{{"Mare", pattern(9 * 1024 * 1024, 5)}, {"Mic", pattern(100, 6)}};
  // A 9 MiB stream needs 18432 sectors of 512 bytes. At 128 entries per FAT sector that is 144 FAT
  // sectors, more than the header's 109 slots, so the DIFAT sector count in the header must be
  // nonzero.
  const Bytes bytes = build(tree).toBytes();
  EXPECT_GT(fmt::readU32(bytes.data() + fmt::header::kDifatSectorCount), 0u);
  EXPECT_EQ(readBack(CompoundFile::openMemory(bytes)), tree);
}

// The writer's output depends only on the tree. Building twice gives the same bytes, and so does
// creating the entries in reverse order and the nested ones by hand.
TEST(CompoundRoundTrip, SameTreeGivesSameBytesWhateverTheOrderOfCreation) {
  Tree tree = sampleTree();
  const Bytes first = build(tree).toBytes();
  EXPECT_EQ(build(tree).toBytes(), first);

  auto reversed = CompoundFile::create();
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    // Nested paths are skipped here because their parent storage must exist first. They are
    // created below, Workbook before VBA, which is the reverse of the map's order.
    if (it->first.find('/') != std::string::npos) continue;
    if (it->second) {
      reversed.root().createStream(wide(it->first)).write(it->second->data(), it->second->size());
    } else {
      reversed.root().createStorage(wide(it->first));
    }
  }
  auto macro = reversed.root().openStorage(u"Macro");
  macro.createStream(u"Workbook").write(tree["Macro/Workbook"]->data(), 5000);
  macro.createStorage(u"VBA").createStream(u"Modul").write(tree["Macro/VBA/Modul"]->data(), 3000);
  EXPECT_EQ(reversed.toBytes(), first);
}

// Names compare by length first, and only names of equal length compare by upper-cased characters.
// So Z sorts before AA and b after A, and non-ASCII letters fold to upper case too.
TEST(CompoundNames, CompareShorterFirstThenUpperCased) {
  struct Case {
    std::u16string a, b;
    int sign;
  } cases[] = {
      {u"Z", u"AA", -1},          {u"abc", u"ABC", 0},        {u"abc", u"ABD", -1},
      {u"Workbook", u"WORKBOOK", 0}, {u"\u0219a", u"\u0218A", 0}, {u"\u00e9", u"\u00c9", 0},
      {u"\u0442", u"\u0422", 0},  {u"b", u"A", 1},
  };
  for (const Case& c : cases) {
    const int result = storage::compareEntryNames(c.a, c.b);
    // Only the sign of compareEntryNames is checked, reduced to -1, 0 or 1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << storage::toUtf8(c.a) << " " << storage::toUtf8(c.b);
  }
}

TEST(CompoundNames, OpenIgnoresCaseAndCreateRefusesDuplicates) {
  auto file = CompoundFile::create();
  file.root().createStream(u"Workbook").write("abc", 3);
  // Open matches a name without regard to case.
  EXPECT_EQ(file.root().openStream(u"WORKBOOK").size(), 3u);
  for (const std::u16string name : {u"workbook", u"WorkBook"}) {
    try {
      file.root().createStream(name);
      FAIL() << "duplicate accepted";
    } catch (const StorageError& e) {
      EXPECT_EQ(e.kind(), StorageError::Kind::AlreadyExists);
    }
    // A storage that takes the name of an existing stream, in any case, is refused too.
    EXPECT_THROW(file.root().createStorage(name), StorageError);
  }
  const CompoundFile read = CompoundFile::openMemory(file.toBytes());
  EXPECT_EQ(read.root().openStream(u"wOrKbOoK").size(), 3u);
  EXPECT_THROW(read.root().openStorage(u"Workbook"), StorageError);  // a stream, not a storage
}

TEST(CompoundNames, NamesTheFormatCannotHoldAreRefused) {
  auto file = CompoundFile::create();
  for (const std::u16string& name : {std::u16string(), std::u16string(32, u'x'), std::u16string(u"a/b"),
                                     std::u16string(u"a\\b"), std::u16string(u"a:b"), std::u16string(u"a!b")}) {
    try {
      file.root().createStream(name);
      FAIL() << storage::toUtf8(name);
    } catch (const StorageError& e) {
      EXPECT_EQ(e.kind(), StorageError::Kind::InvalidName);
    }
  }
  EXPECT_NO_THROW(file.root().createStream(std::u16string(31, u'x')));
}

/// Checks the red-black tree of one storage's children in a file we wrote: search order, a black
/// root, no red node with a red child, and the same number of black nodes on every path.
struct TreeChecker {
  // Refers to the caller's buffer, which must outlive the checker.
  const Bytes& bytes;
  // Sector id of the first directory sector, taken from the header.
  uint32_t firstDir;

  // Sector n starts at (n + 1) * 512 because the header fills the first 512 bytes. Entries are 128
  // bytes, so id 5 of a directory starting at sector 3 sits at 2048 + 640 = 2688. Entries past the
  // first sector are found correctly this way only if the directory sectors are consecutive.
  const uint8_t* entry(uint32_t id) const { return bytes.data() + (firstDir + 1) * 512 + id * 128; }
  std::u16string name(uint32_t id) const {
    std::u16string text;
    // The length at offset 64 counts bytes including the terminating null, so a stored 8 gives 8 /
    // 2 - 1 = 3 code units.
    for (int i = 0; i < fmt::readU16(entry(id) + 64) / 2 - 1; ++i) text += fmt::readU16(entry(id) + 2 * i);
    return text;
  }
  /// Black height of the subtree; counts its nodes.
  int check(uint32_t id, const std::u16string* low, const std::u16string* high, bool parentRed, size_t& count) const {
    // An absent child counts as one black leaf, so a lone black node returns 2.
    if (id == fmt::kNoStream) return 1;
    ++count;
    const std::u16string own = name(id);
    if (low) {
      // low and high are the nearest ancestors that the node must sort after and before. The
      // comparisons are strict, so a duplicate name fails.
      EXPECT_LT(storage::compareEntryNames(*low, own), 0);
    }
    if (high) {
      EXPECT_LT(storage::compareEntryNames(own, *high), 0);
    }
    const bool red = entry(id)[fmt::entry::kColor] == fmt::kRed;
    // A red node must not have a red parent.
    EXPECT_FALSE(red && parentRed);
    const int left = check(fmt::readU32(entry(id) + fmt::entry::kLeft), low, &own, red, count);
    const int right = check(fmt::readU32(entry(id) + fmt::entry::kRight), &own, high, red, count);
    // Both subtrees must hold equal black counts, and a red node adds none for itself.
    EXPECT_EQ(left, right);
    return left + (red ? 0 : 1);
  }
};

TEST(CompoundDirectory, SiblingsFormAValidRedBlackTree) {
  // The counts cluster around powers of two, where a balanced tree gains a level.
  for (size_t n : {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 17, 31, 40, 100}) {
    auto file = CompoundFile::create();
    // i * 7919 % 1000 scrambles the insertion order without repeats below 1000, since 7919 shares
    // no factor with 1000; i = 1 and 2 give S919 and S838.
    for (size_t i = 0; i < n; ++i) file.root().createStream(u"S" + wide(std::to_string(i * 7919 % 1000)));
    const Bytes bytes = file.toBytes();
    const TreeChecker checker{bytes, fmt::readU32(bytes.data() + fmt::header::kFirstDirSector)};
    // Entry 0 is the root storage, and its child field holds the top of its children's tree.
    const uint32_t top = fmt::readU32(checker.entry(0) + fmt::entry::kChild);
    EXPECT_EQ(checker.entry(top)[fmt::entry::kColor], fmt::kBlack) << n;
    size_t count = 0;
    checker.check(top, nullptr, nullptr, false, count);
    // Every created stream is reached from the top, so none is lost from the tree.
    EXPECT_EQ(count, n);
  }
}

TEST(CompoundStream, SeekReadAndWriteFollowTheStreamRules) {
  auto file = CompoundFile::create();
  storage::Stream stream = file.root().createStream(u"S");
  stream.write("abcdef", 6);
  // Seeking End - 2 on six bytes gives position 4, and XY then overwrites ef, leaving the position
  // at 6.
  EXPECT_EQ(stream.seek(-2, storage::SeekOrigin::End), 4u);
  stream.write("XY", 2);
  EXPECT_EQ(stream.seek(2, storage::SeekOrigin::Current), 8u);  // past the end: the gap is zero-filled
  // Z lands at 8, making the stream nine bytes long with zeros at 6 and 7.
  stream.write("Z", 1);
  // A position before the start is refused.
  EXPECT_THROW(stream.seek(-1, storage::SeekOrigin::Begin), StorageError);

  const CompoundFile read = CompoundFile::openMemory(file.toBytes());
  storage::Stream back = read.root().openStream(u"S");
  char text[16] = {};
  // A request for 16 bytes gives the 9 that exist, and a read at the end returns 0.
  EXPECT_EQ(back.read(text, sizeof text), 9u);
  EXPECT_EQ(std::string(text, 9), std::string("abcdXY\0\0Z", 9));
  EXPECT_EQ(back.read(text, 1), 0u);
  try {
    // A file opened from memory is read-only, so both writing a stream and creating an entry are
    // refused.
    back.write("x", 1);
    FAIL();
  } catch (const StorageError& e) {
    EXPECT_EQ(e.kind(), StorageError::Kind::InvalidOperation);
  }
  EXPECT_THROW(read.root().createStream(u"T"), StorageError);
}

TEST(CompoundFileOnDisk, WriteReplacesOnlyWhenAskedAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto path = dir / "a.xls";
  writeFile(path, Bytes{'o', 'l', 'd'});
  const CompoundFile file = build(sampleTree());
  try {
    // Without permission to replace, an existing file is refused and left as it was.
    file.writeFile(path, false);
    FAIL();
  } catch (const StorageError& e) {
    EXPECT_EQ(e.kind(), StorageError::Kind::AlreadyExists);
  }
  EXPECT_EQ(readFile(path), (Bytes{'o', 'l', 'd'}));
  file.writeFile(path, true);
  EXPECT_EQ(readBack(CompoundFile::open(path)), sampleTree());
  // Only a.xls remains in the folder, so nothing temporary is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_TRUE(CompoundFile::isCompoundFile(path));
  // isCompoundFile answers false for a missing file, while open throws.
  EXPECT_FALSE(CompoundFile::isCompoundFile(dir / "missing.xls"));
  EXPECT_THROW(CompoundFile::open(dir / "missing.xls"), StorageError);
  // A missing parent folder makes writing fail with StorageError.
  EXPECT_THROW(file.writeFile(dir / "no-such-folder" / "a.xls", true), StorageError);
}

}  // namespace
}  // namespace zav::test::cfb
