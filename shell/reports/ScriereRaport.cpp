#include "ScriereRaport.h"

#include <algorithm>

#include "ExcelFile.h"
#include "InaltimeRand.h"
#include "TextRegistru.h"
#include "XlsImport.h"
#include "XlsUtils.h"

namespace zav::shell {

namespace {

std::u16string WideTaiat(std::string_view text) { return xls::Utf8ToWide(std::string(registry::Taie(text))); }

}  // namespace

ScriitorRaport::ScriitorRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet)
    : xls_(xls), rand_(raport.primulRand) {
  xls.SetCellValue(1, 1, u"PRIMARIA");
  xls.SetCellValue(1, 3, WideTaiat(antet.unitate));
  xls.SetCellValue(2, 1, u"JUDETUL");
  xls.SetCellValue(2, 3, WideTaiat(antet.judet));
  xls.SetCellValue(5, 1, xls::Utf8ToWide(raport.titlu));
  xls.SetCellValue(6, 1, xls::Utf8ToWide("in perioada " + antet.dela.toString() + " - " + antet.pana.toString()));
  inaltimeSablon_ = xls.Workbook()->GetRowHeight(rand_);
}

// The copies of a few rows at once cost little more than one copy: moving the rows below and
// what lies on them is done once. The copies of a whole report at once would be written long
// after they were made, out of the processor's caches.
void ScriitorRaport::Adauga(std::span<const RandRaport> randuri) {
  if (randuri.empty()) return;
  xls::TExcelFile& carte = *xls_.Workbook();
  if (latimi_.empty())
    for (size_t c = 1; c <= randuri.front().size(); ++c) latimi_.push_back(carte.GetColumnWidth(static_cast<int>(c)));
  xls_.InsertAndCopyRows(rand_, rand_, rand_, static_cast<int>(randuri.size()));
  for (const RandRaport& valori : randuri) {
    for (size_t c = 0; c < valori.size(); ++c) xls_.SetCellValue(rand_, static_cast<int>(c) + 1, valori[c]);
    // A row of long texts is made tall enough for all their lines.
    const int inaltime = InaltimeRand(valori, latimi_, inaltimeSablon_);
    if (inaltime > inaltimeSablon_) carte.SetRowHeight(rand_, inaltime);
    ++rand_;
  }
}

void ScriitorRaport::Incheie() { xls_.DeleteRows(rand_, 1); }

void ScrieRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet,
                 const std::vector<RandRaport>& randuri) {
  ScriitorRaport scriitor(xls, raport, antet);
  for (size_t primul = 0; primul < randuri.size(); primul += kRanduriPeLot)
    scriitor.Adauga(std::span<const RandRaport>(randuri).subspan(primul, std::min(kRanduriPeLot, randuri.size() - primul)));
  scriitor.Incheie();
}

}  // namespace zav::shell
