// Drawings: the Escher trees of the drawing group and of a sheet, read across the BIFF records
// that carry them and cut into records again; pictures stored once by their MD5 digest; comment
// boxes and pictures added; objects moved, copied and removed with rows.

#include <gtest/gtest.h>

#include <functional>

#include "Drawing.h"
#include "EmptyWorkbook.h"
#include "RecordLoader.h"
#include "TestWorkbooks.h"
#include "Workbook.h"
#include "WorkSheet.h"
#include "XlrdCheck.h"

namespace zav::xls {
namespace {

using test::Bytes;

TEST(Md5, GivesThePublishedDigests) {
  auto digest = [](const std::string& text) {
    TMd5Stream md5;
    md5.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return md5.Digest();
  };
  // RFC 1321, appendix A.5.
  EXPECT_EQ(digest(""), (std::array<uint8_t, 16>{0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04, 0xe9, 0x80, 0x09,
                                                 0x98, 0xec, 0xf8, 0x42, 0x7e}));
  EXPECT_EQ(digest("abc"), (std::array<uint8_t, 16>{0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96,
                                                    0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72}));
  EXPECT_EQ(digest("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            (std::array<uint8_t, 16>{0x57, 0xed, 0xf4, 0xa2, 0x2b, 0xe3, 0xc9, 0x55, 0xac, 0x49, 0xda, 0x2e, 0x21,
                                     0x07, 0xb6, 0x7a}));
}

// A drawing container of one shape whose OPT is larger than a record: its Escher bytes span an
// MSODRAWING record and two CONTINUE records, and come back with the same breaks.
TEST(EscherTrees, SpanningSeveralRecordsLoadAndSaveWithTheSameBreaks) {
  Bytes opt(20000, 0x5A);
  Bytes shape = test::Concat({test::Words({0x000F, 0xF004}), test::Words({static_cast<int>(8 + opt.size()), 0}),
                              test::Words({0x0003, 0xF00B}), test::Words({static_cast<int>(opt.size()), 0}), opt});
  Bytes container = test::Concat({test::Words({0x000F, 0xF002}), test::Words({static_cast<int>(shape.size()), 0}), shape});
  Bytes stream;
  test::AppendRecord(stream, 0x00EC, Bytes(container.begin(), container.begin() + 8224));
  test::AppendRecord(stream, RecordId::Continue, Bytes(container.begin() + 8224, container.begin() + 16448));
  test::AppendRecord(stream, RecordId::Continue, Bytes(container.begin() + 16448, container.end()));
  TXlsMemoryStream source(stream);
  TRecordHeader header;
  ReadRecordHeader(source, header);
  const auto record = LoadRecord(source, header);
  TDrawingGroup group;
  TDrawing drawing(group);
  drawing.AddEscherRecord(*record);
  drawing.FinishLoad();
  TXlsMemoryStream saved;
  drawing.SaveToStream(saved);
  EXPECT_EQ(saved.Bytes(), stream);
  EXPECT_EQ(drawing.TotalSize(), static_cast<int64_t>(stream.size()));
}

TEST(EscherTrees, RefuseDuplicatesDamageAndDeepNesting) {
  auto load = [](const Bytes& escher) {
    TDrawingGroup group;
    group.AddRecord(TBaseRecord(0x00EB, escher));
    group.FinishLoad();
  };
  const Bytes dgg = test::Concat({test::Words({0, 0xF006, 16, 0}), Bytes(16, 0)});
  EXPECT_EQ(test::MessageOf([&] { load(test::Concat({test::Words({0x0F, 0xF000, 48, 0}), dgg, dgg})); }),
            "Error loading Escher record. Duplicated Dgg");
  EXPECT_EQ(test::MessageOf([&] { load(test::Concat({test::Words({0x0F, 0xF000, 30, 0}), dgg})); }),
            "Error loading Escher record");
  // A container too short for the header of its first record, with more records after it.
  EXPECT_EQ(test::MessageOf([&] {
              load(test::Concat({test::Words({0x0F, 0xF000, 36, 0}), test::Words({0x0F, 0xF003, 4, 0}), Bytes(4, 0), dgg}));
            }),
            "Error loading Escher record");
  Bytes nested;
  for (int depth = 0; depth < 100; ++depth)
    nested = test::Concat({test::Words({0x0F, 0xF003}), test::Words({static_cast<int>(nested.size()), 0}), nested});
  EXPECT_EQ(test::MessageOf([&] { load(nested); }), "Error loading Escher record");
  EXPECT_EQ(test::MessageOf([&] { load(test::Concat({test::Words({0x0F, 0xF000, 8, 0}), test::Words({0, 0xF013, 0, 0})})); }),
            "This file has a not implemented kind of record: Align Rule");
}

Bytes Jpeg(uint8_t seed) {
  Bytes picture = {0xFF, 0xD8, 0xFF, 0xE0};
  for (int i = 0; i < 300; ++i) picture.push_back(static_cast<uint8_t>(seed + i));
  return picture;
}

// The same picture twice is stored once, used twice; the shapes keep it by link, so a store that
// gains a smaller picture before it still gives each shape its own picture.
TEST(Pictures, AreStoredOnceAndLinkedFromTheirShapes) {
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet()}));
  TWorkSheet& sheet = *workbook->WorkSheet(0);
  TDrawing& drawing = sheet.Drawing();
  drawing.AddPicture(Jpeg(1), TBlipType::Jpeg, {1, 0, 1, 0, 3, 0, 4, 0});
  drawing.AddPicture(Jpeg(1), TBlipType::Jpeg, {1, 0, 6, 0, 3, 0, 9, 0});
  TEscherBStoreContainer* store = workbook->Globals().DrawingGroup().BStore();
  ASSERT_EQ(store->Count(), 1);
  EXPECT_EQ(store->ByIndex(1)->References(), 2u);
  Bytes small = {0x89, 'P', 'N', 'G'};
  drawing.AddPicture(small, TBlipType::Png, {5, 0, 1, 0, 6, 0, 2, 0});
  EXPECT_EQ(store->ByIndex(1)->BlipType(), TBlipType::Png);  // ordered by size

  auto again = test::Load(test::Save(*workbook));
  const TDrawing& read = again->WorkSheet(0)->Drawing();
  const auto pictures = read.Objects(ObjType::Picture);
  ASSERT_EQ(pictures.size(), 3u);
  TBlipType type;
  EXPECT_EQ(read.PictureOf(*pictures[0], type), Jpeg(1));
  EXPECT_EQ(type, TBlipType::Jpeg);
  EXPECT_EQ(read.PictureOf(*pictures[2], type), small);
  EXPECT_EQ(read.Anchor(*pictures[1]).Row1, 6);
  EXPECT_EQ(test::MessageOf([&] { drawing.AddPicture(small, TBlipType::Wmf, {}); }),
            "To insert WMF files you need to instal TPngImage");
}

TEST(Pictures, GoWithTheirRowsAndAreCopiedWithThem) {
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet()}));
  TDrawing& drawing = workbook->WorkSheet(0)->Drawing();
  drawing.AddPicture(Jpeg(2), TBlipType::Jpeg, {0, 0, 3, 0, 1, 0, 3, 200});
  drawing.AddPicture(Jpeg(3), TBlipType::Jpeg, {0, 0, 8, 0, 1, 0, 9, 0});
  workbook->InsertAndCopyRows(0, 3, 3, 5, 2, 0, 0, 0, 0, false);
  auto pictures = drawing.Objects(ObjType::Picture);
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_EQ(drawing.Anchor(*pictures[1]).Row1, 10);
  EXPECT_EQ(drawing.Anchor(*pictures[2]).Row1, 5);
  EXPECT_EQ(drawing.Anchor(*pictures[3]).Row2, 6);
  workbook->DeleteRowsAndCols(0, 3, 4, 0, 0);  // the picture at row 3 and both copies
  pictures = drawing.Objects(ObjType::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(drawing.Anchor(*pictures[0]).Row1, 6);
  TEscherBStoreContainer* store = workbook->Globals().DrawingGroup().BStore();
  EXPECT_EQ(store->Count(), 1);  // the picture no shape shows any more left the store
}

// A workbook without drawings writes none; its first comment makes the drawing group (Dgg, picture
// store, default properties, split menu colours) and a text box shape.
// An object written without Escher records (as older writers do) is kept as read; one that
// comes before a drawing on the same sheet could not be told from the drawing's own objects once
// saved, so the sheet is refused.
TEST(ObjectsWithoutEscherData, AreKeptAsReadButNotBeforeADrawing) {
  const Bytes obj = test::Concat({test::Words({0x0015, 18, 8, 1, 0x6011}), Bytes(12, 0), test::Words({0, 0})});
  const Bytes alone = test::Workbook({u"S"}, {test::Worksheet([&](Bytes& s) { test::AppendRecord(s, 0x005D, obj); })});
  auto workbook = test::Load(alone);
  std::vector<Bytes> objects;
  for (const auto& [id, data] : test::RecordsOf(test::Save(*workbook)))
    if (id == 0x005D) objects.push_back(data);
  EXPECT_EQ(objects, std::vector<Bytes>{obj});

  const Bytes mixed = test::Workbook({u"S"}, {test::Worksheet([&](Bytes& s) {
                                       test::AppendRecord(s, 0x005D, obj);
                                       test::AppendRecord(s, 0x00EC, test::Words({0x0F, 0xF002, 0, 0}));
                                     })});
  EXPECT_EQ(test::MessageOf([&] { test::Load(mixed); }), "Error loading Escher record");
}

TEST(Comments, MakeTheDrawingTheyNeed) {
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet()}));
  auto ids = test::IdsOf(test::Save(*workbook));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x00EB), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x00EC), 0);
  TWorkSheet& sheet = *workbook->WorkSheet(0);
  sheet.Notes().Add(0, 0, u"notă", sheet.Drawing());
  TEscherContainer* group = workbook->Globals().DrawingGroup().Container();
  ASSERT_NE(group, nullptr);
  for (uint16_t type : {EscherType::Dgg, EscherType::BStoreContainer, EscherType::Opt, EscherType::SplitMenuColors})
    EXPECT_NE(group->Find(type), nullptr) << std::hex << type;
  ids = test::IdsOf(test::Save(*workbook));
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x00EB), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x001C), 1);
}

// A comment longer than one record is written over several CONTINUE records, each beginning
// with its option byte, and read back whole.
TEST(Comments, LongTextsSpanSeveralRecords) {
  auto workbook = test::Load(test::Workbook({u"S"}, {test::Worksheet()}));
  TWorkSheet& sheet = *workbook->WorkSheet(0);
  std::u16string text;
  for (int i = 0; i < 9000; ++i) text += i % 2 ? u'ș' : u'a';
  sheet.Notes().Add(1, 1, text, sheet.Drawing());
  const Bytes saved = test::Save(*workbook);
  const auto records = test::RecordsOf(saved);
  int boxes = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].first != 0x01B6) continue;
    ++boxes;
    EXPECT_EQ(records[i + 1].first, RecordId::Continue);
    EXPECT_EQ(records[i + 2].first, RecordId::Continue);
    EXPECT_EQ(records[i + 3].first, RecordId::Continue);
    EXPECT_EQ(records[i + 2].second[0], 1);
  }
  EXPECT_EQ(boxes, 1);
  auto again = test::Load(saved);
  TWorkSheet& read = *again->WorkSheet(0);
  EXPECT_EQ(read.Notes().GetText(read.Notes().Item(0), read.Drawing()), text);
}

// What a saved workbook says of its drawings, read from its records by a walker of its own in
// python: the drawing count and the shape count of the drawing group against the drawings and
// shapes there are, each drawing's shape count against its shapes, each stored picture's
// reference count against the shapes that show it. One line of counts, then every disagreement.
std::string DrawingCounts(const Bytes& stream) {
  return test::RunPython(R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
group, sheets, pos, last = b'', [], 0, None
while pos + 4 <= len(data):
    rid, size = struct.unpack_from('<HH', data, pos)
    body = data[pos + 4:pos + 4 + size]
    pos += 4 + size
    if rid == 0x0809 and struct.unpack_from('<H', body, 2)[0] == 0x10:
        sheets.append(b'')
    if rid == 0x00EB or (rid == 0x003C and last == 0x00EB):
        group += body
    elif rid == 0x00EC or (rid == 0x003C and last == 0x00EC):
        sheets[-1] += body
    if rid != 0x003C:
        last = rid
def walk(bytes_, visit, at=0, end=None):
    end = len(bytes_) if end is None else end
    while at + 8 <= end:
        verinst, kind, length = struct.unpack_from('<HHI', bytes_, at)
        visit(verinst, kind, bytes_[at + 8:at + 8 + length])
        if verinst & 0x0F == 0x0F:
            walk(bytes_, visit, at + 8, at + 8 + length)
        at += 8 + length
dgg, stored = [], []
def in_group(verinst, kind, body):
    if kind == 0xF006: dgg.append(struct.unpack_from('<4I', body))
    if kind == 0xF007: stored.append(struct.unpack_from('<I', body, 24)[0])
walk(group, in_group)
drawings, shapes, shown, problems = 0, 0, [0] * len(stored), []
for sheet in sheets:
    dg, ids = [], []
    def in_sheet(verinst, kind, body):
        if kind == 0xF008: dg.append((verinst >> 4, struct.unpack_from('<I', body)[0]))
        if kind == 0xF00A: ids.append(struct.unpack_from('<I', body)[0])
        if kind == 0xF00B:
            for k in range(verinst >> 4):
                pid, value = struct.unpack_from('<HI', body, 6 * k)
                if pid & 0x3FFF == 0x0104 and 0 < value <= len(shown): shown[value - 1] += 1
    walk(sheet, in_sheet)
    for drawing, count in dg:
        drawings += 1
        shapes += len(ids)
        if count != len(ids): problems.append('drawing %d counts %d shapes of %d' % (drawing, count, len(ids)))
if dgg and dgg[0][3] != drawings: problems.append('the group counts %d drawings of %d' % (dgg[0][3], drawings))
if dgg and dgg[0][2] != shapes: problems.append('the group counts %d shapes of %d' % (dgg[0][2], shapes))
for index, (references, count) in enumerate(zip(stored, shown)):
    if references != count: problems.append('picture %d counts %d uses of %d' % (index + 1, references, count))
print('drawings', drawings, 'pictures', stored)
for problem in problems: print(problem)
)", stream);
}

// Pictures and comments added, then the sheets and rows that hold them cleared, deleted or
// copied: the saved counts agree with what the file holds.
TEST(Drawings, CountTheirDrawingsShapesAndPictureUsesAsTheFileHoldsThem) {
  struct Case {
    const char* what;
    std::function<void(TWorkbook&)> change;
    const char* counts;
  };
  auto picture = [](TWorkbook& book, int sheet, int row) {
    book.WorkSheet(sheet)->Drawing().AddPicture(Jpeg(7), TBlipType::Jpeg, {1, 0, row, 0, 2, 0, row + 1, 0});
  };
  const Case cases[] = {
      {"a picture", [&](TWorkbook& b) { picture(b, 0, 1); }, "drawings 1 pictures [1]\n"},
      {"the only picture's sheet cleared",
       [&](TWorkbook& b) {
         picture(b, 0, 1);
         LoadEmptyWorksheet(*b.WorkSheet(0));
       },
       "drawings 0 pictures []\n"},
      {"the only picture's sheet deleted",
       [&](TWorkbook& b) {
         picture(b, 0, 1);
         b.DeleteSheets(0, 1);
       },
       "drawings 0 pictures []\n"},
      {"a sheet of two pictures copied twice",
       [&](TWorkbook& b) {
         picture(b, 0, 1);
         picture(b, 0, 5);
         b.InsertSheets(0, 1, 1);
         b.InsertSheets(0, 1, 1);
       },
       "drawings 3 pictures [6]\n"},
      {"pictures on two sheets, then a copy",
       [&](TWorkbook& b) {
         picture(b, 0, 1);
         picture(b, 1, 1);
         b.InsertSheets(1, 2, 1);
       },
       "drawings 3 pictures [3]\n"},
      {"the rows of one of two pictures deleted",
       [&](TWorkbook& b) {
         picture(b, 0, 1);
         picture(b, 0, 8);
         b.DeleteRowsAndCols(0, 8, 2, 0, 0);
       },
       "drawings 1 pictures [1]\n"},
      {"a comment beside a picture, the picture's rows deleted",
       [&](TWorkbook& b) {
         TWorkSheet& sheet = *b.WorkSheet(0);
         sheet.Notes().Add(0, 0, u"notă", sheet.Drawing());
         picture(b, 0, 6);
         b.DeleteRowsAndCols(0, 5, 4, 0, 0);
       },
       "drawings 1 pictures []\n"},
  };
  for (const Case& c : cases) {
    auto workbook = test::Load(test::Workbook({u"S", u"T"}, {test::Worksheet({}, true), test::Worksheet()}));
    c.change(*workbook);
    EXPECT_EQ(DrawingCounts(test::Save(*workbook)), c.counts) << c.what;
  }
}

}  // namespace
}  // namespace zav::xls
