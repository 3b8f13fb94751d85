/*
 * Saves and restores a grid's columns in a shared INI file, in one section per key and section
 * name, as comma-separated values. SaveLayout writes Count, then for column i the entries i,
 * i_Title, i_Data and i_Sort. LoadLayout reads the same entries back in the same token order and
 * rebuilds the column list from scratch. Tokens pass through quoteLayoutToken when written and
 * splitLayoutTokens when read, and fonts with their colours and alignment go through
 * formatLayoutLook and parseLayoutLook.
 */
#include "ZvDBGridLayout.h"

#include "IniFile.h"
#include "RunFolders.h"
#include "TZvDBGrid.h"

namespace zav::widgets {

namespace {

// These are the characters that would end a token or that quoting escapes; a token without any of
// them is written bare.
bool needsQuotes(const QString& token) {
  for (QChar c : token)
    if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\\') ||
        c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      return true;
  return false;
}

// Whitespace around the number is ignored; empty or non-numeric text gives the fallback.
int readInt(const QString& token, int fallback) {
  bool ok = false;
  const int value = token.trimmed().toInt(&ok);
  return ok ? value : fallback;
}

// Packs bold, italic, underline and strike-out as bits 1, 2, 4 and 8, the same bits
// parseLayoutLook reads back.
int styleBits(const QFont& font) {
  return (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) |
         (font.strikeOut() ? 8 : 0);
}

std::string section(const QString& key, const QString& name) {
  return (key + QLatin1Char('\\') + name).toStdString();
}

}  // namespace

QString quoteLayoutToken(const QString& token) {
  if (!needsQuotes(token)) return token;
  QString quoted = QStringLiteral("\"");
  for (QChar c : token) {
    if (c == QLatin1Char('"')) quoted += QStringLiteral("\"\"");
    else if (c == QLatin1Char('\\')) quoted += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\r')) quoted += QStringLiteral("\\r");
    else if (c == QLatin1Char('\n')) quoted += QStringLiteral("\\n");
    else quoted += c;
  }
  return quoted + QLatin1Char('"');
}

// Example: "x,""y""",z splits into the tokens x,"y" and z.
QStringList splitLayoutTokens(const QString& value) {
  QStringList tokens;
  qsizetype i = 0;
  const qsizetype n = value.size();
  // Looping up to i == n makes each comma start a new token: a, gives a and an empty token, and an
  // empty value gives one empty token.
  while (i <= n) {
    QString token;
    if (i < n && value[i] == QLatin1Char('"')) {
      ++i;
      while (i < n) {
        const QChar c = value[i];
        if (c == QLatin1Char('"')) {
          // Inside quotes, a doubled quote is one literal quote and a single quote closes the
          // token.
          if (i + 1 < n && value[i + 1] == QLatin1Char('"')) {
            token += c;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // Only \\, \r and \n are escapes; any other backslash is kept as it stands.
        if (c == QLatin1Char('\\') && i + 1 < n) {
          const QChar next = value[i + 1];
          if (next == QLatin1Char('\\') || next == QLatin1Char('r') || next == QLatin1Char('n')) {
            token += next == QLatin1Char('r') ? QChar(u'\r') : next == QLatin1Char('n') ? QChar(u'\n') : next;
            i += 2;
            continue;
          }
        }
        token += c;
        ++i;
      }
      // Anything between the closing quote and the comma belongs to no token.
      while (i < n && value[i] != QLatin1Char(',')) ++i;
    } else {
      while (i < n && value[i] != QLatin1Char(',')) token += value[i++];
    }
    tokens << token;
    ++i;  // the comma
  }
  return tokens;
}

std::filesystem::path gridLayoutFile() { return os::configFolder() / "GridLayouts.ini"; }

QString formatLayoutLook(const TZvLayoutLook& look) {
  // A font with no point size, such as one sized in pixels, is stored as 9 points.
  const int points = look.font.pointSize() > 0 ? look.font.pointSize() : 9;
  // The second token is always 1; parseLayoutLook skips it.
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
      .arg(quoteLayoutToken(look.font.family()))
      .arg(1)
      .arg(look.fontColor)
      .arg(points)
      .arg(styleBits(look.font))
      .arg(look.color)
      .arg(static_cast<int>(look.alignment));
}

void parseLayoutLook(const QString& value, TZvLayoutLook& look) {
  const QStringList t = splitLayoutTokens(value);
  auto at = [&](int i) { return i < t.size() ? t[i] : QString(); };
  if (!at(0).isEmpty()) look.font.setFamily(at(0));
  if (!at(2).isEmpty()) look.fontColor = static_cast<TColor>(readInt(at(2), static_cast<int>(look.fontColor)));
  if (!at(3).isEmpty()) look.font.setPointSize(std::max(1, readInt(at(3), look.font.pointSize())));
  if (!at(4).isEmpty()) {
    const int bits = readInt(at(4), styleBits(look.font));
    look.font.setBold(bits & 1);
    look.font.setItalic(bits & 2);
    look.font.setUnderline(bits & 4);
    look.font.setStrikeOut(bits & 8);
  }
  if (!at(5).isEmpty()) look.color = static_cast<TColor>(readInt(at(5), static_cast<int>(look.color)));
  if (!at(6).isEmpty()) {
    const int alignment = readInt(at(6), static_cast<int>(look.alignment));
    // Only alignment values 0 to 2 are taken; any other value leaves the alignment as it was.
    if (alignment >= 0 && alignment <= 2) look.alignment = static_cast<TAlignment>(alignment);
  }
}

void TZvDBGrid::SaveLayout(const QString& key, const QString& sectionName) const {
  const std::filesystem::path file = gridLayoutFile();
  // The settings folder is created if needed before the file is modified.
  os::ensureFolder(file.parent_path());
  const std::string where = section(key, sectionName);
  os::modifyIniFile(file, [&](os::IniDocument& doc) {
    auto set = [&](const QString& name, const QString& value) {
      doc.setValue(where, name.toStdString(), value.toStdString());
    };
    set(QStringLiteral("Count"), QString::number(columnCount()));
    // For each column, writes the field name, the signed width (negated when hidden, so 120 hidden
    // is -120), the caption and R when read-only. Then come its title and data looks, and one line
    // of sort, band, editor, footer and tag values.
    for (int i = 0; i < columnCount(); ++i) {
      const TZvDBColumn& col = column(i);
      const QString n = QString::number(i);
      set(n, QStringLiteral("%1,%2,%3,%4")
                 .arg(quoteLayoutToken(col.FieldName()))
                 .arg(col.Visible() ? col.Width() : -col.Width())
                 .arg(quoteLayoutToken(col.Title().Caption))
                 .arg(col.ReadOnly() ? QStringLiteral("R") : QString()));
      set(n + QStringLiteral("_Title"),
          formatLayoutLook({col.titleFont(), col.Title().FontColor, col.Title().Color, col.Title().Alignment}));
      set(n + QStringLiteral("_Data"),
          formatLayoutLook({col.Font(), col.FontColor(), col.Color(), col.Alignment()}));
      set(n + QStringLiteral("_Sort"), QStringLiteral("%1,%2,%3,%4,%5,%6,%7")
                                           .arg(static_cast<int>(col.SortType()))
                                           .arg(quoteLayoutToken(col.SortCaption()))
                                           .arg(col.BandIndex())
                                           .arg(static_cast<int>(col.InplaceEditor()))
                                           .arg(quoteLayoutToken(col.FooterValue().toString()))
                                           .arg(static_cast<int>(col.FooterType()))
                                           .arg(col.Tag()));
    }
  });
}

void TZvDBGrid::LoadLayout(const QString& key, const QString& sectionName) {
  const os::IniDocument doc = os::loadIniFile(gridLayoutFile());
  const std::string where = section(key, sectionName);
  auto get = [&](const QString& name) -> std::optional<QString> {
    const auto value = doc.value(where, name.toStdString());
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
  };
  // A missing, unreadable or zero Count leaves the current columns untouched.
  const int count = readInt(get(QStringLiteral("Count")).value_or(QString()), 0);
  if (count <= 0) return;
  // layoutBusy_ is held true while the columns are rebuilt and then set back to its earlier value,
  // so a load inside another busy span leaves it set.
  const bool wasBusy = layoutBusy_;
  layoutBusy_ = true;
  // The loaded layout replaces every column and gives up the default column set.
  columns_.clear();
  defaultColumns_ = false;
  for (int i = 0; i < count; ++i) {
    const QString n = QString::number(i);
    const QString value = get(n).value_or(QString());
    // A missing or empty column entry is skipped, so the grid can end up with fewer columns than
    // Count.
    if (value.isEmpty()) continue;
    const QStringList t = splitLayoutTokens(value);
    auto at = [&](int k) { return k < t.size() ? t[k] : QString(); };
    TZvDBColumn& col = addColumn(at(0));
    // An unreadable width becomes 64. The sign gives visibility, so 0 reads as a visible column of
    // width 0.
    const int width = readInt(at(1), 64);
    col.width_ = width < 0 ? -width : width;
    col.visible_ = width >= 0;
    col.title_.Caption = at(2);
    col.readOnly_ = at(3).contains(QLatin1Char('R'));
    // The title and data looks start from the column's current values, so a missing entry or an
    // empty token keeps what addColumn gave it.
    if (const auto title = get(n + QStringLiteral("_Title"))) {
      TZvLayoutLook look{col.titleFont(), col.Title().FontColor, col.Title().Color, col.Title().Alignment};
      parseLayoutLook(*title, look);
      col.title_.Font = look.font;
      col.title_.FontColor = look.fontColor;
      col.title_.Color = look.color;
      col.title_.Alignment = look.alignment;
    }
    if (const auto data = get(n + QStringLiteral("_Data"))) {
      TZvLayoutLook look{col.Font(), col.FontColor(), col.Color(), col.Alignment()};
      parseLayoutLook(*data, look);
      col.font_ = look.font;
      col.fontColor_ = look.fontColor;
      col.color_ = look.color;
      col.alignment_ = look.alignment;
    }
    if (const auto sort = get(n + QStringLiteral("_Sort"))) {
      const QStringList s = splitLayoutTokens(*sort);
      auto token = [&](int k) { return k < s.size() ? s[k] : QString(); };
      // Enum tokens are clamped into their ranges, so an out-of-range number becomes the nearest
      // end of the range.
      col.sortType_ = static_cast<TZvSortType>(std::clamp(readInt(token(0), 0), 0, 2));
      col.sortCaption_ = token(1);
      col.bandIndex_ = readInt(token(2), 0);
      col.inplaceEditor_ = static_cast<TZvInplaceEditorType>(std::clamp(readInt(token(3), 0), 0, 5));
      col.footerValue_ = token(4);
      col.footerType_ = static_cast<TZvFooterType>(std::clamp(readInt(token(5), 0), 0, 5));
      col.tag_ = readInt(token(6), 0);
    }
  }
  // Model columns are synced and LayoutChanged is called only once the whole list is built and
  // layoutBusy_ is restored.
  layoutBusy_ = wasBusy;
  syncModelColumns();
  LayoutChanged();
}

}  // namespace zav::widgets
