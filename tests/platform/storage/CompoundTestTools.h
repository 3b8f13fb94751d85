/*
 * Supplies the shared pieces of the compound-file tests: reproducible byte patterns, a UTF-8 to
 * UTF-16 converter for names, and Tree, a map from slash-joined paths to contents. build turns a
 * Tree into a created file, and readBack turns a file back into a Tree, so tests compare whole
 * trees. The external readers are run as shell commands through run and quoted, and their output
 * is parsed into the same Tree shape. versionFourFile writes a 4096-byte-sector file byte by byte,
 * independently of the writer.
 */
#pragma once
// Helpers of the compound-file tests: a tree of paths and contents, building a file from it and
// reading one back through our reader and through the independent readers (olefile and gsf).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CompoundFile.h"
#include "CompoundFormat.h"
#include "EntryName.h"
#include "StorageError.h"

namespace zav::test::cfb {

using Bytes = std::vector<uint8_t>;
/// Paths joined with "/" (UTF-8) to a stream's bytes, or to nullopt for a storage.
using Tree = std::map<std::string, std::optional<Bytes>>;

// Each byte is the top 8 bits of a 32-bit linear congruential state that wraps modulo 2^32,
// starting from a value derived from seed. So the same size and seed give the same bytes on every
// run.
inline Bytes pattern(size_t size, unsigned seed) {
  Bytes bytes(size);
  uint32_t state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

// Decodes UTF-8 by the lead byte: 0xF0 and up starts four bytes, 0xE0 three, 0xC0 two, and
// anything lower is taken as one byte. Each continuation byte adds its low six bits.
inline std::u16string wide(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t code = c;
    int extra = 0;
    if (c >= 0xF0) code = c & 0x07, extra = 3;
    else if (c >= 0xE0) code = c & 0x0F, extra = 2;
    else if (c >= 0xC0) code = c & 0x1F, extra = 1;
    // For example, ș is the bytes C8 99: 0xC8 & 0x1F = 0x08, then (0x08 << 6) | 0x19 = 0x219.
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    // Code points past 0xFFFF become surrogate pairs. For U+1F600, subtracting 0x10000 gives
    // 0xF600, which yields 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
  }
  return out;
}

/// Builds a created compound file holding the tree (parents are created as they are met).
inline storage::CompoundFile build(const Tree& tree) {
  auto file = storage::CompoundFile::create();
  for (const auto& [path, content] : tree) {
    // Each path starts again from the root and walks down its storages.
    storage::Storage parent = file.root();
    std::string rest = path;
    // Each pass takes the text before the first slash as a storage name and erases it along with
    // the slash. For Macro/VBA/Modul the loop visits Macro and VBA and leaves rest as Modul.
    for (size_t slash; (slash = rest.find('/')) != std::string::npos; rest.erase(0, slash + 1)) {
      const std::u16string name = wide(rest.substr(0, slash));
      try {
        // Opening first and creating only on StorageError lets a parent be met many times, whether
        // it is listed in the tree or only implied by a deeper path.
        parent = parent.openStorage(name);
      } catch (const storage::StorageError&) {
        parent = parent.createStorage(name);
      }
    }
    if (!content) {
      try {
        // A storage already created as another path's parent is opened rather than created again,
        // which would be refused as a duplicate.
        parent.openStorage(wide(rest));
      } catch (const storage::StorageError&) {
        parent.createStorage(wide(rest));
      }
      continue;
    }
    // Streams are created directly, so two stream paths differing only in case would throw
    // AlreadyExists.
    storage::Stream stream = parent.createStream(wide(rest));
    stream.write(content->data(), content->size());
  }
  return file;
}

// Walks storages depth first, recording each storage as nullopt under its path, then its children
// with that path and a slash as prefix.
inline void readInto(const storage::Storage& storage, const std::string& prefix, Tree& tree) {
  for (const storage::Element& element : storage.elements()) {
    const std::string path = prefix + storage::toUtf8(element.name);
    if (element.kind == storage::ElementKind::Storage) {
      tree[path] = std::nullopt;
      readInto(storage.openStorage(element.name), path + "/", tree);
    } else {
      storage::Stream stream = storage.openStream(element.name);
      Bytes bytes(stream.size());
      // Each stream is read whole and must deliver as many bytes as its size, and the size listed
      // among the storage's elements must agree.
      EXPECT_EQ(stream.read(bytes.data(), bytes.size()), bytes.size());
      EXPECT_EQ(element.size, bytes.size());
      tree[path] = std::move(bytes);
    }
  }
}

/// The whole tree as our reader sees it (every stream read, so every chain checked).
inline Tree readBack(const storage::CompoundFile& file) {
  Tree tree;
  readInto(file.root(), "", tree);
  return tree;
}

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, since the iterators meet at once.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct CommandResult {
  // Stays -1 when the shell could not be started.
  int status = -1;
  std::string output;
};

/// Runs a shell command and collects its standard output (binary safe).
inline CommandResult run(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  // Appending with the read count keeps null bytes, which stream contents printed by gsf cat may
  // hold.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  // pclose returns the wait status, which is 0 only when the command exited with 0.
  result.status = ::pclose(pipe);
  return result;
}

inline std::string quoted(const std::string& text) {
  std::string out = "'";
  // Each single quote becomes '\'' (close the quoted text, add an escaped quote, reopen), so it's
  // turns into 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

/// The tree as Debian's olefile reads it, strictly: any defect it calls incorrect fails.
inline Tree readWithOlefile(const std::filesystem::path& file, const std::filesystem::path& workDir) {
  const auto script = workDir / "dump.py";
  // The script prints one line per entry: D and the path for a storage, or F, the path and an
  // index for a stream. It writes each stream's bytes to <index>.bin in the folder given as its
  // second argument.
  std::ofstream(script) << R"(import os, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
for i, entry in enumerate(ole.listdir(streams=True, storages=True)):
    path = '/'.join(entry)
    if ole.get_type(entry) == olefile.STGTY_STORAGE:
        print('D\t' + path)
    else:
        with open(os.path.join(sys.argv[2], '%d.bin' % i), 'wb') as f:
            f.write(ole.openstream(entry).read())
        print('F\t%s\t%d' % (path, i))
)";
  const auto out = workDir / "olefile-out";
  std::filesystem::create_directories(out);
  // PYTHONIOENCODING makes non-ASCII names print as UTF-8, matching the Tree keys. Error output is
  // merged so that a failing status shows why.
  const CommandResult result = run("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + quoted(script.string()) + " " +
                                   quoted(file.string()) + " " + quoted(out.string()) + " 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  Tree tree;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string kind, path, index;
    std::getline(fields, kind, '\t');
    std::getline(fields, path, '\t');
    std::getline(fields, index, '\t');
    // Lines of any other kind, such as messages from the merged error output, are ignored.
    if (kind == "D") tree[path] = std::nullopt;
    else if (kind == "F") tree[path] = readFile(out / (index + ".bin"));
  }
  return tree;
}

/// The tree as libgsf's gsf command lists it, each stream's bytes taken with "gsf cat".
inline Tree readWithGsf(const std::filesystem::path& file) {
  const CommandResult list = run("gsf list " + quoted(file.string()) + " 2>&1");
  EXPECT_EQ(list.status, 0) << list.output;
  Tree tree;
  std::istringstream lines(list.output);
  std::string line;
  std::getline(lines, line);  // "<file>:"
  while (std::getline(lines, line)) {
    // Lines of gsf list are read by fixed columns: the first character is d for a storage, the
    // size sits in columns 22 to 33, and the path starts at column 35.
    if (line.size() < 36) continue;
    const std::string path = line.substr(35);
    // gsf lists the root as *root*, which is not part of a Tree.
    if (path == "*root*") continue;
    if (line[0] == 'd') {
      tree[path] = std::nullopt;
      continue;
    }
    // The error output of gsf cat is not merged here, so the captured output holds only the
    // stream's bytes.
    const CommandResult cat = run("gsf cat " + quoted(file.string()) + " " + quoted(path));
    EXPECT_EQ(cat.status, 0) << path;
    tree[path] = Bytes(cat.output.begin(), cat.output.end());
    // The size gsf lists must match the number of bytes it printed.
    EXPECT_EQ(std::stoull(line.substr(22, 12)), tree[path]->size()) << line;
  }
  return tree;
}

/// A version 4 file (4096-byte sectors) laid out by hand: FAT in sector 0, directory in sector 1,
/// mini FAT in sector 2, mini stream in sector 3, a large stream from sector 4.
inline Bytes versionFourFile(const Bytes& small, const Bytes& nested, const Bytes& large) {
  // Sector ids map to file offsets as (id + 1) * 4096, because the header takes the first sector's
  // room. The file holds the header, sectors 0 to 3 and the large stream's sectors, so a
  // 10000-byte large stream needs 3 sectors and a file of 8 * 4096 bytes.
  constexpr uint32_t size = 4096;
  const uint32_t largeSectors = static_cast<uint32_t>((large.size() + size - 1) / size);
  Bytes file((5 + largeSectors) * size, 0);
  uint8_t* h = file.data();
  std::copy(storage::format::kSignature.begin(), storage::format::kSignature.end(), h);
  storage::format::writeU16(h + storage::format::header::kMinor, 0x3E);
  // Version 4 with sector shift 12 gives 4096-byte sectors, while mini sectors stay at 2^6 = 64
  // bytes.
  storage::format::writeU16(h + storage::format::header::kMajor, 4);
  storage::format::writeU16(h + storage::format::header::kByteOrder, 0xFFFE);
  storage::format::writeU16(h + storage::format::header::kSectorShift, 12);
  storage::format::writeU16(h + storage::format::header::kMiniShift, 6);
  storage::format::writeU32(h + storage::format::header::kDirSectorCount, 1);
  storage::format::writeU32(h + storage::format::header::kFatSectorCount, 1);
  storage::format::writeU32(h + storage::format::header::kFirstDirSector, 1);
  storage::format::writeU32(h + storage::format::header::kMiniCutoff, 4096);
  storage::format::writeU32(h + storage::format::header::kFirstMiniFatSector, 2);
  storage::format::writeU32(h + storage::format::header::kMiniFatSectorCount, 1);
  storage::format::writeU32(h + storage::format::header::kFirstDifatSector, storage::format::kEndOfChain);
  // The header's DIFAT lists sector 0 as the only FAT sector and marks the other 108 slots free.
  for (int i = 0; i < 109; ++i) storage::format::writeU32(h + storage::format::header::kDifat + 4 * i, i == 0 ? 0 : storage::format::kFreeSector);
  auto sector = [&](uint32_t id) { return file.data() + (id + 1) * size; };
  // FAT.
  for (uint32_t i = 0; i < size / 4; ++i) storage::format::writeU32(sector(0) + 4 * i, storage::format::kFreeSector);
  // Sector 0 is marked as the FAT itself, and the directory, mini FAT and mini stream are
  // one-sector chains.
  storage::format::writeU32(sector(0), storage::format::kFatSector);
  for (uint32_t id : {1u, 2u, 3u}) storage::format::writeU32(sector(0) + 4 * id, storage::format::kEndOfChain);
  for (uint32_t k = 0; k < largeSectors; ++k) {
    // The large stream runs from sector 4 on, each entry pointing to the next: for three sectors,
    // 4 points to 5, 5 to 6, and 6 ends.
    storage::format::writeU32(sector(0) + 4 * (4 + k), k + 1 < largeSectors ? 5 + k : storage::format::kEndOfChain);
  }
  // Mini FAT: the small stream in mini sectors 0.., the nested one right after it.
  const uint32_t smallMini = static_cast<uint32_t>((small.size() + 63) / 64);
  const uint32_t nestedMini = static_cast<uint32_t>((nested.size() + 63) / 64);
  for (uint32_t i = 0; i < size / 4; ++i) storage::format::writeU32(sector(2) + 4 * i, storage::format::kFreeSector);
  for (uint32_t k = 0; k < smallMini + nestedMini; ++k) {
    // With small at 100 bytes and nested at 70, each takes two mini sectors: 0 points to 1, 1
    // ends, 2 points to 3, and 3 ends.
    const bool last = k + 1 == smallMini || k + 1 == smallMini + nestedMini;
    storage::format::writeU32(sector(2) + 4 * k, last ? storage::format::kEndOfChain : k + 1);
  }
  // small and nested together must fit the one mini-stream sector of 64 mini sectors, and large
  // must reach the 4096-byte cutoff so readers look for it in regular sectors.
  std::copy(small.begin(), small.end(), sector(3));
  std::copy(nested.begin(), nested.end(), sector(3) + smallMini * 64);
  std::copy(large.begin(), large.end(), sector(4));
  // Directory: the root's children "Mic" < "Sub" < "Mare" (shorter names first) as a tree under
  // "Sub"; "Interior" inside "Sub".
  struct E {
    const char16_t* name;
    uint8_t type;
    uint32_t left, right, child, start;
    uint64_t length;
  };
  // Root Entry (type 5) holds the mini stream from sector 3, with its length in whole mini
  // sectors, and its child is Sub. Sub (type 1) has Mic to its left, Mare to its right and
  // Interior as its child. Type 2 entries are streams, and Mic and Interior start in mini sectors.
  const E entries[] = {
      {u"Root Entry", 5, storage::format::kNoStream, storage::format::kNoStream, 2, 3, uint64_t{(smallMini + nestedMini) * 64u}},
      {u"Mic", 2, storage::format::kNoStream, storage::format::kNoStream, storage::format::kNoStream, 0, small.size()},
      {u"Sub", 1, 1, 3, 4, 0, 0},
      {u"Mare", 2, storage::format::kNoStream, storage::format::kNoStream, storage::format::kNoStream, 4, large.size()},
      {u"Interior", 2, storage::format::kNoStream, storage::format::kNoStream, storage::format::kNoStream, smallMini, nested.size()},
  };
  // All 32 entries of the sector get kNoStream links, so unused entries do not point at entry 0;
  // only the first five receive names and contents.
  for (uint32_t i = 0; i < size / 128; ++i) {
    uint8_t* p = sector(1) + i * 128;
    storage::format::writeU32(p + storage::format::entry::kLeft, storage::format::kNoStream);
    storage::format::writeU32(p + storage::format::entry::kRight, storage::format::kNoStream);
    storage::format::writeU32(p + storage::format::entry::kChild, storage::format::kNoStream);
    if (i >= std::size(entries)) continue;
    const E& e = entries[i];
    const std::u16string name = e.name;
    for (size_t u = 0; u < name.size(); ++u) storage::format::writeU16(p + 2 * u, name[u]);
    // The length counts bytes including the terminating null, so Sub is stored as 8.
    storage::format::writeU16(p + storage::format::entry::kNameLength, static_cast<uint16_t>(2 * (name.size() + 1)));
    p[storage::format::entry::kType] = e.type;
    // All entries are black, and Sub with one black child on each side keeps equal black heights.
    p[storage::format::entry::kColor] = storage::format::kBlack;
    storage::format::writeU32(p + storage::format::entry::kLeft, e.left);
    storage::format::writeU32(p + storage::format::entry::kRight, e.right);
    storage::format::writeU32(p + storage::format::entry::kChild, e.child);
    storage::format::writeU32(p + storage::format::entry::kStart, e.start);
    storage::format::writeU64(p + storage::format::entry::kSize, e.length);
  }
  return file;
}

}  // namespace zav::test::cfb
