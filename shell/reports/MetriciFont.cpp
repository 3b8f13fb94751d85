#include "MetriciFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace zav::shell {

namespace {

// The font is measured at a size where its widths are its designer's own, unrounded: the
// sizes asked for are then worked out from them.
constexpr int kPixeliMasurare = 2048;
constexpr double kPixeliPePunct = 96.0 / 72.0;  // a screen of 96 dots per inch
constexpr double kTwipsPePunct = 20;
constexpr double kTwipsPePixel = 1440.0 / 96.0;

// What the spreadsheet program sets against each other to stretch its screen's pixels.
const QString kAlfabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567890123456789");

// On paper the spreadsheet program gives each letter the width the font has, hinted, at 720 dots
// per inch: a whole number of dots of two twips each, at ten dots a point.
constexpr double kSutimiTwipPePunctHartie = 200;

QFont FontMasurat(const xls::TXlsFont& font, int pixeli, QFont::HintingPreference hinting) {
  QFont qfont(QString::fromStdU16String(font.Name));
  qfont.setPixelSize(pixeli);
  qfont.setHintingPreference(hinting);
  // Kerning draws some pairs of letters closer: leaving it out keeps every width on the safe side.
  qfont.setKerning(false);
  qfont.setBold(font.Has(xls::XlsFontStyle::Bold));
  qfont.setItalic(font.Has(xls::XlsFontStyle::Italic));
  return qfont;
}

// The font as it lies on paper, at as many dots as its size has: none for a size of no whole
// number of dots (an odd number of twentieths of a point), whose letters are measured at their
// own width.
std::optional<QFontMetricsF> MetriciHartie(const xls::TXlsFont& font) {
  if (font.Size20 == 0 || font.Size20 % 2 != 0) return std::nullopt;
  return QFontMetricsF(FontMasurat(font, font.Size20 / 2, QFont::PreferFullHinting));
}

// The font on screen as the desktop hints it, at its whole number of pixels.
QFontMetricsF MetriciEcran(const xls::TXlsFont& font) {
  const int pixeli = static_cast<int>(std::lround(font.Size20 / kTwipsPePunct * kPixeliPePunct));
  return QFontMetricsF(FontMasurat(font, std::max(pixeli, 1), QFont::PreferFullHinting));
}

// The font's widths at its size: in points, in pixels of the screen, as many as the spreadsheet
// program gives it (it rounds each letter's width to a whole pixel), and on paper.
class Scara {
 public:
  Scara(const QFontMetricsF& metrici, const QFontMetricsF& ecran, const std::optional<QFontMetricsF>& hartie,
        double puncte)
      : metrici_(metrici), ecran_(ecran), hartie_(hartie), puncte_(puncte) {}

  double Puncte(QChar litera) const { return metrici_.horizontalAdvance(litera) * puncte_ / kPixeliMasurare; }
  double Pixeli(QChar litera) const { return Puncte(litera) * kPixeliPePunct; }
  LatimeLitera Litera(QChar litera) const {
    const double sutimiTwip = hartie_ ? hartie_->horizontalAdvance(litera) * kSutimiTwipPePunctHartie
                                      : Puncte(litera) * kTwipsPePunct * 100;
    return {static_cast<int>(std::lround(Pixeli(litera))), static_cast<int>(std::lround(sutimiTwip))};
  }

  // How much more room two letters take that the font draws as one glyph (a ligature), hinted on
  // its own, than the two drawn apart: none for letters it draws apart.
  LatimeLitera Ligatura(QChar prima, QChar aDoua) const {
    const QString doua = QString(prima) + aDoua;
    const auto inPlus = [&](const QFontMetricsF& m) {
      return m.horizontalAdvance(doua) - m.horizontalAdvance(prima) - m.horizontalAdvance(aDoua);
    };
    return {static_cast<int>(std::lround(inPlus(ecran_))),
            hartie_ ? static_cast<int>(std::lround(inPlus(*hartie_) * kSutimiTwipPePunctHartie)) : 0};
  }

  // A line on screen is as high as the font's rise and fall, each in whole pixels of the whole
  // number of pixels the font is drawn at; on paper, as high as they are.
  double TwipsLinie() const {
    const double pixeliFont = std::round(puncte_ * kPixeliPePunct);
    const double ecran = (std::round(metrici_.ascent() * pixeliFont / kPixeliMasurare) +
                          std::round(metrici_.descent() * pixeliFont / kPixeliMasurare)) *
                         kTwipsPePixel;
    const double hartie = (metrici_.ascent() + metrici_.descent()) * puncte_ * kTwipsPePunct / kPixeliMasurare;
    return std::max(ecran, hartie);
  }

  double ScaraEcran() const {
    double exact = 0, rotunjit = 0;
    for (QChar litera : kAlfabet) {
      exact += Pixeli(litera);
      rotunjit += std::round(Pixeli(litera));
    }
    return rotunjit > 0 ? exact / rotunjit : 1;
  }

 private:
  const QFontMetricsF& metrici_;
  const QFontMetricsF& ecran_;
  const std::optional<QFontMetricsF>& hartie_;
  double puncte_;
};

LatimeLitera MaiLata(LatimeLitera a, LatimeLitera b) {
  return {std::max(a.pixeli, b.pixeli), std::max(a.sutimiTwip, b.sutimiTwip)};
}

}  // namespace

MetriciFont MetriciFont::Masoara(const xls::TXlsFont& font) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw std::logic_error("Literele raportului nu pot fi masurate fara interfata grafica a programului.");
  const QFontMetricsF metrici(FontMasurat(font, kPixeliMasurare, QFont::PreferNoHinting));
  const QFontMetricsF ecran = MetriciEcran(font);
  const std::optional<QFontMetricsF> hartie = MetriciHartie(font);
  const Scara scara(metrici, ecran, hartie, font.Size20 / kTwipsPePunct);
  MetriciFont m;
  for (char16_t litera = 0; litera < kLitereLatine; ++litera) m.latine_[litera] = scara.Litera(QChar(litera));
  for (char16_t i = 0; i < kPunctuatie; ++i) m.punctuatie_[i] = scara.Litera(QChar(kPrimaPunctuatie + i));
  // A letter after "f" that the font draws as one glyph with it ("fi", "fl", "ff") takes the
  // room the glyph takes beyond the "f" (on screen "fi" is a pixel wider than "f" and "i").
  for (char16_t litera = u' '; litera < kDupaF; ++litera) {
    const LatimeLitera singura = m.latine_[litera], inPlus = scara.Ligatura(QChar(u'f'), QChar(litera));
    m.dupaF_[litera] = {singura.pixeli + inPlus.pixeli, singura.sutimiTwip + inPlus.sutimiTwip};
  }
  // A tab is drawn as a blank.
  m.latine_[u'\t'] = m.latine_[u' '];
  for (const LatimeLitera& l : m.latine_) m.ceaMaiLata_ = MaiLata(m.ceaMaiLata_, l);
  for (const LatimeLitera& l : m.punctuatie_) m.ceaMaiLata_ = MaiLata(m.ceaMaiLata_, l);
  m.twipsLinie_ = scara.TwipsLinie();
  m.twipsCifra_ = scara.Puncte(QChar(u'0')) * kTwipsPePunct;
  m.scaraEcran_ = scara.ScaraEcran();
  return m;
}

}  // namespace zav::shell
