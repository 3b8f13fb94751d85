/*
 * Checks that reporting a problem on a field hidden behind another tab and stack page first brings
 * both to the front. BalonProblema then points a balloon at the field with the fixed title, the
 * message and a 5000 ms duration. ProblemeInregistrate also switches the pages and records the
 * control and its message.
 */
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "../../widgets/QtTestApp.h"
#include "ValidationBalloon.h"

using namespace zav::registry;

namespace {

/// A form with two tabs; the second holds a stack of two pages, the field on the stack's second.
class ValidationBalloonTest : public zav::test::QtFixture {
 protected:
  // The field is on the stack's second page in the second tab, but the first tab and first page
  // start current, so it stays hidden until switched; waiting for exposure gives mapToGlobal real
  // screen positions.
  void SetUp() override {
    zav::test::qtTestApp();
    form.resize(500, 400);
    auto* layout = new QVBoxLayout(&form);
    tabs = new QTabWidget;
    layout->addWidget(tabs);
    tabs->addTab(new QWidget, QStringLiteral("Date"));
    stack = new QStackedWidget;
    tabs->addTab(stack, QStringLiteral("Procedura"));
    stack->addWidget(new QWidget);
    auto* page = new QWidget;
    field = new QLineEdit(page);
    field->setGeometry(20, 20, 120, 22);
    stack->addWidget(page);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  QWidget form;
  QTabWidget* tabs;
  QStackedWidget* stack;
  QLineEdit* field;
};

TEST_F(ValidationBalloonTest, SwitchesToTheFieldsPagesAndPointsAtIt) {
  BalonProblema balon;
  balon.Hint1().AnimationType = zav::widgets::TBalloonAnimationType::batNone;
  balon.ArataProblema(field, QStringLiteral("Completati numele solicitantului."));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(stack->currentIndex(), 1);
  EXPECT_TRUE(field->isVisible());
  auto* balloon = balon.Hint1().lastBalloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(balloon->titleText(), QStringLiteral("Problema !"));
  EXPECT_EQ(balloon->messageText(), QStringLiteral("Completati numele solicitantului."));
  const auto& s = balloon->shape();
  // The tip is the window's corner plus triangle vertex 1 for arrows below 2, else vertex 0; it
  // must land on the field's target point for that same arrow.
  const QPoint tip = s.window.topLeft() + s.triangle.at(s.arrow < 2 ? 1 : 0);
  const auto aim = zav::widgets::BalloonTarget::ofRect(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()));
  EXPECT_EQ(tip, aim.arrowPoints[s.arrow]);
  EXPECT_EQ(balon.Hint1().Duration, 5000);
  balloon->close();
}

TEST_F(ValidationBalloonTest, TheTestBalloonSwitchesAndRecords) {
  ProblemeInregistrate probleme;
  probleme.ArataProblema(field, QStringLiteral("Mesaj"));
  EXPECT_EQ(tabs->currentIndex(), 1);
  ASSERT_EQ(probleme.probleme.size(), 1u);
  EXPECT_EQ(probleme.probleme[0].control, field);
  EXPECT_EQ(probleme.probleme[0].mesaj, QStringLiteral("Mesaj"));
}

}  // namespace
