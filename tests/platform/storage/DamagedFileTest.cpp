// Damaged compound files: each damage raises StorageError, when the file is opened or when the
// damaged stream is read; nothing reads past the end and nothing loops.

#include <gtest/gtest.h>

#include <functional>

#include "CompoundFormat.h"
#include "CompoundTestTools.h"
#include "StorageError.h"

namespace zav::test::cfb {
namespace {

using storage::CompoundFile;
using storage::StorageError;
namespace fmt = storage::format;

/// A file we wrote, with helpers that find its parts (our writer puts the FAT first and the
/// directory in consecutive sectors).
struct Sample {
  // Mare's 5000 bytes sit in regular sectors, past the 4096 cutoff, while Mic and Sub/Interior
  // live in the mini stream. So damage can target both kinds of chain.
  Bytes bytes = build(Tree{{"Mare", pattern(5000, 1)},
                           {"Mic", pattern(300, 2)},
                           {"Sub", std::nullopt},
                           {"Sub/Interior", pattern(100, 3)}})
                    .toBytes();

  uint8_t* at(size_t offset) { return bytes.data() + offset; }
  // Offset of a FAT entry when the FAT starts at sector 0, just after the 512-byte header.
  size_t fatEntry(uint32_t sector) const { return 512 + 4 * size_t{sector}; }
  uint32_t firstDir() const { return fmt::readU32(bytes.data() + fmt::header::kFirstDirSector); }
  size_t dirEntry(const std::u16string& name) const {
    // Scans 128-byte entries from the first directory sector until the name matches, so only names
    // present in the sample may be asked for.
    for (size_t offset = (firstDir() + 1) * 512;; offset += 128) {
      std::u16string text;
      for (int i = 0; i < fmt::readU16(bytes.data() + offset + 64) / 2 - 1; ++i) text += fmt::readU16(bytes.data() + offset + 2 * i);
      if (text == name) return offset;
    }
  }
  // The stream's first sector, or its first mini sector for Mic and Interior.
  uint32_t start(const std::u16string& name) const { return fmt::readU32(bytes.data() + dirEntry(name) + fmt::entry::kStart); }
};

/// Opens the file and reads every stream; returns the error raised, if any.
std::optional<StorageError> openAndReadAll(const Bytes& bytes) {
  // Only StorageError becomes a result; any other exception escapes and fails the test.
  try {
    readBack(CompoundFile::openMemory(bytes));
  } catch (const StorageError& e) {
    return e;
  }
  return std::nullopt;
}

TEST(DamagedFile, EachDamageRaisesAClearError) {
  struct Case {
    const char* what;
    std::function<void(Sample&)> damage;
    StorageError::Kind kind;
  };
  // Each case damages a fresh sample in one way. A size or signature problem gives
  // NotCompoundFile, and every other case gives Damaged. The chain cases point a FAT, mini FAT or
  // DIFAT link back into its own chain, past the end of the file, or to an early end.
  const Case cases[] = {
      {"shorter than a header", [](Sample& s) { s.bytes.resize(300); }, StorageError::Kind::NotCompoundFile},
      {"another signature", [](Sample& s) { s.bytes[0] = 'P'; }, StorageError::Kind::NotCompoundFile},
      {"truncated in the middle", [](Sample& s) { s.bytes.resize(s.bytes.size() / 2); }, StorageError::Kind::Damaged},
      {"truncated inside the last sector", [](Sample& s) { s.bytes.resize(s.bytes.size() - 200); },
       StorageError::Kind::Damaged},
      {"unknown version", [](Sample& s) { fmt::writeU16(s.at(fmt::header::kMajor), 5); }, StorageError::Kind::Damaged},
      {"FAT larger than the file",
       [](Sample& s) { fmt::writeU32(s.at(fmt::header::kFatSectorCount), 0xFFFFFFFF); }, StorageError::Kind::Damaged},
      {"FAT sector past the end",
       [](Sample& s) { fmt::writeU32(s.at(fmt::header::kDifat), 0x00FFFFFF); }, StorageError::Kind::Damaged},
      {"DIFAT chain that loops",
       [](Sample& s) {
         // 110 FAT sectors are more than the header's 109 slots, so a DIFAT sector is read. That
         // sector is Mare's first sector, whose last four bytes, the link to the next DIFAT
         // sector, point back to itself.
         fmt::writeU32(s.at(fmt::header::kFatSectorCount), 110);
         fmt::writeU32(s.at(fmt::header::kFirstDifatSector), s.start(u"Mare"));
         fmt::writeU32(s.at((s.start(u"Mare") + 1) * 512 + 508), s.start(u"Mare"));
       },
       StorageError::Kind::Damaged},
      {"FAT cycle in a stream",
       [](Sample& s) { fmt::writeU32(s.at(s.fatEntry(s.start(u"Mare") + 1)), s.start(u"Mare")); },
       StorageError::Kind::Damaged},
      {"stream chain past the end",
       [](Sample& s) { fmt::writeU32(s.at(s.fatEntry(s.start(u"Mare"))), 0x00FFFFFF); }, StorageError::Kind::Damaged},
      {"stream chain ending early",
       [](Sample& s) { fmt::writeU32(s.at(s.fatEntry(s.start(u"Mare"))), fmt::kEndOfChain); },
       StorageError::Kind::Damaged},
      {"stream larger than the file",
       [](Sample& s) { fmt::writeU32(s.at(s.dirEntry(u"Mare") + fmt::entry::kSize), 0xFFFFFFF0); },
       StorageError::Kind::Damaged},
      {"directory chain that loops",
       [](Sample& s) { fmt::writeU32(s.at(s.fatEntry(s.firstDir())), s.firstDir()); }, StorageError::Kind::Damaged},
      {"directory cycle through a sibling",
       [](Sample& s) { fmt::writeU32(s.at(s.dirEntry(u"Mic") + fmt::entry::kLeft), 0); }, StorageError::Kind::Damaged},
      {"storage that contains itself",
       [](Sample& s) {
         // Sub's directory index comes from its byte offset: the offset minus the directory start,
         // divided by 128.
         const auto sub = static_cast<uint32_t>((s.dirEntry(u"Sub") - (s.firstDir() + 1) * 512) / 128);
         // Interior lives inside Sub, so making Sub its right sibling puts Sub within its own
         // subtree.
         fmt::writeU32(s.at(s.dirEntry(u"Interior") + fmt::entry::kRight), sub);
       },
       StorageError::Kind::Damaged},
      {"sibling that does not exist",
       [](Sample& s) { fmt::writeU32(s.at(s.dirEntry(u"Mic") + fmt::entry::kRight), 5000); },
       StorageError::Kind::Damaged},
      {"no root entry", [](Sample& s) { s.at((s.firstDir() + 1) * 512)[fmt::entry::kType] = 1; },
       StorageError::Kind::Damaged},
      {"mini chain that loops",
       [](Sample& s) {
         const uint32_t miniFat = fmt::readU32(s.at(fmt::header::kFirstMiniFatSector));
         // Mic's first mini FAT entry now points at itself.
         fmt::writeU32(s.at((miniFat + 1) * 512 + 4 * s.start(u"Mic")), s.start(u"Mic"));
       },
       StorageError::Kind::Damaged},
      {"mini stream larger than the file",
       [](Sample& s) { fmt::writeU32(s.at((s.firstDir() + 1) * 512 + fmt::entry::kSize), 0x7FFFFFFF); },
       StorageError::Kind::Damaged},
  };
  for (const Case& c : cases) {
    // A new sample per case keeps damages from adding up. It must open cleanly first, so any error
    // comes from the damage.
    Sample sample;
    ASSERT_FALSE(openAndReadAll(sample.bytes)) << "the sample itself";
    c.damage(sample);
    const std::optional<StorageError> error = openAndReadAll(sample.bytes);
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->kind(), c.kind) << c.what << ": " << error->what();
  }
}

}  // namespace
}  // namespace zav::test::cfb
