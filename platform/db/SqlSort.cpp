#include "SqlSort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "Collation.h"
#include "Cp1250.h"
#include "SqlCondition.h"
#include "SqlValues.h"

namespace zav::db {

namespace {

using KeyKind = StoredForm;

/// A key field with its column.
struct SortKey {
  int field;
  KeyKind kind;
  bool descending;
  std::shared_ptr<const Column> column;

  std::string_view raw(std::uint32_t record) const { return column->view(record); }
};

SortKey keyFor(const DbfFile& table, int field, bool descending) {
  return {field, storedFormOf(table.fields()[field].type), descending, table.column(field)};
}

// --- whole keys: one date or whole-number field, sorted as 64-bit numbers ---

/// kNullKey, below every other, stands for NULL.
constexpr std::int64_t kNullKey = std::numeric_limits<std::int64_t>::min();

/// A key that orders as a whole number: a date as yyyymmdd, or a number of at most 15 digits.
/// False when the field's bytes are not so simple.
bool wholeKey(std::string_view raw, KeyKind kind, std::int64_t& key) {
  if (kind == KeyKind::Date) {
    std::int32_t date = storedDateKey(raw);
    key = date < 0 ? kNullKey : date;
    return true;
  }
  if (kind != KeyKind::Number) return false;
  switch (readWholeNumber(raw, key)) {
    case StoredNumber::Blank:
      key = kNullKey;
      return true;
    case StoredNumber::Whole:
      return true;
    case StoredNumber::Other:
      return false;
  }
  return false;
}

/// Sorts by one whole key as (key, position) pairs; false, leaving the records as they are, when
/// a row's bytes are not in that simple form.
bool sortByWholeKey(const SortKey& key, std::vector<std::uint32_t>& records) {
  struct Pair {
    std::int64_t key;
    std::uint32_t position;
  };
  std::vector<Pair> pairs(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!wholeKey(key.raw(records[i]), key.kind, pairs[i].key)) return false;
    pairs[i].position = static_cast<std::uint32_t>(i);
  }
  // Equal keys keep the records' order, as a stable sort would.
  if (key.descending) {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
      return a.key != b.key ? a.key > b.key : a.position < b.position;
    });
  } else {
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
      return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
  }
  std::vector<std::uint32_t> sorted(records.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) sorted[i] = records[pairs[i].position];
  records = std::move(sorted);
  return true;
}

// --- text keys over many records that share fewer values ---

/// The rank of each record's value of a text key in ORDER BY order (ascending; NULL lowest,
/// equal values equal ranks), by sorting the distinct values once; empty when there are few
/// records or the values are mostly distinct (sorting their byte keys is then as quick).
std::vector<std::uint32_t> textRanks(const SortKey& key, const std::vector<std::uint32_t>& records,
                                     std::uint32_t& distinct) {
  constexpr std::size_t kFewRecords = 1024;
  if (key.kind != KeyKind::Text || records.size() < kFewRecords) return {};
  const std::size_t mostValues = records.size() / 4;
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ids.reserve(mostValues);
  std::vector<std::string_view> values;
  std::vector<std::uint32_t> idOf(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string_view text = trimRight(key.raw(records[i]));
    if (text.find_first_not_of(' ') == std::string_view::npos) text = {};  // NULL, first
    auto [found, added] = ids.try_emplace(text, static_cast<std::uint32_t>(values.size()));
    if (added) {
      if (values.size() == mostValues) return {};
      values.push_back(text);
    }
    idOf[i] = found->second;
  }
  std::vector<std::uint32_t> order(values.size());
  for (std::uint32_t v = 0; v < order.size(); ++v) order[v] = v;
  std::sort(order.begin(), order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return compareCollated(values[a], values[b]) < 0; });
  std::vector<std::uint32_t> rank(values.size());
  for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  for (std::uint32_t& id : idOf) id = rank[id];
  distinct = static_cast<std::uint32_t>(values.size());
  return idOf;
}

/// Sorts by one text key through its ranks: a counting sort, stable, so equal values keep the
/// records' order. False when the key has no ranks (see textRanks).
bool sortByTextRanks(const SortKey& key, std::vector<std::uint32_t>& records) {
  std::uint32_t distinct = 0;
  std::vector<std::uint32_t> ranks = textRanks(key, records, distinct);
  if (ranks.empty()) return false;
  if (key.descending) {
    for (std::uint32_t& rank : ranks) rank = distinct - 1 - rank;
  }
  std::vector<std::uint32_t> start(distinct + 1, 0);
  for (std::uint32_t rank : ranks) ++start[rank + 1];
  for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  std::vector<std::uint32_t> sorted(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) sorted[start[ranks[i]]++] = records[i];
  records = std::move(sorted);
  return true;
}

// --- byte keys: any keys, each record's as bytes whose order is the ORDER BY order ---

constexpr char kNullMark = 0x00;
constexpr char kValueMark = 0x01;

void appendBigEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void appendNumber(std::string& out, double number) {
  if (number == 0) number = 0;  // -0 sorts as 0
  auto bits = std::bit_cast<std::uint64_t>(number);
  bits = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
  out += kValueMark;
  appendBigEndian(out, bits, 8);
}

void appendText(std::string& out, std::string_view text) {
  out += kValueMark;
  appendCollationKey(text, out);
}

void appendValue(std::string& out, const Value& value) {
  switch (value.kind()) {
    case ValueKind::Null:
      out += kNullMark;
      return;
    case ValueKind::Number:
      appendNumber(out, value.asNumber());
      return;
    case ValueKind::Date: {
      const Date date = value.asDate();
      out += kValueMark;
      appendBigEndian(out, static_cast<std::uint64_t>(date.year * 10000 + date.month * 100 + date.day), 4);
      return;
    }
    case ValueKind::Boolean:
      out += kValueMark;
      out += static_cast<char>(value.asBoolean() ? 1 : 0);
      return;
    case ValueKind::Text:
      appendText(out, trimRight(cp1250::fromUtf8(value.asText())));
      return;
  }
}

/// Appends the key of the record's value (ascending order).
void appendStoredKey(std::string& out, const DbfFile& table, const SortKey& key, std::uint32_t record) {
  const std::string_view raw = key.raw(record);
  switch (key.kind) {
    case KeyKind::Text: {
      std::string_view text = trimRight(raw);
      if (text.find_first_not_of(' ') == std::string_view::npos) {
        out += kNullMark;
      } else {
        appendText(out, text);
      }
      break;
    }
    case KeyKind::Date: {
      std::int32_t date = storedDateKey(raw);
      if (date < 0) {
        out += kNullMark;
      } else {
        out += kValueMark;
        appendBigEndian(out, static_cast<std::uint64_t>(date), 4);
      }
      break;
    }
    case KeyKind::Number: {
      std::int64_t whole = 0;
      StoredNumber stored = readWholeNumber(raw, whole);
      bool ok = true;
      std::optional<double> number = stored == StoredNumber::Whole ? std::optional<double>(static_cast<double>(whole))
                                     : stored == StoredNumber::Blank ? std::nullopt
                                                                     : parseStoredNumber(raw, ok);
      if (!ok) {
        appendValue(out, table.value(record, key.field));
      } else if (!number) {
        out += kNullMark;
      } else {
        appendNumber(out, *number);
      }
      break;
    }
    case KeyKind::Decoded:
      appendValue(out, table.value(record, key.field));
      break;
  }
}

/// Appends the record's key: its value's, or its rank when the key has ranks (see textRanks);
/// inverted for a descending key.
void appendKey(std::string& out, const DbfFile& table, const SortKey& key, std::uint32_t record,
               const std::uint32_t* rank) {
  const std::size_t start = out.size();
  if (rank) {
    appendBigEndian(out, *rank, 4);
  } else {
    appendStoredKey(out, table, key, record);
  }
  if (key.descending) {
    for (std::size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(~out[i]);
  }
}

/// A record's key in the buffer, with its first 16 bytes as two numbers, which decide most
/// comparisons.
struct KeyedRecord {
  std::uint64_t high;
  std::uint64_t low;
  std::uint32_t offset;
  std::uint32_t length;
  std::uint32_t position;
};

std::uint64_t bigEndianAt(std::string_view key, std::size_t at) {
  unsigned char bytes[8] = {};
  if (at < key.size()) std::memcpy(bytes, key.data() + at, std::min<std::size_t>(8, key.size() - at));
  std::uint64_t value = 0;
  for (unsigned char b : bytes) value = value << 8 | b;
  return value;
}

void sortByByteKeys(const DbfFile& table, const std::vector<SortKey>& keys, std::vector<std::uint32_t>& records) {
  // Text keys whose values repeat a lot go in as their ranks: short keys, decided by their prefix.
  std::vector<std::vector<std::uint32_t>> ranks;
  for (const SortKey& key : keys) {
    std::uint32_t distinct = 0;
    ranks.push_back(textRanks(key, records, distinct));
  }
  std::string buffer;
  buffer.reserve(records.size() * 16);
  std::vector<KeyedRecord> keyed(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t start = buffer.size();
    for (std::size_t k = 0; k < keys.size(); ++k) {
      appendKey(buffer, table, keys[k], records[i], ranks[k].empty() ? nullptr : &ranks[k][i]);
    }
    keyed[i].offset = static_cast<std::uint32_t>(start);
    keyed[i].length = static_cast<std::uint32_t>(buffer.size() - start);
    keyed[i].position = static_cast<std::uint32_t>(i);
  }
  for (KeyedRecord& k : keyed) {
    const std::string_view key(buffer.data() + k.offset, k.length);
    k.high = bigEndianAt(key, 0);
    k.low = bigEndianAt(key, 8);
  }
  // By the first 16 bytes, then file order: integer comparisons only.
  std::sort(keyed.begin(), keyed.end(), [](const KeyedRecord& a, const KeyedRecord& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return a.position < b.position;
  });
  // Runs that share those bytes are either one value repeated (already in file order) or, rarely,
  // values that differ further on: those are sorted by their whole keys, equal ones kept in order.
  auto keyOf = [&](const KeyedRecord& k) { return std::string_view(buffer.data() + k.offset, k.length); };
  for (std::size_t start = 0; start < keyed.size();) {
    std::size_t end = start + 1;
    while (end < keyed.size() && keyed[end].high == keyed[start].high && keyed[end].low == keyed[start].low) ++end;
    bool oneValue = true;
    for (std::size_t i = start + 1; i < end && oneValue; ++i) oneValue = keyOf(keyed[i]) == keyOf(keyed[start]);
    if (!oneValue) {
      std::stable_sort(keyed.begin() + static_cast<long>(start), keyed.begin() + static_cast<long>(end),
                       [&](const KeyedRecord& a, const KeyedRecord& b) { return keyOf(a) < keyOf(b); });
    }
    start = end;
  }
  std::vector<std::uint32_t> sorted(records.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) sorted[i] = records[keyed[i].position];
  records = std::move(sorted);
}

}  // namespace

std::vector<int> orderFields(const DbfFile& table, const std::vector<OrderItem>& orderBy) {
  std::vector<int> fields;
  for (const OrderItem& item : orderBy) fields.push_back(requireField(table, item.column));
  return fields;
}

void sortRecords(const DbfFile& table, const std::vector<OrderItem>& orderBy, std::vector<std::uint32_t>& records) {
  std::vector<SortKey> keys;
  for (const OrderItem& item : orderBy) keys.push_back(keyFor(table, requireField(table, item.column), item.descending));
  if (keys.size() == 1 && (sortByWholeKey(keys.front(), records) || sortByTextRanks(keys.front(), records))) return;
  sortByByteKeys(table, keys, records);
}

Value maximumOf(const DbfFile& table, int field, const std::vector<std::uint32_t>& records) {
  const SortKey key = keyFor(table, field, false);
  std::int64_t whole = kNullKey, best = kNullKey;
  std::uint32_t bestRecord = 0;
  bool simple = true;
  for (std::uint32_t record : records) {
    if (!wholeKey(key.raw(record), key.kind, whole)) {
      simple = false;
      break;
    }
    if (whole > best) {
      best = whole;
      bestRecord = record;
    }
  }
  if (simple) return best == kNullKey ? Value::null() : table.value(bestRecord, field);
  std::string bestKey, candidate;
  bool found = false;
  for (std::uint32_t record : records) {
    candidate.clear();
    appendKey(candidate, table, key, record, nullptr);
    if (candidate[0] == kNullMark) continue;
    if (!found || candidate > bestKey) {
      found = true;
      bestKey.swap(candidate);
      bestRecord = record;
    }
  }
  return found ? table.value(bestRecord, field) : Value::null();
}

}  // namespace zav::db

