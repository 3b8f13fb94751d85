// The system clipboard through Qt: a workbook and its text go in together and come back out; a
// copy without a workbook leaves only the text.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "XlsQtClipboard.h"

namespace zav::xls {
namespace {

TEST(XlsQtClipboard, PutsTheWorkbookAndTheTextTogether) {
  TXlsQtClipboard clipboard;
  const std::vector<uint8_t> workbook = {0xD0, 0xCF, 0x11, 0xE0, 0x00, 0xFF};
  clipboard.Put(&workbook, u"a\tb\r\nș\t1\r\n");
  EXPECT_EQ(clipboard.Biff8(), workbook);
  EXPECT_EQ(clipboard.Text(), u"a\tb\r\nș\t1\r\n");
  // Other programs find it under the names they know the format by.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("application/x-openoffice-biff-8;windows_formatname=\"Biff8\""));

  clipboard.Put(nullptr, u"doar text");
  EXPECT_FALSE(clipboard.Biff8().has_value());
  EXPECT_EQ(clipboard.Text(), u"doar text");
}

}  // namespace
}  // namespace zav::xls
