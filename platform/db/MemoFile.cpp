/*
 * Finds a table's .dbt memo file and reads memo values out of its bytes. findMemoFile tries the
 * exact .dbt name first, then scans the folder for a name that differs only in ASCII letter case.
 * MemoFile keeps the whole file in a shared string. `at` turns a field's ASCII block number into a
 * view of those bytes: the block number times the block size gives the offset, and the memo ends
 * either at the length given in a block header or at the 0x1A end mark. The returned views point
 * into bytes_, so they last as long as some MemoFile holding that string.
 */
#include "MemoFile.h"

#include <system_error>

#include "AsciiCase.h"
#include "DbError.h"

namespace zav::db {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kBlockHeader("\xFF\xFF\x08\x00", 4);
constexpr char kMemoEnd = 0x1A;

// [[noreturn]] lets callers use it as the last step of any failing branch without a following
// return.
[[noreturn]] void badPointer(const std::string& fieldName, const std::string& tableName, const std::string& why) {
  throw DbError("Tabelul \"" + tableName + "\" este deteriorat: campul " + fieldName + " " + why);
}

}  // namespace

bool isMemoType(FieldType type) {
  return type == FieldType::Memo || type == FieldType::Binary || type == FieldType::General;
}

std::filesystem::path findMemoFile(const std::filesystem::path& table) {
  std::filesystem::path wanted = table;
  wanted.replace_extension(".dbt");
  std::error_code ec;
  // The error_code overloads keep a failing check or an unreadable folder from throwing: either
  // case falls through to an empty path.
  if (std::filesystem::exists(wanted, ec)) return wanted;
  const std::string name = wanted.filename().string();
  for (std::filesystem::directory_iterator entry(table.parent_path(), ec), end; !ec && entry != end; entry.increment(ec)) {
    if (equalIgnoringAsciiCase(entry->path().filename().string(), name)) return entry->path();
  }
  return {};
}

MemoFile::MemoFile(std::string bytes, int level)
    : bytes_(std::make_shared<const std::string>(std::move(bytes))), headed_(level != 3) {
  // dBase IV and 7 state their block size in the file's header; dBase III always uses 512.
  if (headed_ && bytes_->size() >= 22) {
    // Little-endian 16-bit value at bytes 20 and 21: bytes 0x00, 0x02 give 512.
    std::size_t size = static_cast<unsigned char>((*bytes_)[20]) | static_cast<unsigned char>((*bytes_)[21]) << 8;
    // A smaller value keeps 512, so a zero field cannot put every block at offset 0.
    if (size >= 32) blockSize_ = size;
  }
}

std::optional<std::string_view> MemoFile::at(std::string_view raw, const std::string& fieldName,
                                             const std::string& tableName) const {
  // Leading blanks and NULs are skipped, and an all-blank field means no memo.
  std::size_t start = raw.find_first_not_of(" \0"sv);
  if (start == std::string_view::npos) return std::nullopt;
  std::size_t end = raw.find_first_of(" \0"sv, start);
  std::string_view digits = raw.substr(start, end == std::string_view::npos ? raw.size() - start : end - start);
  // The digits must form one run: "  12  " passes, "1 2" throws.
  if (end != std::string_view::npos && raw.find_first_not_of(" \0"sv, end) != std::string_view::npos) {
    badPointer(fieldName, tableName, "nu contine un numar de bloc.");
  }
  std::size_t block = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') badPointer(fieldName, tableName, "nu contine un numar de bloc.");
    block = block * 10 + static_cast<std::size_t>(c - '0');
    // The cap keeps block * 10 and block * blockSize_ (at most 65535) from overflowing a 64-bit
    // size_t.
    if (block > (std::size_t{1} << 40)) badPointer(fieldName, tableName, "indica in afara fisierului de memo.");
  }
  if (block == 0) return std::nullopt;  // block 0 is the file's header: no memo
  // A default-constructed MemoFile has no bytes, so any nonzero block throws just below.
  const std::string_view file = bytes_ ? std::string_view(*bytes_) : std::string_view();
  // Block 3 with 512-byte blocks starts at offset 1536.
  const std::size_t offset = block * blockSize_;
  if (offset >= file.size()) badPointer(fieldName, tableName, "indica in afara fisierului de memo.");
  std::string_view rest = file.substr(offset);
  std::string_view memo;
  // Level 3 files never look for the header, so their memos are always read up to the end mark.
  if (headed_ && rest.substr(0, kBlockHeader.size()) == kBlockHeader) {
    if (rest.size() < 8) badPointer(fieldName, tableName, "are un text de memo incomplet.");
    std::size_t length = 0;
    // Little-endian 32-bit length in bytes 4 to 7. It counts the 8 header bytes, so a length of 20
    // yields 12 memo bytes from offset 8.
    for (int i = 7; i >= 4; --i) length = length << 8 | static_cast<unsigned char>(rest[i]);
    if (length < 8 || length > rest.size()) badPointer(fieldName, tableName, "are un text de memo incomplet.");
    memo = rest.substr(8, length - 8);
  } else {
    // Without an end mark (find gives npos), the memo runs to the end of the file.
    memo = rest.substr(0, std::min(rest.find(kMemoEnd), rest.size()));
  }
  // An empty memo reads as NULL, the same as a blank field.
  if (memo.empty()) return std::nullopt;
  return memo;
}

}  // namespace zav::db
