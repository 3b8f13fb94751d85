/*
 * Lays out a CompoundTree as a version 3 compound file of 512-byte sectors in one buffer. Entries
 * are numbered breadth first and each storage's children are linked into a balanced red-black
 * tree; each stream goes either into the mini stream or into its own run of sectors. Every part
 * fills a consecutive run in a fixed order (FAT, DIFAT, mini FAT, directory, mini stream,
 * streams), so each chain points to the next sector. All sizes are settled before any byte is
 * written, and a file too large for the format throws TooLarge.
 */
#include "CompoundWriter.h"

#include <algorithm>
#include <cstring>

#include "CompoundFormat.h"
#include "EntryName.h"
#include "StorageError.h"

namespace zav::storage {

using namespace format;

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint32_t kIdsPerSector = kSectorSize / 4;
constexpr uint32_t kEntriesPerSector = kSectorSize / kDirEntrySize;

uint64_t ceilDiv(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit; }

[[noreturn]] void tooLarge() {
  throw StorageError(StorageError::Kind::TooLarge, "Fisierul compus depaseste marimea pe care o poate avea.");
}

/// One directory entry as it will be written.
struct DirEntry {
  uint32_t node = 0;
  uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
  uint8_t color = kBlack;
  uint32_t start = kEndOfChain;
  uint64_t size = 0;
};

/// Directory entries in a fixed order: the root, then each storage's children (sorted as the
/// format sorts siblings), breadth first.
std::vector<DirEntry> orderEntries(const CompoundTree& tree, std::vector<std::vector<uint32_t>>& sortedChildren) {
  // entries grows while the loop runs, so each storage added at one level is visited in turn;
  // streams have no children and add nothing.
  std::vector<DirEntry> entries{DirEntry{0}};
  sortedChildren.assign(tree.size(), {});
  for (size_t i = 0; i < entries.size(); ++i) {
    std::vector<uint32_t> children = tree.node(entries[i].node).children;
    std::sort(children.begin(), children.end(), [&](uint32_t a, uint32_t b) {
      return compareEntryNames(tree.node(a).name, tree.node(b).name) < 0;
    });
    for (uint32_t child : children) {
      // Indexed by tree node but holding directory entry numbers, which linkSiblingTrees links.
      sortedChildren[entries[i].node].push_back(static_cast<uint32_t>(entries.size()));
      entries.push_back(DirEntry{child});
    }
  }
  return entries;
}

/// Links sorted siblings [lo, hi) into a balanced search tree and returns its root. Nodes below
/// the last complete level are red, all others black, which keeps every path equally black.
uint32_t linkBalanced(std::vector<DirEntry>& entries, const std::vector<uint32_t>& siblings, size_t lo, size_t hi,
                      unsigned depth, unsigned completeLevels) {
  if (lo >= hi) return kNoStream;
  // The middle sibling roots each range: with 5 siblings and 2 complete levels, sibling 2 is the
  // black root, siblings 1 and 4 are black at depth 2, and siblings 0 and 3 are red at depth 3.
  const size_t middle = lo + (hi - lo) / 2;
  DirEntry& entry = entries[siblings[middle]];
  entry.color = depth > completeLevels ? kRed : kBlack;
  const uint32_t left = linkBalanced(entries, siblings, lo, middle, depth + 1, completeLevels);
  const uint32_t right = linkBalanced(entries, siblings, middle + 1, hi, depth + 1, completeLevels);
  entries[siblings[middle]].left = left;
  entries[siblings[middle]].right = right;
  return siblings[middle];
}

void linkSiblingTrees(std::vector<DirEntry>& entries, const std::vector<std::vector<uint32_t>>& sortedChildren) {
  for (DirEntry& entry : entries) {
    const std::vector<uint32_t>& siblings = sortedChildren[entry.node];
    if (siblings.empty()) continue;
    unsigned completeLevels = 0;  // floor(log2(n + 1))
    while ((size_t{2} << completeLevels) - 1 <= siblings.size()) ++completeLevels;
    const uint32_t root = linkBalanced(entries, siblings, 0, siblings.size(), 1, completeLevels);
    entry.child = root;
  }
}

/// Where every part of the file goes, in sectors.
struct Layout {
  uint32_t fatSectors = 0, difatSectors = 0, miniFatSectors = 0, dirSectors = 0, miniStreamSectors = 0;
  uint32_t streamSectors = 0;
  // The FAT starts at sector 0, so FAT sector i is sector i, which writeHeader and
  // writeDifatSectors rely on.
  uint32_t firstDifat() const { return fatSectors; }
  uint32_t firstMiniFat() const { return firstDifat() + difatSectors; }
  uint32_t firstDir() const { return firstMiniFat() + miniFatSectors; }
  uint32_t firstMiniStream() const { return firstDir() + dirSectors; }
  uint32_t firstStream() const { return firstMiniStream() + miniStreamSectors; }
  uint32_t total() const { return firstStream() + streamSectors; }
};

/// The FAT must cover itself and the DIFAT sectors that list it; grows both until they fit.
void sizeAllocationTables(Layout& layout) {
  // Repeats until stable, as the FAT must also count its own and the DIFAT's sectors: 128 other
  // sectors need 1 FAT sector, making 129, which need 2, making 130, which 2 still cover.
  for (;;) {
    const uint64_t fat = ceilDiv(layout.total(), kIdsPerSector);
    // The header lists 109 FAT sectors; each DIFAT sector lists 127 more, its last slot linking
    // the next.
    const uint64_t difat = fat > kHeaderDifatEntries ? ceilDiv(fat - kHeaderDifatEntries, kIdsPerSector - 1) : 0;
    if (fat == layout.fatSectors && difat == layout.difatSectors) return;
    layout.fatSectors = static_cast<uint32_t>(fat);
    layout.difatSectors = static_cast<uint32_t>(difat);
  }
}

void writeChain(std::vector<uint32_t>& table, uint32_t first, uint64_t count) {
  // First 5 and count 3 give 6, 7, then end of chain; a count of 0 writes nothing.
  for (uint64_t i = 0; i < count; ++i) table[first + i] = i + 1 < count ? static_cast<uint32_t>(first + i + 1) : kEndOfChain;
}

void writeDirEntry(uint8_t* p, const CompoundTree::Node& node, const DirEntry& entry) {
  for (size_t i = 0; i < node.name.size(); ++i) writeU16(p + entry::kName + 2 * i, node.name[i]);
  // Byte length including the terminator: "Root Entry" gives 22. The terminator and unwritten
  // fields stay zero from the buffer.
  writeU16(p + entry::kNameLength, static_cast<uint16_t>((node.name.size() + 1) * 2));
  p[entry::kType] = node.kind == CompoundTree::Kind::Root      ? kTypeRoot
                    : node.kind == CompoundTree::Kind::Storage ? kTypeStorage
                                                               : kTypeStream;
  p[entry::kColor] = entry.color;
  writeU32(p + entry::kLeft, entry.left);
  writeU32(p + entry::kRight, entry.right);
  writeU32(p + entry::kChild, entry.child);
  writeU32(p + entry::kStart, node.kind == CompoundTree::Kind::Storage ? 0 : entry.start);
  writeU64(p + entry::kSize, entry.size);
}

void writeUnusedDirEntry(uint8_t* p) {
  // The zero type byte left in the buffer marks the entry unused; only the links are set to none.
  writeU32(p + entry::kLeft, kNoStream);
  writeU32(p + entry::kRight, kNoStream);
  writeU32(p + entry::kChild, kNoStream);
}

void writeHeader(uint8_t* h, const Layout& layout, bool hasMiniFat) {
  std::copy(kSignature.begin(), kSignature.end(), h);
  writeU16(h + header::kMinor, kMinorVersion);
  writeU16(h + header::kMajor, 3);
  writeU16(h + header::kByteOrder, kByteOrderMark);
  writeU16(h + header::kSectorShift, 9);
  writeU16(h + header::kMiniShift, kMiniSectorShift);
  writeU32(h + header::kFatSectorCount, layout.fatSectors);
  writeU32(h + header::kFirstDirSector, layout.firstDir());
  writeU32(h + header::kMiniCutoff, kMiniStreamCutoff);
  writeU32(h + header::kFirstMiniFatSector, hasMiniFat ? layout.firstMiniFat() : kEndOfChain);
  writeU32(h + header::kMiniFatSectorCount, layout.miniFatSectors);
  writeU32(h + header::kFirstDifatSector, layout.difatSectors ? layout.firstDifat() : kEndOfChain);
  writeU32(h + header::kDifatSectorCount, layout.difatSectors);
  for (size_t i = 0; i < kHeaderDifatEntries; ++i) {
    // FAT sectors occupy sectors 0 onward, so entry i names sector i; the rest are free.
    writeU32(h + header::kDifat + 4 * i, i < layout.fatSectors ? static_cast<uint32_t>(i) : kFreeSector);
  }
}

void writeDifatSectors(uint8_t* out, const Layout& layout) {
  // DIFAT sectors continue after the 109 numbers the header holds.
  uint32_t fatIndex = kHeaderDifatEntries;
  for (uint32_t d = 0; d < layout.difatSectors; ++d) {
    uint8_t* p = out + (uint64_t{layout.firstDifat()} + d + 1) * kSectorSize;
    for (uint32_t j = 0; j < kIdsPerSector - 1; ++j, ++fatIndex) {
      writeU32(p + 4 * j, fatIndex < layout.fatSectors ? fatIndex : kFreeSector);
    }
    const bool last = d + 1 == layout.difatSectors;
    writeU32(p + 4 * (kIdsPerSector - 1), last ? kEndOfChain : layout.firstDifat() + d + 1);
  }
}

void writeIds(uint8_t* p, const std::vector<uint32_t>& ids) {
  for (size_t i = 0; i < ids.size(); ++i) writeU32(p + 4 * i, ids[i]);
}

}  // namespace

std::vector<uint8_t> writeCompoundFile(const CompoundTree& tree) {
  std::vector<std::vector<uint32_t>> sortedChildren;
  std::vector<DirEntry> entries = orderEntries(tree, sortedChildren);
  linkSiblingTrees(entries, sortedChildren);

  // Small streams go into the mini stream, large ones into sectors of their own.
  Layout layout;
  std::vector<uint32_t> miniFat;
  uint64_t streamSectors = 0;
  for (DirEntry& entry : entries) {
    const CompoundTree::Node& node = tree.node(entry.node);
    if (node.kind != CompoundTree::Kind::Stream || node.data.empty()) continue;
    // A version 3 reader keeps only the low 32 bits of a size.
    if (node.data.size() > 0xFFFFFFFFull) tooLarge();
    entry.size = node.data.size();
    if (entry.size < kMiniStreamCutoff) {
      const uint64_t count = ceilDiv(entry.size, kMiniSectorSize);
      // Mini sectors are handed out consecutively: a 100-byte stream after 3 taken mini sectors
      // gets 3 and 4.
      entry.start = static_cast<uint32_t>(miniFat.size());
      miniFat.resize(miniFat.size() + count);
      writeChain(miniFat, entry.start, count);
    } else {
      entry.start = static_cast<uint32_t>(streamSectors);  // relative for now
      streamSectors += ceilDiv(entry.size, kSectorSize);
    }
  }
  // Checked before the 32-bit casts below.
  if (streamSectors > kMaxRegularSector) tooLarge();
  const uint64_t miniStreamBytes = uint64_t{miniFat.size()} * kMiniSectorSize;
  layout.miniFatSectors = static_cast<uint32_t>(ceilDiv(miniFat.size(), kIdsPerSector));
  layout.dirSectors = static_cast<uint32_t>(ceilDiv(entries.size(), kEntriesPerSector));
  layout.miniStreamSectors = static_cast<uint32_t>(ceilDiv(miniStreamBytes, kSectorSize));
  layout.streamSectors = static_cast<uint32_t>(streamSectors);
  sizeAllocationTables(layout);
  // Checked again after sizing, since the FAT and DIFAT add sectors.
  if (layout.total() > kMaxRegularSector) tooLarge();

  std::vector<uint32_t> fat(uint64_t{layout.fatSectors} * kIdsPerSector, kFreeSector);
  std::fill_n(fat.begin(), layout.fatSectors, kFatSector);
  std::fill_n(fat.begin() + layout.firstDifat(), layout.difatSectors, kDifatSector);
  writeChain(fat, layout.firstMiniFat(), layout.miniFatSectors);
  writeChain(fat, layout.firstDir(), layout.dirSectors);
  writeChain(fat, layout.firstMiniStream(), layout.miniStreamSectors);
  // With no small streams the root has no sectors and size 0.
  entries[0].start = layout.miniStreamSectors ? layout.firstMiniStream() : kEndOfChain;
  entries[0].size = miniStreamBytes;
  for (DirEntry& entry : entries) {
    // The root is skipped by number because its mini-stream size may reach the cutoff; storages
    // and empty streams have size 0.
    if (entry.size < kMiniStreamCutoff || entry.node == 0) continue;
    // Turns the relative start into a sector number now that the stream area's first sector is
    // known.
    entry.start += layout.firstStream();
    writeChain(fat, entry.start, ceilDiv(entry.size, kSectorSize));
  }

  // One extra slot in front holds the header, so sector id lies at (id + 1) * 512.
  std::vector<uint8_t> out((uint64_t{layout.total()} + 1) * kSectorSize, 0);
  auto sector = [&](uint32_t id) { return out.data() + (uint64_t{id} + 1) * kSectorSize; };
  writeHeader(out.data(), layout, !miniFat.empty());
  writeIds(sector(0), fat);
  writeDifatSectors(out.data(), layout);
  std::vector<uint32_t> miniFatPadded = miniFat;
  // Padding keeps the last mini FAT sector's unused numbers free.
  miniFatPadded.resize(uint64_t{layout.miniFatSectors} * kIdsPerSector, kFreeSector);
  if (layout.miniFatSectors) writeIds(sector(layout.firstMiniFat()), miniFatPadded);
  for (size_t i = 0; i < uint64_t{layout.dirSectors} * kEntriesPerSector; ++i) {
    uint8_t* p = sector(layout.firstDir()) + i * kDirEntrySize;
    if (i < entries.size()) {
      writeDirEntry(p, tree.node(entries[i].node), entries[i]);
    } else {
      writeUnusedDirEntry(p);
    }
  }
  for (const DirEntry& entry : entries) {
    // The root's mini stream is filled from the small streams themselves, so the root is not
    // copied.
    if (entry.node == 0 || entry.size == 0) continue;
    const std::vector<uint8_t>& data = tree.node(entry.node).data;
    uint8_t* target = entry.size < kMiniStreamCutoff
                          ? sector(layout.firstMiniStream()) + uint64_t{entry.start} * kMiniSectorSize
                          : sector(entry.start);
    // One copy suffices because each stream's sectors or mini sectors are consecutive.
    std::memcpy(target, data.data(), data.size());
  }
  return out;
}

}  // namespace zav::storage
