/*
 * Resolves the names met while turning formula text into tokens. Sheet prefixes become EXTERNSHEET
 * entries, defined names become 1-based name indexes, and function names become either a defined
 * name or an add-in's external name. Texts are compared upper-cased through WideUpperCase98. The
 * workbook formula context reader_ supplies the prefix text of each entry and adds entries that
 * are missing.
 */
#include "WorkbookParseContext.h"

#include "XlsMessages.h"
#include "XlsUtils.h"

namespace zav::xls {

namespace {

// The sheet part of a reference's text without its quotes and "!": 'O''Brien'! is O'Brien.
std::u16string Unquoted(std::u16string_view prefix) {
  if (!prefix.empty() && prefix.back() == u'!') prefix.remove_suffix(1);
  // Text shorter than two characters, or not wrapped in quotes, comes back as it is, less a
  // trailing "!".
  if (prefix.size() < 2 || prefix.front() != u'\'' || prefix.back() != u'\'') return std::u16string(prefix);
  std::u16string text;
  for (size_t i = 1; i + 1 < prefix.size(); ++i) {
    text += prefix[i];
    // A doubled quote inside is kept once, and its second quote is skipped.
    if (prefix[i] == u'\'' && prefix[i + 1] == u'\'') ++i;
  }
  return text;
}

bool SameName(std::u16string_view name, std::u16string_view upperName) {
  const std::u16string upper = WideUpperCase98(name);
  // A stored name with the "_XLFN." prefix also matches the plain name.
  return upper == upperName || upper == u"_XLFN." + std::u16string(upperName);
}

}  // namespace

TWorkbookParseContext::TWorkbookParseContext(TWorkbook& workbook, int sheet)
    : workbook_(workbook), sheet_(sheet), reader_(workbook, sheet) {}

int TWorkbookParseContext::ExternSheetIndex(std::u16string_view sheetText) {
  const std::u16string upper = WideUpperCase98(sheetText);
  TReferences& references = workbook_.Globals().References();
  for (int i = 0; i < references.Count(); ++i)
    if (WideUpperCase98(Unquoted(reader_.SheetPrefix(i))) == upper) return i;
  const size_t colon = sheetText.find(u':');
  const int first = reader_.SheetIndex(sheetText.substr(0, colon));
  // For "Sheet1:Sheet3" the two names are looked up separately, for example as 0 and 2; without a
  // colon, first and last are the same sheet.
  const int last = colon == std::u16string_view::npos ? first : reader_.SheetIndex(sheetText.substr(colon + 1));
  // If either sheet is unknown, the base context decides.
  if (first < 0 || last < 0) return TFormulaParseContext::ExternSheetIndex(sheetText);
  return reader_.ExternSheetOf(first, last);
}

int TWorkbookParseContext::DefinedNameIndex(std::u16string_view name) const {
  TNameRecordList& names = workbook_.Globals().Names();
  const std::u16string upper = WideUpperCase98(name);
  int global = 0;
  for (int i = 0; i < names.Count(); ++i) {
    const TNameRecord& record = *names.Name(i);
    if (WideUpperCase98(record.Name()) != upper) continue;
    // A name local to this sheet wins at once; otherwise the first global one is kept, and 0 means
    // no match.
    if (record.SheetIndex() == sheet_) return i + 1;  // a name of this sheet comes first
    if (record.SheetIndex() < 0 && global == 0) global = i + 1;
  }
  return global;
}

std::optional<TFormulaParseContext::AddInName> TWorkbookParseContext::AddInFunction(std::u16string_view upperName) const {
  TWorkbookGlobals& globals = workbook_.Globals();
  for (int i = 0; i < globals.Names().Count(); ++i)
    if (SameName(globals.Names().Name(i)->Name(), upperName)) return AddInName{false, 0, i + 1};
  const TReferences& references = globals.References();
  for (int ref = 0; ref < references.Count(); ++ref) {
    // An entry whose SUPBOOK index is out of range is skipped.
    if (references.Ref(ref).SupBook >= references.SupBookCount()) continue;
    const TSupBookRecord& book = references.SupBook(references.Ref(ref).SupBook);
    if (!book.IsAddIn()) continue;
    for (size_t n = 0; n < book.Names().size(); ++n)
      if (SameName(book.Names()[n]->Name(), upperName)) return AddInName{true, ref, static_cast<int>(n) + 1};
  }
  return std::nullopt;
}

}  // namespace zav::xls
