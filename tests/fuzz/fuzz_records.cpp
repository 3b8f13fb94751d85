// Feeds arbitrary bytes to the record loader as a workbook stream, then exercises what a
// workbook does with loaded records: the typed accessors, shared strings, formula text, copies
// and saving, whose size must match what is written. Every failure must be the engine's own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ColInfo.h"
#include "FormatRecords.h"
#include "FormulaRecords.h"
#include "LabelRecords.h"
#include "PaletteRecord.h"
#include "RecordLoader.h"
#include "SmallRecords.h"
#include "Sst.h"
#include "XlsMessages.h"

using namespace zav::xls;

namespace {

// Traps instead of throwing, so a failed check ends the run even inside the try blocks below that
// catch EExcelException.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Only the first branch whose type matches runs. The SST case goes by Id and sits before the label
// case. An EExcelException from any branch is caught here, so one bad record never stops the rest
// of the list.
void Exercise(const TBaseRecord& record, TSST& sst) {
  try {
    if (auto* formula = dynamic_cast<const TFormulaRecord*>(&record)) {
      formula->FormulaText(TFormulaContext());
      // Moving references keeps the tokens readable.
      TFormulaRecord moved(*formula);
      // The edit is made on a copy, so the record in the list stays as loaded for the copy and
      // save that the caller does next.
      moved.ArrangeInsert(formula->Row(), -2, {0, 0, nullptr}, 1, formula->Column());
      moved.FormulaText(TFormulaContext());
    } else if (auto* name = dynamic_cast<const TNameRecord*>(&record)) {
      name->Name();
      name->FirstRow();
      RPNToString(name->Tokens(), name->Extra(), TFormulaContext());
    } else if (auto* shared = dynamic_cast<const TShrFmlaRecord*>(&record)) {
      RPNToString(shared->Tokens(), {}, TFormulaContext());
    } else if (auto* font = dynamic_cast<const TFontRecord*>(&record)) {
      // A font built from another's filled form must fill back to an equal form.
      Check(TFontRecord::CreateFromXlsFont(font->FillFont())->FillFont() == font->FillFont());
    } else if (auto* format = dynamic_cast<const TFormatRecord*>(&record)) {
      format->FormatString();
    } else if (auto* xf = dynamic_cast<const TXFRecord*>(&record)) {
      TFontRecordList fonts;
      TFormatRecordList formats;
      xf->FillFormat(fonts, formats);
    } else if (record.Id() == RecordId::Sst) {
      sst.Load(record);
    } else if (auto* label = dynamic_cast<const TLabelRecord*>(&record)) {
      label->GetValue();
    } else if (auto* palette = dynamic_cast<const TPaletteRecord*>(&record)) {
      // Reads only the highest index, and only when the palette has at least one colour.
      if (palette->Count() > 0) palette->Color(palette->Count() - 1);
    } else if (auto* sheet = dynamic_cast<const TBoundSheetRecord*>(&record)) {
      sheet->GetSheetName();
    } else if (auto* header = dynamic_cast<const TPageHeaderFooterRecord*>(&record)) {
      header->Text();
    }
  } catch (const EExcelException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TXlsMemoryStream stream(std::vector<uint8_t>(data, data + size));
  TSST sst;  // outlives the text cells bound to it
  std::vector<std::unique_ptr<TBaseRecord>> records;
  // Loading stops at the first failing record. The records loaded before it are kept, and each is
  // still exercised, copied and saved below.
  try {
    TRecordHeader header;
    while (ReadRecordHeader(stream, header)) records.push_back(LoadRecord(stream, header));
  } catch (const EExcelException&) {
  }
  for (const auto& record : records) {
    Exercise(*record, sst);
    // Each record is copied and the copy saved. The bytes it writes must equal the total size it
    // reports.
    const auto copy = TBaseRecord::CopyTo(record.get());
    TXlsMemoryStream out;
    copy->SaveToStream(out);
    Check(static_cast<int64_t>(out.Size()) == copy->TotalSize());
  }
  // Runs after the first loop, so every SST record has already been loaded into sst before any
  // label attaches to it.
  for (const auto& record : records) {
    if (auto* label = dynamic_cast<TLabelSSTRecord*>(record.get())) {
      try {
        label->AttachToSST(&sst);
        label->GetValue();
      } catch (const EExcelException&) {
      }
    }
  }
  // Sorting and clearing happen only after the labels have attached. The saved table must then
  // match its reported size, just as each record must.
  sst.Sort();
  sst.ClearUnused();
  TXlsMemoryStream out;
  sst.SaveToStream(out);
  Check(static_cast<int64_t>(out.Size()) == sst.TotalSize());
  return 0;
}
