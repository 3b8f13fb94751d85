#pragma once
// The validation balloon: after a field fails its check, the form's page holding the field comes
// to the front and a balloon titled "Problema !" points at the field with the message. Forms take
// it through IBalonProblema so tests can see what would have been shown.

#include <QPointer>
#include <QString>
#include <initializer_list>
#include <vector>

#include "TZvHintBalloonControl.h"

class QWidget;

namespace zav::widgets {
class ZvDateEdit;
}

namespace zav::registry {

class IBalonProblema {
 public:
  virtual ~IBalonProblema() = default;
  /// Brings the pages holding `control` to the front and points the balloon at it.
  virtual void ArataProblema(QWidget* control, const QString& mesaj) = 0;
};

/// Brings every tab or stacked page that holds `control` to the front, outermost first.
void ComutaLaPagina(QWidget* control);

/// The balloon says why, each time the date box refuses what the clerk did: leaving it while its
/// text names no date, or pasting a text that is not a whole date.
void BalonLaDataGresita(widgets::ZvDateEdit* data, IBalonProblema& balon);
/// Puts the focus on the first of `date` whose text names no date and says why in the balloon;
/// false when every one names a date.
bool ArataDataGresita(std::initializer_list<widgets::ZvDateEdit*> date, IBalonProblema& balon);

/// The program's balloon: 5 seconds, a short blend, the error icon, best width 300.
class BalonProblema : public IBalonProblema {
 public:
  BalonProblema();
  void ArataProblema(QWidget* control, const QString& mesaj) override;
  widgets::TZvHintBalloonControl& Hint1() { return hint1_; }

 private:
  widgets::TZvHintBalloonControl hint1_;
};

/// A balloon for tests: switches the page as the real one does and records what it would show.
class ProblemeInregistrate : public IBalonProblema {
 public:
  struct Problema {
    QPointer<QWidget> control;
    QString mesaj;
  };
  std::vector<Problema> probleme;

  void ArataProblema(QWidget* control, const QString& mesaj) override {
    ComutaLaPagina(control);
    probleme.push_back({control, mesaj});
  }
};

}  // namespace zav::registry
