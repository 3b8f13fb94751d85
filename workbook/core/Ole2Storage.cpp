/*
 * Open mode opens a compound file from disk, or reads a caller's stream wholly into memory. Create
 * mode starts an empty compound file that reaches disk or the caller's stream only in Close. Enter
 * and Leave move through a stack of storages, and streams are made or opened in whichever storage
 * is current.
 */
#include "Ole2Storage.h"

#include <filesystem>

#include "StorageError.h"
#include "XlsMessages.h"
#include "XlsStream.h"

namespace zav::xls {

namespace {

using zav::storage::CompoundFile;
using zav::storage::StorageError;

constexpr uint64_t kCommitEvery = 0x100000;

// Builds the path from UTF-8 code units, so the name is read as UTF-8 whatever the platform's
// narrow encoding is.
std::filesystem::path PathOf(const std::string& fileName) {
  return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}

// Reads from position 0 whatever the stream's current position is; a short read throws an Io
// StorageError instead of loading a truncated file.
std::vector<uint8_t> ReadWholeStream(TXlsStream& source) {
  std::vector<uint8_t> bytes(source.Size());
  source.Seek(0);
  if (source.Read(bytes.data(), bytes.size()) != bytes.size()) {
    throw StorageError(StorageError::Kind::Io, "Fluxul cu fisierul compus nu poate fi citit in intregime.");
  }
  return bytes;
}

CompoundFile OpenOrCreate(const std::string& fileName, TXlsStream* stream, bool overwrite, TOle2Mode mode) {
  if (mode == TOle2Mode::Open) {
    if (stream) return CompoundFile::openMemory(ReadWholeStream(*stream));
    // Checking the signature first lets a file that is not a compound file raise the engine's
    // invalid-file message, naming the file.
    if (!CompoundFile::isCompoundFile(PathOf(fileName))) RaiseXls(XlsMessage::InvalidFile, {fileName});
    return CompoundFile::open(PathOf(fileName));
  }
  std::error_code ec;
  // Only a disk target without Overwrite is checked; if the query itself fails, exists returns
  // false and creation goes on.
  if (!stream && !overwrite && std::filesystem::exists(PathOf(fileName), ec)) {
    throw StorageError(StorageError::Kind::AlreadyExists, "Fisierul \"" + fileName + "\" exista deja.");
  }
  return CompoundFile::create();
}

}  // namespace

// Storage_ is built from File_.root(), so File_ must stay declared before Storage_. Target_ is
// kept only in Create mode, since an Open stream has already been read in full.
TOle2Storage::TOle2Storage(const std::string& FileName, TXlsStream* Stream, bool Overwrite, TOle2Mode Mode)
    : Mode_(Mode),
      File_(OpenOrCreate(FileName, Stream, Overwrite, Mode)),
      Storage_(File_.root()),
      FileName_(FileName),
      Target_(Mode == TOle2Mode::Create ? Stream : nullptr),
      Overwrite_(Overwrite) {}

void TOle2Storage::Enter(const std::u16string& Name) {
  // The next storage is fetched before the stack changes, so a failed open or create leaves the
  // current storage and Parents_ as they were.
  zav::storage::Storage next = Mode_ == TOle2Mode::Open ? Storage_.openStorage(Name) : Storage_.createStorage(Name);
  Parents_.push_back(Storage_);
  Storage_ = std::move(next);
}

void TOle2Storage::Leave() {
  // An empty stack means the root is current, and leaving it is a logic error.
  if (Parents_.empty()) RaiseXls(XlsMessage::LogicalError);
  Storage_ = Parents_.back();
  Parents_.pop_back();
}

std::vector<TOle2Element> TOle2Storage::ListElements() const {
  std::vector<TOle2Element> elements;
  for (const zav::storage::Element& element : Storage_.elements()) {
    elements.push_back(TOle2Element{element.name, static_cast<int>(element.kind), element.size});
  }
  return elements;
}

void TOle2Storage::AddWritten(uint64_t Count) {
  WrittenSinceCommit_ += Count;
  if (WrittenSinceCommit_ > kCommitEvery) WrittenSinceCommit_ -= kCommitEvery;
}

void TOle2Storage::Close() {
  // Closed_ is set before anything is written, so a Close that throws is not repeated by a later
  // call.
  if (Closed_) return;
  Closed_ = true;
  if (Mode_ != TOle2Mode::Create) return;
  if (!Target_) {
    File_.writeFile(PathOf(FileName_), Overwrite_);
    return;
  }
  std::vector<uint8_t> bytes = File_.toBytes();
  const size_t size = bytes.size();
  // The size is taken before the bytes are moved away; a shorter write raises the output-writing
  // error.
  if (Target_->WriteAll(std::move(bytes)) != size) RaiseXls(XlsMessage::ErrorWritingOutput);
}

}  // namespace zav::xls
