/*
 * Builds and runs the program's modal message box. The constructor lays out a fixed-size window: a
 * top gradient band with the title and an icon, a scrolling word-wrapped text, and a bottom band
 * holding four hidden buttons, each wired to end the dialog with its own result code. Pregateste
 * fills the box for one message. It turns line breaks into newlines, grows the window to fit the
 * text (fitText), sets caption, icon, band colours and the beep by kind (applyKind), then shows
 * and spaces the requested buttons (placeButtons). Mesaj centres and executes the filled box, and
 * MesajeTErori creates one TErori on first use and reuses it.
 */
#include "TErori.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "TGradientPanel.h"
#include "WidgetIcons.h"
#include "ZvColor.h"

namespace zav::registry {

namespace {

using widgets::IconKind;
using widgets::TColor;

constexpr int kClientWidth = 339;
constexpr int kClientHeight = 171;
constexpr TColor kBackground = 15724527;
constexpr int kTopBandHeight = 49;
constexpr int kBottomBandHeight = 42;
constexpr int kButtonTop = 138;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 25;
constexpr int kButtonPitch = 73;
constexpr int kButtonRowWidth = 342;
constexpr int kTextWidth = 321;
constexpr int kTextHeight = 65;
/// Room left on the screen for the window manager's frame around the box.
constexpr int kRamaFereastra = 48;

// Look of one message kind: window caption, icon, the two gradient colours used by both bands, and
// whether showing it beeps.
struct KindLook {
  const char* caption;
  IconKind icon;
  TColor from;
  TColor to;
  bool beeps;
};

// Any kind other than the three named ones falls to the error look, which is the only one that
// beeps.
KindLook lookOf(std::uint8_t kind) {
  switch (kind) {
    case TipAtentie: return {"Atentie !", IconKind::Warning, 9089463, 2307640, false};
    case TipInformatie: return {"Informatie", IconKind::Information, 16441057, 12255232, false};
    case TipConfirmare: return {"Confirmare", IconKind::Confirmation, 13869697, 10247990, false};
    default: return {"Eroare", IconKind::Error, 14013951, 255, true};
  }
}

widgets::TGradientPanel* band(QWidget* parent, int top, int height) {
  auto* panel = new widgets::TGradientPanel(parent);
  panel->setGeometry(0, top, kClientWidth, height);
  panel->setColorCount(64);
  panel->setDirection(widgets::TGradientDirection::RightToLeft);
  return panel;
}

// Buttons start hidden and placeButtons shows the requested ones; each click ends exec with the
// button's own result, which is what Mesaj returns.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int result,
                    TErori* box) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->resize(kButtonWidth, kButtonHeight);
  b->hide();
  QObject::connect(b, &QPushButton::clicked, box, [box, result] { box->done(result); });
  return b;
}

}  // namespace

TErori::TErori(QWidget* parent) : QDialog(parent), beep_([] { QApplication::beep(); }) {
  setObjectName(QStringLiteral("Erori"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setFixedSize(kClientWidth, kClientHeight);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, widgets::toQColor(kBackground));
  setPalette(pal);
  setAutoFillBackground(true);

  GradientPanel1 = band(this, 0, kTopBandHeight);
  GradientPanel1->setObjectName(QStringLiteral("GradientPanel1"));
  Label1 = new QLabel(QStringLiteral("PROBLEMA"), GradientPanel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setTextFormat(Qt::PlainText);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  QPalette white = Label1->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  Label1->setPalette(white);
  // Starting at x 48 leaves room for the 32-pixel icon at x 8; the width of 283 keeps an 8-pixel
  // right margin.
  Label1->setGeometry(48, 16, kClientWidth - 48 - 8, Label1->sizeHint().height());
  Image1 = new QLabel(GradientPanel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  // (49 - 32) / 2 = 8 centres the icon vertically in the top band.
  Image1->setGeometry(8, (kTopBandHeight - 32) / 2, 32, 32);

  // The text stands in a frameless scroll area that shows it whole unless the screen is too low.
  textDerulat_ = new QScrollArea(this);
  textDerulat_->setFrameShape(QFrame::NoFrame);
  textDerulat_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textDerulat_->viewport()->setAutoFillBackground(false);
  textDerulat_->setGeometry(8, 56, kTextWidth, kTextHeight);
  // Created without a parent because setWidget below hands it to the scroll area, which then owns
  // it.
  EroText = new QLabel;
  EroText->setObjectName(QStringLiteral("EroText"));
  EroText->setTextFormat(Qt::PlainText);
  EroText->setWordWrap(true);
  EroText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  EroText->resize(kTextWidth, kTextHeight);
  textDerulat_->setWidget(EroText);

  const int bottomTop = kClientHeight - kBottomBandHeight;
  GradientPanel2 = band(this, bottomTop, kBottomBandHeight);
  GradientPanel2->setObjectName(QStringLiteral("GradientPanel2"));
  BE1 = button(GradientPanel2, "BE1", QStringLiteral("&Da"), RezultatDa, this);
  BE2 = button(GradientPanel2, "BE2", QStringLiteral("&Nu"), RezultatNu, this);
  BE3 = button(GradientPanel2, "BE3", QStringLiteral("&Renunt"), RezultatRenunt, this);
  BE4 = button(GradientPanel2, "BE4", QStringLiteral("&OK"), RezultatOK, this);
}

void TErori::fitText() {
  // A text longer than the layout's four lines makes the box taller instead of being cut, as far
  // as the screen lets the box and its frame stand on it; beyond that the text scrolls.
  int latime = kTextWidth;
  // heightForWidth of the word-wrapped label gives the height the whole text needs at this width;
  // the layout's 65 pixels is the minimum.
  int necesar = std::max(kTextHeight, EroText->heightForWidth(latime));
  int aratat = necesar;
  if (const QScreen* ecran = screen()) {
    // Room for the text is the available screen height less the frame allowance and the rest of
    // the box (171 - 65 = 106); on 728 available pixels that is 728 - 48 - 106 = 574.
    const int incape = ecran->availableGeometry().height() - kRamaFereastra - (kClientHeight - kTextHeight);
    // The shown height stays between 65 and the room left, and never exceeds what the text needs.
    aratat = std::min(necesar, std::max(kTextHeight, incape));
  }
  // When the text must scroll, the vertical scroll bar takes width, so the text is rewrapped
  // narrower and its height measured again, possibly taller.
  if (aratat < necesar) {
    latime -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    necesar = std::max(kTextHeight, EroText->heightForWidth(latime));
  }
  EroText->resize(latime, necesar);
  textDerulat_->setGeometry(8, 56, kTextWidth, aratat);
  // The box is reused, so each new message starts scrolled to the top.
  textDerulat_->verticalScrollBar()->setValue(0);
  // For example, text needing 120 pixels with room to spare gives extra 55: the box becomes 226
  // high and the bottom band moves to y 184.
  const int extra = aratat - kTextHeight;
  setFixedSize(kClientWidth, kClientHeight + extra);
  GradientPanel2->move(0, kClientHeight - kBottomBandHeight + extra);
}

void TErori::applyKind(std::uint8_t kind) {
  const KindLook look = lookOf(kind);
  setWindowTitle(QString::fromLatin1(look.caption));
  Image1->setPixmap(widgets::messageIcon(look.icon, 32));
  for (widgets::TGradientPanel* panel : {GradientPanel1, GradientPanel2}) {
    panel->setColorFrom(look.from);
    panel->setColorTo(look.to);
  }
  // An empty function set through setBeep silences errors.
  if (look.beeps && beep_) beep_();
}

int TErori::placeButtons(std::uint16_t buttons) {
  // Buttons always appear in this left-to-right order, whatever order the flags are given in.
  const std::array<std::pair<QPushButton*, std::uint16_t>, 4> order{
      {{BE1, ButonDa}, {BE2, ButonNu}, {BE3, ButonRenunt}, {BE4, ButonOK}}};
  int shown = 0;
  for (const auto& [b, flag] : order) shown += (buttons & flag) ? 1 : 0;
  // With no flag set, all buttons are hidden and 0 is returned, so Mesaj answers cancel without
  // showing the box.
  if (shown == 0) {
    for (const auto& entry : order) entry.first->hide();
    return 0;
  }
  // Equal gaps across the row: two buttons give (342 - 146) / 3 = 65, placing them at x 65 and
  // 203; four give gap 10, at x 10, 93, 176 and 259.
  const int gap = (kButtonRowWidth - kButtonPitch * shown) / (shown + 1);
  // Converts the button's y from box coordinates to the bottom band's: 138 - 129 = 9.
  const int top = kButtonTop - (kClientHeight - kBottomBandHeight);
  int k = 0;
  for (const auto& [b, flag] : order) {
    b->setVisible(buttons & flag);
    if (!(buttons & flag)) continue;
    ++k;
    b->move(gap * k + (k - 1) * kButtonPitch, top);
    // The first visible button takes focus so that Enter or Space presses it.
    if (k == 1) b->setFocus();
  }
  return shown;
}

int TErori::Pregateste(const QString& title, const QString& text, std::uint16_t buttons,
                       std::uint8_t kind) {
  Label1->setText(title);
  QString shownText = text;
  // Both CR LF and a lone CR (many messages begin with one) break the line.
  shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shownText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  EroText->setText(shownText);
  // fitText measures the label, so it must follow setText.
  fitText();
  applyKind(kind);
  return placeButtons(buttons);
}

int TErori::Mesaj(const QString& title, const QString& text, std::uint16_t buttons,
                  std::uint8_t kind) {
  // Preset so that the empty-button case, and any close that does not set a result, reads as
  // cancel.
  setResult(RezultatRenunt);
  if (Pregateste(title, text, buttons, kind) == 0) return RezultatRenunt;
  // Centred after fitText because the height may have grown with the text.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  return exec();
}

// Esc and the close button otherwise end the dialog with QDialog's rejected code 0 instead of
// cancel.
void TErori::reject() { done(RezultatRenunt); }

MesajeTErori::MesajeTErori() = default;
MesajeTErori::~MesajeTErori() = default;

int MesajeTErori::Mesaj(const QString& titlu, const QString& text, std::uint16_t butoane,
                        std::uint8_t tip) {
  // The box has no parent and lives as long as this object; later messages reuse it.
  if (!erori_) erori_ = std::make_unique<TErori>();
  return erori_->Mesaj(titlu, text, butoane, tip);
}

}  // namespace zav::registry
