/*
 * Reads and writes the dBase table format. parseLayout turns a header's bytes into a Layout of
 * fields and their offsets within a record. decodeField turns a field's raw bytes into a Value,
 * and encodeField turns a Value back into blank-padded bytes, refusing any value that does not
 * fit. buildEmptyTable checks each field definition and then lays out a new, empty file through
 * buildTableBytes, whose header stampHeader dates. The commit counter helpers read and write eight
 * little-endian bytes at kCommitCounterOffset. Text moves between UTF-8 in a Value and code page
 * 1250 in the file.
 */
#include "DbfFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Cp1250.h"
#include "AsciiCase.h"
#include "DbError.h"

namespace zav::db::dbf {

namespace {

// The fixed part precedes the field descriptors, and the first descriptor starts right after it.
constexpr std::size_t kShortHeader = 32;      // levels III, IV, V
constexpr std::size_t kLevel7Header = 68;     // level 7: with the language driver name
constexpr std::size_t kShortDescriptor = 32;
constexpr std::size_t kLevel7Descriptor = 48;
// One below the name areas parseLayout reads (11 and 32 bytes), so a name written into the
// zero-filled header always has a zero byte after it.
constexpr std::size_t kShortNameMax = 10;
constexpr std::size_t kLevel7NameMax = 31;
// The language driver name that level 7 tables carry for code page 1250.
constexpr std::string_view kLevel7DriverName = "DB1250CZ0";

// Little-endian: byte `at` is the lowest; the caller must leave four bytes from `at`.
std::uint32_t readLe32(std::string_view b, std::size_t at) {
  auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
  return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

std::uint32_t readLe16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

// Writes the lowest byte first: 0x0102 over two bytes becomes 0x02 then 0x01.
void writeLe(std::string& b, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Marked [[noreturn]], so callers can use it where a value would otherwise have to be returned.
[[noreturn]] void damaged(const std::string& fileName, const std::string& why) {
  throw DbError("Tabelul \"" + fileName + "\" este deteriorat: " + why);
}

// The tests run in order and the first match wins; 0 means no known level, which parseLayout
// reports as an unknown format.
int levelOf(unsigned char version) {
  if ((version & 0x07) == 0x04) return 7;
  if ((version & 0x07) == 0x03) return version == 0x8B || version == 0xCB ? 4 : 3;
  if ((version & 0x7F) == 0x05) return 5;
  if (version >= 0x30 && version <= 0x32) return 3;  // with a 263-byte trailer in the header
  return 0;
}

/// Whether the type is one this engine reads, at the field's length.
bool isKnownType(char type, int length) {
  switch (type) {
    case 'C': case 'N': case 'D': case 'L': case 'F': case 'I': case 'O': case '+': case '@':
      return true;
    case 'M': case 'B': case 'G':
      return length == 10;  // a block number in digits (other programs' binary forms are not read)
    default:
      return false;
  }
}

/// A date and time stored as the big-endian double count of milliseconds from the day before 1
/// January 1, as the number of days since 30.12.1899 with the time as the fraction.
Value decodeTimestamp(std::string_view raw) {
  // Eight zero bytes mean no value; the bytes are assembled most significant first, and memcpy
  // reinterprets the bits as a double. A non-finite result is also null.
  if (raw.size() != 8 || raw.find_first_not_of('\0') == std::string_view::npos) return {};
  std::uint64_t bits = 0;
  for (char c : raw) bits = bits << 8 | static_cast<unsigned char>(c);
  double milliseconds;
  std::memcpy(&milliseconds, &bits, sizeof milliseconds);
  constexpr double kMillisecondsPerDay = 86400000.0;
  constexpr double kDaysTo30December1899 = 693594.0;
  if (!std::isfinite(milliseconds)) return {};
  // Whole milliseconds are exact in a double: subtracting before dividing keeps the time exact.
  return Value((milliseconds - kDaysTo30December1899 * kMillisecondsPerDay) / kMillisecondsPerDay);
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\0')) s.remove_prefix(1);
  return s;
}

// from_chars takes no leading '+', so one is dropped first; the whole text must be used, so "12a"
// fails.
bool parseNumber(std::string_view text, double& number) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return ec == std::errc() && end == text.data() + text.size();
}

// Eight digits, year then month then day; any other byte, such as the blanks of an empty date, and
// any date Date::isValid rejects give null.
Value decodeDate(std::string_view raw) {
  if (raw.size() != 8) return {};
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  std::size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < widths[i]; ++k, ++at) {
      if (raw[at] < '0' || raw[at] > '9') return {};
      parts[i] = parts[i] * 10 + (raw[at] - '0');
    }
  }
  Date date{parts[0], parts[1], parts[2]};
  return date.isValid() ? Value(date) : Value();
}

std::uint64_t readBe(std::string_view raw) {
  std::uint64_t v = 0;
  for (char c : raw) v = v << 8 | static_cast<unsigned char>(c);
  return v;
}

// At level 7, flipping the sign bit gives the number: 0x80000005 is 5 and 0x7FFFFFFF is -1. Other
// levels store a little-endian signed 32-bit integer.
Value decodeInteger(std::string_view raw, int level) {
  if (raw.size() != 4) return {};
  if (level == 7) {
    // Big-endian with the sign bit flipped, so that stored bytes sort as numbers; 0 is null.
    auto bits = static_cast<std::uint32_t>(readBe(raw));
    if (bits == 0) return {};
    return Value(static_cast<double>(static_cast<std::int32_t>(bits ^ 0x80000000u)));
  }
  return Value(static_cast<double>(static_cast<std::int32_t>(readLe32(raw, 0))));
}

// At level 7 a set sign bit is cleared to give the positive value, and otherwise every bit is
// inverted to give the negative one; other levels store a little-endian IEEE double.
Value decodeDouble(std::string_view raw, int level) {
  if (raw.size() != 8) return {};
  std::uint64_t bits = 0;
  if (level == 7) {
    // Big-endian; positives have the sign bit set, negatives are stored inverted; 0 is null.
    bits = readBe(raw);
    if (bits == 0) return {};
    bits = (bits & 0x8000000000000000ull) ? bits & 0x7FFFFFFFFFFFFFFFull : ~bits;
  } else {
    for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(raw[i]);
  }
  double number;
  std::memcpy(&number, &bits, sizeof number);
  return Value(number);
}

// Names the kind and value for the messages of refuse.
std::string kindName(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Text: return "textul \"" + value.asText() + "\"";
    case ValueKind::Number: return "numarul " + value.asText();
    case ValueKind::Date: return "data " + value.asText();
    case ValueKind::Boolean: return "valoarea logica " + value.asText();
    case ValueKind::Null: return "valoarea nula";
  }
  return "valoarea";
}

[[noreturn]] void refuse(const FieldDef& field, const std::string& why) {
  throw DbError("Campul " + field.name + " (" + describeField(field) + "): " + why);
}

// resize both pads and cuts, so callers check the length first.
std::string padRight(std::string text, int length) {
  text.resize(static_cast<std::size_t>(length), ' ');
  return text;
}

// The width is counted in code page 1250 bytes, after trailing blanks are dropped, so a text fits
// when its converted bytes fit. A conversion error is thrown again with the field's name and type.
std::string encodeChar(const FieldDef& field, const Value& value) {
  if (value.isNull()) return std::string(field.length, ' ');
  // Trailing blanks are not kept by the format, so they do not count against the width.
  std::string utf8(trimRight(value.asText()));
  std::string bytes;
  try {
    bytes = cp1250::fromUtf8(utf8);
  } catch (const DbError& e) {
    refuse(field, e.what());
  }
  if (bytes.size() > static_cast<std::size_t>(field.length)) {
    refuse(field, "textul are " + std::to_string(bytes.size()) + " caractere, iar campul primeste cel mult " +
                      std::to_string(field.length) + ".");
  }
  return padRight(std::move(bytes), field.length);
}

// Null and blank text give blanks; text must parse as a whole number. The value is written with
// the field's decimals and right-aligned: 3.14159 in a field of length 6 with 2 decimals becomes "
// 3.14". With no decimals -0.4 prints "-0", which becomes "0".
std::string encodeNumeric(const FieldDef& field, const Value& value) {
  double number = 0;
  switch (value.kind()) {
    case ValueKind::Null:
      return std::string(field.length, ' ');
    case ValueKind::Number:
      number = value.asNumber();
      break;
    case ValueKind::Text: {
      const std::string text(trimBlanks(value.asText()));
      if (text.empty()) return std::string(field.length, ' ');
      if (!parseNumber(text, number)) refuse(field, kindName(value) + " nu este un numar.");
      break;
    }
    default:
      refuse(field, kindName(value) + " nu este un numar.");
  }
  if (!std::isfinite(number)) refuse(field, "numarul nu este finit.");
  char buffer[400];
  int written = std::snprintf(buffer, sizeof buffer, "%.*f", field.decimals, number);
  // The check against the 400-byte buffer guards snprintf's truncation before the field's length
  // is compared.
  if (written < 0 || written >= static_cast<int>(sizeof buffer) || written > field.length) {
    refuse(field, "numarul " + value.asText() + " nu incape in " + std::to_string(field.length) +
                      " caractere.");
  }
  std::string digits(buffer, static_cast<std::size_t>(written));
  if (digits == "-0") digits = "0";
  return std::string(field.length - digits.size(), ' ') + digits;
}

// Null and blank text give blanks; text goes through Date::parse. The date is written as four year
// digits and two each for month and day, then padded to the field's length.
std::string encodeDate(const FieldDef& field, const Value& value) {
  Date date;
  switch (value.kind()) {
    case ValueKind::Null:
      return std::string(field.length, ' ');
    case ValueKind::Date:
      date = value.asDate();
      break;
    case ValueKind::Text: {
      auto text = std::string(trimBlanks(value.asText()));
      if (text.empty()) return std::string(field.length, ' ');
      date = Date::parse(text);
      break;
    }
    default:
      refuse(field, kindName(value) + " nu este o data.");
  }
  if (!date.isValid()) refuse(field, kindName(value) + " nu este o data valida.");
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year, date.month, date.day);
  return padRight(buffer, field.length);
}

// Booleans and numbers are written through asBoolean; text only as exactly "T" or "F" after
// trimming. Every other value is refused, though decodeField also reads Y, N and lower case.
std::string encodeLogical(const FieldDef& field, const Value& value) {
  if (value.isNull()) return std::string(field.length, ' ');
  if (value.kind() == ValueKind::Boolean || value.kind() == ValueKind::Number) {
    return padRight(value.asBoolean() ? "T" : "F", field.length);
  }
  if (value.kind() == ValueKind::Text) {
    const std::string text(trimBlanks(value.asText()));
    if (text == "T" || text == "F") return padRight(std::string(text), field.length);
  }
  refuse(field, kindName(value) + " nu este o valoare logica.");
}

}  // namespace

// Checks what buildEmptyTable may create: a name of letters, digits and underscores, one of four
// types, Date at exactly 8 and Logical at exactly 1. Positive decimals need a Numeric or Float
// field and must be below length minus 1: a field of length 5 may have at most 3.
void checkFieldDefinition(const FieldDef& field, int level) {
  std::size_t nameMax = level == 7 ? kLevel7NameMax : kShortNameMax;
  if (field.name.empty() || field.name.size() > nameMax) {
    throw DbError("Numele de camp \"" + field.name + "\" trebuie sa aiba intre 1 si " +
                  std::to_string(nameMax) + " caractere.");
  }
  for (char c : field.name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) throw DbError("Numele de camp \"" + field.name + "\" contine caractere nepermise.");
  }
  int maxLength = 0;
  switch (field.type) {
    case FieldType::Char: maxLength = 254; break;
    case FieldType::Numeric: case FieldType::Float: maxLength = 20; break;
    case FieldType::Date: maxLength = 8; break;
    case FieldType::Logical: maxLength = 1; break;
    default:
      throw DbError("Campul " + field.name + " are un tip care nu poate fi creat.");
  }
  bool fixed = field.type == FieldType::Date || field.type == FieldType::Logical;
  if (field.length < 1 || field.length > maxLength || (fixed && field.length != maxLength)) {
    throw DbError("Campul " + field.name + " are o lungime nepermisa (" + std::to_string(field.length) + ").");
  }
  if (field.decimals < 0 || (field.decimals > 0 && field.decimals >= field.length - 1) ||
      (field.decimals > 0 && field.type != FieldType::Numeric && field.type != FieldType::Float)) {
    throw DbError("Campul " + field.name + " are un numar de zecimale nepermis.");
  }
}


// Passes at most kMaxHeaderLength bytes with the file's real size, so that the size checks see the
// whole file.
Layout parseLayout(std::string_view file, const std::string& fileName) {
  return parseLayout(file.substr(0, std::min(file.size(), kMaxHeaderLength)), file.size(), fileName);
}

// Checks the size, version and lengths before reading descriptors. Descriptors are read until the
// end mark or until one would pass the declared header length.
Layout parseLayout(std::string_view file, std::uint64_t fileSize, const std::string& fileName) {
  if (fileSize == 0) damaged(fileName, "fisierul este gol.");
  if (fileSize < kShortHeader) damaged(fileName, "antetul este incomplet.");
  Layout layout;
  layout.version = static_cast<unsigned char>(file[0]);
  layout.level = levelOf(layout.version);
  if (layout.level == 0) damaged(fileName, "formatul fisierului nu este cunoscut.");
  layout.recordCount = readLe32(file, 4);
  layout.headerLength = readLe16(file, 8);
  layout.recordLength = readLe16(file, 10);
  const std::size_t fixedPart = layout.level == 7 ? kLevel7Header : kShortHeader;
  const std::size_t descriptorSize = layout.level == 7 ? kLevel7Descriptor : kShortDescriptor;
  if (layout.headerLength < fixedPart + 1) damaged(fileName, "lungimea antetului este prea mica.");
  if (fileSize < layout.headerLength) damaged(fileName, "antetul este mai scurt decat lungimea declarata.");
  if (layout.recordLength < 1) damaged(fileName, "lungimea inregistrarii este nula.");

  // Offsets start at 1: the record's first byte belongs to no field.
  std::uint32_t offset = 1;
  for (std::size_t at = fixedPart; at + descriptorSize <= layout.headerLength && file[at] != kHeaderEnd;
       at += descriptorSize) {
    std::string_view d = file.substr(at, descriptorSize);
    std::size_t nameArea = layout.level == 7 ? 32 : 11;
    std::string_view name = d.substr(0, nameArea);
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    FieldDef field;
    field.name = std::string(trimRight(name));
    char type = d[layout.level == 7 ? 32 : 11];
    int length = static_cast<unsigned char>(d[layout.level == 7 ? 33 : 16]);
    field.decimals = static_cast<unsigned char>(d[layout.level == 7 ? 34 : 17]);
    if (type == 'C' && layout.level != 7) {
      length |= field.decimals << 8;  // wide character fields keep the high byte in the decimals
      field.decimals = 0;
    }
    if (length == 0) damaged(fileName, "campul " + field.name + " are lungimea 0.");
    if (!isKnownType(type, length)) {
      throw DbError("Tabelul \"" + fileName + "\" nu poate fi citit: campul " + field.name + " are tipul '" +
                    std::string(1, type) + "', care nu este suportat.");
    }
    field.type = static_cast<FieldType>(type);
    field.length = length;
    layout.offsets.push_back(offset);
    offset += static_cast<std::uint32_t>(field.length);
    layout.fields.push_back(std::move(field));
  }
  if (layout.fields.empty()) damaged(fileName, "tabelul nu are campuri.");
  // The fields' lengths plus that first byte must add up to the declared record length.
  if (offset != layout.recordLength) {
    damaged(fileName, "lungimile campurilor (" + std::to_string(offset) +
                          ") nu se potrivesc cu lungimea inregistrarii (" +
                          std::to_string(layout.recordLength) + ").");
  }
  // Computed in 64 bits, so a large record count times the record length cannot wrap.
  std::uint64_t needed = layout.headerLength + static_cast<std::uint64_t>(layout.recordCount) * layout.recordLength;
  if (needed > fileSize) {
    damaged(fileName, "antetul declara " + std::to_string(layout.recordCount) +
                          " inregistrari, mai multe decat contine fisierul.");
  }
  return layout;
}

std::string buildEmptyTable(int level, const std::vector<FieldDef>& fields) {
  for (const auto& field : fields) checkFieldDefinition(field, level);
  return buildTableBytes(level, fields);
}

// Header length is the fixed part plus one descriptor per field plus the end mark: level 3 with
// two fields gives 32 + 64 + 1 = 97, and the file is one byte longer for the end-of-file mark,
// with no rows. Record length is 1 plus the fields' lengths. A field length above 255 is refused
// because one byte holds it.
std::string buildTableBytes(int level, const std::vector<FieldDef>& fields) {
  if (fields.empty()) throw DbError("Tabelul trebuie sa aiba cel putin un camp.");
  if (fields.size() > 1024) throw DbError("Tabelul are prea multe campuri.");
  const std::size_t nameMax = level == 7 ? kLevel7NameMax : kShortNameMax;
  int recordLength = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name.size() > nameMax || fields[i].length < 1 || fields[i].length > 255) {
      throw DbError("Campul " + fields[i].name + " nu poate fi scris in acest format de tabel.");
    }
    for (std::size_t k = 0; k < i; ++k) {
      // Names are compared ignoring ASCII case, so "Nume" and "NUME" count as the same field.
      if (equalIgnoringAsciiCase(fields[i].name, fields[k].name)) {
        throw DbError("Campul " + fields[i].name + " apare de doua ori.");
      }
    }
    recordLength += fields[i].length;
  }
  if (recordLength > 65535) throw DbError("Inregistrarea tabelului este prea lunga.");
  const bool seven = level == 7;
  const std::size_t fixedPart = seven ? kLevel7Header : kShortHeader;
  const std::size_t descriptorSize = seven ? kLevel7Descriptor : kShortDescriptor;
  const std::size_t headerLength = fixedPart + descriptorSize * fields.size() + 1;
  std::string file(headerLength + 1, '\0');
  file[0] = static_cast<char>(seven ? 0x04 : 0x03);
  writeLe(file, 8, static_cast<std::uint32_t>(headerLength), 2);
  writeLe(file, 10, static_cast<std::uint32_t>(recordLength), 2);
  file[29] = static_cast<char>(kLanguageDriverCp1250);
  if (seven) std::memcpy(&file[32], kLevel7DriverName.data(), kLevel7DriverName.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& f = fields[i];
    std::size_t at = fixedPart + i * descriptorSize;
    std::memcpy(&file[at], f.name.data(), f.name.size());
    std::size_t typeAt = at + (seven ? 32 : 11);
    file[typeAt] = static_cast<char>(f.type);
    // For the short descriptor the length goes at 16 and the decimals at 17, where parseLayout
    // reads them.
    file[typeAt + (seven ? 1 : 5)] = static_cast<char>(f.length);
    file[typeAt + (seven ? 2 : 6)] = static_cast<char>(f.decimals);
  }
  file[headerLength - 1] = kHeaderEnd;
  file[headerLength] = kEndOfFile;
  stampHeader(file, 0);
  return file;
}

// Returns 0 for a header shorter than kStateBytes; the eight bytes are little-endian.
std::uint64_t commitCounter(std::string_view header) {
  if (header.size() < kStateBytes) return 0;
  std::uint64_t counter = 0;
  for (int i = 7; i >= 0; --i) {
    counter = counter << 8 | static_cast<unsigned char>(header[kCommitCounterOffset + i]);
  }
  return counter;
}

// Does not check the length: the header must hold eight bytes from kCommitCounterOffset.
void setCommitCounter(std::string& header, std::uint64_t counter) {
  for (std::size_t i = 0; i < 8; ++i) {
    header[kCommitCounterOffset + i] = static_cast<char>((counter >> (8 * i)) & 0xFF);
  }
}

// Writes today's local date into bytes 1 to 3 and the record count into bytes 4 to 7; the file
// must be at least 8 bytes long.
void stampHeader(std::string& file, std::uint32_t recordCount) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  file[1] = static_cast<char>(local.tm_year);  // years since 1900, as the format counts them
  file[2] = static_cast<char>(local.tm_mon + 1);
  file[3] = static_cast<char>(local.tm_mday);
  writeLe(file, 4, recordCount, 4);
}

// The eight-byte steps skip only spaces; NUL bytes are handled by the byte loop. "AB" followed by
// 20 blanks: the steps go from 22 to 14 to 6, and the byte loop stops at 2.
std::string_view trimRight(std::string_view text) {
  std::size_t end = text.size();
  // Wide CHAR fields end in long runs of blanks: eight at a time first.
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
  for (std::uint64_t word; end >= 8; end -= 8) {
    std::memcpy(&word, text.data() + end - 8, 8);
    if (word != kEightBlanks) break;
  }
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

// Blank bytes give null for each type. AutoIncrement is always read in the level 7 form, and the
// memo types give null here.
Value decodeField(const FieldDef& field, int level, std::string_view raw) {
  switch (field.type) {
    case FieldType::Char: {
      auto text = trimRight(raw);
      if (text.empty()) return {};
      return Value(cp1250::toUtf8(text));
    }
    case FieldType::Numeric:
    case FieldType::Float: {
      auto text = trimBlanks(raw);
      double number;
      if (text.empty() || !parseNumber(text, number)) return {};
      return Value(number);
    }
    case FieldType::Date:
      return decodeDate(raw);
    case FieldType::Logical: {
      char c = raw.empty() ? ' ' : raw[0];
      if (c == 'T' || c == 't' || c == 'Y' || c == 'y') return Value::boolean(true);
      if (c == 'F' || c == 'f' || c == 'N' || c == 'n') return Value::boolean(false);
      return {};
    }
    case FieldType::Integer:
      return decodeInteger(raw, level);
    case FieldType::AutoIncrement:
      return decodeInteger(raw, 7);  // level 7 only
    case FieldType::Double:
      return decodeDouble(raw, level);
    case FieldType::Timestamp:
      return decodeTimestamp(raw);
    case FieldType::Memo:
    case FieldType::Binary:
    case FieldType::General:
      break;  // the memo file holds the value: see DbfFile::value
  }
  return {};
}

// Only Char, Numeric, Float, Date and Logical can be written; every other type is refused, and the
// level is not used.
std::string encodeField(const FieldDef& field, int level, const Value& value) {
  (void)level;
  switch (field.type) {
    case FieldType::Char: return encodeChar(field, value);
    case FieldType::Numeric:
    case FieldType::Float: return encodeNumeric(field, value);
    case FieldType::Date: return encodeDate(field, value);
    case FieldType::Logical: return encodeLogical(field, value);
    default:
      refuse(field, "campurile de acest tip nu pot fi scrise.");
  }
}

// Names types in the form the error messages show them; a value outside FieldType gives "?".
std::string describeField(const FieldDef& field) {
  switch (field.type) {
    case FieldType::Char: return "CHAR(" + std::to_string(field.length) + ")";
    case FieldType::Numeric:
      return "DECIMAL(" + std::to_string(field.length) + "," + std::to_string(field.decimals) + ")";
    case FieldType::Date: return "DATE";
    case FieldType::Logical: return "BOOLEAN";
    case FieldType::Float: return "FLOAT(" + std::to_string(field.length) + "," + std::to_string(field.decimals) + ")";
    case FieldType::Integer: return "INTEGER";
    case FieldType::Double: return "DOUBLE";
    case FieldType::Memo: return "MEMO";
    case FieldType::Binary: return "BLOB";
    case FieldType::General: return "OLE";
    case FieldType::AutoIncrement: return "AUTOINC";
    case FieldType::Timestamp: return "TIMESTAMP";
  }
  return "?";
}

}  // namespace zav::db::dbf
