#pragma once
// Manual page breaks of a worksheet: horizontal ones before a row (HORIZONTALPAGEBREAKS), vertical
// ones before a column (VERTICALPAGEBREAKS). Each list is kept sorted, one break per position.

#include <cstdint>
#include <memory>
#include <vector>

#include "BaseRecord.h"
#include "RecordLists.h"

namespace zav::xls {

/// A break before Position, spanning First..Last of the other axis.
struct TPageBreak {
  uint16_t Position = 0;
  uint16_t First = 0;
  uint16_t Last = 0;
  friend bool operator==(const TPageBreak&, const TPageBreak&) = default;
};

class TPageBreakList {
 public:
  static constexpr int kMaxBreaks = 1026;

  int Count() const { return static_cast<int>(breaks_.size()); }
  const TPageBreak& Item(int index) const { return breaks_.at(index); }

  /// Takes the breaks of a loaded record (positions that have one already are skipped); more
  /// than the list may hold raise "Too many manual Page breaks for this sheet".
  void AddRecord(std::unique_ptr<TBaseRecord> record);
  /// A break before position, spanning the whole other axis; a full list raises "Too many
  /// manual Page breaks for this sheet".
  void Add(int position);
  void Delete(int position);
  bool HasBreak(int position) const;
  void CopyFrom(const TPageBreakList* other);
  /// Breaks inside the deleted positions go, later ones move back.
  void DeletePositions(int first, int count);
  /// Breaks at or after position move by count (held at the last position).
  void ArrangeInsert(int position, int count);

  void SaveToStream(TXlsStream& stream) const { Write(&stream, 0, MaxPosition()); }
  void SaveRangeToStream(TXlsStream& stream, int first, int last) const { Write(&stream, first, last); }
  int64_t TotalSize() const { return Write(nullptr, 0, MaxPosition()); }
  int64_t TotalRangeSize(int first, int last) const { return Write(nullptr, first, last); }

 protected:
  TPageBreakList(uint16_t recordId, int maxPosition, int spanLast)
      : recordId_(recordId), maxPosition_(maxPosition), spanLast_(spanLast) {}
  int MaxPosition() const { return maxPosition_; }

 private:
  int64_t Write(TXlsStream* stream, int first, int last) const;
  std::vector<TPageBreak>::iterator Find(int position);
  void Insert(const TPageBreak& entry);

  uint16_t recordId_;
  int maxPosition_;
  int spanLast_;
  std::vector<TPageBreak> breaks_;  // sorted by position
};

/// Breaks before rows, spanning columns 0-255.
class THPageBreakList : public TPageBreakList {
 public:
  THPageBreakList() : TPageBreakList(0x001B, kMaxRow, kMaxColumn) {}
};

/// Breaks before columns, spanning rows 0-65535.
class TVPageBreakList : public TPageBreakList {
 public:
  TVPageBreakList() : TPageBreakList(0x001A, kMaxColumn, kMaxRow) {}
};

}  // namespace zav::xls
