// The data bytes of a record, held inside the record up to 16 bytes and in a vector past them:
// every copy, move and assignment between the two keeps the bytes (run under AddressSanitizer
// too, which sees a lost or doubly freed vector).

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

#include "RecordBytes.h"

namespace zav::xls {
namespace {

std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), static_cast<uint8_t>(size));
  return bytes;
}

TEST(RecordBytes, KeepTheirBytesThroughCopiesMovesAndAssignments) {
  const size_t sizes[] = {0, 1, 6, 16, 17, 8224, 65535};
  for (size_t from : sizes) {
    for (size_t to : sizes) {
      const std::vector<uint8_t> a = Counting(from), b = Counting(to);
      TRecordBytes copied(a);
      TRecordBytes moved{std::vector<uint8_t>(a)};
      EXPECT_EQ(copied, a);
      EXPECT_EQ(moved, a);
      EXPECT_EQ(static_cast<std::vector<uint8_t>>(copied), a);

      TRecordBytes assigned(b);
      assigned = copied;
      EXPECT_EQ(assigned, a) << from << " over " << to;
      TRecordBytes moveAssigned(b);
      moveAssigned = std::move(moved);
      EXPECT_EQ(moveAssigned, a) << from << " moved over " << to;
      EXPECT_TRUE(moved.empty());
      TRecordBytes taken(std::move(moveAssigned));
      EXPECT_EQ(taken, a);
      EXPECT_TRUE(moveAssigned.empty());
      assigned = static_cast<const TRecordBytes&>(assigned);
      EXPECT_EQ(assigned, a);
    }
  }
}

TEST(RecordBytes, AreWritableAndComparedByTheirBytes) {
  for (size_t size : {size_t{10}, size_t{40}}) {
    TRecordBytes bytes(size);
    EXPECT_EQ(bytes, std::vector<uint8_t>(size, 0));
    bytes[size - 1] = 7;
    TRecordBytes other(bytes);
    EXPECT_EQ(other, bytes);
    other[0] = 1;
    EXPECT_FALSE(other == bytes);
    EXPECT_FALSE(TRecordBytes(size - 1) == TRecordBytes(size));
  }
}

}  // namespace
}  // namespace zav::xls
