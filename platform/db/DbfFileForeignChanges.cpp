// Another program's writes to a table that a writer of this engine holds. Other dBase programs
// take none of our locks and write rows in place. Under its lock a writer compares with the file
// every page before it first changes it and takes in what another program changed there; at the
// commit, when the file's times show that another program wrote since the table was read, it
// compares the pages it does not write as well, and checks that the pages it does write are still
// as compared. What it takes in goes into the rows and the columns built alike: a table's rows and
// its columns never disagree.

#include <algorithm>
#include <cstring>
#include <memory>

#include "DbError.h"
#include "DbfFile.h"
#include "PosixFile.h"
#include "RecordCoding.h"

namespace zav::db {

namespace {

// The header bytes that say how many rows the file holds, and how long the header and a row are;
// from the field descriptors on, the fields themselves.
constexpr std::size_t kRecordCountFrom = 4, kRecordCountTo = 8, kLengthsTo = 12, kDescriptorsFrom = 32;
// The file is compared in reads of at most this many pages.
constexpr std::size_t kComparePages = 256;

std::uint32_t recordCountIn(std::string_view header) {
  std::uint32_t count = 0;
  for (std::size_t i = kRecordCountTo; i-- > kRecordCountFrom;) count = count << 8 | static_cast<unsigned char>(header[i]);
  return count;
}

}  // namespace

void DbfFile::alignColumns(std::size_t first, std::size_t count, const char* rows) const {
  auto& columns = const_cast<Content&>(content_).columns;  // changed under readMutex_, as rows read in
  const std::size_t recordLength = content_.layout.recordLength;
  bool changed = false;
  for (std::size_t field = 0; field < columns.size(); ++field) {
    std::shared_ptr<Column>& built = columns[field];
    if (!built) continue;
    const std::size_t width = columnWidth(field);
    const char* value = rows + columnOffset(field);
    const std::size_t end = std::min<std::size_t>(first + count, built->size());
    for (std::size_t record = first; record < end; ++record, value += recordLength) {
      const auto at = static_cast<std::uint32_t>(record);
      if (std::memcmp(built->at(at), value, width) == 0) continue;
      // A copy for this table alone: the tables it shares the column with keep theirs.
      if (built.use_count() != 1) built = std::make_shared<Column>(*built);
      built->set(at, value);
      changed = true;
    }
  }
  if (changed) {
    foreign_ = true;
    orders_.clear();
  }
}

std::pair<std::size_t, std::size_t> DbfFile::blocksOverlapping(std::size_t from, std::size_t to) const {
  const std::size_t headerLength = content_.header.size();
  from = std::max(from, headerLength);
  to = std::min(to, recordsEnd());
  if (from >= to) return {0, 0};
  const std::size_t recordLength = content_.layout.recordLength;
  return {((from - headerLength) / recordLength) >> content_.blockShift,
          (((to - 1 - headerLength) / recordLength) >> content_.blockShift) + 1};
}

void DbfFile::takeDiskPages(std::size_t from, std::size_t to) {
  if (source_ < 0 || replaced_) return;
  const std::size_t fileEnd = std::min(diskLength_, length());
  const std::size_t end = std::min(to, fileEnd);
  for (std::size_t page = from / kPageSize; page * kPageSize < end; ++page) {
    if (dirty_.count(page) || compared_.count(page)) continue;
    const std::size_t offset = page * kPageSize;
    const std::size_t count = std::min(kPageSize, fileEnd - offset);
    // The rows of the page are read in first (their columns aligned): what is compared is what
    // the table holds.
    const auto [firstBlock, endBlock] = blocksOverlapping(offset, offset + count);
    for (std::size_t block = firstBlock; block < endBlock; ++block) {
      recordData(static_cast<std::uint32_t>(block << content_.blockShift));
    }
    char disk[kPageSize];
    if (readInto(source_, static_cast<off_t>(offset), disk, count) != count) {
      throw DbError("Tabelul \"" + fileName_ + "\" a fost scurtat de alt program. Reincercati.");
    }
    const std::string_view bytes(disk, count);
    compareDiskPage(offset, bytes);
    compared_[page] = {coding::checksum(bytes), count};
  }
}

void DbfFile::takeWholeFile() {
  if (source_ < 0 || replaced_) return;
  const FileTimes times = fileTimesOf(source_);
  compareWholeFile(true);
  diskTimes_ = times;
}

void DbfFile::takeDiskChangesBeforeCommit() {
  if (source_ < 0) return;
  const FileTimes times = fileTimesOf(source_);
  if (replaced_) {
    // The table was rebuilt from the file as compared then: a later change cannot be taken in.
    if (times != diskTimes_) {
      throw DbError("Alt program a schimbat tabelul \"" + fileName_ + "\" in timpul acestei operatii. Reincercati.");
    }
    return;
  }
  if (times == diskTimes_ && !foreign_) {
    takeDiskPages(0, dbf::kStateBytes);  // the header page, which every commit writes
    return;
  }
  compareWholeFile(false);
  diskTimes_ = times;
}

void DbfFile::compareWholeFile(bool keepRows) {
  // Rows not in memory are read once: their columns are aligned with them, and they are either
  // kept or, as in the file, equal to it by definition.
  std::vector<bool> asInFile(content_.blocks.size(), false);
  std::unique_ptr<char[]> scratch;
  {
    std::lock_guard lock(readMutex_);
    for (std::size_t block = 0; block < content_.blocks.size(); ++block) {
      if (content_.blocks[block]) continue;
      asInFile[block] = true;
      if (keepRows) {
        content_.blocks[block] = readBlock(source_, block);
      } else {
        if (!scratch) scratch.reset(new char[blockRecords() * content_.layout.recordLength]);
        readRows(source_, block, scratch.get());
      }
    }
  }
  const std::size_t end = std::min(diskLength_, length());
  auto needsComparing = [&](std::size_t page) {
    if (dirty_.count(page)) return compared_.count(page) != 0;
    const std::size_t from = page * kPageSize, to = std::min(from + kPageSize, end);
    if (from < content_.header.size() || to > recordsEnd()) return true;  // the header or the tail
    const auto [firstBlock, endBlock] = blocksOverlapping(from, to);
    for (std::size_t block = firstBlock; block < endBlock; ++block) {
      if (!asInFile[block]) return true;
    }
    return false;
  };
  std::unique_ptr<char[]> buffer(new char[kComparePages * kPageSize]);
  for (std::size_t page = 0; page * kPageSize < end;) {
    if (!needsComparing(page)) {
      ++page;
      continue;
    }
    std::size_t last = page + 1;
    while (last * kPageSize < end && last - page < kComparePages && needsComparing(last)) ++last;
    const std::size_t offset = page * kPageSize;
    const std::size_t count = std::min(last * kPageSize, end) - offset;
    if (readInto(source_, static_cast<off_t>(offset), buffer.get(), count) != count) {
      throw DbError("Tabelul \"" + fileName_ + "\" a fost scurtat de alt program. Reincercati.");
    }
    for (; page < last; ++page) {
      const std::size_t at = page * kPageSize;
      const std::string_view disk(buffer.get() + (at - offset), std::min(kPageSize, end - at));
      if (dirty_.count(page)) {
        checkUnchangedSinceCompared(page, disk);
      } else {
        compareDiskPage(at, disk);
      }
    }
  }
}

void DbfFile::compareDiskPage(std::size_t offset, std::string_view disk) {
  char held[kPageSize];
  copyHeldBytes(offset, disk.size(), held, disk.data());
  if (std::memcmp(held, disk.data(), disk.size()) != 0) adoptDiskBytes(offset, disk, held);
}

void DbfFile::checkUnchangedSinceCompared(std::size_t page, std::string_view disk) const {
  auto found = compared_.find(page);
  if (found == compared_.end()) return;
  const auto [checksum, bytes] = found->second;
  if (disk.size() >= bytes && coding::checksum(disk.substr(0, bytes)) == checksum) return;
  if (page * kPageSize < diskHeader_.size()) refuseForeignLayout(page * kPageSize, disk);
  throw DbError("Alt program a schimbat in timpul acestei operatii randuri ale tabelului \"" + fileName_ +
                "\" pe care operatia le scrie. Reincercati.");
}

void DbfFile::refuseForeignLayout(std::size_t offset, std::string_view disk) const {
  auto differs = [&](std::size_t from, std::size_t to) {
    from = std::max(from, offset);
    to = std::min({to, offset + disk.size(), diskHeader_.size()});
    for (std::size_t i = from; i < to; ++i) {
      if (disk[i - offset] != diskHeader_[i]) return true;
    }
    return false;
  };
  if (differs(kRecordCountTo, kLengthsTo) || differs(kDescriptorsFrom, diskHeader_.size())) {
    throw DbError("Structura tabelului \"" + fileName_ + "\" a fost schimbata de alt program. Reincercati.");
  }
  if (differs(kRecordCountFrom, kRecordCountTo)) {
    // The record count lies in the first page: `disk` starts at the file's start.
    const bool added = recordCountIn(disk) > recordCountIn(diskHeader_);
    throw DbError(std::string("Alt program a ") + (added ? "adaugat randuri in" : "sters randuri din") +
                  " tabelul \"" + fileName_ + "\" in timpul acestei operatii. Reincercati.");
  }
}

void DbfFile::adoptDiskBytes(std::size_t offset, std::string_view disk, const char* held) {
  if (offset < diskHeader_.size()) refuseForeignLayout(offset, disk);
  const std::size_t rowsEnd = recordsEnd();
  std::size_t i = 0;
  while (i < disk.size()) {
    if (disk[i] == held[i]) {
      ++i;
      continue;
    }
    std::size_t runEnd = i;
    while (runEnd < disk.size() && disk[runEnd] != held[runEnd]) ++runEnd;
    const std::size_t first = offset + i, last = offset + runEnd;
    if (first < rowsEnd) overwrite(first, disk.substr(i, std::min(last, rowsEnd) - first));
    if (first < diskHeader_.size()) {
      const std::size_t inHeader = std::min(last, diskHeader_.size()) - first;
      diskHeader_.replace(first, inHeader, disk.substr(i, inHeader));
    }
    foreign_ = true;
    i = runEnd;
  }
  std::lock_guard lock(readMutex_);
  orders_.clear();
}

}  // namespace zav::db
