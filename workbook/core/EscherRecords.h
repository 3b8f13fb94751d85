#pragma once
// Office drawing (Escher) records: the tree of containers and data records that a workbook's
// drawing group and each sheet's drawing hold. Records the engine needs to understand have
// classes of their own (EscherShapes.h, EscherPictures.h); every other one keeps its bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace zav::xls {

namespace EscherType {
constexpr uint16_t DggContainer = 0xF000, BStoreContainer = 0xF001, DgContainer = 0xF002, SpgrContainer = 0xF003,
                   SpContainer = 0xF004, SolverContainer = 0xF005, Dgg = 0xF006, BSE = 0xF007, Dg = 0xF008,
                   Spgr = 0xF009, Sp = 0xF00A, Opt = 0xF00B, ClientTextbox = 0xF00D, ChildAnchor = 0xF00F,
                   ClientAnchor = 0xF010, ClientData = 0xF011, ConnectorRule = 0xF012, AlignRule = 0xF013,
                   ArcRule = 0xF014, CalloutRule = 0xF017, SplitMenuColors = 0xF11E;
}  // namespace EscherType

/// The 8-byte header of every record.
struct TEscherHeader {
  uint16_t VerInst = 0;
  uint16_t Type = 0;
  uint32_t Length = 0;
  int Version() const { return VerInst & 0x0F; }
  int Instance() const { return VerInst >> 4; }
  bool IsContainer() const { return Version() == 0x0F; }
  static TEscherHeader Make(int version, int instance, uint16_t type, uint32_t length = 0) {
    return {static_cast<uint16_t>((version & 0x0F) | (instance << 4)), type, length};
  }
};

class TEscherRecord;

/// The bytes of a tree being written, and the places where a record of the tree ends that a
/// BIFF record (an object's OBJ or TXO) must follow.
struct TEscherOutput {
  std::vector<uint8_t> Bytes;
  struct Break {
    size_t Offset;
    const TEscherRecord* Record;
  };
  std::vector<Break> Breaks;
};

class TEscherContainer;

class TEscherRecord {
 public:
  explicit TEscherRecord(const TEscherHeader& header) : header_(header) {}
  TEscherRecord(const TEscherRecord& other) : header_(other.header_) {}
  virtual ~TEscherRecord() = default;

  const TEscherHeader& Header() const { return header_; }
  uint16_t Type() const { return header_.Type; }
  int Instance() const { return header_.Instance(); }
  void SetInstance(int instance) { header_.VerInst = static_cast<uint16_t>((header_.VerInst & 0x0F) | (instance << 4)); }
  TEscherContainer* Parent() const { return parent_; }

  /// A copy of the record and everything under it, without a parent.
  virtual std::unique_ptr<TEscherRecord> Copy() const = 0;
  /// Bytes of the body.
  virtual uint32_t BodySize() const = 0;
  /// Writes the header (with the body's size) and the body.
  virtual void Write(TEscherOutput& out) const = 0;
  uint32_t TotalSize() const { return 8 + BodySize(); }

 protected:
  void WriteHeader(TEscherOutput& out) const;
  TEscherHeader header_;

 private:
  friend class TEscherContainer;
  TEscherContainer* parent_ = nullptr;
};

/// A record whose body is bytes.
class TEscherDataRecord : public TEscherRecord {
 public:
  TEscherDataRecord(const TEscherHeader& header, std::vector<uint8_t> data)
      : TEscherRecord(header), data_(std::move(data)) {}
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherDataRecord>(*this); }
  uint32_t BodySize() const override { return static_cast<uint32_t>(data_.size()); }
  void Write(TEscherOutput& out) const override;
  const std::vector<uint8_t>& Data() const { return data_; }

 protected:
  /// Bounded field access: a field outside the body raises "Error loading Escher record".
  uint32_t Cardinal(size_t offset) const;
  uint16_t Word(size_t offset) const;
  void SetCardinal(size_t offset, uint32_t value);
  void SetWord(size_t offset, uint16_t value);
  std::vector<uint8_t> data_;
};

/// A record holding other records.
class TEscherContainer : public TEscherRecord {
 public:
  explicit TEscherContainer(const TEscherHeader& header) : TEscherRecord(header) {}
  TEscherContainer(const TEscherContainer& other);
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherContainer>(*this); }
  uint32_t BodySize() const override;
  void Write(TEscherOutput& out) const override;

  int Count() const { return static_cast<int>(children_.size()); }
  TEscherRecord& Child(int index) const { return *children_.at(index); }
  TEscherRecord& Add(std::unique_ptr<TEscherRecord> child);
  TEscherRecord& Insert(int index, std::unique_ptr<TEscherRecord> child);
  std::unique_ptr<TEscherRecord> Extract(int index);
  int IndexOf(const TEscherRecord& child) const;
  /// The first child of a type, or null.
  TEscherRecord* Find(uint16_t type) const;
  /// Every record under this one, depth first, in file order.
  void ForEach(const std::function<void(TEscherRecord&)>& visit);

 private:
  std::vector<std::unique_ptr<TEscherRecord>> children_;
};

/// The deepest nesting of containers the engine reads; deeper trees are refused.
constexpr int kMaxEscherDepth = 64;

/// Reads the records of a drawing's bytes into a tree: the first record must be a container
/// holding all the bytes. Malformed or too deeply nested bytes raise "Error loading Escher
/// record".
std::unique_ptr<TEscherContainer> ParseEscher(std::span<const uint8_t> bytes);

}  // namespace zav::xls
