/*
 * Scans Acte.dbf once to gather sample values: spread dossier ids, regime ids, the busiest year,
 * an act of that year, the highest act id, and a template row of a certificate. It then builds
 * benchmark cases whose statement factories take the run number and pick their parameters from
 * those samples. Reads cycle through sampled values so successive runs hit different rows. The
 * UPDATE and INSERT are derived from the template row. The samples live in a shared_ptr captured
 * by the factories, so they outlive makeCases. The dossier-list orderings are spliced in before
 * the full dossier list.
 */
#include "BenchCases.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace zav::bench {

namespace {

// Values picked from the tables so that every statement finds real rows.
struct Samples {
  std::vector<double> dossiers;  // dossiers that hold acts, spread over the table
  std::vector<double> regimes;   // regime ids in use
  // Ties go to the lowest year, since the map iterates years ascending and max_element keeps the
  // first maximum.
  double year = 0;               // the year with the most acts
  // IDACT of the first record, in file order, whose year equals year.
  double actOfYear = 0;
  // Highest IDACT among non-deleted rows; the INSERT numbers its new ids above it.
  double maxAct = 0;
  Parameters templateAct;        // every column of a filled certificate, in table order
};

// Picks count items at evenly spaced indexes i·size/count. With 40 items and count 16 the indexes
// are 0, 2, 5, 7, 10…; with 3 items, each repeats (0 six times, 1 five times, 2 five times). An
// empty input gives an empty result.
template <typename T>
std::vector<T> spread(const std::vector<T>& items, std::size_t count) {
  std::vector<T> picked;
  for (std::size_t i = 0; i < count && !items.empty(); ++i)
    picked.push_back(items[i * items.size() / count]);
  return picked;
}

Samples takeSamples(db::Connection& connection) {
  auto acts = connection.readTable("Acte.dbf");
  int idAct = acts->fieldIndex("IDACT"), idDos = acts->fieldIndex("IDDOS");
  int year = acts->fieldIndex("ANACT"), code = acts->fieldIndex("TIPACT");
  int legal = acts->fieldIndex("IDJURIDIC");
  std::set<double> dossiers;
  std::vector<double> regimes;
  std::map<double, int> actsPerYear;
  Samples samples;
  // The last F_CU_07_0 row in the file wins; with none, record 0 serves as the template.
  std::uint32_t templateRecord = 0;
  for (std::uint32_t r = 0; r < acts->recordCount(); ++r) {
    if (acts->isDeleted(r)) continue;
    dossiers.insert(acts->value(r, idDos).asNumber());
    ++actsPerYear[acts->value(r, year).asNumber()];
    samples.maxAct = std::max(samples.maxAct, acts->value(r, idAct).asNumber());
    // Only positive legal-regime ids are collected, duplicates kept, so frequently used ids weigh
    // more in the spread.
    if (acts->value(r, legal).asNumber() > 0) regimes.push_back(acts->value(r, legal).asNumber());
    if (acts->value(r, code).asText() == "F_CU_07_0") templateRecord = r;
  }
  // Reached when every record is deleted or the file is empty.
  if (dossiers.empty()) throw std::runtime_error("Acte.dbf holds no rows.");
  samples.dossiers = spread(std::vector<double>(dossiers.begin(), dossiers.end()), 16);
  // Falls back to id 1 so the regime cases still have a parameter.
  samples.regimes = regimes.empty() ? std::vector<double>{1} : spread(regimes, 16);
  samples.year = std::max_element(actsPerYear.begin(), actsPerYear.end(), [](auto& a, auto& b) {
                   return a.second < b.second;
                 })->first;
  for (std::uint32_t r = 0; r < acts->recordCount(); ++r)
    if (acts->value(r, year).asNumber() == samples.year) {
      samples.actOfYear = acts->value(r, idAct).asNumber();
      break;
    }
  // One entry per field, in table order, so the UPDATE and INSERT list the columns in that order.
  for (std::size_t f = 0; f < acts->fields().size(); ++f)
    samples.templateAct.emplace_back(acts->fields()[f].name,
                                     acts->value(templateRecord, static_cast<int>(f)));
  return samples;
}

// The act store's edit: every column but the act's identity, then the row's keys.
Statement updateAct(const Samples& samples, std::size_t run) {
  // IDACT and IDDOS are bound for the WHERE clause. The kept columns are left out of SET, so the
  // edit never changes the act's identity or previous stage.
  static const std::set<std::string> kKept = {"IDACT", "IDDOS", "TIPACT", "ETAPAANT"};
  Statement statement;
  std::string set;
  for (const auto& [name, value] : samples.templateAct) {
    if (kKept.count(name)) {
      statement.parameters.emplace_back(name, value);
      continue;
    }
    // A value that changes with each run, so every committed update actually writes something
    // different.
    db::Value v = name == "OBSERVATII" ? db::Value("Verificat la rularea " + std::to_string(run))
                                       : value;
    // Null values become a literal NULL with no bound parameter, e.g. "A=:A,B=NULL".
    set += (set.empty() ? "" : ",") + name + (v.isNull() ? "=NULL" : "=:" + name);
    if (!v.isNull()) statement.parameters.emplace_back(name, v);
  }
  statement.sql = "UPDATE \"Acte.dbf\" SET " + set + " WHERE IDACT=:IDACT AND IDDOS=:IDDOS";
  return statement;
}

// The act store's insert of a new act: every column, NULL for the empty ones.
Statement insertAct(const Samples& samples, std::size_t run) {
  Statement statement;
  std::string columns, values;
  for (const auto& [name, value] : samples.templateAct) {
    // Each run inserts a fresh id past the sampled maximum, e.g. maxAct 500 gives 501 on run 0 and
    // 504 on run 3.
    db::Value v = name == "IDACT" ? db::Value(samples.maxAct + 1 + static_cast<double>(run)) : value;
    if (!columns.empty()) {
      columns += ',';
      values += ',';
    }
    columns += name;
    values += v.isNull() ? std::string("NULL") : std::string(":").append(name);
    if (!v.isNull()) statement.parameters.emplace_back(name, v);
  }
  statement.sql = "INSERT INTO \"Acte.dbf\" (" + columns + ") VALUES (" + values + ")";
  return statement;
}

// A read whose one parameter cycles through `values`.
std::function<Statement(std::size_t)> cycling(std::string sql, std::vector<std::string> names,
                                              std::vector<double> values) {
  // Every named parameter gets the same value, values[run % size]. The regime COUNT thus tests one
  // id across all four columns. The sample vectors are never empty, thanks to the throw and the
  // fallback above.
  return [sql, names, values](std::size_t run) {
    Statement statement{sql, {}};
    for (const std::string& name : names)
      statement.parameters.emplace_back(name, values[run % values.size()]);
    return statement;
  };
}

// The same statement on every run.
std::function<Statement(std::size_t)> fixed(Statement statement) {
  return [statement](std::size_t) { return statement; };
}

}  // namespace

std::vector<BenchCase> makeCases(db::Connection& connection) {
  // Shared so the factory lambdas can keep the samples alive after this function returns.
  auto samples = std::make_shared<Samples>(takeSamples(connection));
  // Reused by four cases, including the two timed after an update and the new-process one.
  auto actsOfDossier = cycling("SELECT * FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS ORDER BY IDACT",
                               {"IDDOS"}, samples->dossiers);
  // Serves both as the untimed save before the reread cases and as the timed UPDATE case.
  auto update = [samples](std::size_t run) { return updateAct(*samples, run); };
  std::vector<BenchCase> cases = {
      {.label = "acts of one dossier", .table = "Acte.dbf", .goal = 0.25,
       .statement = actsOfDossier},
      {.label = "MAX(IDACT)", .table = "Acte.dbf", .goal = 0.25, .freshConnection = true,
       .statement = fixed({"SELECT MAX(IDACT) AS MAXID FROM \"Acte.dbf\"", {}})},
      {.label = "numbers of the year", .table = "Acte.dbf", .goal = 1.0, .freshConnection = true,
       .statement = fixed(
           {"SELECT IDACT,NRACT,NRKEY FROM \"Acte.dbf\" WHERE ANACT=:AN AND IDACT<>:IDACT",
            {{"AN", samples->year}, {"IDACT", samples->actOfYear}}})},
      {.label = "last act of a dossier", .table = "Acte.dbf", .goal = 1.0,
       .freshConnection = true,
       .statement = cycling("SELECT MAX(IDACT) AS MAXID FROM \"Acte.dbf\" WHERE IDDOS=:IDDOS",
                            {"IDDOS"}, samples->dossiers)},
      {.label = "acts using a regime text (COUNT)", .table = "Acte.dbf", .goal = 1.0,
       .freshConnection = true,
       .statement = cycling("SELECT COUNT(*) AS NR FROM \"Acte.dbf\" WHERE IDJURIDIC=:R0 OR "
                            "IDECONOM=:R1 OR IDTEHNIC=:R2 OR IDRETELE=:R3",
                            {"R0", "R1", "R2", "R3"}, samples->regimes)},
      {.label = "last fee of an act code", .table = "Acte.dbf", .goal = 1.0,
       .statement = fixed(
           {"SELECT IDACT, TAXA FROM \"Acte.dbf\" WHERE TIPACT=:TIPACT ORDER BY IDACT DESC",
            {{"TIPACT", "F_CU_07_0"}}})},
      {.label = "history lists (all acts, 4 columns)", .table = "Acte.dbf", .goal = 1.0,
       .statement = fixed(
           {"SELECT IDACT, DOCURB, HOTARARE, ARHSEF FROM \"Acte.dbf\" ORDER BY IDACT DESC", {}})},
      {.label = "dossier list, every field of every row", .table = "Dosare.dbf",
       .statement = fixed({"SELECT * FROM \"Dosare.dbf\" ORDER BY DATADOS", {}})},
      {.label = "dossier dialog: ORDER BY CNPSOL, IDDOS DESC", .table = "Dosare.dbf", .goal = 1.0,
       .rowLimit = 40,
       .statement = fixed({"SELECT * FROM \"Dosare.dbf\" ORDER BY CNPSOL, IDDOS DESC", {}})},
      {.label = "one dossier", .table = "Dosare.dbf", .goal = 1.0,
       .statement = cycling("SELECT * FROM \"Dosare.dbf\" WHERE IDDOS=:IDDOS", {"IDDOS"},
                            samples->dossiers)},
      {.label = "regime text", .table = "Regimuri.dbf", .goal = 1.0,
       .statement = cycling(
           "SELECT LINIA, CONTINUT FROM \"Regimuri.dbf\" WHERE IDREG=:IDREG ORDER BY LINIA",
           {"IDREG"}, samples->regimes)},
      {.label = "acts of one dossier, after a save", .table = "Acte.dbf", .goal = 0.25,
       .statement = actsOfDossier, .before = update},
      {.label = "acts of one dossier, after another process saved", .table = "Acte.dbf",
       .goal = 0.25, .statement = actsOfDossier, .before = update, .remoteBefore = true},
      {.label = "first query of a new process (acts of one dossier)", .table = "Acte.dbf",
       .goal = 1.5, .newProcess = true, .statement = actsOfDossier},
      {.label = kUpdateActLabel, .table = "Acte.dbf", .goal = 0.1, .write = true,
       .freshConnection = true, .statement = update},
      {.label = "INSERT one act, committed", .table = "Acte.dbf", .write = true,
       .freshConnection = true,
       .statement = [samples](std::size_t run) { return insertAct(*samples, run); }},
  };
  // The dossier list in each order a title click gives (its first screen), after the history.
  std::vector<BenchCase> orders;
  // One first-screen case per sortable dossier column, each limited to 40 rows.
  for (const char* column : {"DATADOS", "TIPDOS", "ETAPA", "TERMEN", "NUMESOL", "CNPSOL"}) {
    orders.push_back({.label = std::string("dossier list by ") + column + " (first screen)",
                      .table = "Dosare.dbf", .goal = 1.0, .rowLimit = 40,
                      .statement = fixed({std::string("SELECT * FROM \"Dosare.dbf\" ORDER BY ") + column, {}})});
  }
  // Index 7 places these after the history lists and before the full dossier list, keeping the
  // writes at the end.
  cases.insert(cases.begin() + 7, orders.begin(), orders.end());
  return cases;
}

}  // namespace zav::bench
