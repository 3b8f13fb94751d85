/*
 * Builds, copies and writes the Escher record tree. ParseEscher reads a drawing's bytes into
 * containers and data records, and CreateRecord and CreateContainer choose a class for each record
 * type. Containers own their children: Insert sets each child's parent and Extract clears it.
 * Writing goes top down. Each record's header carries a size recomputed from BodySize, so a
 * container's length always equals the sum of its children's current sizes.
 */
#include "EscherRecords.h"

#include "EscherPictures.h"
#include "EscherShapes.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

// The size field comes from BodySize rather than header_.Length, so a record whose body grew or
// shrank writes its current length.
void TEscherRecord::WriteHeader(TEscherOutput& out) const {
  uint8_t bytes[8];
  zav::xls::SetWord(bytes, 0, header_.VerInst);
  zav::xls::SetWord(bytes, 2, header_.Type);
  zav::xls::SetCardinal(bytes, 4, BodySize());
  out.Bytes.insert(out.Bytes.end(), bytes, bytes + 8);
}

void TEscherDataRecord::Write(TEscherOutput& out) const {
  WriteHeader(out);
  out.Bytes.insert(out.Bytes.end(), data_.begin(), data_.end());
}

// The typed accessors go through these checks, so a field lying past the end of a short body
// raises EscherLoadError instead of reading beyond the bytes.
uint32_t TEscherDataRecord::Cardinal(size_t offset) const {
  if (offset + 4 > data_.size()) RaiseXls(XlsMessage::EscherLoadError);
  return GetCardinal(data_.data(), offset);
}

uint16_t TEscherDataRecord::Word(size_t offset) const {
  if (offset + 2 > data_.size()) RaiseXls(XlsMessage::EscherLoadError);
  return GetWord(data_.data(), offset);
}

void TEscherDataRecord::SetCardinal(size_t offset, uint32_t value) {
  if (offset + 4 > data_.size()) RaiseXls(XlsMessage::EscherLoadError);
  zav::xls::SetCardinal(data_.data(), offset, value);
}

void TEscherDataRecord::SetWord(size_t offset, uint16_t value) {
  if (offset + 2 > data_.size()) RaiseXls(XlsMessage::EscherLoadError);
  zav::xls::SetWord(data_.data(), offset, value);
}

TEscherContainer::TEscherContainer(const TEscherContainer& other) : TEscherRecord(other) {
  // Children are copied through Add, so each copied child's parent is this new container and not
  // the original.
  for (const auto& child : other.children_) Add(child->Copy());
}

uint32_t TEscherContainer::BodySize() const {
  uint32_t size = 0;
  // Each child counts its 8-byte header plus its body, and nested containers recurse. For example,
  // data children of 10 and 4 bytes give 26.
  for (const auto& child : children_) size += child->TotalSize();
  return size;
}

void TEscherContainer::Write(TEscherOutput& out) const {
  WriteHeader(out);
  for (const auto& child : children_) child->Write(out);
}

TEscherRecord& TEscherContainer::Add(std::unique_ptr<TEscherRecord> child) {
  return Insert(Count(), std::move(child));
}

TEscherRecord& TEscherContainer::Insert(int index, std::unique_ptr<TEscherRecord> child) {
  // Setting parent_ here and clearing it in Extract keeps Parent() pointing at whichever container
  // currently owns the record.
  child->parent_ = this;
  return **children_.insert(children_.begin() + index, std::move(child));
}

std::unique_ptr<TEscherRecord> TEscherContainer::Extract(int index) {
  auto child = std::move(children_.at(index));
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  return child;
}

int TEscherContainer::IndexOf(const TEscherRecord& child) const {
  for (int i = 0; i < Count(); ++i)
    if (children_[static_cast<size_t>(i)].get() == &child) return i;
  return -1;
}

TEscherRecord* TEscherContainer::Find(uint16_t type) const {
  for (const auto& child : children_)
    if (child->Type() == type) return child.get();
  return nullptr;
}

void TEscherContainer::ForEach(const std::function<void(TEscherRecord&)>& visit) {
  for (const auto& child : children_) {
    // A child is visited before the walk descends into it, so a container is always seen before
    // its contents.
    visit(*child);
    if (auto* container = dynamic_cast<TEscherContainer*>(child.get())) container->ForEach(visit);
  }
}

namespace {

// Types without a class of their own fall to the default branch and keep their body bytes
// unchanged. An align rule raises RecordNotImplemented, which aborts the whole parse.
std::unique_ptr<TEscherRecord> CreateRecord(const TEscherHeader& header, std::vector<uint8_t> body) {
  switch (header.Type) {
    case EscherType::Dgg: return std::make_unique<TEscherDggRecord>(header, std::move(body));
    case EscherType::BSE: return std::make_unique<TEscherBSERecord>(header, std::move(body));
    case EscherType::Dg: return std::make_unique<TEscherDgRecord>(header, std::move(body));
    case EscherType::Sp: return std::make_unique<TEscherSpRecord>(header, std::move(body));
    case EscherType::Opt: return std::make_unique<TEscherOPTRecord>(header, std::move(body));
    case EscherType::ClientTextbox: return std::make_unique<TEscherClientTextBoxRecord>(header, std::move(body));
    case EscherType::ClientAnchor: return std::make_unique<TEscherClientAnchorRecord>(header, std::move(body));
    case EscherType::ClientData: return std::make_unique<TEscherClientDataRecord>(header, std::move(body));
    case EscherType::ConnectorRule:
    case EscherType::ArcRule:
    case EscherType::CalloutRule: return std::make_unique<TEscherRuleRecord>(header, std::move(body));
    case EscherType::AlignRule: RaiseXls(XlsMessage::RecordNotImplemented, {std::string("Align Rule")});
    default: return std::make_unique<TEscherDataRecord>(header, std::move(body));
  }
}

std::unique_ptr<TEscherContainer> CreateContainer(const TEscherHeader& header) {
  if (header.Type == EscherType::BStoreContainer) return std::make_unique<TEscherBStoreContainer>(header);
  return std::make_unique<TEscherContainer>(header);
}

TEscherHeader ReadHeader(std::span<const uint8_t> bytes, size_t position) {
  if (bytes.size() - position < 8) RaiseXls(XlsMessage::EscherLoadError);
  return {GetWord(bytes.data(), position), GetWord(bytes.data(), position + 2), GetCardinal(bytes.data(), position + 4)};
}

}  // namespace

// The tree is read with a stack of the open containers and where each ends; a record that runs
// past its container, or containers nested deeper than any drawing needs, make the bytes invalid.
std::unique_ptr<TEscherContainer> ParseEscher(std::span<const uint8_t> bytes) {
  const TEscherHeader rootHeader = ReadHeader(bytes, 0);
  // The root must be a container whose length covers exactly the rest of the bytes; for example,
  // 40 bytes need a root length of 32.
  if (!rootHeader.IsContainer() || rootHeader.Length != bytes.size() - 8) RaiseXls(XlsMessage::EscherLoadError);
  auto root = CreateContainer(rootHeader);
  struct Open {
    TEscherContainer* container;
    size_t end;
  };
  std::vector<Open> open{{root.get(), bytes.size()}};
  size_t position = 8;
  while (!open.empty()) {
    // A container closes when the position reaches its end. The loop finishes when the root, whose
    // end is the whole buffer, is popped.
    if (position == open.back().end) {
      open.pop_back();
      continue;
    }
    if (open.back().end - position < 8) RaiseXls(XlsMessage::EscherLoadError);
    const TEscherHeader header = ReadHeader(bytes, position);
    position += 8;
    // A record may not run past the container it sits in, so every container's end stays inside
    // its parent's.
    if (header.Length > open.back().end - position) RaiseXls(XlsMessage::EscherLoadError);
    if (header.IsContainer()) {
      if (open.size() >= static_cast<size_t>(kMaxEscherDepth)) RaiseXls(XlsMessage::EscherLoadError);
      auto& added = static_cast<TEscherContainer&>(open.back().container->Add(CreateContainer(header)));
      // A container's children follow its header directly, so the position does not move; only its
      // end is pushed, for example 16 + 24 = 40.
      open.push_back({&added, position + header.Length});
    } else {
      std::vector<uint8_t> body(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                                bytes.begin() + static_cast<std::ptrdiff_t>(position + header.Length));
      open.back().container->Add(CreateRecord(header, std::move(body)));
      position += header.Length;
    }
  }
  return root;
}

}  // namespace zav::xls
