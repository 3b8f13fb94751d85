/*
 * Turns SQL text into tokens in one pass: a Scanner tracks the offset, line and column, and
 * tokenizeSql picks a reader by the next byte for words, numbers, quoted literals, parameters or
 * symbols. Each token keeps the position where it starts, errors throw DbError quoting that start,
 * and the list ends with an End token.
 */
#include "SqlTokenizer.h"

#include "AsciiCase.h"
#include "DbError.h"

namespace zav::db {

namespace {

bool isWordStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isWordChar(char c) {
  return isWordStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

/// Walks the text keeping line and column up to date.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return position_.offset >= text_.size(); }
  // Past the end it returns '\0', which no character test accepts, so looking ahead at the last
  // byte needs no extra check.
  char peek(std::size_t ahead = 0) const {
    std::size_t at = position_.offset + ahead;
    return at < text_.size() ? text_[at] : '\0';
  }
  const SourcePosition& position() const { return position_; }

  // Columns count bytes; a newline moves to column 1 of the next line.
  char advance() {
    char c = text_[position_.offset++];
    if (c == '\n') {
      ++position_.line;
      position_.column = 1;
    } else {
      ++position_.column;
    }
    return c;
  }

 private:
  std::string_view text_;
  SourcePosition position_;
};

[[noreturn]] void fail(const SourcePosition& at, const std::string& what) {
  throw DbError("Eroare de sintaxa SQL la " + describePosition(at) + ": " + what);
}

// A literal between `quote` characters; a doubled quote stands for one.
std::string readQuoted(Scanner& scanner, char quote, const SourcePosition& start) {
  // Skips the opening quote. A doubled quote adds one quote and reading goes on, so 'it''s' reads
  // as it's. An unterminated literal fails at its start, not at the end of the text.
  scanner.advance();
  std::string content;
  for (;;) {
    if (scanner.atEnd()) {
      fail(start, quote == '\'' ? "textul intre apostrofuri nu este inchis."
                                : "numele intre ghilimele nu este inchis.");
    }
    char c = scanner.advance();
    if (c == quote) {
      if (scanner.peek() != quote) return content;
      scanner.advance();
    }
    content += c;
  }
}

std::string readWhile(Scanner& scanner, bool (*accept)(char)) {
  std::string text;
  while (!scanner.atEnd() && accept(scanner.peek())) text += scanner.advance();
  return text;
}

Token readSymbol(Scanner& scanner, const SourcePosition& start) {
  char c = scanner.advance();
  std::string text(1, c);
  if ((c == '<' && (scanner.peek() == '>' || scanner.peek() == '=')) ||
      (c == '>' && scanner.peek() == '=')) {
    text += scanner.advance();
  }
  // Only the first character is checked against the set, so a ':' not followed by a name fails
  // here.
  if (std::string_view("(),*=<>-+;.").find(c) == std::string_view::npos) {
    fail(start, "caracter neasteptat '" + text + "'.");
  }
  return {TokenKind::Symbol, text, start};
}

}  // namespace

bool sameSqlName(std::string_view a, std::string_view b) { return equalIgnoringAsciiCase(a, b); }

bool Token::isKeyword(std::string_view keyword) const {
  return kind == TokenKind::Word && sameSqlName(text, keyword);
}

// The offset counts from 0 but is shown from 1.
std::string describePosition(const SourcePosition& position) {
  return "linia " + std::to_string(position.line) + ", coloana " + std::to_string(position.column) +
         " (pozitia " + std::to_string(position.offset + 1) + ")";
}

std::vector<Token> tokenizeSql(std::string_view sql) {
  Scanner scanner(sql);
  std::vector<Token> tokens;
  for (;;) {
    // Every byte up to and including the space counts as blank. The unsigned cast keeps bytes from
    // 128 up out of this, so readSymbol rejects them.
    while (!scanner.atEnd() && static_cast<unsigned char>(scanner.peek()) <= ' ') {
      scanner.advance();
    }
    SourcePosition start = scanner.position();
    if (scanner.atEnd()) {
      tokens.push_back({TokenKind::End, {}, start});
      return tokens;
    }
    char c = scanner.peek();
    if (isWordStart(c)) {
      tokens.push_back({TokenKind::Word, readWhile(scanner, isWordChar), start});
    } else if (isDigit(c) || (c == '.' && isDigit(scanner.peek(1)))) {
      std::string number = readWhile(scanner, isDigit);
      if (scanner.peek() == '.' && isDigit(scanner.peek(1))) {
        number += scanner.advance();
        number += readWhile(scanner, isDigit);
      }
      // "12abc" is an error, not a number followed by a word.
      if (isWordStart(scanner.peek())) fail(start, "numar scris gresit.");
      tokens.push_back({TokenKind::Number, number, start});
    } else if (c == '\'') {
      tokens.push_back({TokenKind::String, readQuoted(scanner, '\'', start), start});
    } else if (c == '"') {
      tokens.push_back({TokenKind::Quoted, readQuoted(scanner, '"', start), start});
    } else if (c == ':' && isWordStart(scanner.peek(1))) {
      scanner.advance();
      tokens.push_back({TokenKind::Parameter, readWhile(scanner, isWordChar), start});
    } else {
      tokens.push_back(readSymbol(scanner, start));
    }
  }
}

}  // namespace zav::db
