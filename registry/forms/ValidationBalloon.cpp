/*
 * Switches a form to the page that holds a faulty field and shows the error balloon on that field.
 * It also ties date boxes to the balloon, so each refusal is explained.
 */
#include "ValidationBalloon.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "ZvDateEdit.h"

namespace zav::registry {

namespace {

constexpr int kDuration = 5000;
constexpr unsigned kAnimationSpeed = 50;
constexpr int kBestWidth = 300;
constexpr int kOffset = 10;

/// Shows `page` in the stack that holds it; a tab widget's stack is switched through its tabs.
void bringToFront(QStackedWidget* stack, QWidget* page) {
  // A tab widget's pages sit in its internal stack, and switching through the tab widget keeps the
  // tab bar in step.
  if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
    if (tabs->indexOf(page) >= 0) {
      tabs->setCurrentWidget(page);
      return;
    }
  }
  stack->setCurrentWidget(page);
}

}  // namespace

void ComutaLaPagina(QWidget* control) {
  std::vector<std::pair<QStackedWidget*, QWidget*>> pages;
  // The walk goes from the control outward, so pages holds the innermost stack first. Reversed
  // below, an outer page is shown before the page inside it.
  for (QWidget* child = control; child && child->parentWidget(); child = child->parentWidget()) {
    if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
      pages.emplace_back(stack, child);
  }
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) bringToFront(it->first, it->second);
}

void BalonLaDataGresita(widgets::ZvDateEdit* data, IBalonProblema& balon) {
  // With the date box as context, the connection ends when the box is destroyed. The balloon must
  // live as long as the box.
  QObject::connect(data, &widgets::ZvDateEdit::refused, data,
                   [data, &balon](const QString& problema) { balon.ArataProblema(data, problema); });
}

bool ArataDataGresita(std::initializer_list<widgets::ZvDateEdit*> date, IBalonProblema& balon) {
  for (widgets::ZvDateEdit* data : date) {
    if (data->problem().isEmpty()) continue;
    data->setFocus();
    balon.ArataProblema(data, data->problem());
    return true;
  }
  return false;
}

BalonProblema::BalonProblema() {
  hint1_.Duration = kDuration;
  hint1_.AnimationSpeed = kAnimationSpeed;
}

void BalonProblema::ArataProblema(QWidget* control, const QString& mesaj) {
  ComutaLaPagina(control);
  hint1_.ShowTextHintBalloon(widgets::bmtError, QStringLiteral("Problema !"), mesaj, kBestWidth,
                             kOffset, kOffset, control, 0);
}

}  // namespace zav::registry
