/*
 * Holds the engine's message table and fills its patterns in. MessageText finds a pattern by id
 * with a linear search over kMessages. FormatMessage walks that pattern, replacing each %s, %d or
 * %x placeholder with the next argument in order; an argument that is missing becomes an empty
 * text. RaiseXls formats a message and throws it as an EExcelException that keeps the id.
 */
#include "XlsMessages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace zav::xls {

namespace {

// One row of the table: an id paired with its pattern, which may hold placeholders.
struct MessageEntry {
  XlsMessage id;
  std::string_view text;
};

// Searched front to back by MessageText, so only the first row of an id would ever be used. Some
// rows, such as WorkbookStreamName, hold names rather than failures; XlsStorageList compares
// stream names against that text.
constexpr std::array kMessages{
    MessageEntry{XlsMessage::StringStackEmpty, "String Stack is empty"},
    MessageEntry{XlsMessage::WhiteSpaceStackEmpty, "WhiteSpace Stack is empty"},
    MessageEntry{XlsMessage::CantDeleteSheetWithMacros, "Can't delete a sheet on a file containing macros"},
    MessageEntry{XlsMessage::InvalidSheet, "Invalid sheet: %s"},
    MessageEntry{XlsMessage::WorkbookStreamName, "Workbook"},
    MessageEntry{XlsMessage::InvalidColumn, "Invalid Column (%d)"},
    MessageEntry{XlsMessage::IndexOutOfRange, "The index \"%d\" of the property \"%s\" is not in the range %d-%d"},
    MessageEntry{XlsMessage::FileIsPasswordProtected, "File is password protected"},
    MessageEntry{XlsMessage::FormulaMustStartWithEquals, "Formula must start with \"=\": \"%s\""},
    MessageEntry{XlsMessage::UnexpectedEndOfFormula, "Unexpected end of formula: \"%s\""},
    MessageEntry{XlsMessage::UnexpectedChar, "Unexpected char \"%s\" at pos %d on formula: \"%s\""},
    MessageEntry{XlsMessage::MissingClosingParenthesis, "Missing closing parentheses on formula: \"%s\""},
    MessageEntry{XlsMessage::UnterminatedString, "Unterminated string on formula: \"%s\""},
    MessageEntry{XlsMessage::ArrayFormulasNotSupported, "Writing array formulas is not yet supported"},
    MessageEntry{XlsMessage::UnexpectedIdentifier, "Unexpected Identifier: \"%s\" on formula \"%s\""},
    MessageEntry{XlsMessage::FunctionNotFound, "Function not found: \"%s\" on formula \"%s\""},
    MessageEntry{XlsMessage::InvalidParameterCount,
                 "Invalid number of parameters to function \"%s\": Expected %d and found %d"},
    MessageEntry{XlsMessage::FormulaTooLong, "Formula too long: \"%s\""},
    MessageEntry{XlsMessage::MustSelectVisibleSheet, "To save this file, you must select a visible sheet"},
    MessageEntry{XlsMessage::NoVisibleSheets, "There are not visible sheets on the file"},
    MessageEntry{XlsMessage::EscherLoadError, "Error loading Escher record"},
    MessageEntry{XlsMessage::EscherDuplicatedBStore, "Error loading Escher record. Duplicated BStore"},
    MessageEntry{XlsMessage::EscherDuplicatedDg, "Error loading Escher record. Duplicated Dg"},
    MessageEntry{XlsMessage::EscherDuplicatedDgg, "Error loading Escher record. Duplicated Dgg"},
    MessageEntry{XlsMessage::LogicalError, "Workbook engine: Logical Error"},
    MessageEntry{XlsMessage::CantCopyOleObjects, "Can't copy OLE objects embedded on a sheet"},
    MessageEntry{XlsMessage::InvalidCellErrorCode, "Invalid cell error code: \"%s\""},
    MessageEntry{XlsMessage::InvalidCellValue, "Invalid cell value: \"%s\""},
    MessageEntry{XlsMessage::CantWriteFile, "Can't write to file \"%s\". Check it is not in use by another user"},
    MessageEntry{XlsMessage::CantFindSharedFormula, "Can't find Shared Formula"},
    MessageEntry{XlsMessage::InvalidStrLenLength, "StrLenLength should be 1 or 2"},
    MessageEntry{XlsMessage::InvalidStringRecord, "Invalid String record"},
    MessageEntry{XlsMessage::RecordNotImplemented, "This file has a not implemented kind of record: %s"},
    MessageEntry{XlsMessage::SheetBaseName, "Sheet"},
    MessageEntry{XlsMessage::TooManyPageBreaks, "Too many manual Page breaks for this sheet"},
    MessageEntry{XlsMessage::InvalidRow, "Invalid Row (%d)"},
    MessageEntry{XlsMessage::ChartFormulaError, "Error in Chart formula. Token Id: 0x%2x"},
    MessageEntry{XlsMessage::ErrorReadingRecord, "Error reading record"},
    MessageEntry{XlsMessage::InvalidTemplateVersion, "Template file is saved with an invalid Excel version"},
    MessageEntry{XlsMessage::TooManyEntries, "Too many entries for this kind of record (%d out of a maximum of %d)"},
    MessageEntry{XlsMessage::SectionNotLoaded, "A section of the workbook is not loaded"},
    MessageEntry{XlsMessage::MoreThanOneContinue, "Trying to add more than one CONTINUE record to the same record"},
    MessageEntry{XlsMessage::UnsupportedDrawingRecord, "The file has an usupported drawing record"},
    MessageEntry{XlsMessage::InvalidConditionalFormat, "Invalid conditional format record"},
    MessageEntry{XlsMessage::SheetNameExists, "Sheet name already exists: %s"},
    MessageEntry{XlsMessage::DuplicatedRowRecord, "Duplicated ROW record"},
    MessageEntry{XlsMessage::MissingRowRecord, "Missing ROW Record for row %d"},
    MessageEntry{XlsMessage::InvalidInsertAndCopyRowsArguments, "Ivalid arguments to call InsertAndCopyRows"},
    MessageEntry{XlsMessage::InvalidSheetNumber, "Sheet number \"%d\" invalid. Must be between %d and %d"},
    MessageEntry{XlsMessage::EscherDuplicatedSolverContainer,
                 "Error loading Escher record. Duplicated Solver container"},
    MessageEntry{XlsMessage::EscherProcessError, "Error processing Escher record"},
    MessageEntry{XlsMessage::EscherNotFullyLoaded, "Escher record is not fully loaded"},
    MessageEntry{XlsMessage::IndexOutOfRange2, "The index \"%d\" of the property \"%s\" is not in the range %d-%d"},
    MessageEntry{XlsMessage::NoOpenFile, "There is no open file"},
    MessageEntry{XlsMessage::FileNotFound, "Can't find the file \"%s\""},
    MessageEntry{XlsMessage::InvalidNamedRange, "Invalid named range: \"%s\""},
    MessageEntry{XlsMessage::InvalidFile, "The file \"%s\" is invalid"},
    MessageEntry{XlsMessage::CantReadFile, "Can't read file \"%s\""},
    MessageEntry{XlsMessage::InvalidRecords, "Error reading Excel records. File invalid"},
    MessageEntry{XlsMessage::ErrorWritingOutput, "Error writing output file"},
    MessageEntry{XlsMessage::CantOpenStream, "Can't open Stream \"%s\""},
    MessageEntry{XlsMessage::InvalidRecord, "Record with ID 0x%x is invalid"},
    MessageEntry{XlsMessage::TokenNotSupported, "Error reading formula, Token Id: 0x%2x is not supported"},
    MessageEntry{XlsMessage::FormulaNotSupported, "Formula at Row %d, column %d is not supported. Token Id: 0x%2x"},
    MessageEntry{XlsMessage::MetafileNotSupported, "To insert WMF files you need to instal TPngImage"},
    MessageEntry{XlsMessage::NoAdapterLinked, "There is no Adapter linked to the report"},
};

// A text argument as it is, a number in decimal; used for %s, and for %d when the argument is a
// text.
std::string ArgAsText(const MessageArg& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) return *text;
  return std::to_string(std::get<long long>(arg));
}

// A text argument counts as 0 here, since %x needs a number.
long long ArgAsNumber(const MessageArg& arg) {
  if (const auto* number = std::get_if<long long>(&arg)) return *number;
  return 0;
}

// Upper-case hexadecimal of the low 32 bits, padded on the left with blanks up to width. For
// example, 26 with width 2 gives "1A", and 10 with width 2 gives " A". A negative value is masked,
// so -1 gives "FFFFFFFF", which fits the buffer.
std::string Hex(long long value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
  std::string text = buffer;
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

// An id not in the table gives an empty view, which FormatMessage turns into an empty message.
std::string_view MessageText(XlsMessage id) {
  auto it = std::find_if(kMessages.begin(), kMessages.end(), [id](const MessageEntry& e) { return e.id == id; });
  return it == kMessages.end() ? std::string_view{} : it->text;
}

std::string FormatMessage(XlsMessage id, std::initializer_list<MessageArg> args) {
  const std::string_view pattern = MessageText(id);
  std::string result;
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A character other than '%', or a '%' that ends the pattern, is copied as it is.
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      result += pattern[i];
      continue;
    }
    size_t j = i + 1;
    int width = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') width = width * 10 + (pattern[j++] - '0');
    // A placeholder cut off by the end of the pattern is copied with the rest, and formatting
    // stops.
    if (j >= pattern.size()) {
      result.append(pattern.substr(i));
      break;
    }
    const char kind = pattern[j];
    // An unknown letter copies only the '%'. The following passes then copy the width digits and
    // the letter as ordinary characters, and no argument is used.
    if (kind != 's' && kind != 'd' && kind != 'x') {
      result += pattern[i];
      continue;
    }
    // Each placeholder takes the next argument. Once the arguments run out it gets an empty text,
    // so "%s" and "%d" show nothing and "%x" shows "0".
    MessageArg arg = next != args.end() ? *next++ : MessageArg{std::string{}};
    if (kind == 'x') {
      result += Hex(ArgAsNumber(arg), width);
    } else {
      // %d prints a number in decimal and a text argument as the text itself; %s prints a number
      // in decimal as well. Both are padded on the left with blanks up to width.
      std::string text = kind == 'd' && std::holds_alternative<long long>(arg) ? std::to_string(ArgAsNumber(arg))
                                                                               : ArgAsText(arg);
      if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
      result += text;
    }
    // Moves to the placeholder's letter; the loop's ++i then goes on after it.
    i = j;
  }
  return result;
}

// Never returns. The formatted text becomes what(), and id() keeps the table id so callers can
// tell one failure from another without parsing the text.
void RaiseXls(XlsMessage id, std::initializer_list<MessageArg> args) {
  throw EExcelException(id, FormatMessage(id, args));
}

}  // namespace zav::xls
