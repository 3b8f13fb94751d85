// Pasting into every multi-line text of the program under a real X server whose clipboard has no
// owner: the usual state on a clerk's desktop once the program that copied has closed, and the
// state in which a plain text edit of this Qt ends the whole program.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include "FerestreCuText.h"
#include "LipireTaiata.h"
#include "PasteSteps.h"
#include "ValidationBalloon.h"

namespace {

using zav::test::PasteByKeys;
using zav::test::PasteByMenu;

void golesteClipboard() { QGuiApplication::clipboard()->clear(); }

class LipireX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    golesteClipboard();
    const QMimeData* date = QGuiApplication::clipboard()->mimeData();
    ASSERT_FALSE(date != nullptr && date->hasText());
    for (const zav::test::FereastraCuText& f : ferestre.Toate()) f.fereastra->show();
  }
  zav::test::FerestreCuText ferestre;
};

TEST_F(LipireX11Test, PastingFromAClipboardWithoutOwnerChangesNothing) {
  for (const zav::test::FereastraCuText& f : ferestre.Toate()) {
    SCOPED_TRACE(f.nume);
    const QString inainte = f.text->toPlainText();
    PasteByKeys(f.text);
    PasteByMenu(f.text, [] {}, [] {});
    // A menu opened while text was on the clipboard, clicked after its owner went away.
    PasteByMenu(
        f.text, [] { QGuiApplication::clipboard()->setText(QStringLiteral("x")); },
        golesteClipboard);
    EXPECT_EQ(f.text->toPlainText(), inainte);
  }
}

TEST_F(LipireX11Test, TextStillPastesOnceTheClipboardHoldsSome) {
  const QString copiat = QString::fromUtf8(" - înălțime maximă P+2");
  QGuiApplication::clipboard()->setText(copiat);
  for (const zav::test::FereastraCuText& f : ferestre.Toate()) {
    SCOPED_TRACE(f.nume);
    const QString inainte = f.text->toPlainText();
    const QString dupa = f.text->isReadOnly() ? inainte : inainte + copiat;
    f.text->moveCursor(QTextCursor::End);
    PasteByKeys(f.text);
    EXPECT_EQ(f.text->toPlainText(), dupa);
    if (f.text->isReadOnly()) continue;
    EXPECT_TRUE(PasteByMenu(f.text, [] {}, [] {}));
    EXPECT_EQ(f.text->toPlainText(), dupa + copiat);
  }
}

// The middle button pastes the window system's selection: a text longer than the box holds is
// cut at its limit, and the balloon at the box says how much of it was kept.
TEST(LipireX11, TheMiddleButtonsPasteCutAtTheLimitIsSaid) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
  zav::registry::ProblemeInregistrate balon;
  QLineEdit camp;
  camp.setMaxLength(10);
  zav::registry::BalonLaLipireTaiata(&camp, balon);
  camp.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&camp));
  QGuiApplication::clipboard()->setText(QStringLiteral("CI RX 123456 emis 2020"), QClipboard::Selection);
  QTest::mouseClick(&camp, Qt::MiddleButton);
  EXPECT_EQ(camp.text(), QStringLiteral("CI RX 1234"));
  ASSERT_EQ(balon.probleme.size(), 1u);
  EXPECT_EQ(balon.probleme[0].control, &camp);
  EXPECT_EQ(balon.probleme[0].mesaj, zav::registry::MesajLipireTaiata(10, 10));
}

}  // namespace
