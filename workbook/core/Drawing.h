#pragma once
// The drawing records of a workbook: the drawing group of the globals (MSODRAWINGGROUP, with
// the picture store and the shape id bookkeeping) and each worksheet's drawing (MSODRAWING
// records with the OBJ and TXO records of its objects between them). Both are held as Escher
// trees; saving cuts a tree into BIFF records again, placing each object's OBJ and TXO after
// the Escher record that ends its client data or text box.

#include <cstdint>
#include <memory>
#include <vector>

#include "BaseRecord.h"
#include "ClientData.h"
#include "EscherPictures.h"
#include "EscherRecords.h"
#include "EscherShapes.h"
#include "FormulaArrange.h"

namespace zav::xls {

namespace DrawingRecordId {
constexpr uint16_t Group = 0x00EB, Sheet = 0x00EC, Obj = 0x005D, Txo = 0x01B6;
}  // namespace DrawingRecordId

/// The workbook's drawing group.
class TDrawingGroup {
 public:
  /// Takes the bytes of a MSODRAWINGGROUP record and its CONTINUE chain. A group section after
  /// a complete one raises "Error reading Excel records. File invalid".
  void AddRecord(const TBaseRecord& record);
  /// Reads the collected bytes into the tree.
  void FinishLoad();
  void Clear();

  TEscherContainer* Container() const { return container_.get(); }
  TEscherDggRecord* Dgg() const;
  TEscherBStoreContainer* BStore() const;
  /// Makes the group, its Dgg, picture store, default properties and split menu colours exist.
  void EnsureDgg();

  void SaveToStream(TXlsStream& stream) const { Write(&stream); }
  int64_t TotalSize() const { return Write(nullptr); }

 private:
  int64_t Write(TXlsStream* stream) const;

  std::vector<uint8_t> pending_;
  std::unique_ptr<TEscherContainer> container_;
};

/// Where an object sits (Part of the workbook interface): corner cells and offsets inside them.
struct TDrawingAnchor {
  int Col1 = 0, Dx1 = 0, Row1 = 0, Dy1 = 0, Col2 = 0, Dx2 = 0, Row2 = 0, Dy2 = 0;
  friend bool operator==(const TDrawingAnchor&, const TDrawingAnchor&) = default;
};

/// A worksheet's drawing.
class TDrawing {
 public:
  explicit TDrawing(TDrawingGroup& group) : group_(&group) {}
  TDrawing(const TDrawing&) = delete;
  TDrawing& operator=(const TDrawing&) = delete;

  // Loading: the records come as the sheet reads them; the tree is made at the end.
  void AddEscherRecord(const TBaseRecord& record);
  /// True once Escher records have come: an OBJ or TXO read before any (as older writers place
  /// them, with their pictures in IMDATA records) is not part of the drawing.
  bool HasEscherData() const { return !pending_.empty() || container_; }
  void AddObj(std::unique_ptr<TBaseRecord> obj);
  void AddTxo(std::unique_ptr<TBaseRecord> txo);
  /// True when the last object read is a chart, whose substream follows it.
  bool ExpectsChart() const;
  void AddChartRecord(std::unique_ptr<TBaseRecord> record);
  /// Reads the bytes into the tree and gives each client data and text box its OBJ and TXO, in
  /// order; links the shapes' pictures to the group's store.
  void FinishLoad();

  bool Empty() const { return !container_; }
  /// Empties the drawing; its pictures are released from the group's store.
  void Clear();
  /// A copy of another sheet's drawing, its shapes with new ids of a new drawing.
  void CopyFrom(const TDrawing& other);

  void SaveToStream(TXlsStream& stream) const { Write(&stream); }
  int64_t TotalSize() const { return Write(nullptr); }

  /// Anchors move for rows inserted (count > 0) or deleted; objects whose anchors lie in
  /// deleted rows go. Comments move only: their notes copy and delete them.
  void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount);
  /// The formulas of the embedded charts follow rows or columns changed on a sheet, or a change
  /// of sheets.
  void ArrangeChartFormulas(const TSheetInfo& sheetInfo, int rowPos, int rowCount, int colPos, int colCount);
  void ArrangeChartSheets(const TSheetChange& change);
  /// Objects (other than comments) anchored inside the copied rows or columns are copied,
  /// count times, to the destinations.
  void InsertAndCopyRange(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                          int destCol, int colCount);

  /// The shapes of the sheet that carry an object of a kind (ObjType), in order.
  std::vector<TEscherContainer*> Objects(int objType) const;
  /// The shape whose OBJ has this id, or null.
  TEscherContainer* ShapeOfObject(int objId) const;
  TDrawingAnchor Anchor(const TEscherContainer& shape) const;
  void SetAnchor(TEscherContainer& shape, const TDrawingAnchor& anchor);
  /// The picture a shape shows, with its kind.
  std::vector<uint8_t> PictureOf(const TEscherContainer& shape, TBlipType& type) const;
  /// Removes a shape, releasing its pictures and the rules that name it.
  void DeleteShape(TEscherContainer& shape);
  /// Copies the shape of an object, moved by the offsets; returns the copy's object id.
  int CopyObject(int objId, int rowOffset, int colOffset);

  /// A comment box for a note at (row, column); returns its object id.
  int AddComment(int row, int column, std::u16string_view text);
  std::u16string CommentText(int objId) const;
  void SetCommentText(int objId, std::u16string_view text);
  /// A picture anchored as given; returns its object id.
  int AddPicture(const std::vector<uint8_t>& picture, TBlipType type, const TDrawingAnchor& anchor);

 private:
  int64_t Write(TXlsStream* stream) const;
  TEscherContainer& Patriarch();
  TEscherDgRecord& Dg();
  /// Makes the sheet's drawing container, its Dg and patriarch group exist.
  void EnsureContainer();
  uint32_t NewShapeId();
  /// Adds a shape to the patriarch; its OBJ gets the shape's id.
  TEscherContainer& AddShape(std::unique_ptr<TEscherContainer> shape);
  void ReleasePictures(TEscherContainer& shape);
  void LeaveGroup();

  TDrawingGroup* group_;
  std::unique_ptr<TEscherContainer> container_;
  // Collected while loading.
  std::vector<uint8_t> pending_;
  std::vector<std::unique_ptr<TMsObj>> pendingObjs_;
  std::vector<std::unique_ptr<TTXO>> pendingTxos_;
};

}  // namespace zav::xls
