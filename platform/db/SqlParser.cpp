/*
 * Turns SQL text into a SqlStatement by recursive descent over the tokens from tokenizeSql.
 * parseStatement picks one parse function from the first keyword. Each of these consumes its own
 * tokens through the expect and accept helpers, moving the cursor only forward, and then an
 * optional ';' and the end token must follow. In conditions OR binds looser than AND, and AND
 * looser than NOT. Each parameter name is collected once, ignoring case, and every error goes
 * through fail, which throws DbError with the position and the offending token.
 */
#include "SqlParser.h"

#include <algorithm>
#include <charconv>

#include "DbError.h"

namespace zav::db {

namespace {

// Renders a token for error messages by wrapping its text in the quote or colon sign of its kind;
// the end token gets a phrase instead of text.
std::string describeToken(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "sfarsitul instructiunii";
    case TokenKind::String:
      return "'" + token.text + "'";
    case TokenKind::Quoted:
      return "\"" + token.text + "\"";
    case TokenKind::Parameter:
      return ":" + token.text;
    default:
      return "'" + token.text + "'";
  }
}

/// Recursive descent over the token list; each parse function consumes what it recognises.
class Parser {
 public:
  explicit Parser(std::string_view sql) : tokens_(tokenizeSql(sql)) {}

  SqlStatement parseStatement() {
    SqlStatement statement;
    const Token& first = current();
    if (first.isKeyword("SELECT")) {
      statement.body = parseSelect();
    } else if (first.isKeyword("INSERT")) {
      statement.body = parseInsert();
    } else if (first.isKeyword("UPDATE")) {
      statement.body = parseUpdate();
    } else if (first.isKeyword("DELETE")) {
      statement.body = parseDelete();
    } else if (first.isKeyword("CREATE")) {
      statement.body = parseCreate();
    } else if (first.isKeyword("ALTER")) {
      statement.body = parseAlter();
    } else {
      fail(first, "se astepta SELECT, INSERT, UPDATE, DELETE, CREATE TABLE sau ALTER TABLE");
    }
    // The trailing ';' is optional, but any token after it is an error, so two statements in one
    // text are refused.
    if (current().isSymbol(";")) advance();
    if (current().kind != TokenKind::End) fail(current(), "text in plus dupa instructiune");
    // Parameter names arrive in first-seen order, each once.
    statement.parameters = std::move(parameters_);
    return statement;
  }

 private:
  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  std::vector<std::string> parameters_;
  int conditionNodes_ = 0;  // AND, OR, NOT and parentheses of the statement so far

  // Conditions are trees walked recursively; a bound keeps hostile text from exhausting the stack.
  static constexpr int kMaxConditionNodes = 500;

  // Fails once the count passes the limit, so the 500th node is still accepted and the 501st is
  // refused.
  void countConditionNode(const Token& at) {
    if (++conditionNodes_ > kMaxConditionNodes) fail(at, "conditia este prea lunga");
  }

  // current relies on advance never moving past the last token, which parseStatement treats as the
  // End token.
  const Token& current() const { return tokens_[at_]; }
  // Clamped to the last token, so looking ahead from the end yields that same token again.
  const Token& peekNext() const { return tokens_[std::min(at_ + 1, tokens_.size() - 1)]; }
  // Returns the token it stood on; at the last token the cursor stays put, so repeated calls keep
  // returning it.
  const Token& advance() {
    const Token& token = tokens_[at_];
    if (at_ + 1 < tokens_.size()) ++at_;
    return token;
  }

  // Declared noreturn, so callers can end a value-returning path with it, as parseComparison does.
  [[noreturn]] static void fail(const Token& at, const std::string& what) {
    throw DbError("Eroare de sintaxa SQL la " + describePosition(at.position) + ": " + what +
                  ", s-a gasit " + describeToken(at) + ".");
  }

  void expectKeyword(std::string_view keyword) {
    if (!current().isKeyword(keyword)) fail(current(), "se astepta " + std::string(keyword));
    advance();
  }

  bool acceptKeyword(std::string_view keyword) {
    if (!current().isKeyword(keyword)) return false;
    advance();
    return true;
  }

  void expectSymbol(std::string_view symbol) {
    if (!current().isSymbol(symbol)) fail(current(), "se astepta '" + std::string(symbol) + "'");
    advance();
  }

  bool acceptSymbol(std::string_view symbol) {
    if (!current().isSymbol(symbol)) return false;
    advance();
    return true;
  }

  // Accepts only a Word token and returns its text as written.
  std::string parseName(const char* what) {
    if (current().kind != TokenKind::Word) fail(current(), std::string("se astepta ") + what);
    return advance().text;
  }

  // "Acte.dbf", "/full/path/Acte.dbf", Acte or Acte.dbf.
  std::string parseTableName() {
    if (current().kind == TokenKind::Quoted) {
      if (current().text.empty()) fail(current(), "numele tabelei este gol");
      return advance().text;
    }
    std::string name = parseName("numele tabelei");
    // A dot followed by a word is joined in, so Acte . dbf becomes "Acte.dbf"; a dot with no word
    // after it is left unconsumed for the caller.
    if (current().isSymbol(".") && peekNext().kind == TokenKind::Word) {
      advance();
      name += "." + advance().text;
    }
    return name;
  }

  // Compares names with sameSqlName, so :id and :ID are one parameter, listed under the spelling
  // seen first.
  void noteParameter(const std::string& name) {
    auto known = std::find_if(parameters_.begin(), parameters_.end(),
                              [&](const std::string& p) { return sameSqlName(p, name); });
    if (known == parameters_.end()) parameters_.push_back(name);
  }

  // from_chars must consume the whole token text. "1.2.3" stops after "1.2" and is refused, and an
  // out-of-range value sets an error and is refused too.
  static double toNumber(const Token& token) {
    double number = 0;
    auto [end, error] =
        std::from_chars(token.text.data(), token.text.data() + token.text.size(), number);
    if (error != std::errc() || end != token.text.data() + token.text.size()) {
      fail(token, "numar scris gresit");
    }
    return number;
  }

  // The range test comes before the integer test, so the cast only sees values that fit an int.
  // CHAR(300) fails the range 1..254 and CHAR(2.5) fails the whole-number test.
  static int toCount(const Token& token, int low, int high, const char* what) {
    if (token.kind != TokenKind::Number) fail(token, std::string("se astepta ") + what);
    double number = toNumber(token);
    if (number < low || number > high || number != static_cast<int>(number)) {
      fail(token, std::string(what) + " trebuie sa fie intre " + std::to_string(low) + " si " +
                      std::to_string(high));
    }
    return static_cast<int>(number);
  }

  // A value: NULL, a number (maybe negative), a text, a parameter (maybe negated).
  SqlExprPtr parseValue() {
    auto value = std::make_unique<SqlExpr>();
    value->position = current().position;
    // At most one sign is taken. '-' works only before a number or a parameter, while '+' is
    // skipped before anything, so +'x' parses as text.
    bool negative = acceptSymbol("-");
    if (!negative) acceptSymbol("+");
    const Token& token = current();
    if (token.kind == TokenKind::Number) {
      // A minus before a number is folded into the literal; before a parameter it is only recorded
      // in negateNumber.
      value->literal = Value(negative ? -toNumber(token) : toNumber(token));
    } else if (token.kind == TokenKind::Parameter) {
      value->kind = SqlExpr::Kind::Parameter;
      value->name = token.text;
      value->negateNumber = negative;
      noteParameter(token.text);
    } else if (negative) {
      fail(token, "se astepta un numar");
    } else if (token.kind == TokenKind::String || token.kind == TokenKind::Quoted) {
      value->literal = Value(token.text);
    } else if (token.isKeyword("NULL")) {
      value->literal = Value();
    } else {
      fail(token, "se astepta o valoare");
    }
    // Each branch that gets here used exactly this one token; the failing branches throw first.
    advance();
    return value;
  }

  // A value or a column name.
  SqlExprPtr parseOperand() {
    // Every Word except NULL is a column, so NULL on either side of a comparison is a literal,
    // never a column named NULL.
    if (current().kind == TokenKind::Word && !current().isKeyword("NULL")) {
      auto column = std::make_unique<SqlExpr>();
      column->kind = SqlExpr::Kind::Column;
      column->position = current().position;
      column->name = advance().text;
      return column;
    }
    return parseValue();
  }

  // Repeated OR builds left-nested trees: a OR b OR c becomes (a OR b) OR c. Each operand is an
  // AND chain, so AND binds tighter.
  SqlExprPtr parseCondition() {
    SqlExprPtr left = parseAnd();
    while (current().isKeyword("OR")) {
      left = combine(SqlExpr::Kind::Or, std::move(left), [this] { return parseAnd(); });
    }
    return left;
  }

  SqlExprPtr parseAnd() {
    SqlExprPtr left = parseNot();
    while (current().isKeyword("AND")) {
      left = combine(SqlExpr::Kind::And, std::move(left), [this] { return parseNot(); });
    }
    return left;
  }

  // Counts the operator against the limit and gives the node the operator's position. The right
  // side is parsed with the supplied function, which sets its precedence.
  template <typename ParseRight>
  SqlExprPtr combine(SqlExpr::Kind kind, SqlExprPtr left, ParseRight parseRight) {
    countConditionNode(current());
    auto node = std::make_unique<SqlExpr>();
    node->kind = kind;
    node->position = advance().position;
    node->left = std::move(left);
    node->right = parseRight();
    return node;
  }

  SqlExprPtr parseNot() {
    // NOT and '(' count toward the node limit because each one deepens the recursion; AND and OR
    // are counted in combine.
    if (current().isKeyword("NOT") || current().isSymbol("(")) countConditionNode(current());
    if (current().isKeyword("NOT")) {
      auto node = std::make_unique<SqlExpr>();
      node->kind = SqlExpr::Kind::Not;
      node->position = advance().position;
      node->left = parseNot();
      return node;
    }
    // Parentheses make no node of their own: the inner tree comes back unchanged.
    if (acceptSymbol("(")) {
      SqlExprPtr inner = parseCondition();
      expectSymbol(")");
      return inner;
    }
    return parseComparison();
  }

  SqlExprPtr parseComparison() {
    SqlExprPtr left = parseOperand();
    auto node = std::make_unique<SqlExpr>();
    // The position recorded is that of the token after the left operand, the operator or IS.
    node->position = current().position;
    if (acceptKeyword("IS")) {
      node->kind = SqlExpr::Kind::IsNull;
      node->isNotNull = acceptKeyword("NOT");
      expectKeyword("NULL");
      node->left = std::move(left);
      return node;
    }
    static const std::pair<const char*, CompareOp> kOperators[] = {
        {"=", CompareOp::Equal},   {"<>", CompareOp::NotEqual},  {"<", CompareOp::Less},
        {">", CompareOp::Greater}, {"<=", CompareOp::LessEqual}, {">=", CompareOp::GreaterEqual}};
    for (const auto& [symbol, op] : kOperators) {
      if (acceptSymbol(symbol)) {
        node->kind = SqlExpr::Kind::Compare;
        node->op = op;
        node->left = std::move(left);
        node->right = parseOperand();
        return node;
      }
    }
    fail(current(), "se astepta un operator de comparatie sau IS");
  }

  SqlExprPtr parseWhere() { return acceptKeyword("WHERE") ? parseCondition() : nullptr; }

  std::string parseAlias() { return acceptKeyword("AS") ? parseName("un nume dupa AS") : ""; }

  // MAX and COUNT count as functions only when '(' follows, so a column called MAX or COUNT still
  // parses as a plain column.
  SelectItem parseSelectItem() {
    SelectItem item;
    item.position = current().position;
    if (current().isKeyword("MAX") && peekNext().isSymbol("(")) {
      advance();
      advance();
      item.kind = SelectItem::Kind::Max;
      item.column = parseName("numele coloanei");
      expectSymbol(")");
    } else if (current().isKeyword("COUNT") && peekNext().isSymbol("(")) {
      advance();
      advance();
      item.kind = SelectItem::Kind::Count;
      // COUNT takes only '*'; COUNT(column) is refused.
      expectSymbol("*");
      expectSymbol(")");
    } else {
      item.column = parseName("numele coloanei");
    }
    item.alias = parseAlias();
    return item;
  }

  SelectStatement parseSelect() {
    advance();
    SelectStatement select;
    if (acceptSymbol("*")) {
      // '*' must be the whole select list, since FROM is required right after it. Its position
      // comes from the token just consumed, one before the cursor.
      select.items.push_back({SelectItem::Kind::AllColumns, {}, {}, tokens_[at_ - 1].position});
    } else {
      do {
        select.items.push_back(parseSelectItem());
      } while (acceptSymbol(","));
      // The check runs after the whole list is read, so a plain column is refused whether it comes
      // before or after the aggregate.
      checkAggregatesAlone(select.items);
    }
    expectKeyword("FROM");
    select.table = parseTableName();
    select.where = parseWhere();
    // Each ORDER BY item is a bare column name; ASC is optional and DESC is the only other choice.
    if (acceptKeyword("ORDER")) {
      expectKeyword("BY");
      do {
        OrderItem order;
        order.position = current().position;
        order.column = parseName("numele coloanei");
        if (acceptKeyword("DESC")) {
          order.descending = true;
        } else {
          acceptKeyword("ASC");
        }
        select.orderBy.push_back(std::move(order));
      } while (acceptSymbol(","));
    }
    return select;
  }

  // Without GROUP BY a plain column beside MAX or COUNT has no single value. The error points at
  // that column's own position rather than the current token.
  void checkAggregatesAlone(const std::vector<SelectItem>& items) {
    bool anyAggregate = std::any_of(items.begin(), items.end(), [](const SelectItem& i) {
      return i.kind == SelectItem::Kind::Max || i.kind == SelectItem::Kind::Count;
    });
    if (!anyAggregate) return;
    for (const SelectItem& item : items) {
      if (item.kind == SelectItem::Kind::Column) {
        throw DbError("Eroare de sintaxa SQL la " + describePosition(item.position) + ": coloana " +
                      item.column + " nu poate sta langa MAX sau COUNT fara GROUP BY.");
      }
    }
  }

  InsertStatement parseInsert() {
    advance();
    expectKeyword("INTO");
    InsertStatement insert;
    insert.table = parseTableName();
    expectSymbol("(");
    do {
      insert.columns.push_back(parseName("numele coloanei"));
    } while (acceptSymbol(","));
    expectSymbol(")");
    expectKeyword("VALUES");
    // The opening parenthesis is kept so a count mismatch points at it. (A, B) VALUES (1) reports
    // 1 value against 2 columns, before the closing ')' is checked.
    const Token& open = current();
    expectSymbol("(");
    do {
      insert.values.push_back(parseValue());
    } while (acceptSymbol(","));
    if (insert.values.size() != insert.columns.size()) {
      fail(open, "numarul valorilor (" + std::to_string(insert.values.size()) +
                     ") difera de numarul coloanelor (" + std::to_string(insert.columns.size()) +
                     ")");
    }
    expectSymbol(")");
    return insert;
  }

  UpdateStatement parseUpdate() {
    advance();
    UpdateStatement update;
    update.table = parseTableName();
    expectKeyword("SET");
    do {
      Assignment assignment;
      assignment.position = current().position;
      assignment.column = parseName("numele coloanei");
      expectSymbol("=");
      // Assignments take only values through parseValue, never another column.
      assignment.value = parseValue();
      update.assignments.push_back(std::move(assignment));
    } while (acceptSymbol(","));
    update.where = parseWhere();
    return update;
  }

  DeleteStatement parseDelete() {
    advance();
    expectKeyword("FROM");
    DeleteStatement del;
    del.table = parseTableName();
    del.where = parseWhere();
    return del;
  }

  // CHAR takes a length of 1..254, DECIMAL a precision of 1..20 with optional decimals of 0..18,
  // and DATE a fixed length of 8 with no arguments.
  FieldDef parseColumnDefinition() {
    FieldDef field;
    field.name = parseName("numele coloanei");
    const Token& type = current();
    if (acceptKeyword("CHAR")) {
      field.type = FieldType::Char;
      expectSymbol("(");
      field.length = toCount(advance(), 1, 254, "lungimea");
      expectSymbol(")");
    } else if (acceptKeyword("DECIMAL")) {
      field.type = FieldType::Numeric;
      expectSymbol("(");
      field.length = toCount(advance(), 1, 20, "precizia");
      // Without the ',' part, decimals keep FieldDef's default.
      if (acceptSymbol(",")) field.decimals = toCount(advance(), 0, 18, "numarul de zecimale");
      expectSymbol(")");
      // With decimals the precision must leave two positions beyond them: DECIMAL(5,3) passes
      // because 3+2=5, and DECIMAL(4,3) fails because 5>4.
      if (field.decimals > 0 && field.decimals + 2 > field.length) {
        fail(type, "zecimalele nu incap in precizia coloanei");
      }
    } else if (acceptKeyword("DATE")) {
      field.type = FieldType::Date;
      field.length = 8;
    } else {
      fail(type, "se astepta tipul coloanei (CHAR, DECIMAL sau DATE)");
    }
    return field;
  }

  CreateTableStatement parseCreate() {
    advance();
    expectKeyword("TABLE");
    CreateTableStatement create;
    create.table = parseTableName();
    expectSymbol("(");
    do {
      const Token& start = current();
      FieldDef field = parseColumnDefinition();
      // Repeated names are caught here, ignoring letter case, and reported at the start of the
      // repeated definition.
      for (const FieldDef& earlier : create.columns) {
        if (sameSqlName(earlier.name, field.name))
          fail(start, "coloana " + field.name + " se repeta");
      }
      create.columns.push_back(std::move(field));
    } while (acceptSymbol(","));
    expectSymbol(")");
    return create;
  }

  // ALTER adds exactly one column; whether the name already exists is checked when SqlExecutor
  // runs the statement.
  AlterTableStatement parseAlter() {
    advance();
    expectKeyword("TABLE");
    AlterTableStatement alter;
    alter.table = parseTableName();
    expectKeyword("ADD");
    alter.column = parseColumnDefinition();
    return alter;
  }
};

}  // namespace

// Each call builds a fresh Parser, so no cursor, parameter list or node count carries over between
// statements.
SqlStatement parseSql(std::string_view sql) {
  return Parser(sql).parseStatement();
}

}  // namespace zav::db
