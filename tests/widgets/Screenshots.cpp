// Writes a picture of each component into the folder given as the argument, for a person to look
// at. Run under a display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "TErori.h"
#include "TGradientPanel.h"
#include "TNumericF.h"
#include "TZvHintBalloonControl.h"
#include "TZvProgressBar.h"
#include "TZvSpeedButton.h"
#include "ValidationBalloon.h"
#include "WidgetIcons.h"

using namespace zav::widgets;

namespace {

// Folder every picture is written to; main sets it before any drawing function runs, and save and
// balloons join it with a "/" and the file name.
QString outDir;

// Grabs the widget with its children and writes it as <outDir>/<name>.png.
void save(QWidget* w, const QString& name) {
  w->grab().save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void progressBars() {
  QWidget form;
  form.resize(340, 200);
  form.setStyleSheet(QStringLiteral("background: #d4d0c8"));
  int y = 10;
  // Each bar goes 30 pixels below the previous one because y is captured by reference; the shared
  // cylinder settings come first so configure can override them, as the flat and inverted bars do
  // with BarKind and BlockSize.
  auto add = [&](auto configure) {
    auto* bar = new TZvProgressBar(&form);
    bar->setGeometry(10, y, 320, 18);
    y += 30;
    bar->setBarKind(TBarKind::bkCylinder);
    bar->setBackgroundColor(clSilver);
    bar->setBarColor(clLime);
    bar->setShowInactivePos(true);
    bar->setInactivePosColor(15395562);
    bar->setShapeColor(clWhite);
    bar->setBlockSize(4);
    bar->setSpaceSize(1);
    configure(bar);
  };
  add([](TZvProgressBar* b) { b->setPosition(40); });
  add([](TZvProgressBar* b) { b->setPosition(1); });
  add([](TZvProgressBar* b) { b->setPosition(150); });
  add([](TZvProgressBar* b) { b->setBarLook(TBarLook::blGlass); b->setStartColor(0x0000FF); b->setFinalColor(0xFF0000); b->setPosition(70); });
  add([](TZvProgressBar* b) { b->setBarKind(TBarKind::bkFlat); b->setBlockSize(0); b->setAutoCaption(true); b->setShowPosAsPct(true); b->setCaptionAlign(TCaptionAlign::Center); b->setPosition(55); });
  add([](TZvProgressBar* b) { b->setBarKind(TBarKind::bkCylinder); b->setInvertInactPos(true); b->setBlockSize(0); b->setPosition(30); });
  form.show();
  save(&form, QStringLiteral("progress"));
}

// One panel per direction 0 to 15 in a 4 by 4 grid of 110-pixel columns and 80-pixel rows with a
// 10-pixel margin: d = 6 falls in column 2, row 1, at (230, 90).
void gradients() {
  QWidget form;
  form.resize(4 * 110 + 10, 4 * 80 + 10);
  for (int d = 0; d < 16; ++d) {
    auto* g = new TGradientPanel(&form);
    g->setGeometry(10 + (d % 4) * 110, 10 + (d / 4) * 80, 100, 70);
    g->setColorFrom(16441057);
    g->setColorTo(12255232);
    g->setDirection(static_cast<TGradientDirection>(d));
  }
  // A panel of zero size is added too; it takes no room in the picture.
  auto* bar = new TGradientPanel(&form);
  bar->setGeometry(0, 0, 0, 0);
  form.show();
  save(&form, QStringLiteral("gradients"));
}

// Three rows on one form: five tall glyph-on-top buttons, six buttons for the colour schemes, and
// one each of the old style, the shape style and a disabled button.
void buttons() {
  QWidget form;
  form.resize(520, 200);
  // The glyph is filled with magenta and the information icon drawn over it, so whatever the icon
  // leaves transparent stays magenta.
  QPixmap glyph(32, 32);
  glyph.fill(QColor(0xFF, 0x00, 0xFF));
  {
    QPainter p(&glyph);
    p.drawPixmap(0, 0, messageIcon(IconKind::Information, 32));
  }
  QMenu* menu = new QMenu(&form);
  const char* captions[] = {"Iesire", "Administrare", "Dosare", "Rapoarte", "Utilitare"};
  for (int i = 0; i < 5; ++i) {
    auto* b = new TZvSpeedButton(&form);
    b->setGeometry(10 + i * 80, 10, 80, 76);
    b->setCaption(QString::fromLatin1(captions[i]));
    b->setLayout(TButtonLayout::blGlyphTop);
    b->setStyle(TButtonStyle::bsModern);
    b->setSlowDecease(true);
    b->setWordWrap(true);
    b->setColor(10938044);
    b->setColorWhenDown(11326906);
    b->setHotTrackColor(12516064);
    b->setShadowColor(16384);
    b->setFontColor(4864045);
    b->setHotTrackFontColor(clYellow);
    b->setUseHotTrackFont(true);
    b->setGlyph(glyph);
    // Buttons 3 and 4 carry the shared menu; button 1 is drawn pressed.
    if (i >= 3) b->setPopupMenu(menu);
    if (i == 1) b->setDown(true);
  }
  const TButtonColorStyle schemes[] = {TButtonColorStyle::lcsGold, TButtonColorStyle::lcsChrome,
                                       TButtonColorStyle::lcsUltraFlatXP, TButtonColorStyle::lcsAqua,
                                       TButtonColorStyle::lcsQuicken, TButtonColorStyle::lcsDefault};
  for (int i = 0; i < 6; ++i) {
    auto* b = new TZvSpeedButton(&form);
    // Steps of 84 for 80-pixel buttons leave 4-pixel gaps; the sixth ends at x 509, inside the
    // 520-wide form.
    b->setGeometry(10 + i * 84, 100, 80, 26);
    b->setColorStyle(schemes[i]);
    b->setCaption(QStringLiteral("&Buton %1").arg(i + 1));
    if (i == 2) b->setDown(true);
  }
  auto* old = new TZvSpeedButton(&form);
  old->setGeometry(10, 140, 100, 26);
  old->setStyle(TButtonStyle::bsOld);
  old->setCaption(QStringLiteral("Old"));
  auto* shape = new TZvSpeedButton(&form);
  shape->setGeometry(120, 140, 100, 26);
  shape->setStyle(TButtonStyle::bsShape);
  shape->setColor(0x80C0FF);
  shape->setCaption(QStringLiteral("Shape"));
  auto* disabled = new TZvSpeedButton(&form);
  disabled->setGeometry(230, 140, 100, 26);
  disabled->setCaption(QStringLiteral("Dezactivat"));
  disabled->setEnabled(false);
  form.show();
  save(&form, QStringLiteral("buttons"));
}

void numeric() {
  QWidget form;
  form.resize(220, 40);
  auto* n = new TNumericF(&form);
  n->setGeometry(10, 8, 200, 24);
  n->setMaskInt(9);
  n->setMaskZec(2);
  n->setText(QStringLiteral("1234.56"));
  form.show();
  save(&form, QStringLiteral("numeric"));
}

void messageBoxes() {
  // Five boxes with the same title and text, each with its own pair of kind and button values,
  // saved as mesaj0 to mesaj4.
  const std::pair<std::uint8_t, std::uint16_t> kinds[] = {{0, 4}, {1, 4}, {2, 4}, {3, 3}, {3, 15}};
  int i = 0;
  for (const auto& [kind, buttons] : kinds) {
    zav::registry::TErori box;
    // An empty beep, so preparing the boxes makes no sound.
    box.setBeep([] {});
    box.Pregateste(QStringLiteral("Eroare la salvarea actului"),
                   QStringLiteral("Numarul actului exista deja pentru anul 2026.\r\nAlegeti alt numar."),
                   buttons, kind);
    box.show();
    save(&box, QStringLiteral("mesaj%1").arg(i++));
  }
}

// A form covering the screen less 20 pixels on each side, with three edits in the middle, near the
// bottom-right corner and at the top left, each given a balloon.
void balloons() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen->geometry();
  QWidget form;
  form.setGeometry(area.adjusted(20, 20, -20, -20));
  auto* edit = new QLineEdit(&form);
  edit->setGeometry(300, 300, 160, 22);
  auto* corner = new QLineEdit(&form);
  corner->setGeometry(form.width() - 150, form.height() - 40, 120, 22);
  auto* topLeft = new QLineEdit(&form);
  topLeft->setGeometry(10, 10, 120, 22);
  form.show();
  // Lets the form be shown before the balloons are placed against its edits.
  QCoreApplication::processEvents();
  TZvHintBalloonControl hints;
  // No animation, so each balloon has its final look when grabbed.
  hints.AnimationType = TBalloonAnimationType::batNone;
  hints.Duration = 0;
  hints.ShowTextHintBalloon(1, QStringLiteral("Problema !"),
                            QStringLiteral("Completati numele solicitantului."), 300, 0, 0, edit, 0);
  hints.ShowTextHintBalloon(0, QStringLiteral("Informatie"),
                            QStringLiteral("Un text mai lung, care trebuie impartit pe mai multe randuri "
                                           "pentru ca balonul sa nu depaseasca latimea cea mai buna."),
                            300, 0, 0, corner, 0);
  hints.ShowTextHintBalloon(2, QStringLiteral("Atentie"), QStringLiteral("Sub si la dreapta."), 300, 0, 0,
                            topLeft, 0);
  QCoreApplication::processEvents();
  // The balloons are separate windows: compose the screen from the form and each balloon.
  QPixmap shot(area.size());
  shot.fill(Qt::darkGray);
  QPainter p(&shot);
  // Widget positions are screen coordinates, so the screen's top left is subtracted to place the
  // form in the picture.
  p.drawPixmap(form.geometry().topLeft() - area.topLeft(), form.grab());
  // Only visible balloon windows are drawn, each clipped to its mask so the picture shows its
  // shape and not its whole rectangle.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* b = qobject_cast<TZvHintBalloon*>(w);
    if (!b || !b->isVisible()) continue;
    p.save();
    p.translate(b->geometry().topLeft() - area.topLeft());
    p.setClipRegion(b->mask());
    p.drawPixmap(0, 0, b->grab());
    p.restore();
  }
  p.end();
  shot.save(outDir + QStringLiteral("/balloons.png"));
}

}  // namespace

// Each function builds and destroys its own form in turn; mkpath also creates missing parent
// folders, and main returns without entering the event loop.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  QDir().mkpath(outDir);
  progressBars();
  gradients();
  buttons();
  numeric();
  messageBoxes();
  balloons();
  return 0;
}
