// Workbooks written by LibreOffice, gnumeric's ssconvert and python3-xlwt, with shared strings
// over several records (Romanian and Asian text), fonts, formats, formulas of every shape, 3-D
// references, names, array formulas, merged cells, notes, hyperlinks, validation, pictures and
// charts, go through the engine: each loads and saves, a second load and save gives the same
// bytes, and python3-xlrd, LibreOffice and ssconvert read the copy as they read the original.
// Edited copies keep their formulas, merges, notes, links and breaks where the edit moves them.

#include <gtest/gtest.h>

#include <algorithm>

#include "LinearGrowth.h"
#include "OtherPrograms.h"
#include "TestWorkbooks.h"
#include "WorkbookFile.h"

namespace zav::xls {
namespace {

namespace fs = std::filesystem;
using test::OtherWorkbook;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void RoundTripFile(const fs::path& from, const fs::path& to) {
  TWorkbook workbook;
  TXlsStorageList kept;
  LoadWorkbookFile(from.string(), workbook, kept);
  SaveWorkbookFile(workbook, kept, to.string(), true);
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    books_ = test::OtherWorkbooks(missing_);
    // Copies made by the engine, next to a copy of each original under a name of its own.
    for (size_t i = 0; i < books_.size(); ++i) {
      const fs::path original = dir_ / ("original-" + std::to_string(i) + ".xls");
      fs::copy_file(books_[i].path, original);
      RoundTripFile(original, dir_ / ("copy-" + std::to_string(i) + ".xls"));
    }
  }
  fs::path Original(size_t i) const { return dir_ / ("original-" + std::to_string(i) + ".xls"); }
  fs::path Copy(size_t i) const { return dir_ / ("copy-" + std::to_string(i) + ".xls"); }
  /// xls_compare.py over pairs of files; one line per pair.
  std::string Compare(const std::vector<std::pair<fs::path, fs::path>>& pairs) const {
    std::string command = "/usr/bin/python3 " + test::quoted((test::RoundTripSources() / "xls_compare.py").string());
    for (const auto& [original, copy] : pairs) command += " " + test::quoted(original.string()) + " " + test::quoted(copy.string());
    const auto result = test::run("PYTHONIOENCODING=utf-8 " + command + " 2>&1");
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }
  void ExpectAllSame(const std::string& report, size_t pairs) const {
    std::istringstream lines(report);
    size_t same = 0;
    for (std::string line; std::getline(lines, line);) {
      const bool ok = line.size() > 6 && line.compare(line.size() - 6, 6, ": same") == 0;
      EXPECT_TRUE(ok) << line;
      same += ok ? 1 : 0;
    }
    EXPECT_EQ(same, pairs) << report;
  }

  zav::test::TempDir dir_;
  std::vector<OtherWorkbook> books_;
  std::string missing_;
};

TEST_F(RoundTrip, EveryWorkbookLoadsAndSavesToTheSameBytesTwice) {
  if (!missing_.empty()) std::printf("not made here (program missing): %s\n", missing_.c_str());
  for (size_t i = 0; i < books_.size(); ++i) {
    const fs::path again = dir_ / ("again-" + std::to_string(i) + ".xls");
    RoundTripFile(Copy(i), again);
    EXPECT_EQ(ReadBytes(again), ReadBytes(Copy(i))) << books_[i].program << " " << books_[i].path;
  }
  EXPECT_GE(books_.size(), 5u);
}

TEST_F(RoundTrip, XlrdReadsTheCopiesAsTheOriginals) {
  std::vector<std::pair<fs::path, fs::path>> pairs;
  for (size_t i = 0; i < books_.size(); ++i) pairs.emplace_back(Original(i), Copy(i));
  ExpectAllSame(Compare(pairs), pairs.size());
}

// LibreOffice reads both and writes them again; what it wrote from the copy is what it wrote
// from the original. One start of LibreOffice converts them all.
TEST_F(RoundTrip, LibreOfficeReadsTheCopiesAsTheOriginals) {
  if (!test::HasProgram("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  std::string files;
  for (size_t i = 0; i < books_.size(); ++i)
    files += " " + test::quoted(Original(i).string()) + " " + test::quoted(Copy(i).string());
  const fs::path out = dir_ / "libreoffice";
  const auto result = test::RunLibreOffice("--convert-to xls --outdir " + test::quoted(out.string()) + files);
  std::vector<std::pair<fs::path, fs::path>> pairs;
  for (size_t i = 0; i < books_.size(); ++i) {
    ASSERT_TRUE(fs::exists(out / Copy(i).filename())) << result.output;
    pairs.emplace_back(out / Original(i).filename(), out / Copy(i).filename());
  }
  ExpectAllSame(Compare(pairs), pairs.size());
}

// ssconvert writes both as gnumeric's XML: the same document, but for empty page break lists,
// which the engine does not write back.
TEST_F(RoundTrip, GnumericReadsTheCopiesAsTheOriginals) {
  if (!test::HasProgram("ssconvert")) GTEST_SKIP() << "gnumeric's ssconvert is not installed";
  auto asXml = [this](const fs::path& xls) {
    const fs::path xml = dir_ / (xls.stem().string() + ".gnumeric");
    test::run("ssconvert -T Gnumeric_XmlIO:sax " + test::quoted(xls.string()) + " " + test::quoted(xml.string()) +
              " >/dev/null 2>&1");
    std::istringstream lines(test::run("zcat -f " + test::quoted(xml.string())).output);
    std::string text;
    for (std::string line; std::getline(lines, line);) {
      const bool empty = line.find("PageBreaks count=\"0\"/>") != std::string::npos;
      if (!empty) text += line + "\n";
    }
    return text;
  };
  for (size_t i = 0; i < books_.size(); ++i) {
    const std::string original = asXml(Original(i));
    ASSERT_FALSE(original.empty()) << books_[i].path;
    EXPECT_TRUE(original == asXml(Copy(i))) << books_[i].program << " " << books_[i].path;
  }
}

// Rows inserted and deleted in LibreOffice's workbook move its formulas, merged cells, notes,
// links and page breaks: copies of row 3 go twice before row 2, then the first copy goes.
TEST_F(RoundTrip, EditedCopiesKeepWhatTheEditMoved) {
  const auto lo = std::find_if(books_.begin(), books_.end(), [](const OtherWorkbook& b) {
    return b.path.filename() == "lo-features.xls";
  });
  if (lo == books_.end()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TWorkbook workbook;
  TXlsStorageList kept;
  LoadWorkbookFile(lo->path.string(), workbook, kept);
  EXPECT_EQ(WideToUtf8(workbook.FormulaText(0, 3, 0)), "=SUM(A3:E3)");
  EXPECT_EQ(WideToUtf8(workbook.FormulaText(0, 3, 6)), "='O''Brien'!A1*2");
  EXPECT_EQ(WideToUtf8(workbook.FormulaText(0, 3, 2)), "=IFERROR(1/0,-1)");
  workbook.InsertAndCopyRows(0, 2, 2, 1, 2, 0, 0, 0, 0, false);
  workbook.DeleteRowsAndCols(0, 1, 1, 0, 0);
  EXPECT_EQ(WideToUtf8(workbook.FormulaText(0, 4, 0)), "=SUM(A4:E4)");
  EXPECT_EQ(WideToUtf8(workbook.FormulaText(0, 4, 8)), "=VLOOKUP(3,A4:C4,2,0)");
  const fs::path edited = dir_ / "edited.xls";
  SaveWorkbookFile(workbook, kept, edited.string(), true);

  const auto read = test::run("PYTHONIOENCODING=utf-8 /usr/bin/python3 -c " + test::quoted(R"(import io, sys, xlrd
log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=log)
s = book.sheet_by_index(0)
print(s.merged_cells, sorted(s.cell_note_map), [(h.frowx, h.fcolx) for h in s.hyperlink_list], s.horizontal_page_breaks)
print(s.cell_value(2, 0), s.cell_value(3, 0), s.cell_value(7, 0), repr(log.getvalue()))
)") + " " + test::quoted(edited.string()) + " 2>&1");
  EXPECT_EQ(read.output,
            "[(0, 1, 0, 3)] [(0, 3)] [(6, 0)] [(7, 0, 255)]\n"
            "1.5 2.0 după salt de pagină ''\n");
}

// Damaged and hostile files end with the engine's message at once: storages nested a hundred
// thousand deep, a record followed by hundreds of thousands of CONTINUE records, millions of
// strings, sixty thousand sibling streams. "At once" is measured against a healthy workbook
// of as many bytes as the largest of them, half a million number cells, loaded in the same run:
// each hostile file must end in less than three times the time that one takes to load. Both are
// timed in the processor time of the loading thread, so waiting for a busy processor is not counted.
TEST(HostileFiles, EndWithTheEnginesMessageQuickly) {
  zav::test::TempDir dir;
  using Bytes = std::vector<uint8_t>;
  auto file = [&dir](const std::string& name, const std::function<void(storage::CompoundFile&)>& fill) {
    storage::CompoundFile compound = storage::CompoundFile::create();
    fill(compound);
    compound.writeFile(dir / name, true);
    return dir / name;
  };
  auto workbookStream = [](const Bytes& records) {
    return [records](storage::CompoundFile& compound) {
      compound.root().createStream(u"Workbook").write(records.data(), records.size());
    };
  };
  auto record = [](Bytes& stream, uint16_t id, const Bytes& data) {
    const size_t at = stream.size();
    stream.resize(at + 4);
    SetWord(stream.data(), at, id);
    SetWord(stream.data(), at + 2, static_cast<uint16_t>(data.size()));
    stream.insert(stream.end(), data.begin(), data.end());
  };
  const Bytes globalsBof = {0x00, 0x06, 0x05, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0};

  Bytes chain;
  record(chain, RecordId::Bof, globalsBof);
  record(chain, 0x1234, {1});
  for (int i = 0; i < 400000; ++i) record(chain, RecordId::Continue, {});
  Bytes strings;
  record(strings, RecordId::Bof, globalsBof);
  {
    Bytes first(8, 0);
    SetCardinal(first.data(), 4, 3000001);
    record(strings, RecordId::Sst, first);
    for (int placed = 0; placed < 3000000; placed += 100) record(strings, RecordId::Continue, Bytes(300, 0));
  }
  struct Case {
    const char* what;
    fs::path path;
    const char* message;
  };
  const Case cases[] = {
      {"nested storages", file("nested.xls",
                               [](storage::CompoundFile& compound) {
                                 storage::Storage current = compound.root();
                                 for (int level = 0; level < 100000; ++level) current = current.createStorage(u"S");
                               }),
       "Error reading Excel records. File invalid"},
      {"a long CONTINUE chain", file("chain.xls", workbookStream(chain)), "Error reading Excel records. File invalid"},
      {"millions of strings", file("strings.xls", workbookStream(strings)), "Error reading record"},
      {"sibling streams", file("siblings.xls",
                               [](storage::CompoundFile& compound) {
                                 for (int i = 0; i < 60000; ++i) {
                                   const std::string name = "S" + std::to_string(i);
                                   compound.root().createStream(std::u16string(name.begin(), name.end())).write("x", 1);
                                 }
                                 compound.root().createStream(u"Workbook").write("\x09\x08\x02\x00", 4);
                               }),
       "Error reading Excel records. File invalid"},
  };
  const Bytes cellsStream = test::Workbook({u"S"}, {test::Worksheet([&](Bytes& sheet) {
    Bytes number(14, 0);
    SetWord(number.data(), 4, 15);
    for (int row = 0; row < 5000; ++row)
      for (int column = 0; column < 100; ++column) {
        SetWord(number.data(), 0, static_cast<uint16_t>(row));
        SetWord(number.data(), 2, static_cast<uint16_t>(column));
        record(sheet, 0x0203, number);
      }
  })});
  ASSERT_GE(cellsStream.size(), strings.size() * 98 / 100);
  const fs::path healthy = file("cells.xls", workbookStream(cellsStream));

  auto timedLoad = [](const fs::path& path, std::string& message) {
    const double start = zav::test::ThreadSeconds();
    message = test::MessageOf([&] {
      TWorkbook workbook;
      TXlsStorageList kept;
      LoadWorkbookFile(path.string(), workbook, kept);
    });
    return zav::test::ThreadSeconds() - start;
  };
  std::string loaded;
  const double baseline = timedLoad(healthy, loaded);
  ASSERT_EQ(loaded, "no failure");
  // A busy machine may slow one load: a case over the limit is timed again, up to three times.
  for (const auto& c : cases) {
    std::string message;
    double seconds = timedLoad(c.path, message);
    for (int again = 0; again < 2 && seconds >= 3 * baseline; ++again) seconds = std::min(seconds, timedLoad(c.path, message));
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_LT(seconds, 3 * baseline) << c.what << ": " << seconds << " s, the healthy workbook " << baseline << " s";
  }
  // The test program says the same and fails.
  const auto result = test::run(std::string(XLS_ROUNDTRIP) + " " + test::quoted(cases[1].path.string()) + " " +
                                test::quoted((dir / "out.xls").string()) + " 2>&1");
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(result.output, "Error reading Excel records. File invalid\n");
  EXPECT_FALSE(fs::exists(dir / "out.xls"));
}

}  // namespace
}  // namespace zav::xls
