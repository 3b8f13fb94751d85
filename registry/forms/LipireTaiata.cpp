#include "LipireTaiata.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "ValidationBalloon.h"

namespace zav::registry {

namespace {

/// Watches the ways a text reaches the box and says when it will be cut at the box's limit.
class LipireTaiata : public QObject {
 public:
  /// Watches `camp`; the balloon points at `control`, the box the clerk sees.
  LipireTaiata(QLineEdit* camp, QWidget* control, IBalonProblema& balon)
      : QObject(camp), camp_(camp), control_(control), balon_(balon) {}

  bool eventFilter(QObject* obiect, QEvent* event) override {
    // Only the events that paste touch the box: the others come also while it is destroyed.
    const QEvent::Type tip = event->type();
    const bool lipire = tip == QEvent::KeyPress || tip == QEvent::MouseButtonRelease ||
                        tip == QEvent::Drop || tip == QEvent::ContextMenu;
    // An editable box passes on its keys only; the mouse and drops reach its text itself.
    if (!lipire || (obiect != camp_ && tip != QEvent::KeyPress) || camp_->isReadOnly()) return false;
    switch (tip) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
          laLipire(QGuiApplication::clipboard()->text(), camp_->selectedText().size());
        }
        return false;
      case QEvent::MouseButtonRelease:
        // The middle button pastes the window system's selection, in place of no selection.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
          laLipire(QGuiApplication::clipboard()->text(QClipboard::Selection), 0);
        }
        return false;
      case QEvent::Drop: {
        const auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() != camp_ && drop->mimeData()->hasText()) laLipire(drop->mimeData()->text(), 0);
        return false;
      }
      case QEvent::ContextMenu:
        arataMeniu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default:
        return false;
    }
  }

 private:
  /// `lipit` goes in place of `inlocuite` characters of the box's text. Blanks and line breaks at
  /// its end (a spreadsheet's cell ends in one) are no loss.
  void laLipire(const QString& lipit, qsizetype inlocuite) {
    const int loc = std::max(0, camp_->maxLength() - static_cast<int>(camp_->text().size() - inlocuite));
    qsizetype util = lipit.size();
    while (util > 0 && lipit[util - 1].isSpace()) --util;
    if (util > loc) balon_.ArataProblema(control_, MesajLipireTaiata(loc, camp_->maxLength()));
  }

  /// The box's own menu, whose Paste says first when the text will be cut.
  void arataMeniu(const QPoint& unde) {
    QMenu* meniu = camp_->createStandardContextMenu();
    for (QAction* actiune : meniu->actions()) {
      // Qt connects the entry to the box's paste() by name.
      const bool lipire = QObject::disconnect(actiune, SIGNAL(triggered()), camp_, SLOT(paste())) ||
                          QObject::disconnect(actiune, &QAction::triggered, camp_, &QLineEdit::paste);
      if (!lipire) continue;
      QObject::connect(actiune, &QAction::triggered, camp_, [this] {
        laLipire(QGuiApplication::clipboard()->text(), camp_->selectedText().size());
        camp_->paste();
      });
    }
    meniu->setAttribute(Qt::WA_DeleteOnClose);
    meniu->popup(unde);
  }

  QLineEdit* camp_;
  QWidget* control_;
  IBalonProblema& balon_;
};

}  // namespace

QString MesajLipireTaiata(int pastrate, int limita) {
  if (pastrate <= 0) {
    return QStringLiteral("Textul lipit nu a incaput: aici se scriu cel mult %1 caractere.").arg(limita);
  }
  return QStringLiteral("Din textul lipit au incaput numai primele %1 caractere; aici se scriu cel mult %2.")
      .arg(pastrate)
      .arg(limita);
}

void BalonLaLipireTaiata(QLineEdit* camp, IBalonProblema& balon) {
  camp->installEventFilter(new LipireTaiata(camp, camp, balon));
}

void BalonLaLipireTaiata(QComboBox* caseta, IBalonProblema& balon) {
  if (!caseta->lineEdit()) return;
  auto* filtru = new LipireTaiata(caseta->lineEdit(), caseta, balon);
  caseta->lineEdit()->installEventFilter(filtru);
  // The box hands its keys to its text without the text's filters seeing them.
  caseta->installEventFilter(filtru);
}

}  // namespace zav::registry
