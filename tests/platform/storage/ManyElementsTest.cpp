// Storages with very many elements: names are found through an index and sector chains are
// checked without tables as large as the file, so each element costs the same however many
// there are.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "CompoundFile.h"

namespace zav::storage {
namespace {

std::u16string NameOf(int i) {
  const std::string text = "Flux" + std::to_string(i);
  return std::u16string(text.begin(), text.end());
}

TEST(ManyElements, SixtyThousandSiblingStreamsAreWrittenAndReadQuickly) {
  constexpr int kStreams = 60000;
  const auto start = std::chrono::steady_clock::now();
  CompoundFile file = CompoundFile::create();
  Storage root = file.root();
  for (int i = 0; i < kStreams; ++i) {
    const uint8_t byte = static_cast<uint8_t>(i);
    root.createStream(NameOf(i)).write(&byte, 1);
  }
  const CompoundFile opened = CompoundFile::openMemory(file.toBytes());
  // Opened in the reverse order, so that no search can rely on where the last one stood.
  for (int i = kStreams - 1; i >= 0; --i) {
    Stream stream = opened.root().openStream(NameOf(i));
    uint8_t byte = 0;
    ASSERT_EQ(stream.read(&byte, 1), 1u);
    ASSERT_EQ(byte, static_cast<uint8_t>(i));
  }
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 10.0);
}

}  // namespace
}  // namespace zav::storage
