/*
 * Keeps the workbook's shared drawing group and each sheet's drawing as trees of Escher records.
 * On load, the raw bytes of the drawing records are gathered in pending_ and parsed only in
 * FinishLoad. A sheet drawing then attaches its queued OBJ and TXO records, in order, to its
 * client-data and text-box records, and links pictures to the group's picture store. On save, the
 * tree is written back as records of at most 8,224 data bytes, with each OBJ or TXO written
 * between the pieces. Edits add shapes under the patriarch and take shape ids from the group's Dgg
 * record through NewShapeId, which also keeps the sheet's Dg counts; pictures in the store are
 * counted by reference through adding, copying and deleting.
 */
#include "Drawing.h"

#include <algorithm>
#include <map>

#include "ChartFormulas.h"
#include "RowColRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// Data bytes per record piece. For 20,000 bytes WriteEscherBytes writes 8,224 + 8,224 + 3,552 and
// returns 20,012, since each piece adds a 4-byte header.
constexpr size_t kMaxRecordData = 8224;
constexpr int kTextBoxShape = 202;
constexpr int kPictureShape = 75;
constexpr uint32_t kShapeFlags = 0xA00;  // has an anchor, has a shape type

// Writes bytes from..to as a record of the given id, continued in CONTINUE records every 8,224
// bytes; returns the bytes the records take.
int64_t WriteEscherBytes(TXlsStream* stream, uint16_t id, const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  int64_t size = 0;
  for (size_t start = from; start < to; start += kMaxRecordData) {
    const size_t length = std::min(kMaxRecordData, to - start);
    // With a null stream nothing is written, but the size is still counted, so the same call
    // measures the records.
    if (stream) {
      uint8_t header[4];
      // Only the first piece carries the caller's id; every later piece is a CONTINUE record.
      SetWord(header, 0, start == from ? id : RecordId::Continue);
      SetWord(header, 2, static_cast<uint16_t>(length));
      WriteChecked(*stream, header, sizeof header);
      WriteChecked(*stream, bytes.data() + start, length);
    }
    size += static_cast<int64_t>(4 + length);
  }
  return size;
}

// The bytes of a record and of its CONTINUE chain.
void AppendRecordBytes(std::vector<uint8_t>& bytes, const TBaseRecord& record) {
  // Joins the record with every piece of its CONTINUE chain, so one Escher stream split over
  // several records parses as a whole.
  for (const TBaseRecord* piece = &record; piece; piece = piece->Continue())
    bytes.insert(bytes.end(), piece->Data().begin(), piece->Data().end());
}

// The shape container that holds an object's anchor and client data: the shape itself, or the
// first shape of a group.
TEscherContainer* HeadOf(TEscherRecord& object) {
  // Returns null for a record that is not a container, for a group with no children, and for any
  // other container type.
  auto* container = dynamic_cast<TEscherContainer*>(&object);
  if (!container) return nullptr;
  if (container->Type() == EscherType::SpContainer) return container;
  if (container->Type() == EscherType::SpgrContainer && container->Count() > 0)
    return dynamic_cast<TEscherContainer*>(&container->Child(0));
  return nullptr;
}

TEscherClientAnchorRecord* AnchorOf(TEscherContainer& shape) {
  TEscherContainer* head = HeadOf(shape);
  return head ? dynamic_cast<TEscherClientAnchorRecord*>(head->Find(EscherType::ClientAnchor)) : nullptr;
}

TMsObj* ObjOf(const TEscherContainer& shape) {
  // The const_cast only serves HeadOf's signature; ObjOf itself changes nothing.
  TEscherContainer* head = HeadOf(const_cast<TEscherContainer&>(shape));
  auto* data = head ? dynamic_cast<TEscherClientDataRecord*>(head->Find(EscherType::ClientData)) : nullptr;
  return data ? data->Obj() : nullptr;
}

// Every record of a type under a container, in file order.
template <class Record>
std::vector<Record*> AllOf(TEscherContainer& root) {
  std::vector<Record*> found;
  root.ForEach([&found](TEscherRecord& record) {
    if (auto* typed = dynamic_cast<Record*>(&record)) found.push_back(typed);
  });
  return found;
}

// Counts direct children only, so a record of the type nested deeper is not seen.
void CheckSingle(TEscherContainer& container, uint16_t type, XlsMessage duplicated) {
  int count = 0;
  for (int i = 0; i < container.Count(); ++i) count += container.Child(i).Type() == type ? 1 : 0;
  if (count > 1) RaiseXls(duplicated);
}

}  // namespace

// ---- Drawing group ----

void TDrawingGroup::AddRecord(const TBaseRecord& record) {
  // The group's top record is complete once an 8-byte header is present and the length stored at
  // offset 4, plus 8, fits in what was gathered. For a length of 100 this is 108 bytes. Any record
  // after that, or after parsing, is invalid.
  const bool complete = pending_.size() >= 8 && GetCardinal(pending_.data(), 4) + 8 <= pending_.size();
  if (container_ || complete) RaiseXls(XlsMessage::InvalidRecords);
  AppendRecordBytes(pending_, record);
}

void TDrawingGroup::FinishLoad() {
  // With nothing gathered there is no group, and Dgg() and BStore() stay null.
  if (pending_.empty()) return;
  container_ = ParseEscher(pending_);
  pending_.clear();
  CheckSingle(*container_, EscherType::Dgg, XlsMessage::EscherDuplicatedDgg);
  CheckSingle(*container_, EscherType::BStoreContainer, XlsMessage::EscherDuplicatedBStore);
}

void TDrawingGroup::Clear() {
  pending_.clear();
  container_.reset();
}

TEscherDggRecord* TDrawingGroup::Dgg() const {
  return container_ ? dynamic_cast<TEscherDggRecord*>(container_->Find(EscherType::Dgg)) : nullptr;
}

TEscherBStoreContainer* TDrawingGroup::BStore() const {
  return container_ ? dynamic_cast<TEscherBStoreContainer*>(container_->Find(EscherType::BStoreContainer)) : nullptr;
}

// Builds only what is missing and keeps existing pieces, so it can be called repeatedly. Dgg goes
// first, BStore right after it, and the option and split-menu records are appended at the end.
void TDrawingGroup::EnsureDgg() {
  if (!container_) container_ = std::make_unique<TEscherContainer>(TEscherHeader::Make(15, 0, EscherType::DggContainer));
  if (!Dgg()) container_->Insert(0, TEscherDggRecord::Create());
  if (!BStore())
    container_->Insert(container_->IndexOf(*Dgg()) + 1,
                       std::make_unique<TEscherBStoreContainer>(TEscherHeader::Make(15, 0, EscherType::BStoreContainer)));
  if (!container_->Find(EscherType::Opt))
    container_->Add(TEscherOPTRecord::Create({{0x00BF, 0x00080008}, {0x0181, 0x08000041}, {0x01C0, 0x08000040}}));
  if (!container_->Find(EscherType::SplitMenuColors)) container_->Add(CreateSplitMenuColors());
}

int64_t TDrawingGroup::Write(TXlsStream* stream) const {
  // No group writes nothing and counts 0 bytes.
  if (!container_) return 0;
  TEscherOutput out;
  container_->Write(out);
  return WriteEscherBytes(stream, DrawingRecordId::Group, out.Bytes, 0, out.Bytes.size());
}

// ---- Sheet drawing: loading ----

void TDrawing::AddEscherRecord(const TBaseRecord& record) {
  // A sheet's Escher records are accepted only until FinishLoad parses them. Unlike the group's,
  // there is no completeness check.
  if (container_) RaiseXls(XlsMessage::InvalidRecords);
  AppendRecordBytes(pending_, record);
}

void TDrawing::AddObj(std::unique_ptr<TBaseRecord> obj) { pendingObjs_.push_back(std::make_unique<TMsObj>(std::move(obj))); }

void TDrawing::AddTxo(std::unique_ptr<TBaseRecord> txo) { pendingTxos_.push_back(std::make_unique<TTXO>(std::move(txo))); }

bool TDrawing::ExpectsChart() const {
  // Chart records that follow a chart OBJ belong to the last OBJ queued.
  return !pendingObjs_.empty() && pendingObjs_.back()->ObjType() == ObjType::Chart;
}

void TDrawing::AddChartRecord(std::unique_ptr<TBaseRecord> record) {
  if (pendingObjs_.empty()) RaiseXls(XlsMessage::InvalidRecords);
  pendingObjs_.back()->ChartRecords().push_back(std::move(record));
}

void TDrawing::FinishLoad() {
  if (pending_.empty()) {
    // OBJ or TXO records with no Escher data to hold them are a load error.
    if (!pendingObjs_.empty() || !pendingTxos_.empty()) RaiseXls(XlsMessage::EscherLoadError);
    return;
  }
  container_ = ParseEscher(pending_);
  pending_.clear();
  CheckSingle(*container_, EscherType::Dg, XlsMessage::EscherDuplicatedDg);
  CheckSingle(*container_, EscherType::SolverContainer, XlsMessage::EscherDuplicatedSolverContainer);
  // Each OBJ followed the Escher record of its client data, each TXO that of its text box.
  size_t nextObj = 0, nextTxo = 0;
  container_->ForEach([&](TEscherRecord& record) {
    if (auto* data = dynamic_cast<TEscherClientDataRecord*>(&record)) {
      if (nextObj < pendingObjs_.size()) data->SetObj(std::move(pendingObjs_[nextObj++]));
    } else if (auto* text = dynamic_cast<TEscherClientTextBoxRecord*>(&record)) {
      if (nextTxo < pendingTxos_.size()) text->SetTxo(std::move(pendingTxos_[nextTxo++]));
    } else if (auto* options = dynamic_cast<TEscherOPTRecord*>(&record)) {
      // Pictures link against whatever store the group holds at this moment, so the group's
      // FinishLoad should already have run.
      options->LinkPictures(group_->BStore());
    }
  });
  // The queues are cleared before raising, so a failed load leaves nothing pending.
  const bool leftOver = nextObj < pendingObjs_.size() || nextTxo < pendingTxos_.size();
  pendingObjs_.clear();
  pendingTxos_.clear();
  if (leftOver) RaiseXls(XlsMessage::EscherLoadError);
}

void TDrawing::Clear() {
  // LeaveGroup reads the Dg record and the pictures from container_, so it must run before the
  // reset.
  if (container_) LeaveGroup();
  container_.reset();
  pending_.clear();
  pendingObjs_.clear();
  pendingTxos_.clear();
}

// ---- Saving ----

int64_t TDrawing::Write(TXlsStream* stream) const {
  if (!container_) return 0;
  TEscherOutput out;
  container_->Write(out);
  int64_t size = 0;
  size_t start = 0;
  // Each break writes the Escher bytes up to its offset, then the OBJ or TXO of the record at the
  // break as a separate record. The next piece starts at that offset, and the bytes after the last
  // break close the drawing.
  for (const auto& cut : out.Breaks) {
    size += WriteEscherBytes(stream, DrawingRecordId::Sheet, out.Bytes, start, cut.Offset);
    start = cut.Offset;
    if (const auto* data = dynamic_cast<const TEscherClientDataRecord*>(cut.Record); data && data->Obj()) {
      if (stream) data->Obj()->SaveToStream(*stream);
      size += data->Obj()->TotalSize();
    } else if (const auto* text = dynamic_cast<const TEscherClientTextBoxRecord*>(cut.Record); text && text->Txo()) {
      if (stream) text->Txo()->SaveToStream(*stream);
      size += text->Txo()->TotalSize();
    }
  }
  return size + WriteEscherBytes(stream, DrawingRecordId::Sheet, out.Bytes, start, out.Bytes.size());
}

// ---- Shapes ----

TEscherContainer& TDrawing::Patriarch() {
  // Requires container_; only the missing patriarch raises.
  auto* patriarch = dynamic_cast<TEscherContainer*>(container_->Find(EscherType::SpgrContainer));
  if (!patriarch) RaiseXls(XlsMessage::EscherLoadError);
  return *patriarch;
}

TEscherDgRecord& TDrawing::Dg() {
  auto* dg = dynamic_cast<TEscherDgRecord*>(container_->Find(EscherType::Dg));
  if (!dg) RaiseXls(XlsMessage::EscherLoadError);
  return *dg;
}

// The Dgg chooses the id from the drawing's id and its last shape id. The Dg then records that id
// as its last and counts one more shape. This requires container_, because Dg() dereferences it.
uint32_t TDrawing::NewShapeId() {
  group_->EnsureDgg();
  TEscherDgRecord& dg = Dg();
  const uint32_t id = group_->Dgg()->NewShapeId(dg.DrawingId(), dg.LastShapeId());
  dg.SetLastShapeId(id);
  dg.SetShapeCount(dg.ShapeCount() + 1);
  return id;
}

void TDrawing::EnsureContainer() {
  if (container_) return;
  group_->EnsureDgg();
  TEscherDggRecord& dgg = *group_->Dgg();
  // A new group counts the workbook's first drawing already: drawing 1 with its patriarch.
  const bool first = dgg.FirstDrawingFree();
  // The first drawing reuses drawing 1, which a new Dgg already counts; any other drawing takes a
  // fresh id and is added to the Dgg's count.
  const int drawingId = first ? 1 : dgg.NewDrawingId();
  if (!first) dgg.AddDrawing();
  container_ = std::make_unique<TEscherContainer>(TEscherHeader::Make(15, 0, EscherType::DgContainer));
  container_->Add(TEscherDgRecord::Create(drawingId, 0));
  auto& patriarch = static_cast<TEscherContainer&>(
      container_->Add(std::make_unique<TEscherContainer>(TEscherHeader::Make(15, 0, EscherType::SpgrContainer))));
  auto groupShape = std::make_unique<TEscherContainer>(TEscherHeader::Make(15, 0, EscherType::SpContainer));
  groupShape->Add(std::make_unique<TEscherDataRecord>(TEscherHeader::Make(1, 0, EscherType::Spgr), std::vector<uint8_t>(16, 0)));
  uint32_t patriarchId = 0;
  // For the first drawing, the patriarch's id comes from TakeFirstDrawing and the Dg is set by
  // hand. Otherwise NewShapeId both picks the id and counts the shape.
  if (first) {
    patriarchId = dgg.TakeFirstDrawing();
    Dg().SetLastShapeId(patriarchId);
    Dg().SetShapeCount(1);
  } else {
    patriarchId = NewShapeId();
  }
  groupShape->Add(TEscherSpRecord::Create(0, patriarchId, 0x05));  // the group, the patriarch
  patriarch.Add(std::move(groupShape));
}

TEscherContainer& TDrawing::AddShape(std::unique_ptr<TEscherContainer> shape) {
  return static_cast<TEscherContainer&>(Patriarch().Add(std::move(shape)));
}

std::vector<TEscherContainer*> TDrawing::Objects(int objType) const {
  std::vector<TEscherContainer*> objects;
  if (!container_) return objects;
  auto* patriarch = dynamic_cast<TEscherContainer*>(container_->Find(EscherType::SpgrContainer));
  if (!patriarch) return objects;
  // Starts at 1 to skip the patriarch's own group shape. A group is matched by the OBJ of its
  // first shape.
  for (int i = 1; i < patriarch->Count(); ++i) {
    auto* shape = dynamic_cast<TEscherContainer*>(&patriarch->Child(i));
    const TMsObj* obj = shape ? ObjOf(*shape) : nullptr;
    if (obj && obj->ObjType() == objType) objects.push_back(shape);
  }
  return objects;
}

TEscherContainer* TDrawing::ShapeOfObject(int objId) const {
  if (!container_) return nullptr;
  // Searches the whole tree, nested groups included, and the first client data with the id wins.
  for (auto* data : AllOf<TEscherClientDataRecord>(*container_)) {
    if (!data->Obj() || data->Obj()->ObjId() != objId) continue;
    // The client data's parent is the shape container that holds it.
    TEscherContainer* shape = data->Parent();
    // A group's first shape stands for the whole group.
    if (shape && shape->Parent() && shape->Parent()->Type() == EscherType::SpgrContainer &&
        shape->Parent()->IndexOf(*shape) == 0 && shape->Parent() != container_->Find(EscherType::SpgrContainer))
      return shape->Parent();
    return shape;
  }
  return nullptr;
}

TDrawingAnchor TDrawing::Anchor(const TEscherContainer& shape) const {
  const auto* anchor = AnchorOf(const_cast<TEscherContainer&>(shape));
  // A shape without an anchor gives a default anchor.
  if (!anchor) return {};
  return {anchor->Col1(), anchor->Dx1(), anchor->Row1(), anchor->Dy1(),
          anchor->Col2(), anchor->Dx2(), anchor->Row2(), anchor->Dy2()};
}

void TDrawing::SetAnchor(TEscherContainer& shape, const TDrawingAnchor& anchor) {
  if (auto* record = AnchorOf(shape))
    record->Set(anchor.Col1, anchor.Dx1, anchor.Row1, anchor.Dy1, anchor.Col2, anchor.Dx2, anchor.Row2, anchor.Dy2);
}

std::vector<uint8_t> TDrawing::PictureOf(const TEscherContainer& shape, TBlipType& type) const {
  type = TBlipType::Unknown;
  // The first option record holding a picture decides. One option record with more than one
  // picture raises.
  for (auto* options : AllOf<TEscherOPTRecord>(const_cast<TEscherContainer&>(shape))) {
    const auto pictures = options->Pictures();
    if (pictures.size() > 1) RaiseXls(XlsMessage::EscherProcessError);
    if (pictures.size() == 1) {
      type = pictures[0]->BlipType();
      return pictures[0]->PictureBytes();
    }
  }
  return {};
}

// A drawing that goes gives its pictures back to the store and leaves the group's counts.
void TDrawing::LeaveGroup() {
  // Pictures go back to the store first, then the Dgg drops this drawing together with its shape
  // count.
  ReleasePictures(*container_);
  TEscherDggRecord* dgg = group_->Dgg();
  const auto* dg = dynamic_cast<TEscherDgRecord*>(container_->Find(EscherType::Dg));
  if (dgg && dg) dgg->RemoveDrawing(dg->ShapeCount());
}

void TDrawing::ReleasePictures(TEscherContainer& shape) {
  TEscherBStoreContainer* store = group_->BStore();
  for (auto* options : AllOf<TEscherOPTRecord>(shape)) {
    for (TEscherBSERecord* picture : options->Pictures())
      if (store) store->Release(*picture);
    options->ForgetPictures();
  }
}

void TDrawing::DeleteShape(TEscherContainer& shape) {
  TEscherContainer* parent = shape.Parent();
  // A detached shape, or a drawing with no tree, is left as it is.
  if (!parent || !container_) return;
  ReleasePictures(shape);
  // Every shape under the deleted one, the shape's own (its first child) among them.
  std::vector<uint32_t> ids;
  for (auto* sp : AllOf<TEscherSpRecord>(shape)) ids.push_back(sp->ShapeId());
  // Rules that named only deleted shapes go; the others forget them.
  if (auto* solver = dynamic_cast<TEscherContainer*>(container_->Find(EscherType::SolverContainer))) {
    // Walks backward so that extracting a rule does not shift the rules still to visit.
    for (int i = solver->Count() - 1; i >= 0; --i) {
      auto* rule = dynamic_cast<TEscherRuleRecord*>(&solver->Child(i));
      if (!rule) continue;
      // The mapper turns every deleted id into 0. A rule for which MapShapeIds then returns false
      // is extracted.
      const bool named = rule->MapShapeIds([&ids](uint32_t id) {
        return std::find(ids.begin(), ids.end(), id) == ids.end() ? id : 0u;
      });
      if (!named) solver->Extract(i);
    }
  }
  TEscherDgRecord& dg = Dg();
  // Clamped at 0 so the unsigned count cannot wrap when it is already smaller.
  dg.SetShapeCount(dg.ShapeCount() > ids.size() ? dg.ShapeCount() - static_cast<uint32_t>(ids.size()) : 0);
  if (TEscherDggRecord* dgg = group_->Dgg()) dgg->RemoveShapes(static_cast<uint32_t>(ids.size()));
  parent->Extract(parent->IndexOf(shape));
}

// Deep-copies the object's shape or group and gives every shape record a new id. Each picture
// gains a reference and the anchor is shifted by the offsets. The copy is appended to the
// patriarch, and the result is 0 when it carries no OBJ.
int TDrawing::CopyObject(int objId, int rowOffset, int colOffset) {
  TEscherContainer* shape = ShapeOfObject(objId);
  if (!shape) RaiseXls(XlsMessage::EscherLoadError);
  auto copy = std::unique_ptr<TEscherContainer>(static_cast<TEscherContainer*>(shape->Copy().release()));
  uint32_t firstId = 0;
  for (auto* sp : AllOf<TEscherSpRecord>(*copy)) {
    sp->SetShapeId(NewShapeId());
    if (firstId == 0) firstId = sp->ShapeId();
  }
  for (auto* options : AllOf<TEscherOPTRecord>(*copy))
    for (TEscherBSERecord* picture : options->Pictures()) picture->AddReference();
  if (auto* anchor = AnchorOf(*copy)) anchor->Offset(rowOffset, colOffset);
  TMsObj* obj = ObjOf(*copy);
  // The object id is the low 16 bits of the first new shape id: 70,000 gives 4,464.
  if (obj) obj->SetObjId(static_cast<int>(firstId & 0xFFFF));
  AddShape(std::move(copy));
  return obj ? obj->ObjId() : 0;
}

void TDrawing::CopyFrom(const TDrawing& other) {
  Clear();
  if (!other.container_) return;
  group_->EnsureDgg();
  // A fresh drawing id is taken and the counts are reset to 0. Then every shape is renumbered
  // through NewShapeId, which counts the shapes back up.
  container_.reset(static_cast<TEscherContainer*>(other.container_->Copy().release()));
  Dg().SetInstance(group_->Dgg()->NewDrawingId());
  group_->Dgg()->AddDrawing();
  Dg().SetShapeCount(0);
  Dg().SetLastShapeId(0);
  std::map<uint32_t, uint32_t> newIds;
  for (auto* sp : AllOf<TEscherSpRecord>(*container_)) {
    const uint32_t id = NewShapeId();
    newIds[sp->ShapeId()] = id;
    sp->SetShapeId(id);
  }
  for (auto* rule : AllOf<TEscherRuleRecord>(*container_))
    rule->MapShapeIds([&newIds](uint32_t id) { return newIds.count(id) ? newIds[id] : 0u; });
  for (auto* options : AllOf<TEscherOPTRecord>(*container_))
    for (TEscherBSERecord* picture : options->Pictures()) picture->AddReference();
}

void TDrawing::ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount) {
  if (!container_) return;
  auto* patriarch = dynamic_cast<TEscherContainer*>(container_->Find(EscherType::SpgrContainer));
  if (!patriarch) return;
  // Walks backward because DeleteShape removes patriarch children. Index 0, the patriarch's own
  // shape, is never touched.
  for (int i = patriarch->Count() - 1; i >= 1; --i) {
    auto* shape = dynamic_cast<TEscherContainer*>(&patriarch->Child(i));
    TEscherClientAnchorRecord* anchor = shape ? AnchorOf(*shape) : nullptr;
    // Shapes whose anchor ArrangeInsert accepts stay. For the others, a comment is moved and any
    // other shape is deleted.
    if (!anchor || anchor->ArrangeInsert(rowPos, rowCount, colPos, colCount)) continue;
    const TMsObj* obj = ObjOf(*shape);
    if (obj && obj->ObjType() == ObjType::Comment) {
      // The note decides about its box; the box stays at the first row or column left.
      anchor->Offset(rowCount != 0 ? rowPos - anchor->Row1() : 0, colCount != 0 ? colPos - anchor->Col1() : 0);
    } else {
      DeleteShape(*shape);
    }
  }
}

void TDrawing::InsertAndCopyRange(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                                  int destCol, int colCount) {
  if (!container_) return;
  // Object ids and anchors are collected first, so the copies that CopyObject appends are not
  // visited again; comments are skipped.
  std::vector<std::pair<int, TDrawingAnchor>> copied;
  auto* patriarch = dynamic_cast<TEscherContainer*>(container_->Find(EscherType::SpgrContainer));
  if (!patriarch) return;
  for (int i = 1; i < patriarch->Count(); ++i) {
    auto* shape = dynamic_cast<TEscherContainer*>(&patriarch->Child(i));
    const TMsObj* obj = shape ? ObjOf(*shape) : nullptr;
    if (!shape || !obj || obj->ObjType() == ObjType::Comment) continue;
    copied.push_back({obj->ObjId(), Anchor(*shape)});
  }
  for (const auto& [objId, anchor] : copied) {
    // Only objects lying wholly inside the source rows are copied, once per repetition. With rows
    // 2..4, destRow 10 and rowCount 2, the offsets are 8 and 11, which place the copies at rows
    // 10..12 and 13..15.
    if (rowCount > 0 && anchor.Row1 >= firstRow && anchor.Row2 <= lastRow)
      for (int copy = 0; copy < rowCount; ++copy)
        CopyObject(objId, destRow + copy * (lastRow - firstRow + 1) - firstRow, 0);
    if (colCount > 0 && anchor.Col1 >= firstCol && anchor.Col2 <= lastCol)
      for (int copy = 0; copy < colCount; ++copy)
        CopyObject(objId, 0, destCol + copy * (lastCol - firstCol + 1) - firstCol);
  }
}

void TDrawing::ArrangeChartFormulas(const TSheetInfo& sheetInfo, int rowPos, int rowCount, int colPos, int colCount) {
  if (!container_) return;
  TArrangeChange change;
  change.RowPos = rowPos;
  change.RowCount = rowCount;
  change.ColPos = colPos;
  change.ColCount = colCount;
  // Reaches the chart records of every OBJ in the tree, inside groups too.
  for (auto* data : AllOf<TEscherClientDataRecord>(*container_))
    if (data->Obj())
      for (auto& record : data->Obj()->ChartRecords()) ArrangeChartFormula(*record, sheetInfo, change);
}

void TDrawing::ArrangeChartSheets(const TSheetChange& change) {
  if (!container_) return;
  for (auto* data : AllOf<TEscherClientDataRecord>(*container_))
    if (data->Obj())
      for (auto& record : data->Obj()->ChartRecords()) ArrangeChartFormulaSheets(*record, change);
}

// ---- New objects ----

namespace {

// The client data of a new shape, holding its OBJ, whose object id is the shape's id.
int AddClientData(TEscherContainer& shape, std::unique_ptr<TMsObj> obj, uint32_t shapeId) {
  // The client data has no bytes of its own; it carries only the OBJ.
  auto data = std::make_unique<TEscherClientDataRecord>(TEscherHeader::Make(0, 0, EscherType::ClientData),
                                                        std::vector<uint8_t>());
  // As in CopyObject, the object id is the shape id's low 16 bits.
  obj->SetObjId(static_cast<int>(shapeId & 0xFFFF));
  const int objId = obj->ObjId();
  data->SetObj(std::move(obj));
  shape.Add(std::move(data));
  return objId;
}

}  // namespace

int TDrawing::AddComment(int row, int column, std::u16string_view text) {
  EnsureContainer();
  const uint32_t id = NewShapeId();
  auto shape = std::make_unique<TEscherContainer>(TEscherHeader::Make(15, 0, EscherType::SpContainer));
  shape->Add(TEscherSpRecord::Create(kTextBoxShape, id, kShapeFlags));
  shape->Add(TEscherOPTRecord::Create({{0x0080, 0},
                                       {0x0181, 0x08000050},
                                       {0x0183, 0x08000050},
                                       {0x01BF, 0x00100010},
                                       {0x023F, 0x00030003},
                                       {0x03BF, 0x00020002}}));
  // The note box spans from the column after the cell to two columns further, and from a row above
  // the cell to three rows below it. Each end is clamped to the sheet: a cell at row 0, column 5
  // gives columns 6..8 and rows 0..3.
  shape->Add(TEscherClientAnchorRecord::Create(3, std::min(column + 1, kMaxColumn), 15, std::max(row - 1, 0), 10,
                                               std::min(column + 3, kMaxColumn), 15, std::min(row + 3, kMaxRow), 4));
  const int objId = AddClientData(*shape, TMsObj::CreateEmptyNote(), id);
  auto box = std::make_unique<TEscherClientTextBoxRecord>(TEscherHeader::Make(0, 0, EscherType::ClientTextbox),
                                                          std::vector<uint8_t>());
  auto txo = TTXO::CreateEmpty();
  txo->SetText(text);
  box->SetTxo(std::move(txo));
  shape->Add(std::move(box));
  AddShape(std::move(shape));
  return objId;
}

std::u16string TDrawing::CommentText(int objId) const {
  TEscherContainer* shape = ShapeOfObject(objId);
  auto* box = shape ? dynamic_cast<TEscherClientTextBoxRecord*>(shape->Find(EscherType::ClientTextbox)) : nullptr;
  // Empty when the object, its text box or its TXO is missing.
  return box && box->Txo() ? box->Txo()->GetText() : std::u16string();
}

void TDrawing::SetCommentText(int objId, std::u16string_view text) {
  TEscherContainer* shape = ShapeOfObject(objId);
  auto* box = shape ? dynamic_cast<TEscherClientTextBoxRecord*>(shape->Find(EscherType::ClientTextbox)) : nullptr;
  if (!box) RaiseXls(XlsMessage::EscherLoadError);
  // A text box loaded without a TXO gets an empty one, so setting text always succeeds once the
  // box exists.
  if (!box->Txo()) box->SetTxo(TTXO::CreateEmpty());
  box->Txo()->SetText(text);
}

int TDrawing::AddPicture(const std::vector<uint8_t>& picture, TBlipType type, const TDrawingAnchor& anchor) {
  EnsureContainer();
  // EnsureContainer has run EnsureDgg, so the store exists. The new shape's option record points
  // at the stored entry.
  TEscherBSERecord& stored = group_->BStore()->AddPicture(TEscherBSERecord::CreateFromPicture(picture, type));
  const uint32_t id = NewShapeId();
  auto shape = std::make_unique<TEscherContainer>(TEscherHeader::Make(15, 0, EscherType::SpContainer));
  shape->Add(TEscherSpRecord::Create(kPictureShape, id, kShapeFlags));
  auto options = TEscherOPTRecord::Create({});
  options->SetPicture(&stored);
  shape->Add(std::move(options));
  shape->Add(TEscherClientAnchorRecord::Create(2, anchor.Col1, anchor.Dx1, anchor.Row1, anchor.Dy1, anchor.Col2,
                                               anchor.Dx2, anchor.Row2, anchor.Dy2));
  const int objId = AddClientData(*shape, TMsObj::CreateEmptyImg(), id);
  AddShape(std::move(shape));
  return objId;
}

}  // namespace zav::xls
