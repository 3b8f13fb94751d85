#pragma once
// The references of a workbook's formulas to sheets: the SUPBOOK records (this workbook, another
// workbook, an add-in), their EXTERNNAME records, and the EXTERNSHEET entries that 3-D
// references and external names point at.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseRecord.h"
#include "RowColRecords.h"

namespace zav::xls {

/// EXTERNNAME: a name of another workbook or an add-in function (its text is a string with a
/// 1-byte count at offset 6).
class TExternNameRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TExternNameRecord>(*this); }
  std::u16string Name() const;
};

/// SUPBOOK: the workbook (or add-in) that references point into, with its external names.
class TSupBookRecord : public TBaseRecord {
 public:
  using TBaseRecord::TBaseRecord;
  TSupBookRecord(const TSupBookRecord& other);
  /// The SUPBOOK of this workbook itself, for a number of sheets.
  static std::unique_ptr<TSupBookRecord> CreateLocal(int sheetCount);
  std::unique_ptr<TBaseRecord> DoCopyTo() const override { return std::make_unique<TSupBookRecord>(*this); }

  bool IsLocal() const { return DataSize() == 4 && GetWordAt(2) == 0x0401; }
  bool IsAddIn() const { return DataSize() == 4 && GetWordAt(2) == 0x3A01; }
  int SheetCount() const { return GetWordAt(0); }
  void SetSheetCount(int count) { SetWordAt(0, static_cast<uint16_t>(count)); }
  /// For another workbook: its name as written in formulas ("" when it has none).
  std::u16string BookName() const;
  /// For another workbook: the names of its sheets.
  std::vector<std::u16string> SheetNames() const;

  std::vector<std::unique_ptr<TExternNameRecord>>& Names() { return names_; }
  const std::vector<std::unique_ptr<TExternNameRecord>>& Names() const { return names_; }

  /// The SUPBOOK, then its EXTERNNAME records.
  void SaveToStream(TXlsStream& stream) const override;
  int64_t TotalSize() const override;

 private:
  std::vector<std::unique_ptr<TExternNameRecord>> names_;
};

/// One EXTERNSHEET entry: a SUPBOOK and the first and last sheet of it (0xFFFF: deleted).
struct TExternRef {
  uint16_t SupBook = 0;
  uint16_t FirstSheet = 0;
  uint16_t LastSheet = 0;
  friend bool operator==(const TExternRef&, const TExternRef&) = default;
};

class TReferences : public TExternSheetResolver {
 public:
  /// The names of this workbook's sheets, for the text of local references.
  using SheetNames = std::function<std::u16string(int sheet)>;

  /// Tells the number of sheets a new local SUPBOOK is made for.
  void SetSheetCounter(std::function<int()> counter) { sheetCount_ = std::move(counter); }
  void Clear();
  void AddSupBook(std::unique_ptr<TSupBookRecord> record);
  /// Attaches an external name to the last SUPBOOK; none yet raises "Error reading Excel
  /// records. File invalid".
  void AddExternName(std::unique_ptr<TBaseRecord> record);
  /// Appends the entries of an EXTERNSHEET record (read across its CONTINUE records).
  void AddExternSheet(const TBaseRecord& record);
  void CopyFrom(const TReferences& other);

  int Count() const { return static_cast<int>(refs_.size()); }
  const TExternRef& Ref(int index) const;
  int SupBookCount() const { return static_cast<int>(supBooks_.size()); }
  const TSupBookRecord& SupBook(int index) const { return *supBooks_.at(index); }
  int LocalSupBook() const { return localSupBook_; }

  /// The sheet a local entry names when it names one sheet, else -1.
  int SheetOf(int ref) const override;
  /// The entry for one local sheet, added when missing.
  int ExternSheetOf(int sheet) override { return AddSheetRange(sheet, sheet); }
  int AddSheet(int sheet) { return AddSheetRange(sheet, sheet); }
  /// The entry for local sheets first..last, added (with a local SUPBOOK when there is none)
  /// when missing.
  int AddSheetRange(int first, int last);

  /// The sheet part of a 3-D reference, "'...'!" (apostrophes in names doubled), or "#REF!"
  /// for a sheet that is not there any more.
  std::u16string SheetRefName(int ref, const SheetNames& names) const;
  /// The text of an external name: the add-in's function, or the name prefixed by its book.
  std::u16string ExternNameText(int ref, int nameIndex) const;

  /// Sheets inserted at position: local entries at or after it move on.
  void InsertSheets(int position, int count);
  /// Sheets deleted at position: entries into them are marked deleted, later ones move back.
  void DeleteSheets(int position, int count);

  void SaveToStream(TXlsStream& stream) const { Write(&stream); }
  int64_t TotalSize() const { return Write(nullptr); }

 private:
  int64_t Write(TXlsStream* stream) const;
  TSupBookRecord& Local();
  void CheckRef(int ref) const;

  std::vector<std::unique_ptr<TSupBookRecord>> supBooks_;
  std::vector<TExternRef> refs_;
  int localSupBook_ = -1;
  std::function<int()> sheetCount_;
};

/// The text a workbook name stands for in a SUPBOOK: drive, server and folder codes decoded.
std::u16string DecodeBookName(std::u16string_view encoded);

}  // namespace zav::xls
