#pragma once
// Column information of a sheet: one entry per formatted column, read from COLINFO records and
// written back joining equal neighbours.

#include <cstdint>
#include <memory>
#include <vector>

#include "BaseRecord.h"
#include "RecordLists.h"

namespace zav::xls {

class TGutsRecord;

struct TColInfo {
  uint16_t Column = 0;
  uint16_t Width = 0;    // 1/256 of a character
  uint16_t XF = 15;
  uint16_t Options = 0;  // bit 0 hidden, bits 8-10 outline level, bit 12 collapsed
  int OutlineLevel() const { return (Options >> 8) & 7; }
  bool SameLook(const TColInfo& other) const {
    return Width == other.Width && XF == other.XF && Options == other.Options;
  }
};

/// COLINFO: first and last column, width, XF, options.
class TColInfoRecord : public TBaseRecord {
 public:
  TColInfoRecord(uint16_t id, std::vector<uint8_t> data);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TColInfoRecord>(*this); }
  int FirstColumn() const;
  /// The last column, 256 read as 255.
  int LastColumn() const;
};

class TColInfoList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const TColInfo& GetItems(int index) const { return items_.at(index); }
  void SetItems(int index, const TColInfo& info);
  /// Adds an entry (the list sorts itself before the next search or save).
  void Add(const TColInfo& info);
  void Delete(int index) { items_.erase(items_.begin() + index); }
  /// True when the column has an entry; index is where it is or would go.
  bool Find(int column, int& index);
  /// One entry per column of a COLINFO record, replacing an entry the column had; the record is
  /// consumed.
  void AddRecord(std::unique_ptr<TBaseRecord> record);
  void CopyFrom(const TColInfoList& other);
  /// Entries at or after position move right by count (those pushed past the last column go).
  void InsertColumns(int position, int count);
  /// Entries of the deleted columns go, later ones move left.
  void DeleteColumns(int first, int count);
  /// Entries of columns first..last are copied, copies times, to the columns from dest on.
  void CopyColumns(int first, int last, int dest, int copies);

  void SaveToStream(TXlsStream& stream);
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range);
  int64_t TotalSize();
  int64_t TotalRangeSize(const TXlsCellRange& range);
  /// Gives the GUTS record the highest column outline level.
  void CalcGuts(TGutsRecord& guts) const;

 private:
  void Sort();
  int64_t Write(TXlsStream* stream, int left, int right);

  std::vector<TColInfo> items_;
  bool sorted_ = true;
};

}  // namespace zav::xls
