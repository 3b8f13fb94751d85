#pragma once
// The workbook engine's messages: one table, looked up by id, formatted with the arguments the
// raising routine gives. Every failure of the engine is an EExcelException carrying such a text.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace zav::xls {

/// Ids of the engine's messages (the numbers are the ids the engine has always used).
enum class XlsMessage : int {
  StringStackEmpty = 64966,
  WhiteSpaceStackEmpty = 64967,
  CantDeleteSheetWithMacros = 65008,
  InvalidSheet = 65009,
  WorkbookStreamName = 65010,
  InvalidColumn = 65024,
  IndexOutOfRange = 65025,
  FileIsPasswordProtected = 65026,
  // Formula parser.
  FormulaMustStartWithEquals = 65027,
  UnexpectedEndOfFormula = 65028,
  UnexpectedChar = 65029,
  MissingClosingParenthesis = 65030,
  UnterminatedString = 65031,
  ArrayFormulasNotSupported = 65032,
  UnexpectedIdentifier = 65033,
  FunctionNotFound = 65034,
  InvalidParameterCount = 65035,
  FormulaTooLong = 65036,
  MustSelectVisibleSheet = 65038,
  NoVisibleSheets = 65039,
  // Escher (drawing) records.
  EscherLoadError = 65040,
  EscherDuplicatedBStore = 65041,
  EscherDuplicatedDg = 65042,
  EscherDuplicatedDgg = 65043,
  LogicalError = 65044,
  CantCopyOleObjects = 65045,
  InvalidCellErrorCode = 65046,
  InvalidCellValue = 65047,
  CantWriteFile = 65048,
  CantFindSharedFormula = 65049,
  InvalidStrLenLength = 65050,
  InvalidStringRecord = 65051,
  RecordNotImplemented = 65052,
  SheetBaseName = 65053,
  TooManyPageBreaks = 65054,
  InvalidRow = 65055,
  ChartFormulaError = 65056,
  ErrorReadingRecord = 65057,
  InvalidTemplateVersion = 65058,
  TooManyEntries = 65059,
  SectionNotLoaded = 65060,
  MoreThanOneContinue = 65061,
  UnsupportedDrawingRecord = 65062,
  InvalidConditionalFormat = 65063,
  SheetNameExists = 65064,
  DuplicatedRowRecord = 65065,
  MissingRowRecord = 65066,
  InvalidInsertAndCopyRowsArguments = 65067,
  InvalidSheetNumber = 65068,
  EscherDuplicatedSolverContainer = 65069,
  EscherProcessError = 65070,
  EscherNotFullyLoaded = 65071,
  IndexOutOfRange2 = 65072,  // the same text as IndexOutOfRange
  NoOpenFile = 65073,
  FileNotFound = 65074,
  InvalidNamedRange = 65077,
  InvalidFile = 65078,
  CantReadFile = 65079,
  InvalidRecords = 65080,
  ErrorWritingOutput = 65081,
  CantOpenStream = 65082,
  InvalidRecord = 65083,
  // Formula decoding.
  TokenNotSupported = 65084,
  FormulaNotSupported = 65085,
  // Pictures.
  MetafileNotSupported = 65087,
  NoAdapterLinked = 65103,
};

/// The text of a message, with its format placeholders still in it.
std::string_view MessageText(XlsMessage id);

/// One argument of a message: a whole number (for %d and %x) or a text (for %s).
using MessageArg = std::variant<long long, std::string>;

/// The text of a message with its placeholders replaced, in order, by the arguments: "%s" by a
/// text, "%d" by a decimal number, "%x" (with an optional width, padded with blanks) by upper-case
/// hexadecimal digits.
std::string FormatMessage(XlsMessage id, std::initializer_list<MessageArg> args = {});

/// The engine's exception: what() is the message shown to the user.
class EExcelException : public std::runtime_error {
 public:
  EExcelException(XlsMessage id, const std::string& text) : std::runtime_error(text), id_(id) {}
  /// Which message of the table this failure carries.
  XlsMessage id() const { return id_; }

 private:
  XlsMessage id_;
};

/// Throws EExcelException with the formatted message.
[[noreturn]] void RaiseXls(XlsMessage id, std::initializer_list<MessageArg> args = {});

}  // namespace zav::xls
