// The empty-workbook resources: the files kept in resources/workbook/ are what the record table
// gives, the workbook's sheet and the bare worksheet differ only in WINDOW2, and other programs
// read the empty workbook.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EmptyWorkbook.h"
#include "OfficeTools.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

// Reads a kept resource byte for byte from the source tree; if the file is missing, the stream
// fails, the iterators compare equal at once, and an empty vector comes back, so the comparison
// fails instead of the test crashing.
std::vector<uint8_t> Committed(const std::string& name) {
  std::ifstream in(std::string(ZAV4_SOURCE_DIR) + "/resources/workbook/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One record as the walker cuts it: the 16-bit id and its payload without the 4-byte header; the
// defaulted equality compares both, so whole records can be matched in one expectation.
struct RawRecord {
  uint16_t id;
  std::vector<uint8_t> data;
  friend bool operator==(const RawRecord&, const RawRecord&) = default;
};

// Walks [from, to) as a chain of 4-byte headers, the id word at at and the payload size word at at
// + 2, then jumps past header and payload; a header of size 8 at offset 0 puts the next one at 12,
// and the loop stops once fewer than 4 bytes remain.
std::vector<RawRecord> Records(const std::vector<uint8_t>& stream, size_t from, size_t to) {
  std::vector<RawRecord> records;
  for (size_t at = from; at + 4 <= to;) {
    const uint16_t size = GetWord(stream.data(), at + 2);
    records.push_back({GetWord(stream.data(), at), {stream.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                                    stream.begin() + static_cast<std::ptrdiff_t>(at + 4 + size)}});
    at += 4 + size;
  }
  return records;
}

TEST(EmptyWorkbook, TheKeptResourcesAreWhatTheRecordTableGives) {
  EXPECT_EQ(Committed("XLSEMPTYSHEET.xls"), XlsResource("XLSEMPTYSHEET"))
      << "run zav4_make_empty_workbook resources/workbook after changing the table";
  EXPECT_EQ(Committed("XLSEMPTYWSHEET.bin"), XlsResource("xlsEmptyWSheet"));
  // XlsResource must throw for an unknown name; FAIL is reached only if the call returns normally.
  try {
    XlsResource("XLSNONE");
    FAIL();
  } catch (const EExcelException& e) {
    EXPECT_EQ(e.id(), XlsMessage::FileNotFound);
  }
}

TEST(EmptyWorkbook, TheSheetsDifferOnlyInWindow2) {
  const std::vector<uint8_t> stream = EmptyWorkbookStream();
  const std::vector<uint8_t> bare = EmptyWorksheetRecords();
  // The BOUNDSHEET tells where the sheet starts.
  const std::vector<RawRecord> globals = Records(stream, 0, stream.size());
  // If several records carry id 0x0085, the last one read gives the offset, taken from the first
  // four bytes of its payload.
  uint32_t offset = 0;
  for (const RawRecord& r : globals)
    if (r.id == 0x0085) offset = GetCardinal(r.data.data(), 0);
  // Zero means no such record was found, and the slices below would then be meaningless.
  ASSERT_GT(offset, 0u);
  const std::vector<RawRecord> sheet = Records(stream, offset, stream.size());
  const std::vector<RawRecord> other = Records(bare, 0, bare.size());
  ASSERT_EQ(sheet.size(), other.size());
  // The globals end just before the offset, and the record just before it must have id 0x000A.
  EXPECT_EQ(Records(stream, 0, offset).back().id, 0x000A);
  for (size_t i = 0; i < sheet.size(); ++i) {
    if (sheet[i].id == 0x023E) {
      // For record 0x023E, bits 0x0600 must be set in the workbook's sheet, clear in the bare one,
      // and every other bit equal; a bare word of 0x00B6 would have to read 0x06B6 in the
      // workbook.
      EXPECT_EQ(GetWord(sheet[i].data.data(), 0) & 0x0600, 0x0600);  // selected and shown
      EXPECT_EQ(GetWord(other[i].data.data(), 0) & 0x0600, 0);
      EXPECT_EQ(GetWord(sheet[i].data.data(), 0) & ~0x0600, GetWord(other[i].data.data(), 0));
    } else {
      EXPECT_EQ(sheet[i], other[i]) << "record " << i;
    }
  }
}

TEST(EmptyWorkbook, OtherProgramsReadTheEmptyWorkbook) {
  zav::test::TempDir dir;
  const auto file = dir / "empty.xls";
  const std::vector<uint8_t>& bytes = XlsResource("XLSEMPTYSHEET");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The xlrd log is copied to stderr, so the captured output holds only the printed line.
  const auto xlrd = test::RunPythonScript(dir.path(), R"(import sys, io, xlrd
log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=log)
sheet = book.sheet_by_index(0)
print(book.nsheets, sheet.name, sheet.nrows, sheet.ncols, len(book.xf_list), book.font_list[0].name)
sys.stderr.write(log.getvalue())
)", {file.string()});
  // One sheet named Sheet1 with no rows or columns, 16 XF entries, and Arial as the first font.
  EXPECT_EQ(xlrd.output, "1 Sheet1 0 0 16 Arial\n");
  // stderr is joined to stdout, so a failing conversion shows its messages in the assertion text.
  const auto gnumeric =
      test::run("ssconvert " + test::quoted(file.string()) + " " + test::quoted((dir / "gnumeric.csv").string()) + " 2>&1");
  EXPECT_EQ(gnumeric.status, 0) << gnumeric.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "gnumeric.csv")) << gnumeric.output;
  const auto office =
      test::RunLibreOffice("--convert-to ods --outdir " + test::quoted(dir.str()) + " " + test::quoted(file.string()));
  // LibreOffice names its output after the input file, so empty.xls must become empty.ods in the
  // same folder.
  EXPECT_TRUE(std::filesystem::exists(dir / "empty.ods")) << office.output;
}

}  // namespace
}  // namespace zav::xls
