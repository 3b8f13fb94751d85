#pragma once
// Pictures of a workbook: the picture store (BStore) of the drawing group with one BSE per
// picture, found again by its MD5 digest, and the shape properties (OPT) whose picture
// properties point at a BSE. A shape keeps a link to its BSE; the BSE's index is written when
// the shape is saved, so the store may be reordered.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "EscherRecords.h"

namespace zav::xls {

/// The kinds of pictures a BSE holds.
enum class TBlipType : uint8_t { Error = 0, Unknown = 1, Emf = 2, Wmf = 3, Pict = 4, Jpeg = 5, Png = 6, Dib = 7 };

/// BSE: a stored picture: its kinds, MD5 digest, size, use count, and the picture's own record.
class TEscherBSERecord : public TEscherDataRecord {
 public:
  TEscherBSERecord(const TEscherHeader& header, std::vector<uint8_t> data);
  /// A BSE for picture bytes: its digest is the MD5 of the bytes; metafiles raise "To insert WMF
  /// files you need to instal TPngImage".
  static std::unique_ptr<TEscherBSERecord> CreateFromPicture(const std::vector<uint8_t>& picture, TBlipType type);
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherBSERecord>(*this); }

  TBlipType BlipType() const { return static_cast<TBlipType>(data_.at(0)); }
  std::array<uint8_t, 16> Digest() const;
  uint32_t References() const { return Cardinal(24); }
  void AddReference() { SetCardinal(24, References() + 1); }
  /// Drops a use; true when none is left.
  bool Release();
  /// The picture's bytes as a file holds them (a DIB gets its bitmap file header).
  std::vector<uint8_t> PictureBytes() const;
  /// Ordered by size of the picture record, then by digest.
  bool Before(const TEscherBSERecord& other) const;
  bool SamePicture(const TEscherBSERecord& other) const;
  /// The 1-based position in its store, the value shapes write for it.
  int Index() const;
};

/// BStore: the pictures.
class TEscherBStoreContainer : public TEscherContainer {
 public:
  using TEscherContainer::TEscherContainer;
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherBStoreContainer>(*this); }
  /// The BSE at a 1-based index, or null.
  TEscherBSERecord* ByIndex(int index) const;
  /// The stored BSE equal to this one, or this one inserted in order; the shape that shows it
  /// takes the use (TEscherOPTRecord::SetPicture).
  TEscherBSERecord& AddPicture(std::unique_ptr<TEscherBSERecord> picture);
  /// Drops a use of a BSE; one no shape uses any more leaves the store.
  void Release(TEscherBSERecord& picture);
  /// The instance holds the number of pictures.
  void Write(TEscherOutput& out) const override;
};

/// OPT: a shape's properties. Properties that name a picture (the picture, the fill picture)
/// keep a link to its BSE and write its index when saved.
class TEscherOPTRecord : public TEscherDataRecord {
 public:
  TEscherOPTRecord(const TEscherHeader& header, std::vector<uint8_t> data);
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherOPTRecord>(*this); }
  /// A new OPT holding the given simple properties (id, value).
  static std::unique_ptr<TEscherOPTRecord> Create(const std::vector<std::pair<uint16_t, uint32_t>>& properties);

  /// Links the picture properties to the BSEs of the store (after a load).
  void LinkPictures(const TEscherBStoreContainer* store);
  /// The pictures the shape uses.
  std::vector<TEscherBSERecord*> Pictures() const;
  /// Sets the shape's picture (property 0x0104), taking a use of it.
  void SetPicture(TEscherBSERecord* picture);
  /// Drops the links after the shape's pictures were released.
  void ForgetPictures();
  void Write(TEscherOutput& out) const override;

 private:
  struct Property {
    uint16_t Id;         // with the picture (0x4000) and complex (0x8000) bits
    uint32_t Value;
    TEscherBSERecord* Picture = nullptr;
  };
  void Parse();
  std::vector<Property> properties_;
  std::vector<uint8_t> complexData_;
};

/// A write-only stream that computes the MD5 digest (RFC 1321) of what is written to it.
class TMd5Stream {
 public:
  TMd5Stream();
  void Write(const uint8_t* bytes, size_t count);
  std::array<uint8_t, 16> Digest();

 private:
  void Block(const uint8_t* block);
  std::array<uint32_t, 4> state_;
  std::array<uint8_t, 64> buffer_{};
  uint64_t length_ = 0;
};

}  // namespace zav::xls
