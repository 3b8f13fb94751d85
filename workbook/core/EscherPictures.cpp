/*
 * Keeps a workbook's pictures as BSE records identified by total size and an MD5 digest, and ties
 * shape property tables (OPT records) to them by 1-based position in the picture store.
 * CreateFromPicture builds a BSE from JPEG, PNG or DIB bytes; the store's AddPicture reuses a BSE
 * of equal size and digest instead of adding another, and otherwise inserts in size-then-digest
 * order. An OPT holds pointers to its BSEs rather than fixed indexes, and Write turns each pointer
 * into the picture's current Index, so inserting or extracting store entries cannot leave stale
 * numbers. Reference counts kept inside the BSE bytes decide when the store drops a picture.
 */
#include "EscherPictures.h"

#include <algorithm>
#include <cstring>

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Length of a BSE's fixed part; byte 33 of it counts the extra bytes between this part and the
// embedded picture record.
constexpr size_t kBseFixed = 36;
constexpr uint16_t kPictureProperty = 0x0104;
constexpr uint16_t kIsPicture = 0x4000;
constexpr uint16_t kIsComplex = 0x8000;
constexpr size_t kBitmapFileHeader = 14;

// The instance and record type of the picture record inside a BSE, by picture kind.
struct BlipKind {
  TBlipType type;
  uint16_t instance;
  uint16_t record;
};
constexpr BlipKind kBitmapKinds[] = {
    {TBlipType::Jpeg, 0x46A, 0xF01D}, {TBlipType::Png, 0x6E0, 0xF01E}, {TBlipType::Dib, 0x7A8, 0xF01F}};

}  // namespace

TEscherBSERecord::TEscherBSERecord(const TEscherHeader& header, std::vector<uint8_t> data)
    : TEscherDataRecord(header, std::move(data)) {
  // Both the fixed part and the extra bytes counted by byte 33 must be present, because
  // PictureBytes starts reading at 36 plus that count.
  if (data_.size() < kBseFixed || kBseFixed + data_[33] > data_.size()) RaiseXls(XlsMessage::EscherLoadError);
}

std::unique_ptr<TEscherBSERecord> TEscherBSERecord::CreateFromPicture(const std::vector<uint8_t>& picture,
                                                                      TBlipType type) {
  const BlipKind* kind = nullptr;
  for (const auto& candidate : kBitmapKinds)
    if (candidate.type == type) kind = &candidate;
  // Only the three bitmap kinds in kBitmapKinds can be created; any other type raises.
  if (!kind) RaiseXls(XlsMessage::MetafileNotSupported);
  std::vector<uint8_t> stored = picture;
  // A DIB given as a whole .bmp file loses its 14-byte file header, so the digest covers the same
  // bytes that PictureBytes later rebuilds into a file.
  if (type == TBlipType::Dib && stored.size() >= kBitmapFileHeader && stored[0] == 'B' && stored[1] == 'M')
    stored.erase(stored.begin(), stored.begin() + kBitmapFileHeader);
  TMd5Stream md5;
  md5.Write(stored.data(), stored.size());
  const auto digest = md5.Digest();

  // The embedded record holds the 16-byte digest, one 0xFF byte and the picture: a 100-byte PNG
  // gives 117 here and 125 (with the 8-byte record header) at offset 20.
  const uint32_t blipLength = static_cast<uint32_t>(16 + 1 + stored.size());
  // Byte 33 stays 0, so the picture record begins right after the fixed part; the reference count
  // at offset 24 starts at 0 and is raised by SetPicture.
  std::vector<uint8_t> data(kBseFixed + 8, 0);
  data[0] = data[1] = static_cast<uint8_t>(type);
  std::copy(digest.begin(), digest.end(), data.begin() + 2);
  zav::xls::SetWord(data.data(), 18, 0xFF);
  zav::xls::SetCardinal(data.data(), 20, 8 + blipLength);
  zav::xls::SetWord(data.data(), kBseFixed, static_cast<uint16_t>(kind->instance << 4));
  zav::xls::SetWord(data.data(), kBseFixed + 2, kind->record);
  zav::xls::SetCardinal(data.data(), kBseFixed + 4, blipLength);
  data.insert(data.end(), digest.begin(), digest.end());
  data.push_back(0xFF);
  data.insert(data.end(), stored.begin(), stored.end());
  return std::make_unique<TEscherBSERecord>(TEscherHeader::Make(2, static_cast<int>(type), EscherType::BSE),
                                            std::move(data));
}

std::array<uint8_t, 16> TEscherBSERecord::Digest() const {
  std::array<uint8_t, 16> digest;
  std::copy(data_.begin() + 2, data_.begin() + 18, digest.begin());
  return digest;
}

bool TEscherBSERecord::Release() {
  // The count saturates at 0; the result is also true for a picture that had no references to
  // begin with.
  if (References() > 0) SetCardinal(24, References() - 1);
  return References() == 0;
}

std::vector<uint8_t> TEscherBSERecord::PictureBytes() const {
  const size_t blip = kBseFixed + data_[33];
  // A BSE too short for its picture record, or for the headers skipped below, yields empty bytes
  // instead of raising.
  if (blip + 8 > data_.size()) return {};
  const uint16_t instance = static_cast<uint16_t>(GetWord(data_.data(), blip) >> 4);
  const bool bitmap = BlipType() == TBlipType::Jpeg || BlipType() == TBlipType::Png || BlipType() == TBlipType::Dib;
  // A metafile's record carries 34 more bytes of header; an odd instance a second digest.
  size_t skip = 8 + 16 + (bitmap ? 1 : 34) + ((instance & 1) ? 16 : 0);
  if (blip + skip > data_.size()) return {};
  std::vector<uint8_t> bytes(data_.begin() + static_cast<std::ptrdiff_t>(blip + skip), data_.end());
  if (BlipType() == TBlipType::Dib) {
    std::vector<uint8_t> header(kBitmapFileHeader, 0);
    header[0] = 'B';
    header[1] = 'M';
    zav::xls::SetCardinal(header.data(), 2, static_cast<uint32_t>(kBitmapFileHeader + bytes.size()));
    // The pixel offset is the file header plus the DIB's own header size, read from its first four
    // bytes: a 40-byte header in a 1000-byte DIB gives file size 1014 and offset 54.
    const uint32_t infoSize = bytes.size() >= 4 ? GetCardinal(bytes.data(), 0) : 40;
    zav::xls::SetCardinal(header.data(), 10, static_cast<uint32_t>(kBitmapFileHeader + infoSize));
    bytes.insert(bytes.begin(), header.begin(), header.end());
  }
  return bytes;
}

bool TEscherBSERecord::Before(const TEscherBSERecord& other) const {
  // Orders by total size first, then by digest bytes compared lexicographically; AddPicture relies
  // on this order.
  if (TotalSize() != other.TotalSize()) return TotalSize() < other.TotalSize();
  return Digest() < other.Digest();
}

bool TEscherBSERecord::SamePicture(const TEscherBSERecord& other) const {
  return TotalSize() == other.TotalSize() && Digest() == other.Digest();
}

// 1-based position in the parent store, matching the values OPT properties carry; 0 when the BSE
// is in no store.
int TEscherBSERecord::Index() const { return Parent() ? Parent()->IndexOf(*this) + 1 : 0; }

TEscherBSERecord* TEscherBStoreContainer::ByIndex(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  // Null both for an index outside 1..Count and for a child that is not a BSE.
  return dynamic_cast<TEscherBSERecord*>(&Child(index - 1));
}

TEscherBSERecord& TEscherBStoreContainer::AddPicture(std::unique_ptr<TEscherBSERecord> picture) {
  int position = Count();
  // The scan runs over every child even after the insert position is found, so a duplicate
  // anywhere is still caught; on a match the new record is discarded and the stored one returned.
  for (int i = 0; i < Count(); ++i) {
    auto* stored = dynamic_cast<TEscherBSERecord*>(&Child(i));
    if (!stored) continue;
    if (stored->SamePicture(*picture)) return *stored;
    if (position == Count() && picture->Before(*stored)) position = i;
  }
  // Inserting shifts the Index of every later picture; OPT properties keep up because their values
  // are recomputed from pointers at write time.
  return static_cast<TEscherBSERecord&>(Insert(position, std::move(picture)));
}

void TEscherBStoreContainer::Release(TEscherBSERecord& picture) {
  // Only when the last reference goes and the picture belongs to this store is it extracted.
  if (picture.Release() && picture.Parent() == this) Extract(IndexOf(picture));
}

void TEscherBStoreContainer::Write(TEscherOutput& out) const {
  auto* self = const_cast<TEscherBStoreContainer*>(this);
  // The store's instance must equal its number of pictures, which may have changed since loading.
  self->SetInstance(Count());
  TEscherContainer::Write(out);
}

TEscherOPTRecord::TEscherOPTRecord(const TEscherHeader& header, std::vector<uint8_t> data)
    : TEscherDataRecord(header, std::move(data)) {
  Parse();
}

void TEscherOPTRecord::Parse() {
  // The instance is the number of 6-byte entries (id word, value cardinal) at the start of the
  // data.
  const size_t count = static_cast<size_t>(Instance());
  if (6 * count > data_.size()) RaiseXls(XlsMessage::EscherLoadError);
  properties_.clear();
  size_t complexSize = 0;
  for (size_t i = 0; i < count; ++i) {
    const Property property{Word(6 * i), Cardinal(6 * i + 2)};
    if (property.Id & kIsComplex) complexSize += property.Value;
    properties_.push_back(property);
  }
  // Complex properties' values add up the sizes of the trailing data, which must fit in what
  // follows the table; all the remaining bytes are kept as complex data.
  if (complexSize > data_.size() - 6 * count) RaiseXls(XlsMessage::EscherLoadError);
  complexData_.assign(data_.begin() + static_cast<std::ptrdiff_t>(6 * count), data_.end());
}

std::unique_ptr<TEscherOPTRecord> TEscherOPTRecord::Create(const std::vector<std::pair<uint16_t, uint32_t>>& properties) {
  std::vector<uint8_t> data(6 * properties.size());
  for (size_t i = 0; i < properties.size(); ++i) {
    zav::xls::SetWord(data.data(), 6 * i, properties[i].first);
    zav::xls::SetCardinal(data.data(), 6 * i + 2, properties[i].second);
  }
  // Builds a table of simple properties only, with no complex data.
  return std::make_unique<TEscherOPTRecord>(
      TEscherHeader::Make(3, static_cast<int>(properties.size()), EscherType::Opt), std::move(data));
}

void TEscherOPTRecord::LinkPictures(const TEscherBStoreContainer* store) {
  for (Property& property : properties_) {
    // Values are 1-based store indexes; an index the store lacks leaves the pointer null, and a
    // null store links nothing.
    if ((property.Id & kIsPicture) && !(property.Id & kIsComplex) && property.Value > 0 && store)
      property.Picture = store->ByIndex(static_cast<int>(property.Value));
  }
}

std::vector<TEscherBSERecord*> TEscherOPTRecord::Pictures() const {
  std::vector<TEscherBSERecord*> pictures;
  for (const Property& property : properties_)
    if (property.Picture) pictures.push_back(property.Picture);
  return pictures;
}

void TEscherOPTRecord::SetPicture(TEscherBSERecord* picture) {
  auto it = std::find_if(properties_.begin(), properties_.end(),
                         [](const Property& p) { return (p.Id & 0x3FFF) == kPictureProperty; });
  if (it == properties_.end()) {
    properties_.push_back({static_cast<uint16_t>(kPictureProperty | kIsPicture), 0});
    std::stable_sort(properties_.begin(), properties_.end(),
                     [](const Property& a, const Property& b) { return (a.Id & 0x3FFF) < (b.Id & 0x3FFF); });
    // Searched again because push_back and the sort invalidate the iterator.
    it = std::find_if(properties_.begin(), properties_.end(),
                      [](const Property& p) { return (p.Id & 0x3FFF) == kPictureProperty; });
  }
  // Flags are reset to a simple picture property even if the entry had the complex bit.
  it->Id = kPictureProperty | kIsPicture;
  it->Picture = picture;
  it->Value = picture ? static_cast<uint32_t>(picture->Index()) : 0;
  if (picture) picture->AddReference();
  SetInstance(static_cast<int>(properties_.size()));
  // Keeps data_ at table size plus complex data, the layout Write fills in place.
  data_.resize(6 * properties_.size() + complexData_.size());
}

// Clears links and values without touching the pictures' reference counts.
void TEscherOPTRecord::ForgetPictures() {
  for (Property& property : properties_) {
    if (!property.Picture) continue;
    property.Picture = nullptr;
    property.Value = 0;
  }
}

void TEscherOPTRecord::Write(TEscherOutput& out) const {
  auto* self = const_cast<TEscherOPTRecord*>(this);
  for (size_t i = 0; i < properties_.size(); ++i) {
    const Property& property = properties_[i];
    // A linked picture's current position is written, so store changes since linking are
    // reflected.
    const uint32_t value = property.Picture ? static_cast<uint32_t>(property.Picture->Index()) : property.Value;
    zav::xls::SetWord(self->data_.data(), 6 * i, property.Id);
    zav::xls::SetCardinal(self->data_.data(), 6 * i + 2, value);
  }
  std::copy(complexData_.begin(), complexData_.end(), self->data_.begin() + static_cast<std::ptrdiff_t>(6 * properties_.size()));
  TEscherDataRecord::Write(out);
}

// MD5 (RFC 1321).
namespace {

// Left-rotation amount for each of the 64 steps, four per round repeated.
constexpr uint32_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

constexpr std::array<uint32_t, 64> MakeSines() {
  // floor(abs(sin(i + 1)) * 2^32), as the RFC lists them.
  return {0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
          0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
          0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
          0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
          0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
          0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
          0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
          0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
}
constexpr std::array<uint32_t, 64> kSines = MakeSines();

// Every shift in kShifts lies between 4 and 23, so neither shift here reaches 32.
uint32_t RotateLeft(uint32_t value, uint32_t count) { return (value << count) | (value >> (32 - count)); }

}  // namespace

TMd5Stream::TMd5Stream() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

// One 64-byte block as 16 little-endian words, through four rounds of 16 steps, each with its own
// mixing function and word order g.
void TMd5Stream::Block(const uint8_t* block) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) m[i] = GetCardinal(block, 4 * static_cast<size_t>(i));
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t f, g;
    if (i < 16) f = (b & c) | (~b & d), g = i;
    else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
    else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
    else f = c ^ (b | ~d), g = (7 * i) % 16;
    const uint32_t next = d;
    d = c;
    c = b;
    b = b + RotateLeft(a + f + kSines[i] + m[g], kShifts[i]);
    a = next;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void TMd5Stream::Write(const uint8_t* bytes, size_t count) {
  // Bytes already waiting in the buffer from earlier writes; a full 64-byte buffer is hashed at
  // once.
  size_t used = length_ % 64;
  length_ += count;
  while (count > 0) {
    const size_t take = std::min(count, 64 - used);
    std::memcpy(buffer_.data() + used, bytes, take);
    used += take;
    bytes += take;
    count -= take;
    if (used == 64) {
      Block(buffer_.data());
      used = 0;
    }
  }
}

std::array<uint8_t, 16> TMd5Stream::Digest() {
  // The bit count is taken before padding so the padding is not counted.
  const uint64_t bits = length_ * 8;
  const uint8_t one = 0x80;
  Write(&one, 1);
  const uint8_t zero = 0;
  while (length_ % 64 != 56) Write(&zero, 1);
  uint8_t size[8];
  for (int i = 0; i < 8; ++i) size[i] = static_cast<uint8_t>(bits >> (8 * i));
  Write(size, 8);
  std::array<uint8_t, 16> digest;
  // The digest is the state in little-endian order; padding has changed the state, so further
  // calls or writes give a different result.
  for (int i = 0; i < 4; ++i) zav::xls::SetCardinal(digest.data(), 4 * static_cast<size_t>(i), state_[i]);
  return digest;
}

}  // namespace zav::xls
