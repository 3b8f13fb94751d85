#pragma once
// Writing a report into the open workbook of its template: the cells above the table, then one
// copy of the template row per row, each as tall as its longest text needs, and at the end the
// template row removed.

#include <vector>

#include "RaportActe.h"

namespace zav::xls {
class TXlsImport;
}

namespace zav::shell {

/// The cells above the table.
struct AntetRaport {
  std::string unitate;
  std::string judet;
  db::Date dela;
  db::Date pana;
};

/// Writes a report into the open workbook's active sheet, one row at a time, so that each row
/// can be written as soon as it is read.
class ScriitorRaport {
 public:
  /// Writes the header.
  ScriitorRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet);

  /// Puts a copy of the template row in the template's place (the template moving one row down)
  /// and writes the row into it.
  void Adauga(const RandRaport& valori);
  /// Removes the template row.
  void Incheie();

 private:
  xls::TXlsImport& xls_;
  int rand_;             // the template row, 1-based
  int inaltimeSablon_;   // its height, in twips
  std::vector<int> latimi_;  // the widths of the columns of the first row written, from column 1
};

/// Writes the header and the rows, then removes the template row.
void ScrieRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet,
                 const std::vector<RandRaport>& randuri);

}  // namespace zav::shell
