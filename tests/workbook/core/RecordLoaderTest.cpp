// Loading records from a workbook stream: classes by id, CONTINUE chains, followers, records
// kept byte for byte, and the refusal of short or malformed records.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormatRecords.h"
#include "FormulaRecords.h"
#include "HLinkRecord.h"
#include "LabelRecords.h"
#include "LinearGrowth.h"
#include "RecordLists.h"
#include "RecordLoader.h"
#include "SmallRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes one record as the loader expects it: a 4-byte header (the id word, then the data size as
// a 16-bit word) followed by the data bytes.
void AppendRecord(Bytes& stream, uint16_t id, const Bytes& data) {
  const size_t at = stream.size();
  stream.resize(at + 4);
  SetWord(stream.data(), at, id);
  SetWord(stream.data(), at + 2, static_cast<uint16_t>(data.size()));
  stream.insert(stream.end(), data.begin(), data.end());
}

// Reads headers until the stream ends and hands each to LoadRecord, so one entry comes back per
// top-level record; CONTINUE, ARRAY, STRING, TABLE and screen-tip records that LoadRecord attaches
// to an earlier record get no entry of their own.
std::vector<std::unique_ptr<TBaseRecord>> LoadAll(const Bytes& bytes) {
  TXlsMemoryStream stream(bytes);
  std::vector<std::unique_ptr<TBaseRecord>> records;
  TRecordHeader header;
  while (ReadRecordHeader(stream, header)) records.push_back(LoadRecord(stream, header));
  return records;
}

// Each record writes itself and whatever it owns, so the bytes come back in stream order only if
// ownership kept that order.
Bytes SaveAll(const std::vector<std::unique_ptr<TBaseRecord>>& records) {
  TXlsMemoryStream stream;
  for (const auto& record : records) record->SaveToStream(stream);
  return stream.Bytes();
}

// Only EExcelException is caught and turned into its message; any other exception leaves the test.
std::string LoadFailure(const Bytes& bytes) {
  try {
    LoadAll(bytes);
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "no failure";
}

// A formula =$C$1-ish reference whose cached result is a text (given by a STRING record).
Bytes FormulaData() {
  // 22 fixed bytes plus 5 bytes of formula tokens make 27; in BIFF8 the result word 0xFFFF at
  // offset 12 marks a result that is not a number, and byte 6 left at 0 makes it a text, which
  // comes from the following STRING record.
  Bytes data(TCellRecord::MakeCellData(1, 2, 15, 22 + 5));
  SetWord(data.data(), 12, 0xFFFF);
  data[9] = 0x3C;  // an unused byte of the result, which must come back as read
  // The token length word must match the 5 bytes after offset 22, or the record no longer fits its
  // size.
  SetWord(data.data(), 20, 5);
  data[22] = 0x24;
  SetWord(data.data(), 25, 0xC000);
  return data;
}

// A 16-byte BOF with the BIFF8 version word 0x0600; the second word is the stream type.
Bytes Bof() {
  Bytes data(16, 0);
  SetWord(data.data(), 0, 0x0600);
  SetWord(data.data(), 2, 0x0010);
  return data;
}

TEST(RecordLoader, WritesBackWhatItReadByteForByte) {
  Bytes stream;
  AppendRecord(stream, RecordId::Bof, Bof());
  AppendRecord(stream, 0x00E1, {});                     // a record of size 0
  AppendRecord(stream, 0x1234, {1, 2, 3, 4, 5});        // unknown to the engine
  AppendRecord(stream, 0x00EC, {9, 9, 9});               // drawing record, kept as is
  AppendRecord(stream, RecordId::Continue, {8});         // three CONTINUE records
  AppendRecord(stream, RecordId::Continue, {7, 7});
  AppendRecord(stream, RecordId::Continue, {});
  AppendRecord(stream, RecordId::Formula, FormulaData());
  AppendRecord(stream, RecordId::Array, Bytes(14, 0));
  AppendRecord(stream, RecordId::String, {1, 0, 0, 'x'});
  AppendRecord(stream, RecordId::Eof, {});
  const auto records = LoadAll(stream);
  // Eleven records were written, but the three CONTINUEs join the 0x00EC record and ARRAY and
  // STRING join the formula, leaving BOF, 0x00E1, 0x1234, 0x00EC, FORMULA and EOF.
  ASSERT_EQ(records.size(), 6u);

  EXPECT_EQ(records[1]->DataSize(), 0);
  EXPECT_EQ(records[1]->TotalSize(), 4);
  // The chain counts every header: 4+3 for the record, then 4+1, 4+2 and 4+0 for its CONTINUEs, 22
  // bytes, while the data alone is 3+1+2+0 = 6.
  EXPECT_EQ(records[3]->TotalSize(), 4 + 3 + 4 + 1 + 4 + 2 + 4);
  EXPECT_EQ(records[3]->TotalSizeNoHeaders(), 6);
  // The formula owns its ARRAY and the STRING of its text result, and writes both after itself.
  auto* formula = dynamic_cast<TFormulaRecord*>(records[4].get());
  ASSERT_NE(formula, nullptr);
  EXPECT_NE(formula->Array(), nullptr);
  EXPECT_EQ(std::get<std::u16string>(formula->GetValue()), u"x");
  // Byte 9 of the formula and the empty CONTINUE must both survive, so saving cannot rebuild
  // records from parsed fields alone.
  EXPECT_EQ(SaveAll(records), stream);

  // The sizes add up to the stream only if each owned record is counted once, inside its owner and
  // never again on its own.
  int64_t total = 0;
  for (const auto& record : records) total += record->TotalSize();
  EXPECT_EQ(total, static_cast<int64_t>(stream.size()));
}

// A text result too long for one record is continued; it comes back whole, and is written
// back in as many records.
TEST(RecordLoader, FormulaTextResultsSpanningRecordsComeBack) {
  // Half the text needs 16-bit characters, so it takes 20,000 bytes and cannot fit in one record.
  const std::u16string text = std::u16string(5000, u'a') + std::u16string(5000, u'\u0103');
  auto formula = TFormulaRecord::CreateFromData(1, 2, 15, Bytes{0x1E, 1, 0}, text);
  TXlsMemoryStream saved;
  formula->SaveToStream(saved);
  // TotalSize must count the CONTINUE records the save splits the text into, or it would disagree
  // with the bytes written.
  EXPECT_EQ(static_cast<int64_t>(saved.Size()), formula->TotalSize());
  const auto records = LoadAll(saved.Bytes());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(std::get<std::u16string>(static_cast<TFormulaRecord*>(records[0].get())->GetValue()), text);
  EXPECT_EQ(SaveAll(records), saved.Bytes());
}

// Each CONTINUE is attached at the end of the chain as it comes: a record followed by hundreds
// of thousands of them loads, copies, sizes and saves in time proportional to the chain (timed
// against a chain a sixteenth as long).
TEST(RecordLoader, LongContinueChainsLoadQuickly) {
  // Building the stream happens outside the returned work, so only loading, copying and saving are
  // timed; the shared pointer keeps the bytes alive inside the lambda.
  auto chainOf = [](size_t continues) -> zav::test::TimedWork {
    auto stream = std::make_shared<Bytes>();
    AppendRecord(*stream, 0x1234, {1});
    for (size_t i = 0; i < continues; ++i) AppendRecord(*stream, RecordId::Continue, {});
    AppendRecord(*stream, RecordId::Eof, {});
    return [stream, continues] {
      const auto records = LoadAll(*stream);
      ASSERT_EQ(records.size(), 2u);
      // 4 header bytes and 1 data byte for the record, plus 4 header bytes per empty CONTINUE:
      // 300,000 of them give 1,200,005.
      EXPECT_EQ(records[0]->TotalSize(), static_cast<int64_t>(5 + 4 * continues));
      const auto copy = TBaseRecord::CopyTo(records[0].get());
      EXPECT_EQ(copy->TotalSize(), records[0]->TotalSize());
      EXPECT_EQ(SaveAll(records), *stream);
    };
  };
  // GrowsLinearly compares this size against one a sixteenth as long; a chain walked from its head
  // on each append would fail it.
  EXPECT_TRUE(zav::test::GrowsLinearly(chainOf, 300000));
}

TEST(RecordLoader, CopiesRecordsDeeply) {
  Bytes stream;
  AppendRecord(stream, RecordId::Formula, FormulaData());
  AppendRecord(stream, RecordId::Table, Bytes(16, 0));
  AppendRecord(stream, 0x01B8, Bytes(32, 1));
  AppendRecord(stream, RecordId::ScreenTip, {0x00, 0x08, 'h'});
  const auto records = LoadAll(stream);
  // The TABLE joins the formula and the 0x01B8 record takes the screen tip, so four written
  // records give two entries.
  ASSERT_EQ(records.size(), 2u);
  for (const auto& record : records) {
    const auto copy = TBaseRecord::CopyTo(record.get());
    // The copy has to keep the dynamic type, because saving and the accessors below depend on the
    // derived class.
    EXPECT_EQ(typeid(*copy), typeid(*record));
    TXlsMemoryStream a, b;
    record->SaveToStream(a);
    copy->SaveToStream(b);
    EXPECT_EQ(a.Bytes(), b.Bytes());
    EXPECT_EQ(copy->TotalSize(), static_cast<int64_t>(b.Bytes().size()));
  }
  // The hyperlink is the second entry, so this static cast holds only while that order does.
  EXPECT_NE(static_cast<THLinkRecord*>(records[1].get())->ScreenTip(), nullptr);
  EXPECT_EQ(TBaseRecord::CopyTo(nullptr), nullptr);
}

// A follower is accepted only right after the kind of record that owns it; after any other record,
// or with data cut short, the load ends with the listed message.
TEST(RecordLoader, RefusesMisplacedFollowersAndEncryptedFiles) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> build;
    const char* message;
  };
  const Case cases[] = {
      {"STRING after a NUMBER",
       [](Bytes& s) {
         AppendRecord(s, 0x0203, Bytes(TCellRecord::MakeCellData(0, 0, 15, 14)));
         AppendRecord(s, RecordId::String, {1, 0, 0, 'x'});
       },
       "Error reading Excel records. File invalid"},
      {"TABLE after a ROW",
       [](Bytes& s) {
         AppendRecord(s, RecordId::Row, Bytes(16, 0));
         AppendRecord(s, RecordId::Table, Bytes(16, 0));
       },
       "Error reading Excel records. File invalid"},
      {"ARRAY after a LABELSST",
       [](Bytes& s) {
         AppendRecord(s, RecordId::LabelSst, Bytes(10, 0));
         AppendRecord(s, RecordId::Array, Bytes(14, 0));
       },
       "Error reading Excel records. File invalid"},
      {"screen tip after a NOTE",
       [](Bytes& s) {
         AppendRecord(s, 0x001C, Bytes(12, 0));
         AppendRecord(s, RecordId::ScreenTip, Bytes(8, 0));
       },
       "Error reading Excel records. File invalid"},
      {"data shorter than the header says",
       [](Bytes& s) {
         AppendRecord(s, 0x1234, Bytes(10, 0));
         // The header still claims 10 data bytes, but only 7 follow.
         s.resize(s.size() - 3);
       },
       "Error reading Excel records. File invalid"},
      {"FILEPASS", [](Bytes& s) { AppendRecord(s, RecordId::FilePass, Bytes(6, 0)); }, "File is password protected"},
      {"BIFF5 BOF",
       [](Bytes& s) {
         Bytes bof = Bof();
         // The BOF's version word is set to 0x0500 in place of 0x0600.
         SetWord(bof.data(), 0, 0x0500);
         AppendRecord(s, RecordId::Bof, bof);
       },
       "Template file is saved with an invalid Excel version"},
  };
  for (const auto& c : cases) {
    Bytes stream;
    c.build(stream);
    EXPECT_EQ(LoadFailure(stream), c.message) << c.what;
  }
}

// Each record is too short for a field it must hold, or declares a length that runs past its data;
// the message gives the id in hex without leading zeros.
TEST(RecordLoader, RefusesRecordsTooShortForTheirFields) {
  struct Case {
    uint16_t id;
    Bytes data;
    const char* message;
  };
  const Case cases[] = {
      {0x0203, {0, 0, 0}, "Record with ID 0x203 is invalid"},                    // NUMBER without column
      {RecordId::Row, Bytes(8, 0), "Record with ID 0x208 is invalid"},
      {RecordId::LabelSst, Bytes(6, 0), "Record with ID 0xFD is invalid"},
      {RecordId::Formula, Bytes(21, 0), "Record with ID 0x6 is invalid"},
      {RecordId::Formula, [] { Bytes d(22, 0); d[20] = 9; return d; }(), "Record with ID 0x6 is invalid"},
      {RecordId::Xf, Bytes(19, 0), "Record with ID 0xE0 is invalid"},
      {RecordId::Font, Bytes(15, 0), "Record with ID 0x31 is invalid"},
      {RecordId::Font, [] { Bytes d(16, 0); d[14] = 5; return d; }(), "Record with ID 0x31 is invalid"},
      {RecordId::Format, {0xA4, 0, 3, 0, 0, 'a'}, "Record with ID 0x41E is invalid"},
      {RecordId::Palette, {56, 0, 0, 0, 0, 0}, "Record with ID 0x92 is invalid"},
      {0x0085, {0, 0, 0, 0, 0, 0, 4, 0, 'a'}, "Record with ID 0x85 is invalid"},  // BOUNDSHEET name cut
      {0x00A1, Bytes(33, 0), "Record with ID 0xA1 is invalid"},
      {0x0026, Bytes(7, 0), "Record with ID 0x26 is invalid"},
      {0x00A0, Bytes(3, 0), "Record with ID 0xA0 is invalid"},
      {0x003D, Bytes(10, 0), "Record with ID 0x3D is invalid"},
      {RecordId::Sst, Bytes(7, 0), "Record with ID 0xFC is invalid"},
      {RecordId::ColInfo, {5, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "Record with ID 0x7D is invalid"},  // column 257
      {RecordId::ColInfo, Bytes(9, 0), "Record with ID 0x7D is invalid"},
      {0x0018, [] { Bytes d(15, 0); d[3] = 4; return d; }(), "Record with ID 0x18 is invalid"},
      {RecordId::ShrFmla, [] { Bytes d(12, 0); d[8] = 2; d[10] = 0x24; return d; }(), "Record with ID 0x4BC is invalid"},
      {RecordId::Bof, {0, 6}, "Record with ID 0x809 is invalid"},
      {0x0014, {5, 0, 0, 'a'}, "Record with ID 0x14 is invalid"},
  };
  // Each stream holds just the one record, so the failure can only come from loading that record.
  for (const auto& c : cases) {
    Bytes stream;
    AppendRecord(stream, c.id, c.data);
    EXPECT_EQ(LoadFailure(stream), c.message) << std::hex << c.id;
  }
}

// Reads and writes are bounds-checked against the data: the word at 1 takes bytes 1 and 2,
// little-endian, giving 0x0302, while a word at 2, a 4-byte value at 0 or an 8-byte double would
// go past the 3 bytes.
TEST(RecordAccessors, ReadOnlyInsideTheirRecord) {
  TBaseRecord record(0x1234, {1, 2, 3});
  EXPECT_EQ(record.GetWordAt(1), 0x0302);
  EXPECT_THROW(record.GetWordAt(2), EExcelException);
  EXPECT_THROW(record.GetCardinalAt(0), EExcelException);
  EXPECT_THROW(record.SetDoubleAt(0, 1.0), EExcelException);
  // A record takes one direct CONTINUE; a second call on the same record throws, so chains are
  // built by adding to the last link.
  EXPECT_THROW(record.AddContinue(std::make_unique<TContinueRecord>(RecordId::Continue, Bytes{}));
               record.AddContinue(std::make_unique<TContinueRecord>(RecordId::Continue, Bytes{})),
               EExcelException);
}

TEST(RecordLists, KeepTheirSavedSizeAsRecordsComeAndGo) {
  TBaseRecordList list;
  list.Add(std::make_unique<TBaseRecord>(1, Bytes(10, 0)));
  list.Add(std::make_unique<TBaseRecord>(2, Bytes(0)));
  // 10 data bytes plus a header make 14, and the empty record adds only its 4-byte header.
  EXPECT_EQ(list.TotalSize(), 14 + 4);
  // Set replaces an entry, so the total drops the old 14 and adds the new 2+4.
  list.Set(0, std::make_unique<TBaseRecord>(3, Bytes(2, 0)));
  EXPECT_EQ(list.TotalSize(), 6 + 4);
  list.Delete(1);
  EXPECT_EQ(list.TotalSize(), 6);
  TBaseRecordList copy;
  copy.CopyFrom(list);
  EXPECT_EQ(copy.TotalSize(), 6);
  TXlsMemoryStream stream;
  copy.SaveToStream(stream);
  EXPECT_EQ(stream.Bytes().size(), 6u);
}

// Cells are kept ordered by column whatever order they come in, so the list reads 2, 4, 7, 9.
TEST(RecordLists, FindCellsByColumnAfterChanges) {
  TCellRecordList row;
  for (int column : {7, 2, 9, 4})
    row.AddRecord(std::make_unique<TCellRecord>(0x0201, TCellRecord::MakeCellData(3, column, 15, 6)));
  int index = -1;
  // A found column gives its position: column 4 is second.
  EXPECT_TRUE(row.Find(4, index));
  EXPECT_EQ(index, 1);
  // A missing column gives the position it would take: 8 would go before 9, at 3.
  EXPECT_FALSE(row.Find(8, index));
  EXPECT_EQ(index, 3);
  // Each cell is 6 data bytes plus a 4-byte header, so the two cells inside the range count 20
  // bytes.
  EXPECT_EQ(row.TotalRangeSize({3, 0, 8, 10}), 2 * 10);
  EXPECT_EQ(row.TotalRangeSize({0, 4, 255, 10}), 0);  // the row lies outside the range
  // Only cell records can join a row's cell list.
  EXPECT_THROW(row.AddRecord(std::make_unique<TBaseRecord>(1, Bytes{})), EExcelException);
}

TEST(RowRecords, AreKeptByRowNumber) {
  TRowRecordList rows;
  rows.AddRow(TRowRecord::CreateStandard(2));
  rows.AddRowIfMissing(5);
  // A row already present is kept as it is, not replaced.
  rows.AddRowIfMissing(2);
  EXPECT_TRUE(rows.HasRow(2));
  EXPECT_FALSE(rows.HasRow(3));
  // A row made on demand takes height 255 and XF 15 and does not count as modified.
  EXPECT_EQ(rows.GetRow(5)->Height(), 255);
  EXPECT_EQ(rows.GetRow(5)->GetXF(), 15);
  EXPECT_FALSE(rows.GetRow(5)->IsModified());
  try {
    rows.GetRow(4);
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_STREQ(e.what(), "Missing ROW Record for row 4");
  }
  try {
    rows.AddRow(TRowRecord::CreateStandard(5));
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_STREQ(e.what(), "Duplicated ROW record");
  }
  const TSheetInfo own{0, 0};
  rows.DeleteRows(1, 2, own);  // rows 1 and 2 go, 5 becomes 3
  EXPECT_TRUE(rows.HasRow(3));
  EXPECT_EQ(rows.GetRow(3)->Row(), 3);
  // Only the former row 5 remains: 16 data bytes and a 4-byte header.
  EXPECT_EQ(rows.TotalSize(), 20);
}

TEST(RowRecords, CopiesBlocksOfRowsBelowAndAboveTheSource) {
  const TSheetInfo own{0, 0};
  TRowRecordList rows;
  auto tall = TRowRecord::CreateStandard(1);
  tall->SetHeight(500);
  rows.AddRow(std::move(tall));
  rows.AddRowIfMissing(3);
  // The two copies fill rows 4 to 7; row 2 has no record, so rows 5 and 7 stay empty, while row 3
  // lies above the insertion point and keeps its number.
  rows.InsertAndCopyRows(1, 2, 4, 2, own);  // rows 1..2 copied twice at row 4
  EXPECT_EQ(rows.GetRow(4)->Height(), 500);
  EXPECT_FALSE(rows.HasRow(5));
  EXPECT_EQ(rows.GetRow(6)->Height(), 500);
  EXPECT_EQ(rows.GetRow(3)->Row(), 3);
  // Every row a record is kept for must carry that same row number, so nothing is left behind by
  // the shift.
  for (int row = 0; row < rows.Count(); ++row)
    if (rows.HasRow(row)) {
      EXPECT_EQ(rows.GetRow(row)->Row(), row);
    }

  TRowRecordList above;
  above.AddRowIfMissing(5);
  above.GetRow(5)->SetHeight(300);
  // Inserting one row at 1, above the source, moves row 5 down to 6 before it is copied, and the
  // copy still lands at row 1 with height 300.
  above.InsertAndCopyRows(5, 5, 1, 1, own);  // the source moves down to row 6
  EXPECT_EQ(above.GetRow(1)->Height(), 300);
  EXPECT_EQ(above.GetRow(6)->Height(), 300);
  EXPECT_EQ(above.GetRow(6)->Row(), 6);
}

TEST(RowRecords, RefuseRowsPastTheLastOne) {
  TRowRecord row(RecordId::Row, Bytes(16, 0));
  row.SetRow(65535);
  try {
    // Row 65535 moved down by one would become 65536, past the last row, so the row refuses to
    // move.
    row.ArrangeInsert(0, 1, {0, 0}, 0, 0);
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_STREQ(e.what(), "Too many entries for this kind of record (65536 out of a maximum of 65535)");
  }
  row.ArrangeInsert(0, 1, {1, 0}, 0, 0);  // another sheet changes: nothing moves
  EXPECT_EQ(row.Row(), 65535);
}

}  // namespace
}  // namespace zav::xls
