/*
 * Keeps up to 16 bytes in the inline buffer and anything larger in a vector built inside the
 * union, with isLarge_ telling which member is live. Every change of storage goes through Reset,
 * which destroys a live vector, and TakeFrom, which builds this object's state from another and
 * then empties that one.
 */
#include "RecordBytes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace zav::xls {

TRecordBytes::TRecordBytes(size_t size) : small_{} {
  if (size <= kSmall) {
    smallSize_ = static_cast<uint8_t>(size);
    return;
  }
  // The union member gets no constructor of its own, so the vector is created with placement new
  // and destroyed later by Reset.
  new (&large_) std::vector<uint8_t>(size, 0);
  isLarge_ = true;
}

TRecordBytes::TRecordBytes(const uint8_t* bytes, size_t size) : TRecordBytes(size) {
  if (size > 0) std::memcpy(data(), bytes, size);
}

TRecordBytes::TRecordBytes(std::vector<uint8_t>&& bytes) noexcept : small_{} {
  if (bytes.size() <= kSmall) {
    smallSize_ = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), small_);
    return;
  }
  new (&large_) std::vector<uint8_t>(std::move(bytes));
  isLarge_ = true;
}

TRecordBytes::TRecordBytes(TRecordBytes&& other) noexcept : small_{} { TakeFrom(other); }

TRecordBytes& TRecordBytes::operator=(const TRecordBytes& other) {
  if (this != &other) {
    // The copy is made before Reset, so a failed allocation leaves this object unchanged.
    TRecordBytes copy(other);
    Reset();
    TakeFrom(copy);
  }
  return *this;
}

TRecordBytes& TRecordBytes::operator=(TRecordBytes&& other) noexcept {
  if (this != &other) {
    Reset();
    TakeFrom(other);
  }
  return *this;
}

void TRecordBytes::Reset() noexcept {
  if (isLarge_) {
    large_.~vector();
    isLarge_ = false;
  }
  smallSize_ = 0;
}

// Expects this to hold nothing; other is left empty.
void TRecordBytes::TakeFrom(TRecordBytes& other) noexcept {
  if (other.isLarge_) {
    new (&large_) std::vector<uint8_t>(std::move(other.large_));
    isLarge_ = true;
  } else {
    std::memcpy(small_, other.small_, kSmall);
    smallSize_ = other.smallSize_;
  }
  other.Reset();
}

bool operator==(const TRecordBytes& a, const TRecordBytes& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const TRecordBytes& a, const std::vector<uint8_t>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace zav::xls
