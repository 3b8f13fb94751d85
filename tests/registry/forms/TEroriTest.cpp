/*
 * Exercises the TErori message box: Pregateste fits the requested buttons into place, sets the
 * caption, colours and text for the kind, and returns how many buttons it shows. Mesaj then shows
 * the box modally and returns the result of the button pressed. The tests answer that modal call
 * by queueing an action on a zero-delay timer before calling Mesaj. Beeps are counted through a
 * hook set in SetUp rather than sounded. The last test covers MesajeInregistrate, which records
 * each call and answers from a list of replies.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../../widgets/QtTestApp.h"
#include "MesajeInregistrate.h"
#include "TErori.h"
#include "TGradientPanel.h"

using namespace zav::registry;

namespace {

class EroriTest : public zav::test::QtFixture {
 protected:
  void SetUp() override {
    zav::test::qtTestApp();
    // The hook replaces the sound with a counter, so each kind's beeps can be checked.
    box.setBeep([this] { ++beeps; });
  }
  /// Runs Mesaj while `action` answers the shown box.
  int answer(std::uint16_t buttons, std::function<void()> action) {
    // The timer fires inside Mesaj's modal loop, so `action` runs while the box is shown.
    QTimer::singleShot(0, &box, std::move(action));
    return box.Mesaj(QStringLiteral("Titlu"), QStringLiteral("Text"), buttons, TipConfirmare);
  }

  TErori box;
  int beeps = 0;
};

TEST_F(EroriTest, TwoButtonsAreCentredWithEqualGaps) {
  EXPECT_EQ(box.Pregateste(QStringLiteral("T"), QStringLiteral("x"), ButonDa | ButonNu, TipConfirmare), 2);
  // BE1 starts at x 65 and BE2 at x 203. If both are 72 wide like the lone OK button, they sit
  // symmetric about x 170, the centre that OK uses (134 + 72/2).
  EXPECT_EQ(box.BE1->mapTo(&box, QPoint(0, 0)), QPoint(65, 138));
  EXPECT_EQ(box.BE2->mapTo(&box, QPoint(0, 0)), QPoint(203, 138));
  EXPECT_TRUE(box.BE1->isVisibleTo(&box));
  EXPECT_FALSE(box.BE3->isVisibleTo(&box));
  EXPECT_FALSE(box.BE4->isVisibleTo(&box));
  // In Qt the ampersand marks the Alt shortcut letter, D.
  EXPECT_EQ(box.BE1->text(), QStringLiteral("&Da"));
}

TEST_F(EroriTest, OkAloneStandsInTheMiddle) {
  EXPECT_EQ(box.Pregateste(QStringLiteral("T"), QStringLiteral("x"), ButonOK, TipInformatie), 1);
  // A lone OK is placed in BE4, not BE1.
  EXPECT_EQ(box.BE4->mapTo(&box, QPoint(0, 0)), QPoint(134, 138));
  EXPECT_EQ(box.BE4->width(), 72);
}

TEST_F(EroriTest, EachKindHasItsCaptionColoursAndSound) {
  struct Case {
    std::uint8_t kind;
    const char* caption;
    unsigned from, to;
    int beeps;
  };
  // Only kinds 1 and 5 beep, and both take the Eroare caption and colours.
  const Case cases[] = {{0, "Atentie !", 9089463, 2307640, 0}, {2, "Informatie", 16441057, 12255232, 0},
                        {3, "Confirmare", 13869697, 10247990, 0}, {1, "Eroare", 14013951, 255, 1},
                        {5, "Eroare", 14013951, 255, 1}};
  for (const Case& c : cases) {
    beeps = 0;
    box.Pregateste(QStringLiteral("Titlu"), QStringLiteral("Linia 1\r\nLinia 2"), ButonOK, c.kind);
    EXPECT_EQ(box.windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(box.GradientPanel1->ColorFrom(), c.from);
    EXPECT_EQ(box.GradientPanel2->ColorTo(), c.to);
    EXPECT_EQ(beeps, c.beeps) << int(c.kind);
  }
  EXPECT_EQ(box.Label1->text(), QStringLiteral("Titlu"));
  // The CRLF in the text becomes a single line break in the label.
  EXPECT_EQ(box.EroText->text(), QStringLiteral("Linia 1\nLinia 2"));
}

TEST_F(EroriTest, ALoneCarriageReturnBreaksTheLineToo) {
  const std::pair<const char*, const char*> cases[] = {
      {"\rNu pot scrie in /tmp !", "\nNu pot scrie in /tmp !"},
      {"Prin preluarea datelor,\rse sterg datele curente\r\nContinuam?",
       "Prin preluarea datelor,\nse sterg datele curente\nContinuam?"},
      {"\r    ATENTIE!\r\nNu aveti nici o parola!", "\n    ATENTIE!\nNu aveti nici o parola!"}};
  // A lone \r also breaks the line, while \r\n still gives one break and not two.
  for (const auto& [text, shown] : cases) {
    box.Pregateste(QStringLiteral("T"), QString::fromLatin1(text), ButonOK, TipEroare);
    EXPECT_EQ(box.EroText->text(), QString::fromLatin1(shown));
  }
}

TEST_F(EroriTest, NoButtonsAnswersCancelWithoutShowing) {
  // With no buttons asked, Mesaj returns RezultatRenunt at once and never shows the box.
  EXPECT_EQ(box.Mesaj(QStringLiteral("T"), QStringLiteral("x"), 0, TipInformatie), RezultatRenunt);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(EroriTest, TheButtonPressedIsTheResult) {
  EXPECT_EQ(answer(ButonDa | ButonNu, [this] { QTest::mouseClick(box.BE2, Qt::LeftButton); }), RezultatNu);
  EXPECT_EQ(answer(ButonDa | ButonNu, [this] { QTest::mouseClick(box.BE1, Qt::LeftButton); }), RezultatDa);
  EXPECT_EQ(answer(ButonOK | ButonRenunt, [this] { QTest::mouseClick(box.BE4, Qt::LeftButton); }), RezultatOK);
  EXPECT_EQ(answer(ButonOK | ButonRenunt, [this] { QTest::mouseClick(box.BE3, Qt::LeftButton); }), RezultatRenunt);
}

TEST_F(EroriTest, EscapeAnswersCancel) {
  // Escape closes the box with the cancel result.
  EXPECT_EQ(answer(ButonDa | ButonNu, [this] { QTest::keyClick(&box, Qt::Key_Escape); }), RezultatRenunt);
  EXPECT_FALSE(box.isVisible());
}

// Replies come from `raspunsuri` in order. Once they run out, the answer is the first button
// asked: Da for Da|Nu, OK for OK alone, and Renunt when no buttons are asked. Every call is
// recorded in `apeluri`.
TEST(MesajeInregistrateTest, RecordsAndAnswersInOrderThenWithTheFirstButton) {
  MesajeInregistrate mesaje;
  mesaje.raspunsuri = {RezultatNu};
  EXPECT_EQ(mesaje.Mesaj(QStringLiteral("A"), QStringLiteral("a"), ButonDa | ButonNu, TipConfirmare), RezultatNu);
  EXPECT_EQ(mesaje.Mesaj(QStringLiteral("B"), QStringLiteral("b"), ButonDa | ButonNu, TipConfirmare), RezultatDa);
  EXPECT_EQ(mesaje.Mesaj(QStringLiteral("C"), QStringLiteral("c"), ButonOK, TipEroare), RezultatOK);
  EXPECT_EQ(mesaje.Mesaj(QStringLiteral("D"), QStringLiteral("d"), 0, TipEroare), RezultatRenunt);
  ASSERT_EQ(mesaje.apeluri.size(), 4u);
  EXPECT_EQ(mesaje.apeluri[2].titlu, QStringLiteral("C"));
  EXPECT_EQ(mesaje.apeluri[2].tip, TipEroare);
}

}  // namespace
