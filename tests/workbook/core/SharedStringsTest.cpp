// BIFF8 strings and the shared string table: reading across CONTINUE records at both widths,
// writing the table split over records as xlrd reads it back, counting uses, refusing texts
// that do not fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ExcelString.h"
#include "LabelRecords.h"
#include "LinearGrowth.h"
#include "RecordLoader.h"
#include "Sst.h"
#include "SstIndex.h"
#include "XlrdCheck.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "no failure";
}

// A record of the given data followed by CONTINUE records of the given data.
std::unique_ptr<TBaseRecord> Chain(std::vector<uint8_t> first, const std::vector<std::vector<uint8_t>>& continues) {
  auto record = std::make_unique<TBaseRecord>(0x0207, std::move(first));
  TBaseRecord* tail = record.get();
  for (const auto& data : continues) {
    auto next = std::make_unique<TContinueRecord>(RecordId::Continue, data);
    TBaseRecord* added = next.get();
    tail->AddContinue(std::move(next));
    tail = added;
  }
  return record;
}

TEST(ExcelString, RoundTripsThroughItsBytes) {
  const std::u16string texts[] = {u"", u"Autorizatie", u"\u0219tiin\u021b\u0103", std::u16string(255, u'x')};
  for (const auto& text : texts) {
    for (int lengthWidth : {1, 2}) {
      const TExcelString original(lengthWidth, false, text);
      const auto record = Chain(original.ToBytes(), {});
      TRecordCursor cursor{record.get(), 0};
      const auto read = TExcelString::CreateFromData(lengthWidth, cursor);
      EXPECT_EQ(read.Value(), text);
      EXPECT_EQ(read.OptionFlags(), original.OptionFlags());
      EXPECT_EQ(read.TotalSize(), original.TotalSize());
      EXPECT_EQ(cursor.position, record->DataSize());
    }
  }
  EXPECT_EQ(TExcelString(2, true, u"ab").TotalSize(), 2u + 1 + 4);
}

TEST(ExcelString, KeepsRichRunsAndFarEastData) {
  // count 2, options rich + far east, 1 run, 3 far-east bytes, "ab", run {1, 5}, far-east bytes.
  const std::vector<uint8_t> bytes = {2, 0, 0x0C, 1, 0, 3, 0, 0, 0, 'a', 'b', 1, 0, 5, 0, 0xAA, 0xBB, 0xCC};
  const auto record = Chain(bytes, {});
  TRecordCursor cursor{record.get(), 0};
  const auto read = TExcelString::CreateFromData(2, cursor);
  EXPECT_EQ(read.Value(), u"ab");
  EXPECT_EQ(read.RichRunCount(), 1);
  EXPECT_EQ(read.FarEastData(), (std::vector<uint8_t>{0xAA, 0xBB, 0xCC}));
  EXPECT_EQ(read.ToBytes(), bytes);
}

TEST(ExcelString, ReadsCharactersContinuedAtEitherWidth) {
  struct Case {
    const char* what;
    std::vector<uint8_t> first;
    std::vector<std::vector<uint8_t>> continues;
    std::u16string text;
    bool sixteenBit;
  };
  const Case cases[] = {
      {"8-bit then 8-bit", {4, 0, 0, 'a', 'b'}, {{0, 'c', 'd'}}, u"abcd", false},
      {"8-bit widened by a 16-bit part", {3, 0, 0, 'a', 'b'}, {{1, 0x19, 0x02}}, u"ab\u0219", true},
      {"16-bit then 8-bit", {3, 0, 1, 0x19, 0x02}, {{0, 'x', 'y'}}, u"\u0219xy", true},
      {"three parts", {3, 0, 0, 'a'}, {{1, 'b', 0}, {0, 'c'}}, u"abc", true},
  };
  for (const auto& c : cases) {
    const auto record = Chain(c.first, c.continues);
    TRecordCursor cursor{record.get(), 0};
    const auto read = TExcelString::CreateFromData(2, cursor);
    EXPECT_EQ(read.Value(), c.text) << c.what;
    EXPECT_EQ(read.IsSixteenBit(), c.sixteenBit) << c.what;
  }
}

TEST(ExcelString, RefusesWhatDoesNotFit) {
  EXPECT_EQ(MessageOf([] { TExcelString(1, false, std::u16string(256, u'a')); }), "Invalid String record");
  EXPECT_EQ(MessageOf([] { TExcelString(2, false, std::u16string(kMaxCellTextLength + 1, u'a')); }),
            "Invalid String record");
  EXPECT_EQ(MessageOf([] { TSST().AddString(std::u16string(kMaxCellTextLength + 1, u'a')); }), "Invalid String record");
  // Characters or runs beyond the record and its chain.
  const auto cut = Chain({5, 0, 0, 'a', 'b'}, {});
  EXPECT_EQ(MessageOf([&] {
              TRecordCursor cursor{cut.get(), 0};
              TExcelString::CreateFromData(2, cursor);
            }),
            "Error reading record");
  const auto hugeRuns = Chain({1, 0, 0x08, 0xFF, 0xFF, 'a'}, {});
  EXPECT_EQ(MessageOf([&] {
              TRecordCursor cursor{hugeRuns.get(), 0};
              TExcelString::CreateFromData(2, cursor);
            }),
            "Error reading record");
}

// Saves a table and returns its bytes.
std::vector<uint8_t> Saved(TSST& sst) {
  TXlsMemoryStream stream;
  sst.SaveToStream(stream);
  return stream.Bytes();
}

// The records of a byte stream as (id, data).
std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Records(const std::vector<uint8_t>& bytes) {
  std::vector<std::pair<uint16_t, std::vector<uint8_t>>> records;
  for (size_t pos = 0; pos + 4 <= bytes.size();) {
    const uint16_t size = GetWord(bytes.data(), pos + 2);
    records.emplace_back(GetWord(bytes.data(), pos),
                         std::vector<uint8_t>(bytes.begin() + pos + 4, bytes.begin() + pos + 4 + size));
    pos += 4 + size;
  }
  return records;
}

std::string Lines(const std::vector<std::u16string>& texts) {
  std::string lines;
  for (const auto& text : texts) lines += WideToUtf8(text) + "\n";
  return lines;
}

class SharedStringTable : public ::testing::Test {
 protected:
  // Texts that cross record boundaries at both widths, and one that changes width midway.
  std::vector<std::u16string> texts() const {
    std::vector<std::u16string> result;
    for (int i = 0; i < 300; ++i) result.push_back(u"Dosar " + Utf8ToWide(std::to_string(i)));
    result.push_back(std::u16string(5000, u'a'));
    result.push_back(std::u16string(9000, u'\u021b'));
    std::u16string mixed(7000, u'b');
    mixed += u"\u0219\u0219";
    result.push_back(mixed);
    result.push_back(std::u16string(20000, u'c'));
    return result;
  }
};

TEST_F(SharedStringTable, IsReadBackByXlrdAndByItsOwnLoader) {
  TSST sst;
  const auto all = texts();
  for (const auto& text : all) sst.AddString(text);
  const auto bytes = Saved(sst);
  EXPECT_EQ(sst.TotalSize(), static_cast<int64_t>(bytes.size()));

  std::vector<std::u16string> inTableOrder;
  for (int i = 0; i < sst.Count(); ++i) inTableOrder.push_back(sst.Text(sst.OffsetAt(i)));
  EXPECT_EQ(test::XlrdSharedStrings(bytes), Lines(inTableOrder));

  TXlsMemoryStream stream(bytes);
  TRecordHeader header;
  ASSERT_TRUE(ReadRecordHeader(stream, header));
  const auto record = LoadRecord(stream, header);
  TSST reloaded;
  reloaded.Load(*record);
  ASSERT_EQ(reloaded.Count(), sst.Count());
  for (int i = 0; i < sst.Count(); ++i) EXPECT_EQ(reloaded.Text(reloaded.OffsetAt(i)), inTableOrder[i]);
}

TEST_F(SharedStringTable, SplitsRecordsWhereTheFormatAllows) {
  TSST sst;
  for (const auto& text : texts()) sst.AddString(text);
  const auto records = Records(Saved(sst));
  ASSERT_GT(records.size(), 3u);
  EXPECT_EQ(records.front().first, RecordId::Sst);
  EXPECT_EQ(records.back().first, RecordId::ExtSst);
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    EXPECT_LE(records[i].second.size(), 8224u);
    if (i > 0) {
      EXPECT_EQ(records[i].first, RecordId::Continue);
    }
  }
  // The text of 9,000 wide characters starts 16-bit; the one that turns wide after 7,000
  // characters starts with single bytes; a CONTINUE inside a 16-bit text starts with option 1.
  bool sawWideContinue = false, sawNarrowContinue = false;
  for (size_t i = 1; i + 1 < records.size(); ++i) {
    const uint8_t option = records[i].second.at(0);
    sawWideContinue = sawWideContinue || option == 1;
    sawNarrowContinue = sawNarrowContinue || option == 0;
  }
  EXPECT_TRUE(sawWideContinue);
  EXPECT_TRUE(sawNarrowContinue);
}

TEST(SharedStringTableIndex, PointsEveryBucketAtTheCountOfItsString) {
  TSST sst;
  for (int i = 0; i < 1000; ++i) sst.AddString(u"text " + Utf8ToWide(std::to_string(i)) + std::u16string(i % 50, u'z'));
  const auto bytes = Saved(sst);
  const auto records = Records(bytes);
  const auto& ext = records.back().second;
  ASSERT_EQ(records.back().first, RecordId::ExtSst);
  EXPECT_EQ(GetWord(ext.data(), 0), 8);
  EXPECT_EQ(ext.size(), 2u + 8 * 125);
  for (int bucket = 0; bucket < 125; ++bucket) {
    const uint32_t position = GetCardinal(ext.data(), 2 + 8 * bucket);
    const uint32_t entry = sst.OffsetAt(bucket * 8);
    EXPECT_EQ(GetWord(bytes.data(), position), sst.Text(entry).size()) << bucket;
  }
}

TEST(SharedStringTableIndex, SizesBucketsByTheNumberOfStrings) {
  struct Case {
    int entries;
    int perBucket;
    int buckets;
  };
  for (const Case c : {Case{0, 8, 0}, Case{1000, 8, 125}, Case{2000, 16, 125}}) {
    TSST sst;
    for (int i = 0; i < c.entries; ++i) sst.AddString(Utf8ToWide(std::to_string(i)));
    const auto records = Records(Saved(sst));
    const auto& ext = records.back().second;
    EXPECT_EQ(GetWord(ext.data(), 0), c.perBucket) << c.entries;
    EXPECT_EQ(ext.size(), 2u + 8 * c.buckets) << c.entries;
    EXPECT_EQ(GetCardinal(records.front().second.data(), 4), static_cast<uint32_t>(c.entries));
  }
}

// Entries filed under few hashes crowd the same slots and wrap around the end of the array;
// after any mix of additions and removals each entry is found, and only the listed ones.
TEST(SharedStringTableIndex, FindsEveryListedEntryAfterRemovals) {
  TSstIndex index;
  std::map<uint32_t, size_t> listed;  // offset -> hash
  uint64_t random = 12345;
  auto next = [&random] { return (random = random * 6364136223846793005ull + 1442695040888963407ull) >> 33; };
  const size_t hashes[] = {0, 1, 15, 16, 31, 0xFFFFFFFF, 0x100000000ull};
  for (int step = 0; step < 5000; ++step) {
    const auto offset = static_cast<uint32_t>(next() % 300);
    const size_t hash = hashes[offset % std::size(hashes)];
    if (listed.count(offset)) {
      index.Erase(hash, offset);
      listed.erase(offset);
    } else {
      index.Insert(hash, offset);
      listed[offset] = hash;
    }
    ASSERT_EQ(index.Size(), listed.size());
    if (step % 50 != 0) continue;
    for (uint32_t probe = 0; probe < 300; ++probe) {
      const size_t probeHash = hashes[probe % std::size(hashes)];
      const uint32_t found = index.Find(probeHash, [probe](uint32_t candidate) { return candidate == probe; });
      ASSERT_EQ(found, listed.count(probe) ? probe : TSstIndex::kNone) << "step " << step << ", entry " << probe;
    }
  }
}

// The bytes the table orders an entry by: its count, its option byte and its characters, as
// the format lays them out.
std::vector<uint8_t> EntryBytes(const std::u16string& text) {
  const bool wide = IsWide(text);
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(text.size()), static_cast<uint8_t>(text.size() >> 8),
                                static_cast<uint8_t>(wide ? 1 : 0)};
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c));
    if (wide) bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

std::vector<std::u16string> InTableOrder(TSST& sst) {
  sst.Sort();
  std::vector<std::u16string> texts;
  for (int i = 0; i < sst.Count(); ++i) texts.push_back(sst.Text(sst.OffsetAt(i)));
  return texts;
}

// The written table lists its texts by the size of their entries, then by their bytes. Groups
// of many texts of one size that agree on long stretches, narrow and wide texts of the same
// size, a few texts of a size of their own.
TEST(SharedStringOrder, BySizeThenByTheBytesOfTheEntries) {
  std::vector<std::u16string> texts;
  for (int i = 0; i < 300; ++i) {
    const std::u16string number = Utf8ToWide(std::to_string(1000 + (i * 7919) % 9000));
    texts.push_back(u"Str. Mihail Kogălniceanu nr. " + number);
    texts.push_back(u"Str. Mihail Kogalniceanu nr. " + number);
    texts.push_back(u"Str. Mihail Kogalniceanu nr. " + number + u"A");
    texts.push_back(number + u" / 01.03.2019");
  }
  texts.push_back(u"\u0219");
  texts.push_back(u"ab");
  texts.push_back(u"a");
  texts.push_back(std::u16string(40, u'\xff'));
  TSST sst;
  for (const auto& text : texts) sst.AddString(text);

  std::vector<std::u16string> expected = texts;
  std::sort(expected.begin(), expected.end(), [](const std::u16string& a, const std::u16string& b) {
    const auto x = EntryBytes(a), y = EntryBytes(b);
    return x.size() != y.size() ? x.size() < y.size() : x < y;
  });
  expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
  EXPECT_EQ(InTableOrder(sst), expected);
}

// A file may list a text twice: both entries are written again, in the order the file gave.
TEST(SharedStringOrder, EqualTextsOfAFileKeepTheirOrder) {
  std::vector<uint8_t> data(8, 0);
  SetCardinal(data.data(), 4, 40);
  for (int i = 0; i < 40; ++i) {
    const auto bytes = TExcelString(2, false, i % 2 ? u"acelasi" : u"altul").ToBytes();
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  TSST sst;
  sst.Load(TBaseRecord(RecordId::Sst, data));
  sst.Sort();
  ASSERT_EQ(sst.Count(), 40);
  for (int i = 1; i < sst.Count(); ++i) {
    if (sst.Text(sst.OffsetAt(i)) != sst.Text(sst.OffsetAt(i - 1))) continue;
    EXPECT_LT(sst.OffsetAt(i - 1), sst.OffsetAt(i)) << i;
  }
}

// The table grows in blocks that never move: texts keep their bytes when the table grows past
// its first blocks, when a text larger than a block comes, and when a text dropped as a
// duplicate had begun a block of its own.
TEST(SharedStringTableGrowth, KeepsEveryTextWholeAcrossBlocks) {
  TSST sst;
  std::vector<std::pair<uint32_t, std::u16string>> added;
  const auto add = [&](const std::u16string& text) { added.emplace_back(sst.AddString(text), text); };
  for (int i = 0; i < 6000; ++i) add(u"Solicitantul " + Utf8ToWide(std::to_string(i)) + std::u16string(i % 90, u'ș'));
  add(std::u16string(32767, u'ț'));
  add(std::u16string(32767, u'ț'));
  for (int i = 0; i < 3000; ++i) add(std::u16string(1 + i % 200, u'a') + Utf8ToWide(std::to_string(i)));
  for (const auto& [offset, text] : added) ASSERT_EQ(sst.Text(offset), text);
  EXPECT_EQ(added[6000].first, added[6001].first);
  EXPECT_EQ(sst.RefCount(added[6000].first), 2u);
  EXPECT_EQ(test::XlrdSharedStrings(Saved(sst)), Lines(InTableOrder(sst)));
}

TEST(SharedStringUses, CountsEveryCellThatUsesAText) {
  TSST sst;
  std::vector<std::unique_ptr<TLabelSSTRecord>> cells;
  for (int row = 0; row < 10000; ++row) {
    cells.push_back(TLabelSSTRecord::CreateFromData(row, 0, 15, &sst));
    cells.back()->SetText(u"Certificat de urbanism");
  }
  ASSERT_EQ(sst.Count(), 1);
  EXPECT_EQ(sst.RefCount(sst.OffsetAt(0)), 10000u);
  const auto records = Records(Saved(sst));
  EXPECT_EQ(GetCardinal(records.front().second.data(), 0), 10000u);
  EXPECT_EQ(GetCardinal(records.front().second.data(), 4), 1u);

  // Reference counts are not limited to 16 bits.
  for (int row = 0; row < 60000; ++row) sst.AddString(u"Certificat de urbanism");
  EXPECT_EQ(sst.RefCount(sst.OffsetAt(0)), 70000u);
}

TEST(SharedStringUses, DropsATextNoCellUsesAndKeepsSharedOnes) {
  TSST sst;
  auto only = TLabelSSTRecord::CreateFromData(0, 0, 15, &sst);
  only->SetText(u"vechi");
  auto copy = only->DoCopyTo();
  EXPECT_EQ(sst.RefCount(sst.OffsetAt(0)), 2u);
  copy.reset();
  EXPECT_EQ(sst.RefCount(sst.OffsetAt(0)), 1u);

  only->SetText(u"nou");
  EXPECT_EQ(sst.Count(), 2);
  sst.ClearUnused();
  ASSERT_EQ(sst.Count(), 1);
  EXPECT_EQ(sst.Text(sst.OffsetAt(0)), u"nou");

  // Values of other kinds become their text.
  only->SetValue(XlsDateTime{45366});
  EXPECT_EQ(only->Text(), u"15.03.2024");
  only->SetValue(2.5);
  EXPECT_EQ(only->Text(), u"2.5");
  only->SetValue(u"nou");

  // Setting the same text again keeps its only entry alive.
  only->SetText(u"nou");
  sst.ClearUnused();
  EXPECT_EQ(sst.Count(), 1);
  EXPECT_EQ(only->Text(), u"nou");
}

TEST(SharedStringUses, TellsTextsApartByTheirRuns) {
  TSST sst;
  const int plain = sst.AddString(u"abc");
  sst.AddString(u"abc", {{1, 5}});
  EXPECT_EQ(sst.Count(), 2);
  EXPECT_EQ(sst.AddString(u"abc", {{1, 5}}), sst.AddString(u"abc", {{1, 5}}));
  EXPECT_NE(plain, -1);
  bool foundRuns = false;
  for (int i = 0; i < sst.Count(); ++i)
    if (sst.RichText(sst.OffsetAt(i)) == std::vector<TXlsRichRun>{{1, 5}}) foundRuns = true;
  EXPECT_TRUE(foundRuns);
}

TEST(SharedStringUses, CellsWriteTheIndexOfTheirTextAsLastSaved) {
  TSST sst;
  auto b = TLabelSSTRecord::CreateFromData(3, 4, 15, &sst);
  b->SetText(u"bbbb");
  auto a = TLabelSSTRecord::CreateFromData(3, 5, 15, &sst);
  a->SetText(u"a");
  Saved(sst);
  TXlsMemoryStream stream;
  b->SaveToStream(stream);
  EXPECT_EQ(GetCardinal(stream.Bytes().data(), 4 + 6), 1u);  // the shorter text sorts first
}

TEST(SharedStringUses, RefusesACellThatPointsOutsideTheTable) {
  TSST sst;
  sst.AddString(u"x");
  std::vector<uint8_t> data(TCellRecord::MakeCellData(0, 0, 15, 10));
  SetCardinal(data.data(), 6, 1);
  TLabelSSTRecord cell(RecordId::LabelSst, data);
  EXPECT_EQ(MessageOf([&] { cell.AttachToSST(&sst); }), "Error reading Excel records. File invalid");
  SetCardinal(data.data(), 6, 0);
  TLabelSSTRecord good(RecordId::LabelSst, data);
  good.AttachToSST(&sst);
  EXPECT_EQ(std::get<std::u16string>(good.GetValue()), u"x");
}

// Where a saved table breaks its strings over records: the first string whose header (count,
// options, run count) does not lie wholly inside one record, and the first whose rich-text runs
// (4 bytes each) are cut inside a run; -1 when none is.
struct SplitStrings {
  int header = -1;
  int run = -1;
};

// Walks a saved table record by record, independently of the engine's reader.
SplitStrings SplitsOf(const std::vector<uint8_t>& bytes) {
  const auto records = Records(bytes);
  SplitStrings splits;
  size_t record = 0, position = 8;  // after the SST's two counts
  const uint32_t count = GetCardinal(records[0].second.data(), 4);
  auto next = [&] { ++record, position = 0; };
  for (uint32_t i = 0; i < count; ++i) {
    if (position == records[record].second.size()) next();
    const auto& data = records[record].second;
    if (position + 3 > data.size()) return {static_cast<int>(i), splits.run};
    size_t characters = GetWord(data.data(), position);
    uint8_t options = data[position + 2];
    const size_t header = 3 + ((options & 0x08) ? 2 : 0) + ((options & 0x04) ? 4 : 0);
    if (position + header > data.size()) return {static_cast<int>(i), splits.run};
    const size_t runs = (options & 0x08) ? GetWord(data.data(), position + 3) : 0;
    position += header;
    while (characters > 0) {
      if (position == records[record].second.size()) {
        next();
        options = records[record].second[position++];
      }
      const size_t width = (options & 0x01) ? 2 : 1;
      const size_t take = std::min(characters, (records[record].second.size() - position) / width);
      characters -= take;
      position += take * width;
    }
    for (size_t tail = 4 * runs; tail > 0;) {
      if (position == records[record].second.size()) next();
      const size_t take = std::min(tail, records[record].second.size() - position);
      if (take % 4 != 0 && splits.run < 0) splits.run = static_cast<int>(i);
      tail -= take;
      position += take;
    }
  }
  return splits;
}

// A string's header never starts in the last bytes of a record: each room from none to 40 bytes
// is left before a rich text, whose header must then move whole into the next record.
TEST(SharedStringRecords, NeverSplitAStringHeader) {
  for (int room = 0; room <= 40; ++room) {
    TSST sst;
    const size_t filler = 8213 - static_cast<size_t>(room);  // leaves room bytes in the SST record
    sst.AddString(std::u16string(filler, u'f'));
    sst.AddString(std::u16string(filler + 1, u'r'), {{0, 1}, {3, 2}});
    const auto bytes = Saved(sst);
    EXPECT_EQ(SplitsOf(bytes).header, -1) << "room " << room;
    TXlsMemoryStream stream(bytes);
    TRecordHeader header;
    ASSERT_TRUE(ReadRecordHeader(stream, header));
    TSST reloaded;
    reloaded.Load(*LoadRecord(stream, header));
    ASSERT_EQ(reloaded.Count(), 2);
    EXPECT_EQ(reloaded.RichText(reloaded.OffsetAt(1)), (std::vector<TXlsRichRun>{{0, 1}, {3, 2}})) << "room " << room;
    if (room == 4) {
      EXPECT_EQ(test::XlrdSharedStrings(bytes), Lines({sst.Text(sst.OffsetAt(0)), sst.Text(sst.OffsetAt(1))}));
    }
  }
}

// The runs of a rich text that does not fit in its record go on in a CONTINUE, which starts at a
// whole run: each room from 108 to 111 bytes is left before thirty runs, after a thousand short
// texts. The bytes are walked here and by xlrd, which reads each run whole from one record.
TEST(SharedStringRecords, NeverSplitARichTextRun) {
  std::vector<TXlsRichRun> runs;
  for (uint16_t i = 0; i < 30; ++i) runs.push_back({static_cast<uint16_t>(3 * i), static_cast<uint16_t>(i % 5 + 1)});
  for (size_t length = 100; length <= 103; ++length) {
    TSST sst;
    for (int i = 0; i < 1000; ++i) sst.AddString(Utf8ToWide("s" + std::to_string(1000 + i)));
    sst.AddString(std::u16string(length, u'r'), runs);
    const auto bytes = Saved(sst);
    const SplitStrings splits = SplitsOf(bytes);
    EXPECT_EQ(splits.header, -1) << "text of " << length;
    EXPECT_EQ(splits.run, -1) << "text of " << length;
    std::string expected = "1000:";
    for (const TXlsRichRun& run : runs) expected += " " + std::to_string(run.FirstChar) + "/" + std::to_string(run.Font);
    EXPECT_EQ(test::XlrdRichTextRuns(bytes), expected + "\n") << "text of " << length;
  }
}

// Loading asks how many bytes are left only as far as it needs, so millions of strings over
// thousands of small CONTINUE records load in time proportional to their number (two million
// timed against a sixteenth as many). The table claims one string more than it holds, and the
// load ends with the engine's message.
TEST(SharedStringRecords, MillionsOfStringsLoadQuickly) {
  auto loadOf = [](size_t strings) -> zav::test::TimedWork {
    const auto count = static_cast<uint32_t>(strings);
    std::vector<uint8_t> first(8, 0);
    SetCardinal(first.data(), 0, count + 1);
    SetCardinal(first.data(), 4, count + 1);
    std::vector<std::vector<uint8_t>> continues;
    uint32_t placed = 0;
    while (placed < count) {
      std::vector<uint8_t> piece;
      for (; placed < count && piece.size() < 300; ++placed) piece.insert(piece.end(), {0, 0, 0});
      continues.push_back(std::move(piece));
    }
    std::shared_ptr<const TBaseRecord> record = Chain(first, continues);
    return [record, count] {
      TSST sst;
      EXPECT_EQ(MessageOf([&] { sst.Load(*record); }), "Error reading record");
      EXPECT_EQ(sst.Count(), static_cast<int>(count));
    };
  };
  EXPECT_TRUE(zav::test::GrowsLinearly(loadOf, 2000000));
}

}  // namespace
}  // namespace zav::xls
