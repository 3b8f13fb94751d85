#pragma once
// The workbook's shared string table: every distinct cell text once, with the number of cells
// that use it, kept in blocks of bytes that never move (SstBytes.h). Equal texts are found
// through a hash index, and the entries are sorted only when the table is written, so adding a
// text costs the same however many the table holds. Cells hold the byte offset of their entry,
// which never changes while the table lives.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BaseRecord.h"
#include "SstBytes.h"
#include "SstIndex.h"
#include "XlsStream.h"

namespace zav::xls {

class TExcelString;

/// A rich-text run: formatting with a font from a character on.
struct TXlsRichRun {
  uint16_t FirstChar = 0;
  uint16_t Font = 0;
  friend bool operator==(const TXlsRichRun&, const TXlsRichRun&) = default;
};

class TSST {
 public:
  TSST();
  TSST(const TSST&) = delete;
  TSST& operator=(const TSST&) = delete;

  /// Number of live entries.
  int Count() const { return static_cast<int>(list_.size()); }
  /// The entry offset at a list position: the file's order after a load, the order of the
  /// written table after a save or a sort.
  uint32_t OffsetAt(int position) const { return list_.at(position); }

  /// Adds the text, or counts one more use of an equal entry; returns the entry's offset.
  /// A text longer than a cell may hold raises "Invalid String record".
  uint32_t AddString(std::u16string_view text, const std::vector<TXlsRichRun>& runs = {});
  /// Appends the strings of an SST record (and its CONTINUE records) in file order, unsorted,
  /// each with no use yet.
  void Load(const TBaseRecord& sstRecord);
  /// Puts the entries in the order of the written table.
  void Sort();
  /// Removes the entries that no cell uses any more.
  void ClearUnused();

  uint32_t RefCount(uint32_t offset) const;
  void AddRef(uint32_t offset);
  void Release(uint32_t offset);
  /// The table goes with the cells that use it: from now on a cell that goes leaves the counts
  /// as they are.
  void StopCounting() { counting_ = false; }

  std::u16string Text(uint32_t offset) const;
  std::vector<TXlsRichRun> RichText(uint32_t offset) const;
  /// The index of the entry in the table as last saved.
  uint32_t SavedIndex(uint32_t offset) const;

  /// Writes SST, its CONTINUE records and EXTSST. The unused entries must have been cleared.
  void SaveToStream(TXlsStream& stream);
  /// The bytes SaveToStream writes.
  int64_t TotalSize();

 private:
  /// Appends an entry; returns its offset, and its size in `size`.
  uint32_t AppendEntry(uint16_t count, uint8_t options, std::u16string_view text, const std::vector<uint8_t>& runs,
                       const std::vector<uint8_t>& farEast, size_t& size);
  uint32_t AppendEntry(const TExcelString& text);
  size_t EntrySize(uint32_t offset) const;
  int64_t WriteTable(TXlsStream* stream);
  /// Asks the processor for the entry a few places after `position` in the list.
  void PrefetchAhead(size_t position) const;

  /// The hash of the string part of an entry (what the index files it under).
  size_t HashOf(uint32_t offset) const;
  size_t HashOf(uint32_t offset, size_t entrySize) const;
  /// The entry listed in the index with the same string part as the entry at offset, of that
  /// hash and size, or TSstIndex::kNone.
  uint32_t FindEqual(size_t hash, uint32_t offset, size_t size) const;

  std::vector<uint32_t> list_;
  TSstBytes bytes_;
  TSstIndex index_;
  bool sorted_ = true;
  bool counting_ = true;
};

}  // namespace zav::xls
