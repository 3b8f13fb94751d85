// Copying values between the act editor's widgets and EditorAct's state, kind by kind.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

#include "ControaleEditorAct.h"
#include "TAddAct.h"
#include "ZvDateEdit.h"

namespace zav::registry {

namespace {

QDate qData(const db::Date& d) {
  return d.isValid() ? QDate(d.year, d.month, d.day) : QDate::currentDate();
}
db::Date dataDb(const QDate& d) { return {d.year(), d.month(), d.day()}; }

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

void arataAlegeri(QComboBox* combo, const std::vector<std::string>& alegeri) {
  bool la = combo->count() == static_cast<int>(alegeri.size());
  for (int i = 0; la && i < combo->count(); ++i) la = combo->itemText(i) == q(alegeri[static_cast<std::size_t>(i)]);
  if (la) return;
  const QString text = combo->isEditable() ? combo->currentText() : QString();
  combo->clear();
  for (const auto& a : alegeri) combo->addItem(q(a));
  if (combo->isEditable()) combo->setEditText(text);
}

// A field shows a stored text the way it writes texts: a numeric box writes "250,50" as
// "250.50", a memo ends its lines its own way. What it showed is kept beside it, and as long as
// it still shows that, the state keeps the text it was given, so that an unchanged save writes
// the act's text back byte for byte.
constexpr const char* kTextDat = "zavTextDat";
constexpr const char* kTextAratat = "zavTextAratat";

void tineMinte(QWidget* w, const std::string& dat, const QString& aratat) {
  w->setProperty(kTextDat, q(dat));
  w->setProperty(kTextAratat, aratat);
}

/// The field's text for the state: the text it was given while it still shows it as it did.
std::string textCamp(const QWidget* w, const std::string& stare, const QString& aratat,
                     std::string citit) {
  if (w->property(kTextDat).toString() == q(stare) && w->property(kTextAratat).toString() == aratat) {
    return stare;
  }
  return citit;
}

std::string textEdit(const QLineEdit* edit, const std::string& stare) {
  return textCamp(edit, stare, edit->text(), s(edit->text()));
}

/// Shows the text whole: the box's limit stops what the operator types, but a longer text the
/// act already holds (written before the limit, or by another program) stays as it is, so that an
/// unchanged save keeps it. A box without a limit takes what the line edit can hold.
void arataText(QLineEdit* edit, int limita, const std::string& text) {
  constexpr int kFaraLimita = 32767;
  const QString t = q(text);
  edit->setMaxLength(limita > 0 ? std::max(limita, static_cast<int>(t.size())) : kFaraLimita);
  if (edit->text() != t) edit->setText(t);
  tineMinte(edit, text, edit->text());
}

void arataRadio(QRadioButton* radio, bool bifat) {
  QButtonGroup* grup = radio->group();
  if (radio->isChecked() != bifat) {
    if (!bifat && grup) grup->setExclusive(false);
    radio->setChecked(bifat);
    if (!bifat && grup) grup->setExclusive(true);
  }
  if (grup) TabLaButonulBifat(*grup);
}

/// One control's value, from its widget.
void citeste(const DescriereControl& d, QWidget* w, ValoareControl& v) {
  switch (d.tip) {
    case TipControl::Edit:
    case TipControl::Numeric:
    case TipControl::Cod: v.text = textEdit(static_cast<QLineEdit*>(w), v.text); break;
    case TipControl::Combo: v.text = textEdit(static_cast<QComboBox*>(w)->lineEdit(), v.text); break;
    case TipControl::Lista: v.index = static_cast<QComboBox*>(w)->currentIndex(); break;
    case TipControl::Memo: {
      auto* memo = static_cast<MemoText*>(w);
      v.text = textCamp(memo, v.text, memo->toPlainText(), memo->TextAct());
      break;
    }
    case TipControl::Bifa:
    case TipControl::Radio: v.bifat = static_cast<QAbstractButton*>(w)->isChecked(); break;
    case TipControl::GrupRadio: v.index = static_cast<GrupRadio*>(w)->Index(); break;
    case TipControl::ListaBife: v.bife = static_cast<ListaBifata*>(w)->Bife(); break;
    case TipControl::DataOptionala:
    case TipControl::DataFixa: {
      const auto* data = static_cast<widgets::ZvDateEdit*>(w);
      v.bifat = !data->isBlank();
      v.data = dataDb(data->date());
      break;
    }
    case TipControl::Lupa: break;
  }
}

/// A date shows the state's date. After an event of the operator it is shown again only when the
/// state holds another date than the box: a text the box keeps because it names no date stays
/// until the operator mends it. A preparation shows every date anew.
void arataData(widgets::ZvDateEdit* data, const DescriereControl& d, const ValoareControl& v,
               bool pregatire) {
  const bool blanc = d.tip == TipControl::DataOptionala && !v.bifat;
  const QDate zi = qData(v.data);
  if (!pregatire && data->date() == zi && data->isBlank() == blanc) return;
  data->setDate(zi);
  data->setBlank(blanc);
}

/// One control's value and state, into its widget; `limita` is what its box takes for the act,
/// `pregatire` is set when the editor was prepared.
void arata(const DescriereControl& d, QWidget* w, const ValoareControl& v, int limita,
           bool pregatire) {
  switch (d.tip) {
    case TipControl::Edit:
    case TipControl::Numeric:
    case TipControl::Cod: {
      auto* edit = static_cast<QLineEdit*>(w);
      arataText(edit, limita, v.text);
      edit->setReadOnly(v.doarCitire);
      break;
    }
    case TipControl::Combo: {
      auto* combo = static_cast<QComboBox*>(w);
      arataAlegeri(combo, v.alegeri);
      arataText(combo->lineEdit(), limita, v.text);
      break;
    }
    case TipControl::Lista: {
      auto* combo = static_cast<QComboBox*>(w);
      arataAlegeri(combo, v.alegeri);
      combo->setCurrentIndex(v.index < combo->count() ? v.index : -1);
      break;
    }
    case TipControl::Memo: {
      auto* memo = static_cast<MemoText*>(w);
      memo->SeteazaLimita(limita);
      memo->SeteazaTextAct(v.text);
      tineMinte(memo, v.text, memo->toPlainText());
      break;
    }
    case TipControl::Bifa: static_cast<QCheckBox*>(w)->setChecked(v.bifat); break;
    case TipControl::Radio: arataRadio(static_cast<QRadioButton*>(w), v.bifat); break;
    case TipControl::GrupRadio: static_cast<GrupRadio*>(w)->SeteazaIndex(v.index); break;
    case TipControl::ListaBife: static_cast<ListaBifata*>(w)->SeteazaBife(v.bife); break;
    case TipControl::DataOptionala:
    case TipControl::DataFixa: arataData(static_cast<widgets::ZvDateEdit*>(w), d, v, pregatire); break;
    case TipControl::Lupa: break;
  }
  w->setEnabled(v.activ && !v.nesalvat);
  w->setHidden(!v.vizibil);
}

}  // namespace

void TAddAct::citesteControalele() {
  const auto tabel = ControaleAct();
  StareEditorAct& stare = editor_.Stare();
  for (std::size_t i = 0; i < tabel.size(); ++i) citeste(tabel[i], controale_[i], stare.controale[i]);
  if (QWidget* curenta = PageControl1->currentWidget()) {
    stare.paginaActiva = s(curenta->objectName());
  }
}

void TAddAct::arataStarea(bool pregatire) {
  const bool inainte = arata_;
  arata_ = true;
  const auto tabel = ControaleAct();
  const StareEditorAct& stare = editor_.Stare();
  for (std::size_t i = 0; i < tabel.size(); ++i) {
    const QSignalBlocker blocat(controale_[i]);
    arata(tabel[i], controale_[i], stare.controale[i], LimitaCaseta(tabel[i], stare), pregatire);
    if (etichete_[i]) etichete_[i]->setHidden(!stare.controale[i].vizibil);
  }
  NumeAct->setText(q(stare.NumeAct));
  const auto pagini = PaginiAct();
  for (std::size_t i = 0; i < pagini.size(); ++i) {
    const int index = PageControl1->indexOf(Pagina(pagini[i].nume));
    PageControl1->setTabVisible(index, stare.paginiVizibile[i]);
    if (pagini[i].nume == "InvestitieTab") PageControl1->setTabText(index, q(stare.titluInvestitie));
  }
  if (QWidget* activa = Pagina(stare.paginaActiva); activa && stare.PaginaVizibila(stare.paginaActiva)) {
    PageControl1->setCurrentWidget(activa);
  }
  arata_ = inainte;
}

}  // namespace zav::registry
