/*
 * Implements the act editor's own controls. MemoText counts each line end as two characters,
 * matching the act's CR LF text, and refuses keys or trims pastes that would pass its limit.
 * ListaBifata lays out its check boxes column by column, and GrupRadio picks a row or a column and
 * reports each newly checked item. TabLaButonulBifat keeps the Tab stop on the checked button
 * after the program changes the check, and GlifLupa paints the magnifier icon. The memo's limit
 * applies only once SeteazaLimita has set a positive value.
 */
#include "ControaleEditorAct.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "LipireTaiata.h"

namespace zav::registry {

// --- MemoText ---

MemoText::MemoText(QWidget* parent) : ZvTextEdit(parent) {
  // With this set, Tab moves the focus instead of inserting a tab character.
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::string MemoText::TextAct() const {
  // Each LF becomes CR LF, so "a\nb" is stored as "a\r\nb".
  return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
}

void MemoText::SeteazaTextAct(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Only a different text is loaded, so showing the same act again leaves the box as the clerk
  // left it.
  if (toPlainText() != t) setPlainText(t);
}

int MemoText::lungimeDupa(const QString& adaugat) const {
  // Each LF counts twice, so "ab\ncd" measures 6, the length of "ab\r\ncd".
  auto lungime = [](const QString& t) { return static_cast<int>(t.size() + t.count(QLatin1Char('\n'))); };
  QString selectat = textCursor().selectedText();
  // Qt's selectedText marks line breaks with U+2029, so they are turned back into LF to be counted
  // as two.
  selectat.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  // Example: the text "abc\nd" measures 6 and the selection "c\n" measures 3; typing "X" over the
  // selection gives 6 - 3 + 1 = 4.
  return lungime(toPlainText()) - lungime(selectat) + lungime(adaugat);
}

void MemoText::keyPressEvent(QKeyEvent* event) {
  const bool linieNoua = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const QString text = linieNoua ? QStringLiteral("\n") : event->text();
  // Enter counts as a line end. Other keys count only if they produce printable text, so arrows
  // and Backspace still work at the limit.
  const bool scrie = linieNoua || (!text.isEmpty() && text[0].isPrint());
  if (limita_ > 0 && scrie && lungimeDupa(text) > limita_) {
    QApplication::beep();
    // The key is accepted and beeped away, so it goes no further.
    event->accept();
    return;
  }
  ZvTextEdit::keyPressEvent(event);
}

void MemoText::insertFromMimeData(const QMimeData* source) {
  if (!canInsertFromMimeData(source)) return;
  QString text = source->text();
  if (limita_ > 0) {
    while (!text.isEmpty() && lungimeDupa(text) > limita_) text.chop(1);
    if (text.size() < source->text().size()) {
      QApplication::beep();
      // The signal is emitted even when nothing was kept; MesajLipireTaiata then says the text did
      // not fit at all.
      emit lipireTaiata(MesajLipireTaiata(static_cast<int>(text.size()), limita_));
    }
  }
  // The trimmed text goes in place of any selection.
  insertPlainText(text);
}

// --- ListaBifata ---

ListaBifata::ListaBifata(const std::vector<std::string>& intrari, int coloane, QWidget* parent)
    : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
  auto* grila = new QGridLayout(this);
  grila->setContentsMargins(6, 4, 6, 4);
  grila->setVerticalSpacing(2);
  const int n = static_cast<int>(intrari.size());
  const int coloaneFolosite = std::max(1, coloane);
  // The row count is n / columns rounded up, and a column count below 1 counts as 1. Example: 7
  // entries in 3 columns give 3 rows.
  const int randuri = (n + coloaneFolosite - 1) / coloaneFolosite;
  for (int i = 0; i < n; ++i) {
    auto* casuta = new QCheckBox(QString::fromStdString(intrari[static_cast<std::size_t>(i)]), this);
    // Entry i goes to row i % rows and column i / rows. With 3 rows, entries 0-2 fill the first
    // column, 3-5 the second and 6 the third.
    grila->addWidget(casuta, i % std::max(1, randuri), i / std::max(1, randuri));
    // A change made by SeteazaBife also toggles the boxes, so it emits schimbat too.
    connect(casuta, &QCheckBox::toggled, this, &ListaBifata::schimbat);
    casute_.push_back(casuta);
  }
}

std::vector<bool> ListaBifata::Bife() const {
  std::vector<bool> bife;
  for (const QCheckBox* c : casute_) bife.push_back(c->isChecked());
  return bife;
}

void ListaBifata::SeteazaBife(const std::vector<bool>& bife) {
  for (std::size_t i = 0; i < casute_.size(); ++i) {
    // Boxes with no matching value in `bife` are unchecked, and extra values are ignored.
    casute_[i]->setChecked(i < bife.size() && bife[i]);
  }
}

// --- GrupRadio ---

GrupRadio::GrupRadio(const QString& titlu, const std::vector<std::string>& intrari, QWidget* parent)
    : QGroupBox(titlu, parent), grup_(new QButtonGroup(this)) {
  bool scurte = true;
  // The length is counted in bytes of the std::string. A single entry over 25 bytes puts the whole
  // group in a column.
  for (const auto& intrare : intrari) scurte = scurte && intrare.size() <= 25;
  // Short items stand in one row, long ones one under the other.
  QBoxLayout* coloana = scurte ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                               : static_cast<QBoxLayout*>(new QVBoxLayout(this));
  for (std::size_t i = 0; i < intrari.size(); ++i) {
    auto* buton = new QRadioButton(QString::fromStdString(intrari[i]), this);
    // Each button's id is its position, so checkedId gives the index directly, or -1 when nothing
    // is checked.
    grup_->addButton(buton, static_cast<int>(i));
    coloana->addWidget(buton);
    butoane_.push_back(buton);
  }
  // The stretch keeps a row of short items packed to the left.
  if (scurte) coloana->addStretch();
  connect(grup_, &QButtonGroup::idToggled, this, [this](int, bool bifat) {
    // Only the newly checked side emits, so moving from one item to another signals once, not
    // twice.
    if (bifat) emit schimbat();
  });
}

int GrupRadio::Index() const { return grup_->checkedId(); }

void GrupRadio::SeteazaIndex(int index) {
  if (index != Index()) {
    if (index < 0 || index >= static_cast<int>(butoane_.size())) {
      // An exclusive group will not let its checked button be unchecked. Exclusivity is therefore
      // lifted while clearing, which happens for -1 or any index out of range.
      grup_->setExclusive(false);
      for (QRadioButton* b : butoane_) b->setChecked(false);
      grup_->setExclusive(true);
    } else {
      butoane_[static_cast<std::size_t>(index)]->setChecked(true);
    }
  }
  // This runs even when the index did not change, so the Tab stops always follow the check.
  TabLaButonulBifat(*grup_);
}

void TabLaButonulBifat(const QButtonGroup& grup) {
  const QAbstractButton* bifat = grup.checkedButton();
  for (QAbstractButton* buton : grup.buttons()) {
    const int politica = buton->focusPolicy();
    const bool oprire = bifat == nullptr || buton == bifat;
    // When nothing is checked, every button keeps a Tab stop; otherwise only the checked one does.
    // The other focus-policy bits (click, wheel) stay as they were.
    buton->setFocusPolicy(static_cast<Qt::FocusPolicy>(oprire ? politica | Qt::TabFocus
                                                              : politica & ~Qt::TabFocus));
  }
}

// --- the magnifier ---

QIcon GlifLupa() {
  QPixmap glif(16, 16);
  glif.fill(Qt::transparent);
  QPainter p(&glif);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(35, 70, 90), 2));
  p.setBrush(Qt::white);
  p.drawEllipse(QRect(1, 1, 10, 10));
  p.drawLine(9, 9, 15, 15);
  // Painting is ended before the pixmap is wrapped, so the icon holds the finished drawing.
  p.end();
  return QIcon(glif);
}

}  // namespace zav::registry
