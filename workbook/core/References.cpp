/*
 * Keeps a workbook's SUPBOOK records, each owning its EXTERNNAME records, and the list of
 * EXTERNSHEET entries that point into them by SUPBOOK index and sheet range. Loading must feed a
 * SUPBOOK before the EXTERNNAMEs that belong to it, since each name is attached to the last
 * SUPBOOK added. localSupBook_ holds the index of this workbook's own SUPBOOK, and sheet
 * insertion, deletion and new 3-D references touch only entries of that book. Formula text is
 * built from these entries, and Write emits them as records, or only sizes them when given no
 * stream.
 */
#include "References.h"

#include <algorithm>

#include "ExcelString.h"
#include "RecordReader.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

constexpr uint16_t kSupBook = 0x01AE;
constexpr uint16_t kExternSheet = 0x0017;
// Entries are 6 bytes each, so 1,370 of them fill 8,220 data bytes in one record.
constexpr size_t kEntriesPerRecord = 1370;
constexpr uint16_t kDeletedSheet = 0xFFFF;
constexpr int kMaxSheets = 65000;

}  // namespace

std::u16string TExternNameRecord::Name() const {
  // Offset 6 holds a string with a 1-byte count; data shorter than 8 bytes gives an empty name.
  if (DataSize() < 8) return {};
  return GetStringAt(6, 1);
}

TSupBookRecord::TSupBookRecord(const TSupBookRecord& other) : TBaseRecord(other) {
  // Names are copied one by one, so the copy owns its own EXTERNNAME records.
  for (const auto& name : other.names_) names_.push_back(std::make_unique<TExternNameRecord>(*name));
}

std::unique_ptr<TSupBookRecord> TSupBookRecord::CreateLocal(int sheetCount) {
  std::vector<uint8_t> data(4);
  SetWord(data.data(), 0, static_cast<uint16_t>(sheetCount));
  // 0x0401 in the second word is what IsLocal tests for.
  SetWord(data.data(), 2, 0x0401);
  return std::make_unique<TSupBookRecord>(kSupBook, std::move(data));
}

// Another workbook: sheet count, the book's name (count, option byte, characters), then one
// string per sheet.
std::u16string TSupBookRecord::BookName() const {
  if (IsLocal() || IsAddIn() || DataSize() < 5) return {};
  // Offset 2 skips the sheet count; a damaged string yields an empty name instead of raising.
  TRecordCursor cursor{this, 2};
  try {
    return TExcelString::CreateFromData(2, cursor).Value();
  } catch (const EExcelException&) {
    return {};
  }
}

std::vector<std::u16string> TSupBookRecord::SheetNames() const {
  std::vector<std::u16string> names;
  if (IsLocal() || IsAddIn() || DataSize() < 5) return names;
  TRecordCursor cursor{this, 2};
  try {
    // The book name comes first and is read only to move the cursor on to the sheet names.
    TExcelString::CreateFromData(2, cursor);
    for (int i = 0; i < SheetCount(); ++i) names.push_back(TExcelString::CreateFromData(2, cursor).Value());
  } catch (const EExcelException&) {
    // A damaged list gives the names read so far.
  }
  return names;
}

void TSupBookRecord::SaveToStream(TXlsStream& stream) const {
  TBaseRecord::SaveToStream(stream);
  for (const auto& name : names_) name->SaveToStream(stream);
}

int64_t TSupBookRecord::TotalSize() const {
  int64_t size = TBaseRecord::TotalSize();
  for (const auto& name : names_) size += name->TotalSize();
  return size;
}

std::u16string DecodeBookName(std::u16string_view encoded) {
  // No text, or a leading 0 or 2, yields no name; a first character other than 1 means the text is
  // returned unchanged.
  if (encoded.empty() || encoded[0] == 0 || encoded[0] == 2) return {};
  if (encoded[0] != 1) return std::u16string(encoded);
  std::u16string decoded;
  for (size_t i = 1; i < encoded.size(); ++i) {
    const char16_t c = encoded[i];
    // Code 1 takes the next character: '@' gives a leading double backslash, anything else a drive
    // such as C:\. Example: 1, 1, C, D, i, r, 3, B, k decodes to C:\Dir\Bk.
    if (c == 1 && i + 1 < encoded.size()) {
      const char16_t next = encoded[++i];
      decoded += next == u'@' ? std::u16string(u"\\\\") : std::u16string{next, u':', u'\\'};
    } else if (c == 2 || c == 3) {
      decoded += u'\\';
    } else if (c == 4) {
      decoded += u"..\\";
    } else {
      decoded += c;
    }
  }
  return decoded;
}

void TReferences::Clear() {
  supBooks_.clear();
  refs_.clear();
  localSupBook_ = -1;
}

void TReferences::AddSupBook(std::unique_ptr<TSupBookRecord> record) {
  // Only the first local SUPBOOK is remembered; its index is the position it is about to take.
  if (record->IsLocal() && localSupBook_ < 0) localSupBook_ = SupBookCount();
  supBooks_.push_back(std::move(record));
}

void TReferences::AddExternName(std::unique_ptr<TBaseRecord> record) {
  if (supBooks_.empty()) RaiseXls(XlsMessage::InvalidRecords);
  // A new EXTERNNAME record is built from the id and data, so the record passed in is not kept.
  supBooks_.back()->Names().push_back(std::make_unique<TExternNameRecord>(record->Id(), record->Data()));
}

void TReferences::AddExternSheet(const TBaseRecord& record) {
  TRecordCursor cursor{&record, 0};
  uint8_t countBytes[2];
  ReadMem(cursor, 2, countBytes);
  const uint16_t count = GetWord(countBytes, 0);
  // All 6 * count bytes are checked before any entry is appended, so a short record raises without
  // leaving a partial list.
  if (!HasBytes(cursor, 6 * static_cast<size_t>(count))) RaiseXls(XlsMessage::InvalidRecords);
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t entry[6];
    ReadMem(cursor, 6, entry);
    refs_.push_back({GetWord(entry, 0), GetWord(entry, 2), GetWord(entry, 4)});
  }
}

void TReferences::CopyFrom(const TReferences& other) {
  Clear();
  for (const auto& book : other.supBooks_) supBooks_.push_back(std::make_unique<TSupBookRecord>(*book));
  refs_ = other.refs_;
  localSupBook_ = other.localSupBook_;
}

void TReferences::CheckRef(int ref) const {
  if (ref < 0 || ref >= Count())
    RaiseXls(XlsMessage::IndexOutOfRange,
             {static_cast<long long>(ref), std::string("Sheet Reference"), 0LL, static_cast<long long>(Count())});
}

const TExternRef& TReferences::Ref(int index) const {
  CheckRef(index);
  return refs_[static_cast<size_t>(index)];
}

int TReferences::SheetOf(int ref) const {
  if (ref < 0 || ref >= Count()) return -1;
  const TExternRef& entry = refs_[static_cast<size_t>(ref)];
  // Only a single, undeleted sheet of this workbook maps back; ranges, other books and deleted
  // entries give -1.
  if (localSupBook_ < 0 || entry.SupBook != localSupBook_ || entry.FirstSheet != entry.LastSheet ||
      entry.FirstSheet == kDeletedSheet)
    return -1;
  return entry.FirstSheet;
}

TSupBookRecord& TReferences::Local() {
  if (localSupBook_ < 0) RaiseXls(XlsMessage::InvalidRecords);
  TSupBookRecord& local = *supBooks_[static_cast<size_t>(localSupBook_)];
  if (!local.IsLocal()) RaiseXls(XlsMessage::InvalidRecords);
  return local;
}

int TReferences::AddSheetRange(int first, int last) {
  if (localSupBook_ < 0) {
    // With no counter set, the local book is sized to reach the larger sheet given: first 2, last
    // 4 makes 5 sheets.
    const int sheets = sheetCount_ ? sheetCount_() : std::max(first, last) + 1;
    localSupBook_ = SupBookCount();
    supBooks_.push_back(TSupBookRecord::CreateLocal(sheets));
  }
  // A linear search reuses an entry with the same range, so repeated references share one index.
  for (int i = 0; i < Count(); ++i) {
    const TExternRef& entry = refs_[static_cast<size_t>(i)];
    if (entry.SupBook == localSupBook_ && entry.FirstSheet == first && entry.LastSheet == last) return i;
  }
  refs_.push_back({static_cast<uint16_t>(localSupBook_), static_cast<uint16_t>(first), static_cast<uint16_t>(last)});
  return Count() - 1;
}

std::u16string TReferences::SheetRefName(int ref, const SheetNames& names) const {
  CheckRef(ref);
  const TExternRef& entry = refs_[static_cast<size_t>(ref)];
  // An entry whose SUPBOOK index is past the list gives #REF! instead of raising.
  if (entry.SupBook >= supBooks_.size()) return u"#REF!";
  const TSupBookRecord& book = *supBooks_[entry.SupBook];
  const bool local = book.IsLocal();
  const std::vector<std::u16string> external = local ? std::vector<std::u16string>() : book.SheetNames();
  auto nameOf = [&](int sheet) -> std::u16string {
    if (sheet == kDeletedSheet) return {};
    // A local sheet must be below the SUPBOOK's sheet count; deleted or unknown sheets give an
    // empty name, which becomes #REF! below.
    if (local) return sheet < book.SheetCount() ? names(sheet) : std::u16string();
    return sheet < static_cast<int>(external.size()) ? external[static_cast<size_t>(sheet)] : std::u16string();
  };
  std::u16string text = nameOf(entry.FirstSheet);
  if (text.empty()) return u"#REF!";
  if (entry.LastSheet != entry.FirstSheet) {
    const std::u16string last = nameOf(entry.LastSheet);
    if (last.empty()) return u"#REF!";
    text += u":" + last;
  }
  if (!local) {
    std::u16string bookName = DecodeBookName(book.BookName());
    if (!bookName.empty()) {
      // The bracket goes after the last path separator: C:\Dir\Book.xls with Sheet1 becomes
      // C:\Dir\[Book.xls]Sheet1 before quoting.
      const size_t cut = bookName.find_last_of(u"\\:");
      bookName.insert(cut == std::u16string::npos ? 0 : cut + 1, u"[");
      text = bookName + u"]" + text;
    }
  }
  return QuotedText(text, u'\'') + u"!";
}

std::u16string TReferences::ExternNameText(int ref, int nameIndex) const {
  if (ref < 0 || ref >= Count()) return u"#NAME?";
  const TExternRef& entry = refs_[static_cast<size_t>(ref)];
  if (entry.SupBook >= supBooks_.size()) return u"#NAME?";
  const TSupBookRecord& book = *supBooks_[entry.SupBook];
  if (nameIndex < 1 || nameIndex > static_cast<int>(book.Names().size())) return u"#NAME?";
  const std::u16string name = book.Names()[static_cast<size_t>(nameIndex - 1)]->Name();
  // Add-in functions and local names stand alone; a name of another workbook is prefixed with its
  // decoded book name in brackets.
  if (book.IsAddIn() || book.IsLocal()) return name;
  return u"[" + DecodeBookName(book.BookName()) + u"]" + name;
}

void TReferences::InsertSheets(int position, int count) {
  for (auto& entry : refs_) {
    if (entry.SupBook != localSupBook_) continue;
    for (uint16_t* sheet : {&entry.FirstSheet, &entry.LastSheet}) {
      // 0xFFFE and 0xFFFF are left as they are, and sheets before position keep their index.
      if (*sheet >= 0xFFFE || *sheet < position) continue;
      // Example: inserting 2 sheets at position 1 turns range 1..3 into 3..5 and leaves sheet 0
      // alone.
      const int moved = *sheet + count;
      if (moved < 0 || moved > kMaxSheets) RaiseXls(XlsMessage::TooManyEntries, {static_cast<long long>(moved), static_cast<long long>(kMaxSheets)});
      *sheet = static_cast<uint16_t>(moved);
    }
  }
  if (localSupBook_ >= 0) {
    TSupBookRecord& local = Local();
    const int sheets = local.SheetCount() + count;
    if (sheets < 0 || sheets > kMaxSheets)
      RaiseXls(XlsMessage::TooManyEntries, {static_cast<long long>(sheets), static_cast<long long>(kMaxSheets)});
    local.SetSheetCount(sheets);
  }
}

void TReferences::DeleteSheets(int position, int count) {
  for (auto& entry : refs_) {
    if (entry.SupBook != localSupBook_) continue;
    for (uint16_t* sheet : {&entry.FirstSheet, &entry.LastSheet}) {
      if (*sheet >= 0xFFFE || *sheet < position) continue;
      *sheet = *sheet < position + count ? kDeletedSheet : static_cast<uint16_t>(*sheet - count);
    }
  }
  if (localSupBook_ >= 0) {
    TSupBookRecord& local = Local();
    // The sheet count is kept from going below zero.
    local.SetSheetCount(std::max(local.SheetCount() - count, 0));
  }
}

// SUPBOOKs with their external names, then EXTERNSHEET with the entries, 1,370 per record.
int64_t TReferences::Write(TXlsStream* stream) const {
  int64_t size = 0;
  for (const auto& book : supBooks_) {
    // With a null stream only the size is summed, which is how TotalSize gets its result.
    if (stream) book->SaveToStream(*stream);
    size += book->TotalSize();
  }
  // With SUPBOOKs but no entries, one EXTERNSHEET with a count of 0 is still written.
  if (supBooks_.empty() && refs_.empty()) return size;
  // Example: 1,370 entries need one record and 1,371 need two, the second carrying 1 entry in 6
  // data bytes.
  const size_t records = refs_.empty() ? 1 : (refs_.size() * 6 - 1) / (kEntriesPerRecord * 6) + 1;
  for (size_t r = 0; r < records; ++r) {
    const size_t first = r * kEntriesPerRecord;
    const size_t count = std::min(kEntriesPerRecord, refs_.size() - std::min(first, refs_.size()));
    // Only the first record carries the 2-byte entry count; the rest are CONTINUE records holding
    // entries alone.
    const size_t dataSize = (r == 0 ? 2 : 0) + 6 * count;
    if (stream) {
      std::vector<uint8_t> bytes(4 + dataSize);
      SetWord(bytes.data(), 0, r == 0 ? kExternSheet : RecordId::Continue);
      SetWord(bytes.data(), 2, static_cast<uint16_t>(dataSize));
      size_t at = 4;
      if (r == 0) {
        SetWord(bytes.data(), at, static_cast<uint16_t>(refs_.size()));
        at += 2;
      }
      for (size_t i = first; i < first + count; ++i, at += 6) {
        SetWord(bytes.data(), at, refs_[i].SupBook);
        SetWord(bytes.data(), at + 2, refs_[i].FirstSheet);
        SetWord(bytes.data(), at + 4, refs_[i].LastSheet);
      }
      WriteChecked(*stream, bytes.data(), bytes.size());
    }
    size += static_cast<int64_t>(4 + dataSize);
  }
  return size;
}

}  // namespace zav::xls
