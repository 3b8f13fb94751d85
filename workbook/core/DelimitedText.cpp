/*
 * Writes a range of cells as delimited text and reads delimited text into cells. Saving formats
 * each value through its XF's number format, which a cache fetches once per XF, quotes the fields
 * that need it and ends every row with CRLF. Loading reads the rest of the stream and splits it
 * into fields by row and column. Each field is placed from the given first row and column
 * according to its column's kind.
 */
#include "DelimitedText.h"

#include <string>
#include <unordered_map>

#include "NumberFormat.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// The number format of each XF, asked for once per save.
class FormatCache {
 public:
  explicit FormatCache(TExcelFile& workbook) : workbook_(workbook) {}
  const std::u16string& Of(int xf) {
    auto found = formats_.find(xf);
    if (found == formats_.end())
      found = formats_.emplace(xf, xf < 0 ? std::u16string() : workbook_.GetFormatList(xf).Format).first;
    return found->second;
  }

 private:
  TExcelFile& workbook_;
  std::unordered_map<int, std::u16string> formats_;
};

std::string Field(const std::u16string& text, char delimiter) {
  const std::string utf8 = WideToUtf8(text);
  // Only fields holding the delimiter, a quote, CR or LF are quoted, with inner quotes doubled:
  // a"b becomes "a""b".
  if (utf8.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string::npos) return utf8;
  std::string quoted = "\"";
  for (char c : utf8) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void WriteAll(TXlsStream& stream, const std::string& bytes) {
  if (stream.Write(bytes.data(), bytes.size()) != bytes.size()) RaiseXls(XlsMessage::ErrorWritingOutput);
}

// Splits delimited text into fields; each complete field is handed to the sink with its row
// and column offsets.
template <typename Sink>
void ReadFields(const std::vector<uint8_t>& bytes, char delimiter, Sink&& sink) {
  size_t i = 0;
  // A leading UTF-8 byte order mark is skipped.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
  int row = 0, column = 0;
  std::string field;
  bool pending = false;  // a field has started on this line
  auto flush = [&] {
    sink(row, column, field);
    field.clear();
  };
  while (i < bytes.size()) {
    const char c = static_cast<char>(bytes[i]);
    // A quote opens a quoted field only at the field's start; later in a field it is kept as a
    // character. An unclosed quote runs to the end of the data.
    if (c == '"' && field.empty()) {
      // A quoted field: up to the closing quote, a doubled quote standing for one.
      for (++i; i < bytes.size(); ++i) {
        if (bytes[i] == '"') {
          if (i + 1 < bytes.size() && bytes[i + 1] == '"') ++i;
          else break;
        }
        field += static_cast<char>(bytes[i]);
      }
      ++i;
      pending = true;
      continue;
    }
    ++i;
    if (c == delimiter) {
      flush();
      ++column;
      pending = true;
    } else if (c == '\n') {
      // A blank line gives no field but still counts as a row, so "a\n\nb" puts b in row 2.
      if (pending || !field.empty() || column > 0) flush();
      ++row;
      column = 0;
      pending = false;
    } else if (c != '\r') {
      field += c;
      pending = true;
    }
  }
  // A trailing delimiter leaves pending set, so "a," ends with an empty second field; a final
  // newline adds nothing.
  if (pending || !field.empty()) flush();
}

}  // namespace

void SaveAsTextDelimited(TExcelFile& workbook, TXlsStream& stream, char delimiter, const TXlsRange& range) {
  FormatCache formats(workbook);
  for (int row = range.FirstRow; row <= range.LastRow; ++row) {
    for (int col = range.FirstCol; col <= range.LastCol; ++col) {
      const TXlsCellValue cell = workbook.GetCellValueX(row, col);
      std::string field = Field(XlsFormatValueToWide(cell.Value, formats.Of(cell.XF)), delimiter);
      field += col < range.LastCol ? std::string(1, delimiter) : std::string("\r\n");
      WriteAll(stream, field);
    }
  }
}

void SaveAsTextDelimitedAll(TXlsStream& stream, TExcelFile& workbook, char delimiter) {
  // The range runs from row 1 and column 1 to the workbook's last used row and column.
  SaveAsTextDelimited(workbook, stream, delimiter, TXlsRange{1, 1, workbook.MaxRow(), workbook.MaxCol()});
}

void LoadFromTextDelim(TXlsStream& stream, TExcelFile& workbook, char delimiter, int firstRow, int firstCol,
                       const std::vector<XlsColumnKind>& columnKinds) {
  // Reads from the current position to the end. A position past the end gives no bytes, and a
  // short read trims the buffer.
  std::vector<uint8_t> bytes(stream.Size() - std::min(stream.Position(), stream.Size()));
  bytes.resize(stream.Read(bytes.data(), bytes.size()));
  ReadFields(bytes, delimiter, [&](int row, int column, const std::string& field) {
    const XlsColumnKind kind =
        static_cast<size_t>(column) < columnKinds.size() ? columnKinds[static_cast<size_t>(column)] : XlsColumnKind::Convert;
    if (kind == XlsColumnKind::Skip) return;
    const int r = firstRow + row, c = firstCol + column;
    // An empty field clears the cell for every column kind except Skip.
    if (field.empty()) workbook.SetCellValue(r, c, XlsVariant{});
    else if (kind == XlsColumnKind::Text) workbook.SetCellValue(r, c, Utf8ToWide(field));
    else workbook.SetCellString(r, c, Utf8ToWide(field));
  });
}

}  // namespace zav::xls
