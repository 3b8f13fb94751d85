/*
 * Gives handles on the storages and streams of a compound file that is either read from bytes or
 * built in memory. All handles of one file share one CompoundFileState: when it holds a reader the
 * file is read-only and lookups go through the reader, otherwise handles edit the CompoundTree,
 * which toBytes and writeFile serialise. A stream opened for reading keeps its own copy of the
 * content, while a created stream writes straight into its tree node. Child lookups in a read file
 * go through an index built for each storage on its first search.
 */
#include "CompoundFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <unordered_map>

#include "CompoundFormat.h"
#include "CompoundReader.h"
#include "CompoundTree.h"
#include "CompoundWriter.h"
#include "EntryName.h"
#include "StorageError.h"

namespace zav::storage {

/// What the handles of one compound file share: the checked file when opened for reading, the
/// tree being built when created.
struct CompoundFileState {
  // Set only for an opened file; whether it is set decides, for every handle, whether the file is
  // read or built.
  std::unique_ptr<CompoundReader> reader;
  // Used only when the file is created; root() takes node 0 as the root in either mode.
  CompoundTree tree;
  /// Children of the opened file's storages by kind and name key, made when a storage is first
  /// searched: the first child of each key in the directory's order.
  std::unordered_map<uint32_t, std::unordered_map<std::u16string, uint32_t>> childIndex;
};

namespace {

[[noreturn]] void notFound(std::u16string_view name) {
  throw StorageError(StorageError::Kind::NotFound, "Elementul \"" + toUtf8(name) + "\" nu exista in fisierul compus.");
}

void requireWritable(const CompoundFileState& state) {
  if (state.reader) {
    throw StorageError(StorageError::Kind::InvalidOperation, "Fisierul compus este deschis numai pentru citire.");
  }
}

// Every type other than a stream, the root included, is reported as a storage.
ElementKind kindOfType(uint8_t type) { return type == format::kTypeStream ? ElementKind::Stream : ElementKind::Storage; }

std::string pathText(const std::filesystem::path& path) { return path.string(); }

}  // namespace

// ---- Stream ----

Stream::Stream(std::shared_ptr<CompoundFileState> file, uint32_t node, std::vector<uint8_t> readContent)
    : file_(std::move(file)), node_(node), readContent_(std::move(readContent)) {}

const std::vector<uint8_t>& Stream::bytes() const {
  // A read stream returns the copy made when it was opened; a created stream returns its node's
  // data, so writes show at once.
  return file_->reader ? readContent_ : file_->tree.node(node_).data;
}

uint64_t Stream::size() const { return bytes().size(); }

size_t Stream::read(void* destination, size_t count) {
  const std::vector<uint8_t>& data = bytes();
  // A position at or past the end, which seek allows, reads nothing.
  if (position_ >= data.size() || count == 0) return 0;
  // With 10 bytes, position 8 and count 5, two bytes are copied and the position becomes 10.
  const size_t length = static_cast<size_t>(std::min<uint64_t>(count, data.size() - position_));
  std::memcpy(destination, data.data() + position_, length);
  position_ += length;
  return length;
}

size_t Stream::write(const void* source, size_t count) {
  requireWritable(*file_);
  if (count == 0) return 0;
  std::vector<uint8_t>& data = file_->tree.node(node_).data;
  // A stream holds at most 0xFFFFFFFF bytes; the check comes before any change, so a refused write
  // leaves the stream as it was.
  if (position_ + count > 0xFFFFFFFFull) {
    throw StorageError(StorageError::Kind::TooLarge, "Fluxul depaseste marimea pe care o poate avea.");
  }
  // Writing past the end grows the data, and resize fills any gap left by an earlier seek with
  // zero bytes.
  if (position_ + count > data.size()) data.resize(position_ + count);
  std::memcpy(data.data() + position_, source, count);
  position_ += count;
  return count;
}

uint64_t Stream::seek(int64_t offset, SeekOrigin origin) {
  // Refuses any value outside the three named origins, such as one cast from an integer.
  if (origin != SeekOrigin::Begin && origin != SeekOrigin::Current && origin != SeekOrigin::End) {
    throw StorageError(StorageError::Kind::InvalidOperation, "Originea ceruta pentru pozitia in flux nu exista.");
  }
  const int64_t base = origin == SeekOrigin::Begin     ? 0
                       : origin == SeekOrigin::Current ? static_cast<int64_t>(position_)
                                                       : static_cast<int64_t>(size());
  // Only a position before the start is refused; one past the end is accepted, so End with offset
  // 4 on a 10-byte stream gives 14.
  if (offset < -base) {
    throw StorageError(StorageError::Kind::InvalidOperation, "Pozitia ceruta se afla inaintea inceputului fluxului.");
  }
  position_ = static_cast<uint64_t>(base + offset);
  return position_;
}

// ---- Storage ----

std::u16string Storage::name() const {
  return file_->reader ? file_->reader->entry(node_).name : file_->tree.node(node_).name;
}

std::vector<Element> Storage::elements() const {
  std::vector<Element> list;
  if (file_->reader) {
    // Children are listed in the directory's order; streams report their size from the entry and
    // storages report 0.
    for (uint32_t child : file_->reader->entry(node_).children) {
      const CompoundReader::Entry& e = file_->reader->entry(child);
      const ElementKind kind = kindOfType(e.type);
      list.push_back(Element{e.name, kind, kind == ElementKind::Stream ? e.size : 0});
    }
    return list;
  }
  for (uint32_t child : file_->tree.node(node_).children) {
    const CompoundTree::Node& n = file_->tree.node(child);
    const bool stream = n.kind == CompoundTree::Kind::Stream;
    list.push_back(Element{n.name, stream ? ElementKind::Stream : ElementKind::Storage, n.data.size()});
  }
  // A built storage's children are sorted by compareEntryNames; the sort is stable, so names that
  // compare equal keep their insertion order.
  std::stable_sort(list.begin(), list.end(),
                   [](const Element& a, const Element& b) { return compareEntryNames(a.name, b.name) < 0; });
  return list;
}

namespace {

std::u16string childKey(ElementKind kind, std::u16string_view name) {
  // The kind goes in front as one char16_t, so a stream and a storage with the same name key get
  // different keys.
  return static_cast<char16_t>(kind) + entryNameKey(name);
}

}  // namespace

uint32_t Storage::findChild(std::u16string_view name, ElementKind kind) const {
  if (file_->reader) {
    // The index for this storage is made on its first search only; later searches reuse it.
    auto [index, made] = file_->childIndex.try_emplace(node_);
    if (made) {
      for (uint32_t child : file_->reader->entry(node_).children) {
        const CompoundReader::Entry& e = file_->reader->entry(child);
        // try_emplace keeps the first child with each key, so a later duplicate in the directory
        // is never found.
        index->second.try_emplace(childKey(kindOfType(e.type), e.name), child);
      }
    }
    const auto found = index->second.find(childKey(kind, name));
    if (found == index->second.end()) notFound(name);
    return found->second;
  }
  const std::optional<uint32_t> child = file_->tree.find(node_, name);
  const bool isStream = child && file_->tree.node(*child).kind == CompoundTree::Kind::Stream;
  // A child of the wrong kind is reported as not found, the same as a missing one.
  if (!child || isStream != (kind == ElementKind::Stream)) notFound(name);
  return *child;
}

Storage Storage::openStorage(std::u16string_view name) const {
  return Storage(file_, findChild(name, ElementKind::Storage));
}

Stream Storage::openStream(std::u16string_view name) const {
  const uint32_t child = findChild(name, ElementKind::Stream);
  std::vector<uint8_t> content;
  // A read file's stream content is read here once and kept by the Stream; a created file's
  // streams keep none and use the tree.
  if (file_->reader) content = file_->reader->readStream(child);
  return Stream(file_, child, std::move(content));
}

Storage Storage::createStorage(std::u16string_view name) {
  requireWritable(*file_);
  // Refused on a read file before the tree is touched.
  return Storage(file_, file_->tree.add(node_, name, CompoundTree::Kind::Storage));
}

Stream Storage::createStream(std::u16string_view name) {
  requireWritable(*file_);
  return Stream(file_, file_->tree.add(node_, name, CompoundTree::Kind::Stream), {});
}

// ---- CompoundFile ----

bool CompoundFile::isCompoundFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  uint8_t header[format::kHeaderSize];
  // A file that cannot be opened or is shorter than the header is not a compound file.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  return CompoundReader::hasSignature(header, sizeof header);
}

CompoundFile CompoundFile::open(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  // The whole file is read into memory; a failed open, size or read leaves the stream failed and
  // is reported as Io below.
  if (in) {
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length >= 0) {
      bytes.resize(static_cast<size_t>(length));
      in.read(reinterpret_cast<char*>(bytes.data()), length);
    }
  }
  if (!in) throw StorageError(StorageError::Kind::Io, "Fisierul \"" + pathText(path) + "\" nu poate fi citit.");
  return openMemory(std::move(bytes));
}

CompoundFile CompoundFile::openMemory(std::vector<uint8_t> bytes) {
  auto state = std::make_shared<CompoundFileState>();
  // Setting the reader makes the new file read-only.
  state->reader = std::make_unique<CompoundReader>(std::move(bytes));
  return CompoundFile(std::move(state));
}

CompoundFile CompoundFile::create() { return CompoundFile(std::make_shared<CompoundFileState>()); }

bool CompoundFile::isReadOnly() const { return state_->reader != nullptr; }

int CompoundFile::majorVersion() const { return state_->reader ? state_->reader->majorVersion() : 3; }

Storage CompoundFile::root() const { return Storage(state_, 0); }

std::vector<uint8_t> CompoundFile::toBytes() const {
  // Only a created file can be serialised; a read one throws InvalidOperation.
  requireWritable(*state_);
  return writeCompoundFile(state_->tree);
}

void CompoundFile::writeFile(const std::filesystem::path& path, bool overwrite) const {
  const std::vector<uint8_t> bytes = toBytes();
  std::error_code ec;
  // Without overwrite, an existing target is refused before anything is written.
  if (!overwrite && std::filesystem::exists(path, ec)) {
    throw StorageError(StorageError::Kind::AlreadyExists, "Fisierul \"" + pathText(path) + "\" exista deja.");
  }
  // The temporary lies beside the target with a random number appended to its name, such as
  // "a.cfb.tmp1234".
  const auto temporary = std::filesystem::path(path).concat(".tmp" + std::to_string(std::random_device{}()));
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing before checking fail() makes a failed final flush count as a failed write.
    written = !out.fail();
  }
  if (written) std::filesystem::rename(temporary, path, ec);
  // On any failure the temporary is removed and the target left untouched.
  if (!written || ec) {
    std::filesystem::remove(temporary, ec);
    throw StorageError(StorageError::Kind::Io, "Fisierul \"" + pathText(path) + "\" nu poate fi scris.");
  }
}

}  // namespace zav::storage
