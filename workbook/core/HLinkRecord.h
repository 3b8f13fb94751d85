#pragma once
// HLINK: a hyperlink over a range of cells (row and column range, then the published hyperlink
// object: options and the optional description, target frame, moniker and text mark), with the
// screen tip record that may follow it. A loaded link is written back as it was read unless its
// properties are set.

#include <memory>
#include <string>
#include <vector>

#include "BaseRecord.h"
#include "RecordLists.h"

namespace zav::xls {

/// What a link points at.
enum class THLinkType : int { Url = 0, LocalFile = 1, UncPath = 2, CurrentWorkbook = 3 };

/// The properties of a link as callers see them.
struct THLinkProperties {
  THLinkType LinkType = THLinkType::Url;
  std::u16string Description;
  std::u16string TargetFrame;
  std::u16string Text;      // the URL, file or UNC target
  std::u16string TextMark;  // the location inside the target
  std::u16string Hint;      // the screen tip
  friend bool operator==(const THLinkProperties&, const THLinkProperties&) = default;
};

/// HLINKTOOLTIP: the screen tip of a link (its record id again, the cell range, then the tip in
/// UTF-16 ending in 0).
class TScreenTipRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  static std::unique_ptr<TScreenTipRecord> Create(const TXlsCellRange& cells, std::u16string_view tip);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TScreenTipRecord>(*this); }
  std::u16string Tip() const;
};

class THLinkRecord : public TBaseRecord {
 public:
  /// Refuses data too short for the cell range, the object's class id, version and options.
  THLinkRecord(uint16_t id, std::vector<uint8_t> data);
  THLinkRecord(const THLinkRecord& other);
  /// A new link over the cells with only the fixed part.
  static std::unique_ptr<THLinkRecord> CreateNew(const TXlsCellRange& cells);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<THLinkRecord>(*this); }

  const TBaseRecord* ScreenTip() const { return screenTip_.get(); }
  void AttachScreenTip(std::unique_ptr<TBaseRecord> tip);

  /// The properties read from the record; parts that cannot be read are left empty.
  THLinkProperties GetProperties() const;
  /// Rebuilds the record from the properties (the cell range stays).
  void SetProperties(const THLinkProperties& properties);
  /// Left column, top row, right column, bottom row.
  TXlsCellRange GetCellRange() const;
  void SetCellRange(const TXlsCellRange& cells);

  /// The link, then its screen tip.
  void SaveToStream(TXlsStream& stream) const override;
  int64_t TotalSize() const override;
  int64_t TotalSizeNoHeaders() const override;

 private:
  std::unique_ptr<TBaseRecord> screenTip_;
};

/// The hyperlinks of a worksheet.
class THLinkList {
 public:
  int Count() const { return static_cast<int>(links_.size()); }
  THLinkRecord* GetItems(int index) const { return links_.at(index).get(); }
  void Add(std::unique_ptr<THLinkRecord> link) { links_.push_back(std::move(link)); }
  void Delete(int index) { links_.erase(links_.begin() + index); }
  void Clear() { links_.clear(); }
  void CopyFrom(const THLinkList& other);

  /// Links over the copied rows (columns) are copied, count times, to the destinations.
  void InsertAndCopyRange(int firstRow, int lastRow, int destRow, int rowCount, int firstCol, int lastCol,
                          int destCol, int colCount);
  /// Links move with rows (columns) inserted (count > 0) or deleted (count < 0) at a position;
  /// a link whose cells are all deleted goes.
  void ArrangeInsertRange(int rowPos, int rowCount, int colPos, int colCount);

  void SaveToStream(TXlsStream& stream) const;
  void SaveRangeToStream(TXlsStream& stream, const TXlsCellRange& range) const;
  int64_t TotalSize() const;
  int64_t TotalRangeSize(const TXlsCellRange& range) const;

 private:
  std::vector<std::unique_ptr<THLinkRecord>> links_;
};

}  // namespace zav::xls
