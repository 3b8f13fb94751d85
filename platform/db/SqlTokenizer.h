#pragma once
// Splits the text of one SQL statement into tokens, each with its place in the text.

#include <string>
#include <string_view>
#include <vector>

namespace zav::db {

enum class TokenKind {
  Word,       // a keyword or a bare name: SELECT, IDACT, Acte
  Quoted,     // "..." : a table's file name or path; a text value inside VALUES and WHERE
  String,     // '...' with '' standing for one quote
  Number,     // 12, 3.5
  Parameter,  // :NAME (text holds the name without the colon)
  Symbol,     // ( ) , * = <> < > <= >= - + ; .
  End,
};

/// Where a token starts in the statement's text: byte offset from 0, line and column from 1.
struct SourcePosition {
  std::size_t offset = 0;
  int line = 1;
  int column = 1;
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // the word, symbol or number as written; a literal's or name's content
  SourcePosition position;

  /// True for a word equal to `keyword` ignoring letter case.
  bool isKeyword(std::string_view keyword) const;
  bool isSymbol(std::string_view symbol) const {
    return kind == TokenKind::Symbol && text == symbol;
  }
};

/// True when two names are equal ignoring ASCII letter case (keywords, columns, parameters).
bool sameSqlName(std::string_view a, std::string_view b);

/// The tokens of `sql`, ending with one End token. Throws DbError naming the position of an
/// unterminated literal or a character that is not part of the language.
std::vector<Token> tokenizeSql(std::string_view sql);

/// The Romanian text that names a place in a statement, e.g. "linia 2, coloana 7 (pozitia 31)".
std::string describePosition(const SourcePosition& position);

}  // namespace zav::db
