/*
 * Puts a selection on the system clipboard through Qt and reads it back. Put builds a single
 * QMimeData that holds the plain text and, when bytes are given, the BIFF8 workbook under each
 * name in kBiff8Formats. One setMimeData call then replaces whatever the clipboard held before.
 * Biff8 and Text each read the current clipboard contents on their own, and either gives nullopt
 * when its form is absent.
 */
#include "XlsQtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zav::xls {

namespace {

// The registered Windows format "Biff8" as Qt names it, and as LibreOffice offers it on X11.
const QString kBiff8Formats[] = {QStringLiteral("application/x-qt-windows-mime;value=\"Biff8\""),
                                 QStringLiteral("application/x-openoffice-biff-8;windows_formatname=\"Biff8\"")};

}  // namespace

void TXlsQtClipboard::Put(const std::vector<uint8_t>* biff8, const std::u16string& text) {
  auto* data = new QMimeData;
  if (biff8) {
    const QByteArray bytes(reinterpret_cast<const char*>(biff8->data()), static_cast<qsizetype>(biff8->size()));
    // The same bytes are stored under both names, so a reader that looks for either name finds the
    // workbook.
    for (const QString& format : kBiff8Formats) data->setData(format, bytes);
  }
  data->setText(QString::fromStdU16String(text));
  QGuiApplication::clipboard()->setMimeData(data);  // the clipboard takes the data
}

std::optional<std::vector<uint8_t>> TXlsQtClipboard::Biff8() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return std::nullopt;
  // The names are tried in list order, and the first one the clipboard offers wins.
  for (const QString& format : kBiff8Formats) {
    if (!data->hasFormat(format)) continue;
    const QByteArray bytes = data->data(format);
    // A format that is offered but holds no bytes gives an empty vector, not nullopt.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  return std::nullopt;
}

std::optional<std::u16string> TXlsQtClipboard::Text() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  return data->text().toStdU16String();
}

}  // namespace zav::xls
