#pragma once
// The data bytes of a record. Most records of a sheet are cells of 6 to 16 bytes, which are held
// inside the object itself; larger data lives in a vector. A sheet of many cells thus costs one
// allocation per cell rather than two, and a copied cell costs no more than its object.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zav::xls {

class TRecordBytes {
 public:
  TRecordBytes() noexcept : small_{} {}
  /// size zero bytes.
  explicit TRecordBytes(size_t size);
  TRecordBytes(const uint8_t* bytes, size_t size);
  // Records are made from vectors all over the engine and its tests, so that conversion is
  // implicit; the other way is explicit, since a vector made on the fly would not outlive a
  // reference kept to it.
  TRecordBytes(std::vector<uint8_t>&& bytes) noexcept;
  TRecordBytes(const std::vector<uint8_t>& bytes) : TRecordBytes(bytes.data(), bytes.size()) {}
  TRecordBytes(std::initializer_list<uint8_t> bytes) : TRecordBytes(bytes.begin(), bytes.size()) {}
  TRecordBytes(const TRecordBytes& other) : TRecordBytes(other.data(), other.size()) {}
  TRecordBytes(TRecordBytes&& other) noexcept;
  TRecordBytes& operator=(const TRecordBytes& other);
  TRecordBytes& operator=(TRecordBytes&& other) noexcept;
  ~TRecordBytes() { Reset(); }

  explicit operator std::vector<uint8_t>() const { return {begin(), end()}; }

  size_t size() const { return isLarge_ ? large_.size() : smallSize_; }
  bool empty() const { return size() == 0; }
  uint8_t* data() { return isLarge_ ? large_.data() : small_; }
  const uint8_t* data() const { return isLarge_ ? large_.data() : small_; }
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + size(); }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size(); }
  uint8_t& operator[](size_t index) { return data()[index]; }
  uint8_t operator[](size_t index) const { return data()[index]; }

  friend bool operator==(const TRecordBytes& a, const TRecordBytes& b);
  friend bool operator==(const TRecordBytes& a, const std::vector<uint8_t>& b);

 private:
  static constexpr size_t kSmall = 16;

  /// Back to no bytes, held inside.
  void Reset() noexcept;
  void TakeFrom(TRecordBytes& other) noexcept;

  union {
    uint8_t small_[kSmall];
    std::vector<uint8_t> large_;
  };
  uint8_t smallSize_ = 0;
  bool isLarge_ = false;
};

}  // namespace zav::xls
