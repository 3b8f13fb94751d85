#include "ScriereRaport.h"

#include <algorithm>

#include "ExcelFile.h"
#include "TextRegistru.h"
#include "XlsImport.h"
#include "XlsUtils.h"

namespace zav::shell {

namespace {

std::u16string WideTaiat(std::string_view text) { return xls::Utf8ToWide(std::string(registry::Taie(text))); }

// The columns a row is measured by: those of the widest report (AC); a narrower row is measured
// by its own columns only.
constexpr int kColoaneMasurate = 10;

}  // namespace

ScriitorRaport::ScriitorRaport(xls::TXlsImport& xls, const DefinitieRaport& raport, const AntetRaport& antet)
    : xls_(xls),
      rand_(raport.primulRand),
      inaltime_(InaltimeRand::DinRand(*xls.Workbook(), rand_, kColoaneMasurate)) {
  xls.SetCellValue(1, 1, u"PRIMARIA");
  xls.SetCellValue(1, 3, WideTaiat(antet.unitate));
  xls.SetCellValue(2, 1, u"JUDETUL");
  xls.SetCellValue(2, 3, WideTaiat(antet.judet));
  xls.SetCellValue(5, 1, xls::Utf8ToWide(raport.titlu));
  xls.SetCellValue(6, 1, xls::Utf8ToWide("in perioada " + antet.dela.toString() + " - " + antet.pana.toString()));
}

InaltimeRandRaport ScriitorRaport::Inaltime() const {
  return [inaltime = inaltime_](const RandRaport& valori) { return inaltime.Masoara(valori); };
}

// The copies of a few rows at once cost little more than one copy: moving the rows below and
// what lies on them is done once. The copies of a whole report at once would be written long
// after they were made, out of the processor's caches.
void ScriitorRaport::Adauga(std::span<const RandRaport> randuri, std::span<const int> inaltimi) {
  if (randuri.empty()) return;
  xls::TExcelFile& carte = *xls_.Workbook();
  xls_.InsertAndCopyRows(rand_, rand_, rand_, static_cast<int>(randuri.size()));
  for (size_t r = 0; r < randuri.size(); ++r) {
    const RandRaport& valori = randuri[r];
    for (size_t c = 0; c < valori.size(); ++c) xls_.SetCellValue(rand_, static_cast<int>(c) + 1, valori[c]);
    // Every row is given the height its texts need: a row the file leaves to the spreadsheet
    // program is as high as that program makes it, which may cut its last line.
    carte.SetRowHeight(rand_, r < inaltimi.size() ? inaltimi[r] : inaltime_.Masoara(valori));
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
