// The program's multi-line text box with clipboards that hold no text: a plain text edit of this
// Qt ends the program when asked to paste one.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <functional>

#include "PasteSteps.h"
#include "QtTestApp.h"
#include "ZvTextEdit.h"

using namespace zav::widgets;
using zav::test::PasteByKeys;
using zav::test::PasteByMenu;

namespace {

/// What the clipboard holds when the paste comes.
struct ClipboardCase {
  const char* name;
  std::function<QMimeData*()> data;  // null: the clipboard is cleared
};

QMimeData* withFormat(const char* format, const QByteArray& bytes) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(format), bytes);
  return data;
}

const ClipboardCase kWithoutText[] = {
    {"cleared", nullptr},
    {"no data at all", [] { return new QMimeData; }},
    {"a picture", [] { return withFormat("image/png", QByteArray("\x89PNG\r\n\x1a\n", 8)); }},
    {"bytes of another program", [] { return withFormat("application/x-zav4-test", "abc"); }},
};

void putOnClipboard(const ClipboardCase& c) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (c.data) {
    clipboard->setMimeData(c.data());
  } else {
    clipboard->clear();
  }
}

class ZvTextEditTest : public zav::test::QtFixture {
 protected:
  ZvTextEdit box;
  ZvTextEditTest() {
    box.setPlainText(QStringLiteral("Regim tehnic"));
    box.moveCursor(QTextCursor::End);
    box.show();
  }
};

TEST_F(ZvTextEditTest, PastingWhatHoldsNoTextChangesNothing) {
  for (const ClipboardCase& c : kWithoutText) {
    SCOPED_TRACE(c.name);
    putOnClipboard(c);
    PasteByKeys(&box);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Regim tehnic"));
    // The menu offers no paste for it; nor does a paste from a menu opened on text do harm
    // once the text has gone from the clipboard.
    EXPECT_FALSE(PasteByMenu(&box, [] {}, [] {}));
    EXPECT_TRUE(PasteByMenu(
        &box, [] { QGuiApplication::clipboard()->setText(QStringLiteral("x")); },
        [&c] { putOnClipboard(c); }));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Regim tehnic"));
  }
}

TEST_F(ZvTextEditTest, TextStillPastesByKeysAndByTheMenu) {
  const QString copiat = QString::fromUtf8(" P+2, înălțime 9 m; ş ţ");
  QGuiApplication::clipboard()->setText(copiat);
  PasteByKeys(&box);
  EXPECT_EQ(box.toPlainText(), "Regim tehnic" + copiat);
  EXPECT_TRUE(PasteByMenu(&box, [] {}, [] {}));
  EXPECT_EQ(box.toPlainText(), "Regim tehnic" + copiat + copiat);
}

TEST_F(ZvTextEditTest, TextIsPastedPlainEvenWhenItComesWithFormatting) {
  auto* data = new QMimeData;
  data->setHtml(QStringLiteral("<b>POT</b> 35%"));
  data->setText(QStringLiteral("POT 35%"));
  QGuiApplication::clipboard()->setMimeData(data);
  box.clear();
  PasteByKeys(&box);
  EXPECT_EQ(box.toPlainText(), QStringLiteral("POT 35%"));
}

}  // namespace
