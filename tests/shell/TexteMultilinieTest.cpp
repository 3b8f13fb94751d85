// Every multi-line text of the program's windows is the program's own text box, which survives a
// paste of a clipboard without text (tests/shell/x11 pastes into each under a real X server).
#include <gtest/gtest.h>

#include "FerestreCuText.h"

namespace {

TEST(TexteMultilinie, EveryMultiLineTextOfTheWindowsIsTheProgramsOwnBox) {
  zav::test::FerestreCuText ferestre;
  for (const zav::test::FereastraCuText& f : ferestre.Toate()) {
    SCOPED_TRACE(f.nume);
    ASSERT_NE(f.text, nullptr);
    const QList<QPlainTextEdit*> texte = f.fereastra->findChildren<QPlainTextEdit*>();
    EXPECT_TRUE(texte.contains(f.text));
    for (QPlainTextEdit* text : texte) {
      EXPECT_NE(qobject_cast<zav::widgets::ZvTextEdit*>(text), nullptr)
          << text->objectName().toStdString();
    }
    EXPECT_TRUE(f.fereastra->findChildren<QTextEdit*>().isEmpty());
  }
}

}  // namespace
