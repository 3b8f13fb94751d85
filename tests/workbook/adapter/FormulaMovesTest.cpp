// Formulas after rows and columns of their sheet are inserted, deleted and copied, against what
// LibreOffice made of the same formulas and edits. The table, kept in
// tests/fixtures/workbook/formula_moves_libreoffice.txt with the script that made it, holds
// formulas above, inside and below the change, on the changed sheet and on another, with ranges
// written forwards and backwards, "$" on either end, whole columns and whole rows.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TXLSAdapter.h"
#include "TXLSFile.h"
#include "XlsUtils.h"

namespace zav::xls {
namespace {

// A formula cell: its sheet and address (as "F12"), and its formula.
struct FormulaCell {
  std::string sheet;
  std::string address;
  std::string formula;
};

// An edit of sheet S1 and where every formula cell is after it, with its formula.
struct Edit {
  std::string kind;
  int a = 0, b = 0;
  std::vector<FormulaCell> after;
  std::vector<std::string> from;  // the cell each one was, or was copied from
};

struct MovesTable {
  std::vector<FormulaCell> cells;
  std::vector<Edit> edits;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

MovesTable ReadTable() {
  std::ifstream in(std::string(ZAV4_FIXTURES) + "/workbook/formula_moves_libreoffice.txt", std::ios::binary);
  MovesTable table;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 4) continue;
    if (f[0] == "cell") {
      table.cells.push_back({f[1], f[2], f[3]});
    } else if (f[0] == "edit") {
      table.edits.push_back({f[1], std::stoi(f[2]), std::stoi(f[3]), {}, {}});
    } else if (!table.edits.empty()) {
      table.edits.back().after.push_back({f[0], f[2], f[3]});
      table.edits.back().from.push_back(f[1]);
    }
  }
  return table;
}

// "F12" as 1-based row and column.
std::pair<int, int> RowAndColumn(const std::string& address) {
  int column = 0;
  size_t i = 0;
  for (; i < address.size() && address[i] >= 'A' && address[i] <= 'Z'; ++i) column = column * 26 + (address[i] - 'A' + 1);
  return {std::stoi(address.substr(i)), column};
}

// A row and a column that no formula uses: inserting copies of them inserts empty ones.
constexpr int kEmptyRow = 200;
constexpr int kEmptyColumn = 200;

class FormulaMoves : public ::testing::Test {
 protected:
  TXLSAdapter adapter;
  std::unique_ptr<TExcelFile> file;

  // A workbook of two sheets, S1 and S2, holding the formulas of the table.
  void Build(const std::vector<FormulaCell>& cells) {
    file = adapter.GetWorkbook();
    file->Connect();
    file->NewFile(2);
    const std::map<std::string, int> sheets = {{"S1", 1}, {"S2", 2}};
    for (const auto& [name, number] : sheets) {
      file->SetActiveSheet(number);
      file->SetActiveSheetName(Utf8ToWide(name));
    }
    for (const FormulaCell& cell : cells) {
      file->SetActiveSheet(sheets.at(cell.sheet));
      const auto [row, column] = RowAndColumn(cell.address);
      file->SetCellFormula(row, column, Utf8ToWide(cell.formula));
    }
  }

  void Apply(const Edit& edit) {
    file->SetActiveSheet(1);
    if (edit.kind == "insrows") file->InsertAndCopyRows(kEmptyRow, kEmptyRow, edit.a, edit.b, false);
    else if (edit.kind == "delrows") file->DeleteRows(edit.a, edit.b);
    else if (edit.kind == "inscols") file->InsertAndCopyCols(kEmptyColumn, kEmptyColumn, edit.a, edit.b, false);
    else if (edit.kind == "delcols") file->DeleteCols(edit.a, edit.b);
    else if (edit.kind == "copyrows") file->InsertAndCopyRows(edit.a, edit.a, edit.b, 1, false);
    else if (edit.kind == "copycols") file->InsertAndCopyCols(edit.a, edit.a, edit.b, 1, false);
    else FAIL() << "unknown edit " << edit.kind;
  }

  // The formula of a cell, its sheet names written as LibreOffice writes them: the engine
  // quotes every sheet name ("'S1'!A5"), LibreOffice only those that need it.
  std::string FormulaAt(const FormulaCell& cell) {
    file->SetActiveSheet(cell.sheet == "S1" ? 1 : 2);
    const auto [row, column] = RowAndColumn(cell.address);
    std::string formula = WideToUtf8(file->GetCellFormula(row, column));
    for (const std::string quoted : {"'S1'!", "'S2'!"})
      for (size_t at; (at = formula.find(quoted)) != std::string::npos;) formula.replace(at, quoted.size(), quoted.substr(1, 2) + "!");
    return formula;
  }
};

TEST_F(FormulaMoves, AsLibreOfficeMovesThem) {
  const MovesTable table = ReadTable();
  ASSERT_GT(table.cells.size(), 40u);
  ASSERT_GT(table.edits.size(), 20u);
  for (const Edit& edit : table.edits) {
    Build(table.cells);
    Apply(edit);
    for (size_t i = 0; i < edit.after.size(); ++i) {
      const FormulaCell& expected = edit.after[i];
      EXPECT_EQ(FormulaAt(expected), expected.formula)
          << edit.kind << " " << edit.a << " " << edit.b << ": " << expected.sheet << "!" << edit.from[i] << " now at "
          << expected.address;
    }
  }
}

}  // namespace
}  // namespace zav::xls
