#pragma once
// The BIFF records that follow a drawing object's Escher records in a sheet: its OBJ (with the
// chart substream of an embedded chart) and the TXO of its text box with the text and its
// formatting runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseRecord.h"

namespace zav::xls {

/// The object types of OBJ records the engine tells apart.
namespace ObjType {
constexpr int Chart = 5, Picture = 8, Comment = 25;
}  // namespace ObjType

/// An object's OBJ record, with the records of an embedded chart.
class TMsObj {
 public:
  explicit TMsObj(std::unique_ptr<TBaseRecord> obj);
  /// A copy; an OLE object (a subrecord of type 9) raises "Can't copy OLE objects embedded on a
  /// sheet".
  std::unique_ptr<TMsObj> Copy() const;
  /// A new picture object and a new comment object, from the engine's templates.
  static std::unique_ptr<TMsObj> CreateEmptyImg();
  static std::unique_ptr<TMsObj> CreateEmptyNote();

  int ObjType() const;
  int ObjId() const;
  void SetObjId(int id);
  /// The chart substream (BOF to EOF) of an embedded chart, read after the OBJ.
  std::vector<std::unique_ptr<TBaseRecord>>& ChartRecords() { return chart_; }

  void SaveToStream(TXlsStream& stream) const;
  int64_t TotalSize() const;

 private:
  std::unique_ptr<TBaseRecord> obj_;
  std::vector<std::unique_ptr<TBaseRecord>> chart_;
};

/// A text box's TXO record and the CONTINUE records after it: first the characters (each
/// record starting with its option byte), then the formatting runs.
class TTXO {
 public:
  explicit TTXO(std::unique_ptr<TBaseRecord> txo);
  std::unique_ptr<TTXO> Copy() const;
  /// An empty text box: left and top aligned, locked.
  static std::unique_ptr<TTXO> CreateEmpty();

  std::u16string GetText() const;
  /// Sets the text, writing it over as many CONTINUE records as it needs, and one run.
  void SetText(std::u16string_view text);

  void SaveToStream(TXlsStream& stream) const { txo_->SaveToStream(stream); }
  int64_t TotalSize() const { return txo_->TotalSize(); }

 private:
  std::unique_ptr<TBaseRecord> txo_;
};

}  // namespace zav::xls
