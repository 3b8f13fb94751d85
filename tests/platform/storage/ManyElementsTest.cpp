// Storages with very many elements: names are found through an index and sector chains are
// checked without tables as large as the file, so each element costs the same however many
// there are.

#include <gtest/gtest.h>

#include <string>

#include "CompoundFile.h"
#include "LinearGrowth.h"

namespace zav::storage {
namespace {

std::u16string NameOf(int i) {
  const std::string text = "Flux" + std::to_string(i);
  return std::u16string(text.begin(), text.end());
}

// Sixty thousand streams are timed against a sixteenth as many.
TEST(ManyElements, SixtyThousandSiblingStreamsAreWrittenAndReadQuickly) {
  auto streamsOf = [](size_t streams) -> test::TimedWork {
    return [count = static_cast<int>(streams)] {
      CompoundFile file = CompoundFile::create();
      Storage root = file.root();
      for (int i = 0; i < count; ++i) {
        const uint8_t byte = static_cast<uint8_t>(i);
        root.createStream(NameOf(i)).write(&byte, 1);
      }
      const CompoundFile opened = CompoundFile::openMemory(file.toBytes());
      // Opened in the reverse order, so that no search can rely on where the last one stood.
      for (int i = count - 1; i >= 0; --i) {
        Stream stream = opened.root().openStream(NameOf(i));
        uint8_t byte = 0;
        ASSERT_EQ(stream.read(&byte, 1), 1u);
        ASSERT_EQ(byte, static_cast<uint8_t>(i));
      }
    };
  };
  EXPECT_TRUE(test::GrowsLinearly(streamsOf, 60000));
}

}  // namespace
}  // namespace zav::storage
