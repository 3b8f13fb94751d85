/*
 * Implements the shape and drawing records. Constructors check that each body is long enough for
 * the fields its accessors read, and the Create functions build new records with fixed layouts.
 * The Dgg record hands out drawing ids, and it hands out shape ids in clusters of 1024 per
 * drawing, updating the workbook's counts as each id is taken. Anchors follow inserted or deleted
 * cells. Client data and text box records mark the points where the sheet writes their OBJ and
 * TXO. Rule records let shape ids be remapped.
 */
#include "EscherShapes.h"

#include <algorithm>

#include "CellSpan.h"
#include "RowColRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr uint32_t kIdsPerCluster = 1024;

// A body too short for the record's fields is refused while the tree is being read.
void RequireBody(const std::vector<uint8_t>& data, size_t size) {
  if (data.size() < size) RaiseXls(XlsMessage::EscherLoadError);
}

}  // namespace

TEscherSpRecord::TEscherSpRecord(const TEscherHeader& header, std::vector<uint8_t> data)
    : TEscherDataRecord(header, std::move(data)) {
  RequireBody(data_, 8);
}

// Uses version 2 with the shape type as the instance. The shape id goes at offset 0 and the flags
// at 4.
std::unique_ptr<TEscherSpRecord> TEscherSpRecord::Create(int shapeType, uint32_t shapeId, uint32_t flags) {
  std::vector<uint8_t> data(8);
  zav::xls::SetCardinal(data.data(), 0, shapeId);
  zav::xls::SetCardinal(data.data(), 4, flags);
  return std::make_unique<TEscherSpRecord>(TEscherHeader::Make(2, shapeType, EscherType::Sp), std::move(data));
}

TEscherDgRecord::TEscherDgRecord(const TEscherHeader& header, std::vector<uint8_t> data)
    : TEscherDataRecord(header, std::move(data)) {
  RequireBody(data_, 8);
}

// The shape count at offset 0 starts at zero. The drawing id goes in the header instance, not in
// the body.
std::unique_ptr<TEscherDgRecord> TEscherDgRecord::Create(int drawingId, uint32_t lastShapeId) {
  std::vector<uint8_t> data(8, 0);
  zav::xls::SetCardinal(data.data(), 4, lastShapeId);
  return std::make_unique<TEscherDgRecord>(TEscherHeader::Make(0, drawingId, EscherType::Dg), std::move(data));
}

// Body: largest shape id, cluster count + 1, shapes saved, drawings saved, then the clusters
// {drawing id, ids used}.
TEscherDggRecord::TEscherDggRecord(const TEscherHeader& header, std::vector<uint8_t> data)
    : TEscherDataRecord(header, std::move(data)) {
  RequireBody(data_, 16);
  // A valid body is 16 fixed bytes followed by whole 8-byte clusters. For example, 24 bytes hold
  // one cluster, while 20 bytes are refused.
  if ((data_.size() - 16) % 8 != 0) RaiseXls(XlsMessage::EscherLoadError);
}

std::unique_ptr<TEscherDggRecord> TEscherDggRecord::Create() {
  std::vector<uint8_t> data(24, 0);
  zav::xls::SetCardinal(data.data(), 0, 1);
  zav::xls::SetCardinal(data.data(), 4, 2);
  zav::xls::SetCardinal(data.data(), 8, 1);
  zav::xls::SetCardinal(data.data(), 12, 1);
  zav::xls::SetCardinal(data.data(), 16, 1);
  zav::xls::SetCardinal(data.data(), 20, 1);
  return std::make_unique<TEscherDggRecord>(TEscherHeader::Make(0, 0, EscherType::Dgg), std::move(data));
}

int TEscherDggRecord::NewDrawingId() const {
  uint32_t highest = 0;
  // Takes the highest drawing id found among the clusters and adds one. With no clusters the
  // result is 1.
  for (size_t at = 16; at + 8 <= data_.size(); at += 8) highest = std::max(highest, Cardinal(at));
  return static_cast<int>(highest + 1);
}

// Cluster n (1-based) holds the ids n * 1024 .. n * 1024 + 1023. The next id of a drawing is
// the one after its last while that stays in the drawing's cluster, else the first of a new
// cluster given to the drawing.
uint32_t TEscherDggRecord::NewShapeId(int drawingId, uint32_t lastShapeId) {
  const size_t clusters = (data_.size() - 16) / 8;
  const size_t lastCluster = lastShapeId / kIdsPerCluster;
  uint32_t id;
  // For example, drawing 1 with last id 1024 sits in cluster 1, which belongs to drawing 1, and
  // 1025 % 1024 is not 0, so the result is 1025. With last id 2047, the next id 2048 would leave
  // the cluster, so a new cluster is appended instead.
  if (lastShapeId > 0 && lastCluster >= 1 && lastCluster <= clusters &&
      Cardinal(16 + 8 * (lastCluster - 1)) == static_cast<uint32_t>(drawingId) &&
      (lastShapeId + 1) % kIdsPerCluster != 0) {
    id = lastShapeId + 1;
  } else {
    // With one cluster already present, the body grows to 32 bytes and the drawing id goes at
    // offset 24. The count field becomes 3, and the id is 2 * 1024 = 2048, the first id of cluster
    // 2.
    data_.resize(data_.size() + 8, 0);
    zav::xls::SetCardinal(data_.data(), data_.size() - 8, static_cast<uint32_t>(drawingId));
    SetCardinal(4, static_cast<uint32_t>(clusters + 2));
    id = static_cast<uint32_t>(clusters + 1) * kIdsPerCluster;
  }
  // The id's cluster is found from the id itself: 2048 / 1024 - 1 = 1 gives offset 24. That
  // cluster's used count, the largest id and the shapes-saved count are then raised.
  const size_t at = 16 + 8 * (id / kIdsPerCluster - 1);
  SetCardinal(at + 4, Cardinal(at + 4) + 1);
  SetCardinal(0, std::max(Cardinal(0), id + 1));
  SetCardinal(8, Cardinal(8) + 1);
  return id;
}

TEscherClientAnchorRecord::TEscherClientAnchorRecord(const TEscherHeader& header, std::vector<uint8_t> data)
    : TEscherDataRecord(header, std::move(data)) {
  RequireBody(data_, 18);
}

std::unique_ptr<TEscherClientAnchorRecord> TEscherClientAnchorRecord::Create(int flags, int col1, int dx1, int row1,
                                                                             int dy1, int col2, int dx2, int row2,
                                                                             int dy2) {
  auto anchor = std::make_unique<TEscherClientAnchorRecord>(TEscherHeader::Make(0, 0, EscherType::ClientAnchor),
                                                            std::vector<uint8_t>(18, 0));
  // Only the flags word is written here. Set fills the eight position words that follow it.
  anchor->SetWord(0, static_cast<uint16_t>(flags));
  anchor->Set(col1, dx1, row1, dy1, col2, dx2, row2, dy2);
  return anchor;
}

void TEscherClientAnchorRecord::Set(int col1, int dx1, int row1, int dy1, int col2, int dx2, int row2, int dy2) {
  const int values[] = {col1, dx1, row1, dy1, col2, dx2, row2, dy2};
  // The words are stored at offsets 2 to 16 in the order col1, dx1, row1, dy1, col2, dx2, row2,
  // dy2. Each value is cast to 16 bits.
  for (size_t i = 0; i < 8; ++i) SetWord(2 + 2 * i, static_cast<uint16_t>(values[i]));
}

bool TEscherClientAnchorRecord::ArrangeInsert(int rowPos, int rowCount, int colPos, int colCount) {
  int row1 = Row1(), row2 = Row2(), col1 = Col1(), col2 = Col2();
  // Set runs only after both axes were moved, so a refused move returns false and leaves the
  // anchor unchanged. A zero count skips that axis.
  if (rowCount != 0 && !MoveCellSpan(row1, row2, rowPos, rowCount, kMaxRow)) return false;
  if (colCount != 0 && !MoveCellSpan(col1, col2, colPos, colCount, kMaxColumn)) return false;
  Set(col1, Dx1(), row1, Dy1(), col2, Dx2(), row2, Dy2());
  return true;
}

void TEscherClientAnchorRecord::Offset(int rowOffset, int colOffset) {
  // The offsets inside the cells are kept, and only the cell indexes shift, clamped to the sheet.
  // For example, column 2 moved by -5 lands at 0.
  Set(std::clamp(Col1() + colOffset, 0, kMaxColumn), Dx1(), std::clamp(Row1() + rowOffset, 0, kMaxRow), Dy1(),
      std::clamp(Col2() + colOffset, 0, kMaxColumn), Dx2(), std::clamp(Row2() + rowOffset, 0, kMaxRow), Dy2());
}

TEscherClientDataRecord::TEscherClientDataRecord(const TEscherClientDataRecord& other)
    : TEscherDataRecord(other), obj_(other.obj_ ? other.obj_->Copy() : nullptr) {}

void TEscherClientDataRecord::Write(TEscherOutput& out) const {
  TEscherDataRecord::Write(out);
  // The break offset is taken after this record's bytes, which is where the sheet places the OBJ.
  out.Breaks.push_back({out.Bytes.size(), this});
}

TEscherClientTextBoxRecord::TEscherClientTextBoxRecord(const TEscherClientTextBoxRecord& other)
    : TEscherDataRecord(other), txo_(other.txo_ ? other.txo_->Copy() : nullptr) {}

void TEscherClientTextBoxRecord::Write(TEscherOutput& out) const {
  TEscherDataRecord::Write(out);
  // As with client data, the break follows the record's bytes, which is where the sheet places the
  // TXO.
  out.Breaks.push_back({out.Bytes.size(), this});
}

// Connector: rule id, then the shapes at the two ends and the connector itself; arc and callout:
// rule id, then their shape.
TEscherRuleRecord::TEscherRuleRecord(const TEscherHeader& header, std::vector<uint8_t> data)
    : TEscherDataRecord(header, std::move(data)) {
  // A connector holds a rule id and three shape ids (16 bytes). Arc and callout rules hold a rule
  // id and one shape id (8 bytes).
  RequireBody(data_, Type() == EscherType::ConnectorRule ? 16 : 8);
}

std::vector<size_t> TEscherRuleRecord::IdOffsets() const {
  if (Type() == EscherType::ConnectorRule) return {4, 8, 12};
  return {4};
}

std::vector<uint32_t> TEscherRuleRecord::ShapeIds() const {
  std::vector<uint32_t> ids;
  for (size_t at : IdOffsets()) ids.push_back(Cardinal(at));
  return ids;
}

bool TEscherRuleRecord::MapShapeIds(const std::function<uint32_t(uint32_t)>& map) {
  bool any = false;
  for (size_t at : IdOffsets()) {
    const uint32_t id = Cardinal(at);
    // Empty slots stay 0 and map is not called for them. For example, ids {5, 0, 7} mapped to {0,
    // 0, 9} return true, because one mapped id is nonzero.
    if (id == 0) continue;
    const uint32_t mapped = map(id);
    SetCardinal(at, mapped);
    any = any || mapped != 0;
  }
  return any;
}

std::unique_ptr<TEscherDataRecord> CreateSplitMenuColors() {
  std::vector<uint8_t> data(16);
  const uint32_t colors[] = {0x0800000D, 0x0800000C, 0x08000017, 0x100000F7};
  // The four colour values are written in order as cardinals at offsets 0, 4, 8 and 12.
  for (size_t i = 0; i < 4; ++i) zav::xls::SetCardinal(data.data(), 4 * i, colors[i]);
  return std::make_unique<TEscherDataRecord>(TEscherHeader::Make(0, 4, EscherType::SplitMenuColors), std::move(data));
}

}  // namespace zav::xls
