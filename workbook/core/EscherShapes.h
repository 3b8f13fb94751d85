#pragma once
// The Escher records of shapes and their drawing: the shape (Sp), its anchor in cells, the
// client data and text box that carry the object's BIFF records, the drawing (Dg) and the
// workbook's drawing bookkeeping (Dgg), the solver rules and the split menu colours.

#include <cstdint>
#include <memory>
#include <vector>

#include "ClientData.h"
#include "EscherRecords.h"

namespace zav::xls {

/// Sp: a shape's id and flags; the instance is the shape type.
class TEscherSpRecord : public TEscherDataRecord {
 public:
  TEscherSpRecord(const TEscherHeader& header, std::vector<uint8_t> data);
  static std::unique_ptr<TEscherSpRecord> Create(int shapeType, uint32_t shapeId, uint32_t flags);
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherSpRecord>(*this); }
  uint32_t ShapeId() const { return Cardinal(0); }
  void SetShapeId(uint32_t id) { SetCardinal(0, id); }
  uint32_t Flags() const { return Cardinal(4); }
};

/// Dg: a sheet drawing's shape count and last shape id; the instance is its drawing id.
class TEscherDgRecord : public TEscherDataRecord {
 public:
  TEscherDgRecord(const TEscherHeader& header, std::vector<uint8_t> data);
  static std::unique_ptr<TEscherDgRecord> Create(int drawingId, uint32_t lastShapeId);
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherDgRecord>(*this); }
  int DrawingId() const { return Instance(); }
  uint32_t ShapeCount() const { return Cardinal(0); }
  uint32_t LastShapeId() const { return Cardinal(4); }
  void SetShapeCount(uint32_t count) { SetCardinal(0, count); }
  void SetLastShapeId(uint32_t id) { SetCardinal(4, id); }
};

/// Dgg: the workbook's largest shape id, shapes and drawings saved, and the id clusters, each
/// 1,024 ids given to one drawing.
class TEscherDggRecord : public TEscherDataRecord {
 public:
  TEscherDggRecord(const TEscherHeader& header, std::vector<uint8_t> data);
  /// Maximum shape id 1, shapes saved 1, drawings saved 1, one cluster {drawing 1, 1 used}: the
  /// group of a workbook's first drawing, drawing 1, whose first shape has kFirstShapeId.
  static std::unique_ptr<TEscherDggRecord> Create();
  static constexpr uint32_t kFirstShapeId = 1024;
  /// True while the drawing a new group counts has not been made.
  bool FirstDrawingFree() const { return MaxShapeId() < kFirstShapeId; }
  /// Makes that drawing's first shape (drawing 1, already counted); returns its id.
  uint32_t TakeFirstDrawing() {
    SetCardinal(0, kFirstShapeId + 1);
    return kFirstShapeId;
  }
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherDggRecord>(*this); }
  uint32_t MaxShapeId() const { return Cardinal(0); }
  /// A drawing id no drawing of the workbook uses.
  int NewDrawingId() const;
  /// Takes the next shape id of a drawing, starting a new cluster for it when its last one is
  /// full; lastShapeId is the drawing's last id (0 when it has none).
  uint32_t NewShapeId(int drawingId, uint32_t lastShapeId);
  uint32_t ShapesSaved() const { return Cardinal(8); }
  uint32_t DrawingsSaved() const { return Cardinal(12); }
  /// Counts a drawing added to the workbook.
  void AddDrawing() { SetCardinal(12, DrawingsSaved() + 1); }
  /// Forgets shapes deleted from a drawing.
  void RemoveShapes(uint32_t count) { SetCardinal(8, ShapesSaved() > count ? ShapesSaved() - count : 0); }
  /// Forgets a drawing removed with its shapes.
  void RemoveDrawing(uint32_t shapes) {
    RemoveShapes(shapes);
    SetCardinal(12, DrawingsSaved() > 0 ? DrawingsSaved() - 1 : 0);
  }
};

/// ClientAnchor: where a shape sits, in cells and offsets inside them.
class TEscherClientAnchorRecord : public TEscherDataRecord {
 public:
  TEscherClientAnchorRecord(const TEscherHeader& header, std::vector<uint8_t> data);
  static std::unique_ptr<TEscherClientAnchorRecord> Create(int flags, int col1, int dx1, int row1, int dy1, int col2,
                                                           int dx2, int row2, int dy2);
  std::unique_ptr<TEscherRecord> Copy() const override {
    return std::make_unique<TEscherClientAnchorRecord>(*this);
  }
  /// 0 moves and sizes with cells, 2 moves only, 3 neither.
  int Flags() const { return Word(0) & 0x03; }
  int Col1() const { return Word(2); }
  int Dx1() const { return Word(4); }
  int Row1() const { return Word(6); }
  int Dy1() const { return Word(8); }
  int Col2() const { return Word(10); }
  int Dx2() const { return Word(12); }
  int Row2() const { return Word(14); }
  int Dy2() const { return Word(16); }
  void Set(int col1, int dx1, int row1, int dy1, int col2, int dx2, int row2, int dy2);
  /// Moves the anchor for rows (columns) inserted at a position; false when a deletion takes
  /// the whole anchor.
  bool ArrangeInsert(int rowPos, int rowCount, int colPos, int colCount);
  void Offset(int rowOffset, int colOffset);
};

/// ClientData: stands for the object's OBJ record, which the sheet writes after it.
class TEscherClientDataRecord : public TEscherDataRecord {
 public:
  using TEscherDataRecord::TEscherDataRecord;
  TEscherClientDataRecord(const TEscherClientDataRecord& other);
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherClientDataRecord>(*this); }
  void Write(TEscherOutput& out) const override;
  TMsObj* Obj() const { return obj_.get(); }
  void SetObj(std::unique_ptr<TMsObj> obj) { obj_ = std::move(obj); }

 private:
  std::unique_ptr<TMsObj> obj_;
};

/// ClientTextbox: stands for the object's TXO record, which the sheet writes after it.
class TEscherClientTextBoxRecord : public TEscherDataRecord {
 public:
  using TEscherDataRecord::TEscherDataRecord;
  TEscherClientTextBoxRecord(const TEscherClientTextBoxRecord& other);
  std::unique_ptr<TEscherRecord> Copy() const override {
    return std::make_unique<TEscherClientTextBoxRecord>(*this);
  }
  void Write(TEscherOutput& out) const override;
  TTXO* Txo() const { return txo_.get(); }
  void SetTxo(std::unique_ptr<TTXO> txo) { txo_ = std::move(txo); }

 private:
  std::unique_ptr<TTXO> txo_;
};

/// Connector, arc and callout rules: the shapes they tie, by shape id.
class TEscherRuleRecord : public TEscherDataRecord {
 public:
  TEscherRuleRecord(const TEscherHeader& header, std::vector<uint8_t> data);
  std::unique_ptr<TEscherRecord> Copy() const override { return std::make_unique<TEscherRuleRecord>(*this); }
  /// The shape ids the rule names (0 for none).
  std::vector<uint32_t> ShapeIds() const;
  /// Gives the shapes new ids (through map, old id to new), forgets a deleted one (map to 0);
  /// false when the rule names no shape any more.
  bool MapShapeIds(const std::function<uint32_t(uint32_t)>& map);

 private:
  std::vector<size_t> IdOffsets() const;
};

/// SplitMenuColors: the default four colours.
std::unique_ptr<TEscherDataRecord> CreateSplitMenuColors();

}  // namespace zav::xls
