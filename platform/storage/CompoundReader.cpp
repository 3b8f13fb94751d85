/*
 * Parses an in-memory compound-file image into a directory of entries whose streams are read on
 * demand. The constructor's order matters: the header fixes the sector size and count that every
 * later check uses, and the FAT is read before any chain is walked. The mini FAT and directory are
 * chains of that FAT, and the directory tree is linked before the root entry's mini stream is
 * located. All chain walks share one set of marks and a walk counter, and any inconsistency throws
 * through damaged.
 */
#include "CompoundReader.h"

#include <algorithm>
#include <cstring>

#include "CompoundFormat.h"
#include "StorageError.h"

namespace zav::storage {

using namespace format;

namespace {

uint64_t ceilDiv(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit; }

}  // namespace

bool CompoundReader::hasSignature(const uint8_t* data, size_t size) {
  return size >= kHeaderSize && std::equal(kSignature.begin(), kSignature.end(), data);
}

CompoundReader::CompoundReader(std::vector<uint8_t> image) : image_(std::move(image)) {
  if (!hasSignature(image_.data(), image_.size())) {
    throw StorageError(StorageError::Kind::NotCompoundFile, "Datele nu sunt un fisier compus.");
  }
  readHeader();
  readFat();
  readMiniFat();
  readDirectory();
  linkDirectoryTree();
  // The mini stream lives in the regular sectors named by the root entry.
  miniStreamSize_ = entries_[0].size;
  // Compared before rounding so that a huge declared size cannot wrap in ceilDiv.
  if (miniStreamSize_ > image_.size()) damaged("fluxul mic declarat este mai mare decat fisierul");
  const uint64_t miniSectors = ceilDiv(miniStreamSize_, sectorSize_);
  if (miniSectors > sectorCount_) damaged("fluxul mic declarat este mai mare decat fisierul");
  // The chain must be exactly as long as the mini stream needs: 3000 bytes in 512-byte sectors is
  // 6 sectors. A size of 0 gives an empty list without reading the start sector.
  miniStreamSectors_ = regularChain(entries_[0].startSector, miniSectors, true);
}

void CompoundReader::damaged(const std::string& what) {
  throw StorageError(StorageError::Kind::Damaged, "Fisierul compus este deteriorat: " + what + ".");
}

void CompoundReader::requireInImage(uint64_t offset, uint64_t length) const {
  // Written as a subtraction so offset + length is never computed and cannot overflow; a sector
  // that starts inside the image but is cut short fails when its full length is asked for.
  if (offset > image_.size() || length > image_.size() - offset) damaged("un sector se afla dupa sfarsitul fisierului");
}

void CompoundReader::readHeader() {
  const uint8_t* h = image_.data();
  majorVersion_ = readU16(h + header::kMajor);
  sectorShift_ = readU16(h + header::kSectorShift);
  if (readU16(h + header::kByteOrder) != kByteOrderMark) damaged("ordinea octetilor din antet este necunoscuta");
  if (!((majorVersion_ == 3 && sectorShift_ == 9) || (majorVersion_ == 4 && sectorShift_ == 12))) {
    damaged("versiunea sau marimea sectoarelor din antet nu este cunoscuta");
  }
  if (readU16(h + header::kMiniShift) != kMiniSectorShift || readU32(h + header::kMiniCutoff) != kMiniStreamCutoff) {
    damaged("marimea sectoarelor mici din antet nu este cea a formatului");
  }
  sectorSize_ = 1u << sectorShift_;
  // Counts sectors whose first byte lies inside the image, sector 0 starting one sector-size in: a
  // version 3 image of 1600 bytes gives ceil(1088 / 512) = 3, the last one partial.
  const uint64_t sectors = image_.size() > sectorSize_ ? ceilDiv(image_.size() - sectorSize_, sectorSize_) : 0;
  // Clamped so the count fits in 32 bits; the special values above kMaxRegularSector then always
  // fail the callers' bound checks.
  sectorCount_ = static_cast<uint32_t>(std::min<uint64_t>(sectors, kMaxRegularSector + 1ull));
}

std::vector<uint32_t> CompoundReader::collectFatSectors() const {
  const uint8_t* h = image_.data();
  const uint32_t fatCount = readU32(h + header::kFatSectorCount);
  if (fatCount > sectorCount_) damaged("tabela de alocare declarata este mai mare decat fisierul");
  std::vector<uint32_t> sectors;
  sectors.reserve(fatCount);
  for (size_t i = 0; i < kHeaderDifatEntries && sectors.size() < fatCount; ++i) {
    sectors.push_back(readU32(h + header::kDifat + 4 * i));
  }
  // The rest of the list continues in DIFAT sectors, each ending with the number of the next.
  const uint32_t perSector = sectorSize_ / 4 - 1;
  // Each DIFAT sector gives 127 numbers in version 3 and 1023 in version 4; seen marks visited
  // DIFAT sectors so a looping chain fails instead of running forever.
  std::vector<bool> seen(sectorCount_, false);
  uint32_t next = readU32(h + header::kFirstDifatSector);
  while (sectors.size() < fatCount) {
    if (next >= sectorCount_) damaged("lista sectoarelor tabelei de alocare este incompleta");
    if (seen[next]) damaged("lista sectoarelor tabelei de alocare se repeta la nesfarsit");
    seen[next] = true;
    requireInImage(sectorOffset(next), sectorSize_);
    const uint8_t* p = image_.data() + sectorOffset(next);
    for (uint32_t j = 0; j < perSector && sectors.size() < fatCount; ++j) sectors.push_back(readU32(p + 4 * j));
    next = readU32(p + 4 * perSector);
  }
  return sectors;
}

void CompoundReader::readFat() {
  const std::vector<uint32_t> fatSectors = collectFatSectors();
  // Two FAT sectors in version 3 give 256 entries; fat_ may be shorter or longer than
  // sectorCount_, which regularChain checks separately.
  const uint32_t perSector = sectorSize_ / 4;
  fat_.resize(static_cast<size_t>(fatSectors.size()) * perSector);
  for (size_t i = 0; i < fatSectors.size(); ++i) {
    if (fatSectors[i] >= sectorCount_) damaged("un sector al tabelei de alocare se afla in afara fisierului");
    requireInImage(sectorOffset(fatSectors[i]), sectorSize_);
    const uint8_t* p = image_.data() + sectorOffset(fatSectors[i]);
    for (uint32_t j = 0; j < perSector; ++j) fat_[i * perSector + j] = readU32(p + 4 * j);
  }
}

uint32_t CompoundReader::beginWalk() const {
  // A mark equal to the walk number means seen, and 0 never does; when the counter wraps, all
  // marks are cleared and numbering restarts at 1, so an old mark cannot match the new walk.
  if (++walk_ == 0) {
    std::fill(regularMarks_.begin(), regularMarks_.end(), 0);
    std::fill(miniMarks_.begin(), miniMarks_.end(), 0);
    walk_ = 1;
  }
  return walk_;
}

std::vector<uint32_t> CompoundReader::regularChain(uint32_t start, uint64_t count, bool countKnown) const {
  std::vector<uint32_t> chain;
  regularMarks_.resize(sectorCount_, 0);
  const uint32_t walk = beginWalk();
  uint32_t current = start;
  // With a known count the walk stops after exactly count sectors and an early end-of-chain is
  // damage; without one it ends at end-of-chain.
  while (!(countKnown && chain.size() == count)) {
    if (current == kEndOfChain && !countKnown) break;
    if (current == kEndOfChain) damaged("un lant de sectoare este mai scurt decat fluxul sau");
    // Free, FAT and DIFAT markers fail here too, being at least sectorCount_; the fat_ bound
    // covers sectors no FAT entry describes.
    if (current >= sectorCount_ || current >= fat_.size()) damaged("un lant de sectoare trimite in afara fisierului");
    if (regularMarks_[current] == walk) damaged("un lant de sectoare se repeta la nesfarsit");
    regularMarks_[current] = walk;
    chain.push_back(current);
    current = fat_[current];
  }
  return chain;
}

std::vector<uint32_t> CompoundReader::miniChain(uint32_t start, uint64_t count) const {
  // A mini sector is usable only if the mini FAT describes it and it lies inside the mini stream,
  // which holds ceil(3000 / 64) = 47 for a 3000-byte mini stream.
  const uint64_t limit = std::min<uint64_t>(miniFat_.size(), ceilDiv(miniStreamSize_, kMiniSectorSize));
  std::vector<uint32_t> chain;
  miniMarks_.resize(limit, 0);
  const uint32_t walk = beginWalk();
  uint32_t current = start;
  while (chain.size() < count) {
    if (current == kEndOfChain) damaged("un lant de sectoare mici este mai scurt decat fluxul sau");
    if (current >= limit) damaged("un lant de sectoare mici trimite in afara fluxului mic");
    if (miniMarks_[current] == walk) damaged("un lant de sectoare mici se repeta la nesfarsit");
    miniMarks_[current] = walk;
    chain.push_back(current);
    current = miniFat_[current];
  }
  return chain;
}

void CompoundReader::readMiniFat() {
  const uint32_t first = readU32(image_.data() + header::kFirstMiniFatSector);
  // Without a mini FAT, miniFat_ stays empty, so every stream below the cutoff later fails in
  // miniChain.
  if (first == kEndOfChain || first == kFreeSector) return;
  const uint32_t perSector = sectorSize_ / 4;
  for (uint32_t sector : regularChain(first, 0, false)) {
    requireInImage(sectorOffset(sector), sectorSize_);
    const uint8_t* p = image_.data() + sectorOffset(sector);
    for (uint32_t j = 0; j < perSector; ++j) miniFat_.push_back(readU32(p + 4 * j));
  }
}

void CompoundReader::readDirectory() {
  const std::vector<uint32_t> sectors = regularChain(readU32(image_.data() + header::kFirstDirSector), 0, false);
  if (sectors.empty()) damaged("directorul lipseste");
  const size_t perSector = sectorSize_ / kDirEntrySize;
  entries_.resize(sectors.size() * perSector);
  links_.resize(entries_.size());
  for (size_t s = 0; s < sectors.size(); ++s) {
    requireInImage(sectorOffset(sectors[s]), sectorSize_);
    for (size_t k = 0; k < perSector; ++k) {
      const uint8_t* p = image_.data() + sectorOffset(sectors[s]) + k * kDirEntrySize;
      Entry& e = entries_[s * perSector + k];
      e.type = p[entry::kType];
      // Links are kept even for unused entries so that siblingsInOrder can reject a link into one.
      links_[s * perSector + k] = {readU32(p + entry::kLeft), readU32(p + entry::kRight), readU32(p + entry::kChild)};
      if (e.type != kTypeStorage && e.type != kTypeStream && e.type != kTypeRoot) {
        e.type = kTypeUnused;
        continue;
      }
      const uint16_t nameBytes = readU16(p + entry::kNameLength);
      if (nameBytes > 64 || nameBytes % 2 != 0) damaged("un nume din director are o lungime nevalida");
      // Reads at most nameBytes / 2 - 1 units, leaving out the terminator: "Root Entry" has length
      // 22 and yields 10 units; a length of 0 gives an empty name.
      for (size_t u = 0; u + 1 < nameBytes / 2u; ++u) {
        const char16_t unit = readU16(p + entry::kName + 2 * u);
        if (unit == 0) break;
        e.name += unit;
      }
      e.startSector = readU32(p + entry::kStart);
      e.size = readU64(p + entry::kSize);
      if (majorVersion_ == 3) e.size &= 0xFFFFFFFFull;  // version 3 writers may leave junk above
    }
  }
}

std::vector<uint32_t> CompoundReader::siblingsInOrder(uint32_t first, std::vector<bool>& claimed) const {
  std::vector<uint32_t> ordered;
  std::vector<uint32_t> pending;
  uint32_t current = first;
  // An in-order walk with an explicit stack: go left as far as possible, visit, then go right, so
  // the result follows the tree's left-to-right order.
  while (current != kNoStream || !pending.empty()) {
    while (current != kNoStream) {
      if (current >= entries_.size()) damaged("directorul trimite la o intrare inexistenta");
      // claimed is shared across the whole directory, so an entry reached twice, by a cycle or
      // from two storages, is damage; the root is claimed in advance.
      if (claimed[current]) damaged("directorul contine un ciclu");
      if (entries_[current].type != kTypeStorage && entries_[current].type != kTypeStream) {
        damaged("directorul trimite la o intrare nefolosita");
      }
      claimed[current] = true;
      pending.push_back(current);
      current = links_[current].left;
    }
    current = pending.back();
    pending.pop_back();
    ordered.push_back(current);
    current = links_[current].right;
  }
  return ordered;
}

void CompoundReader::linkDirectoryTree() {
  if (entries_[0].type != kTypeRoot) damaged("intrarea radacina lipseste");
  std::vector<bool> claimed(entries_.size(), false);
  claimed[0] = true;
  // Storages still to list sit on an explicit stack, not in recursion; entries never reached stay
  // out of every children list.
  std::vector<uint32_t> storages{0};
  while (!storages.empty()) {
    const uint32_t storage = storages.back();
    storages.pop_back();
    entries_[storage].children = siblingsInOrder(links_[storage].child, claimed);
    for (uint32_t child : entries_[storage].children) {
      if (entries_[child].type == kTypeStorage) storages.push_back(child);
    }
  }
}

std::vector<uint8_t> CompoundReader::readStream(uint32_t id) const {
  const Entry& e = entries_[id];
  std::vector<uint8_t> data;
  // An empty stream needs no chain, so its start sector is never checked.
  if (e.size == 0) return data;
  if (e.size < kMiniStreamCutoff) {
    data.resize(e.size);
    const std::vector<uint32_t> chain = miniChain(e.startSector, ceilDiv(e.size, kMiniSectorSize));
    for (size_t k = 0; k < chain.size(); ++k) {
      // A mini sector's byte position is split into a sector of the mini stream's chain and an
      // offset: in version 3, mini sector 10 is byte 640, sector 1 of the chain at offset 128.
      const uint64_t position = static_cast<uint64_t>(chain[k]) * kMiniSectorSize;
      if ((position >> sectorShift_) >= miniStreamSectors_.size()) {
        damaged("un sector mic se afla dupa sfarsitul fluxului mic");
      }
      const uint64_t offset = sectorOffset(miniStreamSectors_[position >> sectorShift_]) + (position & (sectorSize_ - 1));
      // The last mini sector may be copied in part: a 100-byte stream copies 64 and then 36 bytes.
      const size_t length = static_cast<size_t>(std::min<uint64_t>(kMiniSectorSize, e.size - k * kMiniSectorSize));
      requireInImage(offset, length);
      std::memcpy(data.data() + k * kMiniSectorSize, image_.data() + offset, length);
    }
    return data;
  }
  // Compared before any rounding, so a size near 2^64 cannot wrap around to a small one.
  if (e.size > image_.size()) damaged("un flux declarat este mai mare decat fisierul");
  const uint64_t sectorsNeeded = ceilDiv(e.size, sectorSize_);
  if (sectorsNeeded > sectorCount_) damaged("un flux declarat este mai mare decat fisierul");
  const std::vector<uint32_t> chain = regularChain(e.startSector, sectorsNeeded, true);
  data.resize(e.size);
  for (size_t k = 0; k < chain.size(); ++k) {
    const uint64_t offset = sectorOffset(chain[k]);
    // A 5000-byte stream in version 3 takes 10 sectors, the last supplying 392 bytes.
    const size_t length = static_cast<size_t>(std::min<uint64_t>(sectorSize_, e.size - k * uint64_t{sectorSize_}));
    requireInImage(offset, length);
    std::memcpy(data.data() + k * sectorSize_, image_.data() + offset, length);
  }
  return data;
}

}  // namespace zav::storage
