/*
 * Turns a stream of records into record objects. Each record's 4-byte header gives its id and
 * size; the data is read, and CreateRecord picks the class by id. LoadRecord then keeps reading
 * headers. It hangs CONTINUE records on the new record's chain and hands ARRAY, TABLE, STRING and
 * screen-tip records to AttachFollower, which may take them into the record. The first header that
 * belongs to neither is stepped back over, so the caller reads it next.
 */
#include "RecordLoader.h"

#include "CellRecords.h"
#include "ColInfo.h"
#include "FormatRecords.h"
#include "FormulaRecords.h"
#include "HLinkRecord.h"
#include "LabelRecords.h"
#include "Notes.h"
#include "References.h"
#include "PaletteRecord.h"
#include "RowColRecords.h"
#include "SmallRecords.h"
#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

bool ReadRecordHeader(TXlsStream& stream, TRecordHeader& header) {
  uint8_t bytes[4];
  // A short read, as at the end of the stream, gives false rather than an error.
  if (stream.Read(bytes, sizeof bytes) != sizeof bytes) return false;
  // The id is the first word and the size the second.
  header = {GetWord(bytes, 0), GetWord(bytes, 2)};
  return true;
}

namespace {

template <class T>
std::unique_ptr<TBaseRecord> Make(uint16_t id, std::vector<uint8_t>& data) {
  return std::make_unique<T>(id, std::move(data));
}

std::vector<uint8_t> ReadData(TXlsStream& stream, uint16_t size) {
  std::vector<uint8_t> data(size);
  // The 16-bit size caps the data at 65,535 bytes; a record cut short raises the invalid-records
  // error.
  if (size > 0 && stream.Read(data.data(), size) != size) RaiseXls(XlsMessage::InvalidRecords);
  return data;
}

// Valid only right after a header has been read, with none of its data read yet.
void StepBack(TXlsStream& stream) { stream.Seek(stream.Position() - 4); }

bool MayPrecedeString(const TBaseRecord& record) {
  // These are the record kinds a STRING may follow; only a plain formula takes it.
  return dynamic_cast<const TFormulaRecord*>(&record) || dynamic_cast<const TShrFmlaRecord*>(&record) ||
         dynamic_cast<const TArrayRecord*>(&record) || dynamic_cast<const TTableRecord*>(&record);
}

}  // namespace

// Several ids share one class and some become ignored records; an unknown id becomes a plain base
// record holding its bytes.
std::unique_ptr<TBaseRecord> CreateRecord(uint16_t id, std::vector<uint8_t> data) {
  switch (id) {
    case 0x0006: return Make<TFormulaRecord>(id, data);
    case 0x000A: return Make<TEOFRecord>(id, data);
    case 0x000E: return Make<TPrecisionRecord>(id, data);
    case 0x000F: return Make<TRefModeRecord>(id, data);
    case 0x0014: return Make<TPageHeaderRecord>(id, data);
    case 0x0015: return Make<TPageFooterRecord>(id, data);
    case 0x0018: return Make<TNameRecord>(id, data);
    case 0x001C: return Make<TNoteRecord>(id, data);
    case 0x0022: return Make<T1904Record>(id, data);
    case 0x0023:
    case 0x0223: return Make<TExternNameRecord>(id, data);
    case 0x0026:
    case 0x0027:
    case 0x0028:
    case 0x0029: return Make<TMarginRecord>(id, data);
    case 0x002B: return Make<TPrintGridLinesRecord>(id, data);
    // This id stops loading with the password-protected error, and no record is made.
    case 0x002F: RaiseXls(XlsMessage::FileIsPasswordProtected);
    case 0x0031: return Make<TFontRecord>(id, data);
    case 0x003C: return Make<TContinueRecord>(id, data);
    case 0x003D: return Make<TWindow1Record>(id, data);
    case 0x0041: return Make<TPaneRecord>(id, data);
    case 0x004D: return Make<TPlsRecord>(id, data);
    case 0x0055: return Make<TDefColWidthRecord>(id, data);
    case 0x0059:
    case 0x005A: return Make<TIgnoreRecord>(id, data);
    case 0x005D: return Make<TObjRecord>(id, data);
    case 0x007D: return Make<TColInfoRecord>(id, data);
    case 0x0080: return Make<TGutsRecord>(id, data);
    case 0x0081: return Make<TWsBoolRecord>(id, data);
    case 0x0085: return Make<TBoundSheetRecord>(id, data);
    case 0x0092: return Make<TPaletteRecord>(id, data);
    case 0x0099: return Make<TStandardWidthRecord>(id, data);
    case 0x00A0: return Make<TSCLRecord>(id, data);
    case 0x00A1: return Make<TSetupRecord>(id, data);
    case 0x00BD: return Make<TMulRKRecord>(id, data);
    case 0x00BE: return Make<TMulBlankRecord>(id, data);
    case 0x00D3: return Make<TObProjRecord>(id, data);
    case 0x00D7: return Make<TIgnoreRecord>(id, data);
    case 0x00DA: return Make<TBookBoolRecord>(id, data);
    case 0x00E0: return Make<TXFRecord>(id, data);
    case 0x00E5: return Make<TCellMergingRecord>(id, data);
    case 0x00ED: return Make<TIgnoreRecord>(id, data);
    case 0x00FC: return Make<TSSTRecord>(id, data);
    case 0x00FD: return Make<TLabelSSTRecord>(id, data);
    case 0x00FF: return Make<TIgnoreRecord>(id, data);
    case 0x01AE: return Make<TSupBookRecord>(id, data);
    case 0x01B2: return Make<TDValRecord>(id, data);
    case 0x01B6: return Make<TTXORecord>(id, data);
    case 0x01B8: return Make<THLinkRecord>(id, data);
    case 0x01BA: return Make<TCodeNameRecord>(id, data);
    case 0x01C1: return Make<TIgnoreRecord>(id, data);
    case 0x0200: return Make<TDimensionsRecord>(id, data);
    case 0x0201: return Make<TBlankRecord>(id, data);
    case 0x0203: return Make<TNumberRecord>(id, data);
    case 0x0205: return Make<TBoolErrRecord>(id, data);
    case 0x027E: return Make<TRKRecord>(id, data);
    case 0x0204: return Make<TLabelRecord>(id, data);
    case 0x0207: return Make<TStringRecord>(id, data);
    case 0x0208: return Make<TRowRecord>(id, data);
    case 0x020B: return Make<TIgnoreRecord>(id, data);
    case 0x0221: return Make<TArrayRecord>(id, data);
    case 0x0225: return Make<TDefRowHeightRecord>(id, data);
    case 0x0236: return Make<TTableRecord>(id, data);
    case 0x023E: return Make<TWindow2Record>(id, data);
    case 0x0293: return Make<TStyleRecord>(id, data);
    case 0x041E: return Make<TFormatRecord>(id, data);
    case 0x04BC: return Make<TShrFmlaRecord>(id, data);
    case 0x0809: return Make<TBOFRecord>(id, data);
    default: return Make<TBaseRecord>(id, data);
  }
}

namespace {

// Taken means consumed, so reading goes on; TakenLast means consumed and ends the record; NotTaken
// means not this record's, to be read again by the caller.
enum class Follower { Taken, TakenLast, NotTaken };

// Takes the record that follows a record and belongs to it: a formula's ARRAY, TABLE and the
// STRING of its text result (always the last), a hyperlink's screen tip.
Follower AttachFollower(TBaseRecord& record, TXlsStream& stream, const TRecordHeader& next) {
  auto* formula = dynamic_cast<TFormulaRecord*>(&record);
  switch (next.Id) {
    case RecordId::Table:
    case RecordId::Array: {
      // A TABLE or ARRAY is valid only after a formula that has none of that kind yet; a second
      // one is an error.
      if (!formula) RaiseXls(XlsMessage::InvalidRecords);
      const bool taken = next.Id == RecordId::Table ? formula->Table() != nullptr : formula->Array() != nullptr;
      if (taken) RaiseXls(XlsMessage::InvalidRecords);
      // Loaded by LoadRecord, so the follower gathers its own CONTINUE records.
      auto follower = LoadRecord(stream, next);
      if (next.Id == RecordId::Table) formula->AttachTable(std::move(follower));
      else formula->AttachArray(std::move(follower));
      return Follower::Taken;
    }
    case RecordId::ScreenTip: {
      auto* link = dynamic_cast<THLinkRecord*>(&record);
      // A screen tip must follow a hyperlink that has none yet.
      if (!link || link->ScreenTip()) RaiseXls(XlsMessage::InvalidRecords);
      link->AttachScreenTip(LoadRecord(stream, next));
      return Follower::Taken;
    }
    case RecordId::String:
      // A STRING after any record other than these four kinds is an error.
      if (!MayPrecedeString(record)) RaiseXls(XlsMessage::InvalidRecords);
      if (!formula) return Follower::NotTaken;  // after a shared formula: the sheet gives it to its formula
      // Only the text value is kept; the STRING record itself is freed at the end of this
      // statement.
      formula->SetStringResult(static_cast<TStringRecord&>(*LoadRecord(stream, next)).Value());
      return Follower::TakenLast;
    default: return Follower::NotTaken;
  }
}

}  // namespace

// The CONTINUE records are appended at the end of the chain as they come, so a long chain
// loads in time proportional to its length.
std::unique_ptr<TBaseRecord> LoadRecord(TXlsStream& stream, const TRecordHeader& header) {
  // A short data read raises here; the loop then reads headers until one does not belong to this
  // record.
  auto record = CreateRecord(header.Id, ReadData(stream, header.Size));
  TBaseRecord* tail = record.get();
  TRecordHeader next;
  // The end of the stream ends the record with nothing to step back over.
  while (ReadRecordHeader(stream, next)) {
    if (next.Id == RecordId::Continue) {
      auto piece = std::make_unique<TContinueRecord>(next.Id, ReadData(stream, next.Size));
      TBaseRecord* added = piece.get();
      tail->AddContinue(std::move(piece));
      tail = added;
      continue;
    }
    // Followers are matched against the first record, not the last CONTINUE piece.
    const Follower follower = AttachFollower(*record, stream, next);
    if (follower == Follower::Taken) continue;
    // TakenLast stops without stepping back, since the STRING has been consumed.
    if (follower == Follower::NotTaken) StepBack(stream);
    break;
  }
  return record;
}

}  // namespace zav::xls
