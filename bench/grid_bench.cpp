// Opening the data grid on a large and on a small dataset and painting its first screen: the
// grid's work must follow the rows it shows, not the rows of the table, so the two times stay
// within a factor of 2. Prints both times and their ratio; exits with 1 when the ratio is 2 or
// more.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Connection.h"
#include "Query.h"
#include "TZvDBGrid.h"
#include "TempFolder.h"
#include "ZvDataSource.h"

namespace {

using namespace zav;
using Clock = std::chrono::steady_clock;

/// A dossier-like table of `rows` rows in `folder`.
void makeTable(const std::filesystem::path& folder, int rows) {
  db::Connection connection(folder);
  connection.createTable("T", {{"IDDOS", db::FieldType::Numeric, 10, 0},
                               {"DATADOS", db::FieldType::Date, 8, 0},
                               {"TIPDOS", db::FieldType::Char, 32, 0},
                               {"ETAPA", db::FieldType::Char, 60, 0},
                               {"NUMESOL", db::FieldType::Char, 80, 0}});
  db::Connection::StatementScope scope(connection);
  db::DbfTable& table = connection.writeTable("T");
  for (int i = 0; i < rows; ++i) {
    const std::uint32_t record = table.appendRecord();
    table.setValue(record, 0, db::Value(i + 1));
    table.setValue(record, 1, db::Value(db::Date{2020 + i % 5, 1 + i % 12, 1 + i % 28}));
    table.setValue(record, 2, db::Value("Construire"));
    table.setValue(record, 3, db::Value(i % 3 ? "Dosar nou" : "Certificat emis"));
    table.setValue(record, 4, db::Value("SOLICITANT " + std::to_string(i)));
  }
  scope.commit();
}

/// Microseconds to make a grid over the open query, bind it and paint its first screen.
double openAndPaint(db::Query& query) {
  const auto start = Clock::now();
  widgets::ZvDataSource source;
  source.setDataSet(&query);
  widgets::TZvDBGrid grid;
  grid.setOptions(widgets::dgTitles | widgets::dgIndicator | widgets::dgColLines |
                  widgets::dgRowLines | widgets::dgRowSelect);
  grid.GridStyle().setEvenColor(0xE4E4E4);
  grid.GridStyle().Title().setDirection(widgets::fdTopToBottom);
  grid.addColumn("DATADOS", "Data", 80);
  grid.addColumn("TIPDOS", "Tip", 120);
  grid.addColumn("ETAPA", "Statut", 140);
  grid.addColumn("NUMESOL", "Nume si prenume", 200);
  grid.setDataSource(&source);
  grid.resize(640, 480);
  const QPixmap first = grid.grab();
  const auto end = Clock::now();
  if (first.isNull()) std::fprintf(stderr, "nothing painted\n");
  return std::chrono::duration<double, std::micro>(end - start).count();
}

/// The median of `runs` measurements over a table of `rows` rows.
double medianMicroseconds(const std::filesystem::path& folder, int rows, int runs) {
  makeTable(folder, rows);
  db::Connection connection(folder);
  db::Query query(connection);
  query.setSql("SELECT * FROM T ORDER BY DATADOS");
  query.open();
  std::vector<double> times;
  for (int i = 0; i < runs + 1; ++i) times.push_back(openAndPaint(query));
  times.erase(times.begin());  // the first run warms fonts and caches
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bench::TempFolder small("zav4-grid-small-");
  bench::TempFolder large("zav4-grid-large-");
  const double smallTime = medianMicroseconds(small.path(), 200, 15);
  const double largeTime = medianMicroseconds(large.path(), 20000, 15);
  const double ratio = largeTime / smallTime;
  std::printf("grid open and first paint: 200 rows %.0f us, 20000 rows %.0f us, ratio %.2f\n",
              smallTime, largeTime, ratio);
  return ratio < 2.0 ? 0 : 1;
}
