#pragma once
// Workbook streams built record by record for the tests, and loading and saving them through
// the engine. The minimal workbook has what independent readers need: a window, five fonts, the
// sixteen standard formats, a style, the sheets and an empty string table.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Workbook.h"
#include "XlsMessages.h"
#include "XlsStream.h"
#include "XlsUtils.h"

namespace zav::xls::test {

using Bytes = std::vector<uint8_t>;

inline void AppendRecord(Bytes& stream, uint16_t id, const Bytes& data) {
  const size_t at = stream.size();
  stream.resize(at + 4);
  SetWord(stream.data(), at, id);
  SetWord(stream.data(), at + 2, static_cast<uint16_t>(data.size()));
  stream.insert(stream.end(), data.begin(), data.end());
}

inline Bytes Words(std::initializer_list<int> words) {
  Bytes data;
  for (int word : words) data.insert(data.end(), {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
  return data;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

/// A BIFF8 string with a 1- or 2-byte count, 8-bit when it can be.
inline Bytes BiffString(const std::u16string& text, int countBytes) {
  Bytes data = countBytes == 1 ? Bytes{static_cast<uint8_t>(text.size())} : Words({static_cast<int>(text.size())});
  const bool wide = IsWide(text);
  data.push_back(wide ? 1 : 0);
  for (char16_t c : text) {
    data.push_back(static_cast<uint8_t>(c));
    if (wide) data.push_back(static_cast<uint8_t>(c >> 8));
  }
  return data;
}

inline Bytes BofData(int type) { return Words({0x0600, type, 0x0DBB, 0x07CC, 0, 0, 6, 0}); }

/// The records of a cell: row, column, XF 15 and the value's bytes.
inline Bytes CellData(int row, int column, const Bytes& value = {}) {
  return Concat({Words({row, column, 15}), value});
}

inline Bytes NumberData(int row, int column, double value) {
  Bytes data = CellData(row, column, Bytes(8, 0));
  SetDouble(data.data(), 6, value);
  return data;
}

/// A formula cell with tokens and a number result.
inline Bytes FormulaData(int row, int column, const Bytes& tokens, double result = 0) {
  Bytes data = CellData(row, column, Bytes(14, 0));  // result, options, reserved
  SetDouble(data.data(), 6, result);
  const Bytes length = Words({static_cast<int>(tokens.size())});
  data.insert(data.end(), length.begin(), length.end());
  data.insert(data.end(), tokens.begin(), tokens.end());
  return data;
}

/// The records of one worksheet: BOF, what body adds before WINDOW2, WINDOW2, EOF.
inline Bytes Worksheet(const std::function<void(Bytes&)>& body = {}, bool selected = false) {
  Bytes stream;
  AppendRecord(stream, RecordId::Bof, BofData(0x0010));
  AppendRecord(stream, 0x0225, Words({0, 255}));  // DEFAULTROWHEIGHT
  AppendRecord(stream, 0x0055, Words({8}));       // DEFCOLWIDTH
  if (body) body(stream);
  AppendRecord(stream, 0x023E, Words({selected ? 0x06B6 : 0x00B6, 0, 0, 0x40, 0, 0, 0, 0, 0}));
  AppendRecord(stream, RecordId::Eof, {});
  return stream;
}

/// A workbook stream: globals for the sheets named, then the sheets' records.
inline Bytes Workbook(const std::vector<std::u16string>& names, const std::vector<Bytes>& sheets,
                      const std::function<void(Bytes&)>& globalsExtra = {}, const std::vector<int>& options = {}) {
  Bytes stream;
  AppendRecord(stream, RecordId::Bof, BofData(0x0005));
  AppendRecord(stream, 0x003D, Words({0, 0, 0x4000, 0x2000, 0x38, 0, 0, 1, 0x258}));  // WINDOW1
  for (int i = 0; i < 5; ++i)
    AppendRecord(stream, RecordId::Font, Concat({Words({200, 0, 0x7FFF, 400, 0}), Bytes{0, 0, 0, 0}, BiffString(u"Arial", 1)}));
  for (int i = 0; i < 16; ++i) {
    Bytes xf = Words({0, 0, i < 15 ? 0xFFF5 : 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0});
    AppendRecord(stream, RecordId::Xf, xf);
  }
  AppendRecord(stream, RecordId::Style, Words({0x8000, 0xFF00}));
  if (globalsExtra) globalsExtra(stream);
  for (size_t i = 0; i < names.size(); ++i) {
    const int visibility = i < options.size() ? options[i] : 0;
    AppendRecord(stream, 0x0085, Concat({Bytes{0, 0, 0, 0}, Words({visibility}), BiffString(names[i], 1)}));
  }
  AppendRecord(stream, RecordId::Sst, Bytes(8, 0));
  AppendRecord(stream, RecordId::ExtSst, Words({8}));
  AppendRecord(stream, RecordId::Eof, {});
  for (const auto& sheet : sheets) stream.insert(stream.end(), sheet.begin(), sheet.end());
  return stream;
}

inline std::unique_ptr<TWorkbook> Load(const Bytes& stream) {
  auto workbook = std::make_unique<TWorkbook>();
  TXlsMemoryStream source(stream);
  workbook->LoadFromStream(source);
  return workbook;
}

inline Bytes Save(TWorkbook& workbook) {
  TXlsMemoryStream target;
  workbook.SaveToStream(target);
  return target.Bytes();
}

/// The engine's message of a failing action, "no failure" otherwise.
template <class Action>
std::string MessageOf(Action action) {
  try {
    action();
  } catch (const EExcelException& e) {
    return e.what();
  }
  return "no failure";
}

/// The records of a stream as (id, data), CONTINUE records included.
inline std::vector<std::pair<uint16_t, Bytes>> RecordsOf(const Bytes& stream) {
  std::vector<std::pair<uint16_t, Bytes>> records;
  for (size_t at = 0; at + 4 <= stream.size();) {
    const uint16_t size = GetWord(stream.data(), at + 2);
    records.emplace_back(GetWord(stream.data(), at), Bytes(stream.begin() + at + 4, stream.begin() + at + 4 + size));
    at += 4 + size;
  }
  return records;
}

/// The ids of a stream's records, in order.
inline std::vector<uint16_t> IdsOf(const Bytes& stream) {
  std::vector<uint16_t> ids;
  for (const auto& record : RecordsOf(stream)) ids.push_back(record.first);
  return ids;
}

}  // namespace zav::xls::test
