// Feeds arbitrary bytes to the compound-file reader: it must either raise StorageError or give a
// tree whose every stream reads; a readable tree must survive a copy through the writer unchanged.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CompoundFile.h"
#include "StorageError.h"

namespace {

using zav::storage::CompoundFile;
using zav::storage::ElementKind;
using zav::storage::Storage;
using zav::storage::StorageError;

/// Every stream of a file in walk order: its path of names and its bytes.
using Contents = std::vector<std::pair<std::u16string, std::vector<uint8_t>>>;

Contents readAll(const CompoundFile& file) {
  Contents contents;
  std::vector<std::pair<Storage, std::u16string>> pending{{file.root(), u""}};
  while (!pending.empty()) {
    auto [storage, path] = pending.back();
    pending.pop_back();
    for (const auto& element : storage.elements()) {
      const std::u16string childPath = path + u"/" + element.name;
      if (element.kind == ElementKind::Storage) {
        pending.emplace_back(storage.openStorage(element.name), childPath);
        contents.emplace_back(childPath, std::vector<uint8_t>{});
        continue;
      }
      auto stream = storage.openStream(element.name);
      std::vector<uint8_t> bytes(stream.size());
      if (stream.read(bytes.data(), bytes.size()) != bytes.size()) __builtin_trap();
      contents.emplace_back(childPath, std::move(bytes));
    }
  }
  return contents;
}

/// Copies the readable file into a created one (storages and streams by name).
void copyTree(const Storage& from, Storage to) {
  for (const auto& element : from.elements()) {
    if (element.kind == ElementKind::Storage) {
      copyTree(from.openStorage(element.name), to.createStorage(element.name));
    } else {
      auto in = from.openStream(element.name);
      std::vector<uint8_t> bytes(in.size());
      in.read(bytes.data(), bytes.size());
      to.createStream(element.name).write(bytes.data(), bytes.size());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Contents original;
  CompoundFile copy = CompoundFile::create();
  try {
    const CompoundFile file = CompoundFile::openMemory(std::vector<uint8_t>(data, data + size));
    original = readAll(file);
    copyTree(file.root(), copy.root());
  } catch (const StorageError&) {
    return 0;  // damaged input, or names the writer cannot hold again
  }
  // The copy's streams are listed in the format's order; so are the original's only when its
  // tree was sorted, so compare as sets of (path, bytes).
  Contents reread = readAll(CompoundFile::openMemory(copy.toBytes()));
  std::sort(original.begin(), original.end());
  std::sort(reread.begin(), reread.end());
  if (original != reread) __builtin_trap();
  return 0;
}
