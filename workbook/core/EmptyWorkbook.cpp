#include "EmptyWorkbook.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "Ole2Storage.h"
#include "Ole2Stream.h"
#include "RecordLoader.h"
#include "WorkSheet.h"
#include "XlsMessages.h"
#include "XlsStream.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// The data bytes of a record, written field by field.
class Fields {
 public:
  Fields& W(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
  }
  Fields& D(uint32_t value) { return W(static_cast<uint16_t>(value)).W(static_cast<uint16_t>(value >> 16)); }
  Fields& B(std::initializer_list<uint8_t> values) {
    bytes_.insert(bytes_.end(), values);
    return *this;
  }
  Fields& F(double value) {
    uint8_t data[8];
    SetDouble(data, 0, value);
    bytes_.insert(bytes_.end(), data, data + 8);
    return *this;
  }
  /// A BIFF8 string of 8-bit characters with a count of `countBytes` bytes.
  Fields& S(std::string_view text, int countBytes) {
    if (countBytes == 1) bytes_.push_back(static_cast<uint8_t>(text.size()));
    else W(static_cast<uint16_t>(text.size()));
    bytes_.push_back(0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

struct Record {
  uint16_t id;
  std::vector<uint8_t> data;
};

// BIFF8 BOF of a section: the workbook globals (5) or a worksheet (0x10).
Record Bof(uint16_t type) {
  return {0x0809, Fields().W(0x0600).W(type).W(0x1FAA).W(0x07CD).D(0x000100C1).D(0x00000406).Take()};
}

Record Font() {
  return {0x0031, Fields().W(200).W(0).W(0x7FFF).W(400).W(0).B({0, 0, 0, 0}).S("Arial", 1).Take()};
}

// An XF: font, format, type and protection, and the rest of the BIFF8 layout as Excel writes
// its defaults (alignment at the bottom, no borders, no fill).
Record Xf(uint16_t font, uint16_t protection, uint8_t usedAttributes) {
  return {0x00E0, Fields()
                      .W(font)
                      .W(0)
                      .W(protection)
                      .W(0x0020)
                      .B({0, usedAttributes})
                      .D(0)
                      .D(0)
                      .W(0x20C0)
                      .Take()};
}

constexpr uint16_t kStyleXf = 0xFFF5, kCellXf = 0x0001;

// The globals, with the offset of the only sheet's BOF in its BOUNDSHEET.
std::vector<Record> GlobalsRecords(uint32_t sheetOffset) {
  std::vector<Record> records = {
      Bof(0x0005),
      {0x00E1, Fields().W(0x04B0).Take()},  // INTERFACEHDR
      {0x00C1, Fields().W(0).Take()},       // MMS
      {0x00E2, {}},                         // INTERFACEEND
      {0x0042, Fields().W(0x04B0).Take()},  // CODEPAGE: UTF-16
      {0x0161, Fields().W(0).Take()},       // DSF
      {0x0019, Fields().W(0).Take()},       // WINDOWPROTECT
      {0x0012, Fields().W(0).Take()},       // PROTECT
      {0x0013, Fields().W(0).Take()},       // PASSWORD
      {0x003D, Fields().W(360).W(270).W(14940).W(9150).W(0x0038).W(0).W(0).W(1).W(600).Take()},  // WINDOW1
      {0x0040, Fields().W(0).Take()},  // BACKUP
      {0x008D, Fields().W(0).Take()},  // HIDEOBJ
      {0x0022, Fields().W(0).Take()},  // 1904
      {0x000E, Fields().W(1).Take()},  // PRECISION
      {0x00DA, Fields().W(0).Take()},  // BOOKBOOL
  };
  for (int i = 0; i < 4; ++i) records.push_back(Font());
  // Style XFs 0-14 (the normal style, then the outline styles), then XF 15 for cells.
  records.push_back(Xf(0, kStyleXf, 0x00));
  for (uint16_t font : {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) records.push_back(Xf(font, kStyleXf, 0xF4));
  records.push_back(Xf(0, kCellXf, 0x00));
  records.push_back({0x0293, Fields().W(0x8000).B({0x00, 0xFF}).Take()});  // STYLE: Normal
  records.push_back({0x0085, Fields().D(sheetOffset).B({0x00, 0x00}).S("Sheet1", 1).Take()});  // BOUNDSHEET
  records.push_back({0x008C, Fields().W(1).W(40).Take()});                // COUNTRY
  records.push_back({0x00FC, Fields().D(0).D(0).Take()});                 // SST, no strings
  records.push_back({0x00FF, Fields().W(8).Take()});                      // EXTSST
  records.push_back({0x000A, {}});                                        // EOF
  return records;
}

// A worksheet; only WINDOW2 tells the selected sheet from another.
std::vector<Record> WorksheetRecords(bool selected) {
  const uint16_t window = selected ? 0x06B6 : 0x00B6;  // grid, headers, zeros, outline; selected, shown
  return {
      Bof(0x0010),
      {0x000D, Fields().W(1).Take()},        // CALCMODE: automatic
      {0x000C, Fields().W(100).Take()},      // CALCCOUNT
      {0x000F, Fields().W(1).Take()},        // REFMODE: A1
      {0x0011, Fields().W(0).Take()},        // ITERATION
      {0x0010, Fields().F(0.001).Take()},    // DELTA
      {0x005F, Fields().W(1).Take()},        // SAVERECALC
      {0x002A, Fields().W(0).Take()},        // PRINTHEADERS
      {0x002B, Fields().W(0).Take()},        // PRINTGRIDLINES
      {0x0082, Fields().W(1).Take()},        // GRIDSET
      {0x0080, Fields().W(0).W(0).W(0).W(0).Take()},  // GUTS
      {0x0225, Fields().W(0).W(255).Take()},           // DEFAULTROWHEIGHT
      {0x0081, Fields().W(0x04C1).Take()},             // WSBOOL
      {0x0014, {}},                                    // HEADER
      {0x0015, {}},                                    // FOOTER
      {0x0083, Fields().W(0).Take()},                  // HCENTER
      {0x0084, Fields().W(0).Take()},                  // VCENTER
      // SETUP: A4, 100 %, page 1, fit 1 x 1, portrait, 600 dpi, header and footer 0.5", one copy.
      {0x00A1, Fields().W(9).W(100).W(1).W(1).W(1).W(0x0002).W(600).W(600).F(0.5).F(0.5).W(1).Take()},
      {0x0055, Fields().W(8).Take()},                                // DEFCOLWIDTH
      {0x0200, Fields().D(0).D(0).W(0).W(0).W(0).Take()},            // DIMENSIONS
      {0x023E, Fields().W(window).W(0).W(0).W(64).W(0).W(0).W(0).D(0).Take()},  // WINDOW2
      {0x001D, Fields().B({3}).W(0).W(0).W(0).W(1).W(0).W(0).B({0, 0}).Take()},  // SELECTION: A1
      {0x000A, {}},                                                  // EOF
  };
}

void Append(std::vector<uint8_t>& stream, const std::vector<Record>& records) {
  for (const Record& record : records) {
    const size_t at = stream.size();
    stream.resize(at + 4 + record.data.size());
    SetWord(stream.data(), at, record.id);
    SetWord(stream.data(), at + 2, static_cast<uint16_t>(record.data.size()));
    if (!record.data.empty()) std::memcpy(stream.data() + at + 4, record.data.data(), record.data.size());
  }
}

size_t Size(const std::vector<Record>& records) {
  size_t size = 0;
  for (const Record& record : records) size += 4 + record.data.size();
  return size;
}

}  // namespace

std::vector<uint8_t> EmptyWorksheetRecords() {
  std::vector<uint8_t> stream;
  Append(stream, WorksheetRecords(false));
  return stream;
}

std::vector<uint8_t> EmptyWorkbookStream() {
  const uint32_t sheetOffset = static_cast<uint32_t>(Size(GlobalsRecords(0)));
  std::vector<uint8_t> stream;
  Append(stream, GlobalsRecords(sheetOffset));
  Append(stream, WorksheetRecords(true));
  return stream;
}

std::vector<uint8_t> EmptyWorkbookFile() {
  TXlsMemoryStream target;
  TOle2Storage storage("", &target, true, TOle2Mode::Create);
  {
    TOle2Stream workbook(storage, Utf8ToWide(MessageText(XlsMessage::WorkbookStreamName)));
    const std::vector<uint8_t> bytes = EmptyWorkbookStream();
    if (workbook.Write(bytes.data(), bytes.size()) != bytes.size()) RaiseXls(XlsMessage::ErrorWritingOutput);
  }
  storage.Close();
  return target.Bytes();
}

void LoadEmptyWorksheet(TWorkSheet& sheet) {
  TXlsMemoryStream empty(XlsResource("XLSEMPTYWSHEET"));
  TRecordHeader header;
  ReadRecordHeader(empty, header);
  sheet.LoadFromStream(empty, LoadRecord(empty, header));
}

const std::vector<uint8_t>& XlsResource(std::string_view name) {
  static const std::vector<uint8_t> workbook = EmptyWorkbookFile();
  static const std::vector<uint8_t> worksheet = EmptyWorksheetRecords();
  const std::u16string upper = WideUpperCase98(Utf8ToWide(name));
  if (upper == u"XLSEMPTYSHEET") return workbook;
  if (upper == u"XLSEMPTYWSHEET") return worksheet;
  RaiseXls(XlsMessage::FileNotFound, {std::string(name)});
}

}  // namespace zav::xls
