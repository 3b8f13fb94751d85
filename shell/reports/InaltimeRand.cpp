#include "InaltimeRand.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "ExcelFile.h"
#include "WorkSheet.h"

namespace zav::shell {

namespace {

// What the spreadsheet program adds to a row's lines: the cell's margins above and below them.
constexpr double kTwipsMarginiRand = 60;

int TwipsRand(double twipsLinie, int linii) {
  return static_cast<int>(std::ceil(linii * twipsLinie + kTwipsMarginiRand));
}

// A font of a template's cells, measured the first time a report asks for it and kept for the
// program's run (the desktop's fonts do not change under it): measuring every letter of a font
// takes longer than laying out many rows, and every report asks for the same few fonts.
std::shared_ptr<const MetriciFont> FontMasurat(const xls::TXlsFont& font) {
  static std::mutex mutex;
  static std::map<std::tuple<std::u16string, uint16_t, uint8_t>, std::shared_ptr<const MetriciFont>> masurate;
  const std::lock_guard lock(mutex);
  auto& masurat = masurate[{font.Name, font.Size20, font.Style}];
  if (!masurat) masurat = std::make_shared<const MetriciFont>(MetriciFont::Masoara(font));
  return masurat;
}

// The format a cell shows with: its own, else its row's, else its column's, else the default.
int FormatCelula(xls::TExcelFile& carte, int rand, int coloana) {
  constexpr int kFormatImplicit = 15;
  for (const int xf : {carte.GetCellFormat(rand, coloana), carte.GetRowFormat(rand), carte.GetColumnFormat(coloana)})
    if (xf >= 0) return xf;
  return kFormatImplicit;
}

}  // namespace

InaltimeRand::InaltimeRand(std::vector<ColoanaRand> coloane, int twipsMinim)
    : coloane_(std::move(coloane)), twipsMinim_(twipsMinim) {}

InaltimeRand InaltimeRand::DinRand(xls::TExcelFile& carte, int rand, int coloane) {
  const std::shared_ptr<const MetriciFont> implicit = FontMasurat(carte.GetFontList(0));
  int minim = std::max(carte.GetRowHeight(rand), TwipsRand(implicit->TwipsLinie(), 1));
  std::vector<ColoanaRand> coloaneRand;
  for (int c = 1; c <= coloane; ++c) {
    const xls::TXlsFormat format = carte.GetFormatList(FormatCelula(carte, rand, c));
    const int latime = carte.GetColumnWidth(c);
    ColoanaRand coloana{FontMasurat(format.Font), LatimeLinieColoana(latime, *implicit), format.Wrap,
                        latime <= 0 || carte.GetColumnHidden(c)};
    if (!coloana.ascunsa) minim = std::max(minim, TwipsRand(coloana.font->TwipsLinie(), 1));
    coloaneRand.push_back(std::move(coloana));
  }
  return InaltimeRand(std::move(coloaneRand), minim);
}

int InaltimeRand::Masoara(const RandRaport& valori) const {
  int twips = twipsMinim_;
  for (size_t c = 0; c < valori.size() && c < coloane_.size(); ++c) {
    const ColoanaRand& coloana = coloane_[c];
    const auto* text = std::get_if<std::u16string>(&valori[c]);
    if (!text || text->empty() || coloana.ascunsa || !coloana.incadreaza) continue;
    twips = std::max(twips, TwipsRand(coloana.font->TwipsLinie(), RanduriText(*text, *coloana.font, coloana.linie)));
  }
  // A text of more lines than the tallest row holds shows as many of them as it can.
  return std::min(twips, xls::TWorkSheet::kMaxRowHeight);
}

}  // namespace zav::shell
