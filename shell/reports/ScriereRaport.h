#pragma once
// Writing a report into the open workbook of its template: the cells above the table, then one
// copy of the template row per row, each as tall as its longest text needs, and at the end the
// template row removed.

#include <span>
#include <vector>

#include "InaltimeRand.h"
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

/// Writes a report into the open workbook's active sheet a few rows at a time, so that the rows
/// can be written as soon as they are read.
class ScriitorRaport {
 public:
  /// Writes the header, and measures the fonts of the template row: call it on the thread of the
  /// program's graphical interface.
  ScriitorRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet);

  /// Puts one copy of the template row per row in the template's place, in one step (the
  /// template moving down below them), and writes the rows into them. `inaltimi`, when given,
  /// holds each row's height as Inaltime() measured it; else the rows are measured here.
  void Adauga(std::span<const RandRaport> randuri, std::span<const int> inaltimi = {});
  /// The height a row needs for its texts in this workbook's columns; it keeps its own copy of
  /// what was measured, so another thread may measure the rows while this one writes.
  InaltimeRandRaport Inaltime() const;
  /// Removes the template row.
  void Incheie();

 private:
  xls::TXlsImport& xls_;
  int rand_;             // the template row, 1-based
  InaltimeRand inaltime_;  // how its copies are measured
};

/// Writes the header and the rows, then removes the template row.
void ScrieRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet,
                 const std::vector<RandRaport>& randuri);

}  // namespace zav::shell
