// Making the act editor's widgets from the control table and placing them on their pages: two
// label-and-field pairs a row, long fields, memos and lists across the row, a heading before each
// section, a button that offers earlier texts under its memo's label and a date beside the field
// it belongs to. Every page scrolls when its controls do not fit.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "AlegereIstoric.h"
#include "CampuriText.h"
#include "ControaleEditorAct.h"
#include "ListWheel.h"
#include "TAddAct.h"
#include "TNumericF.h"
#include "ZvDateEdit.h"

namespace zav::registry {

namespace {

constexpr int kLatimeEticheta = 190;

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<std::string> intrari(std::span<const std::string_view> alegeri) {
  return {alegeri.begin(), alegeri.end()};
}

QComboBox* comboCuText(QWidget* parinte, bool editabil) {
  auto* combo = new QComboBox(parinte);
  combo->setEditable(editabil);
  if (editabil) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    EnterTreceDinCaseta(combo);
    new AlegereIstoric(combo);
  }
  // Long earlier values must not widen the page; the drop-down shows them whole.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(16);
  combo->view()->setTextElideMode(Qt::ElideNone);
  widgets::wheelOnlyWhenFocused(combo);
  return combo;
}

bool areEticheta(const DescriereControl& d) {
  switch (d.tip) {
    case TipControl::Bifa:
    case TipControl::Radio:
    case TipControl::GrupRadio:
    case TipControl::Lupa: return false;
    default: return !d.eticheta.empty();
  }
}

/// A field across the row: memos, check lists, long texts and lists with long entries.
bool peTotRandul(const DescriereControl& d) {
  switch (d.tip) {
    case TipControl::Memo:
    case TipControl::ListaBife:
    case TipControl::GrupRadio: return true;
    case TipControl::Bifa:
    case TipControl::Radio: return d.eticheta.size() > 40;
    case TipControl::Edit:
    case TipControl::Combo: return d.limita >= 80 || (d.limita == 0 && d.eticheta.size() > 45);
    case TipControl::Lista:
      if (d.alegeri.empty()) return true;  // filled per act: the act lists
      for (auto intrare : d.alegeri) {
        if (intrare.size() > 30) return true;
      }
      return false;
    default: return false;
  }
}

/// Places one page's controls on a grid of four columns: label, field, label, field.
class AsezarePagina {
 public:
  AsezarePagina(QWidget* gazda, QGridLayout* grila) : gazda_(gazda), grila_(grila) {
    grila_->setColumnStretch(1, 1);
    grila_->setColumnStretch(3, 1);
    grila_->setColumnMinimumWidth(0, kLatimeEticheta - 40);
    grila_->setColumnMinimumWidth(2, kLatimeEticheta - 40);
  }

  void Titlu(std::string_view text) {
    randNou();
    auto* titlu = new QLabel(q(text), gazda_);
    QFont gros = titlu->font();
    gros.setBold(true);
    titlu->setFont(gros);
    grila_->addWidget(titlu, rand_++, 0, 1, 4);
  }

  /// Across the whole row, without a label (a check box, a framed group, a row of buttons).
  void Intreg(QWidget* w) {
    randNou();
    grila_->addWidget(w, rand_++, 0, 1, 4);
  }
  void Intreg(QLayout* l) {
    randNou();
    grila_->addLayout(l, rand_++, 0, 1, 4);
  }

  /// A label (with what stands under it) and a field across the rest of the row.
  void Lat(QLayout* eticheta, QWidget* camp, bool seIntinde) {
    randNou();
    grila_->addLayout(eticheta, rand_, 0);
    grila_->addWidget(camp, rand_, 1, 1, 3);
    if (seIntinde) {
      grila_->setRowStretch(rand_, 1);
      intins_ = true;
    }
    ++rand_;
  }

  /// Half a row: a label and a field, or a field across both columns of the half.
  void Jumatate(QLabel* eticheta, QWidget* camp) {
    const int coloana = jumatate_ * 2;
    if (eticheta) {
      grila_->addWidget(eticheta, rand_, coloana);
      grila_->addWidget(camp, rand_, coloana + 1);
    } else {
      grila_->addWidget(camp, rand_, coloana, 1, 2);
    }
    jumatate_ = 1 - jumatate_;
    if (jumatate_ == 0) ++rand_;
  }

  void randNou() {
    if (jumatate_ != 0) {
      ++rand_;
      jumatate_ = 0;
    }
  }

  void Termina() {
    randNou();
    if (!intins_) grila_->setRowStretch(rand_, 1);
  }

 private:
  QWidget* gazda_;
  QGridLayout* grila_;
  int rand_ = 0;
  int jumatate_ = 0;
  bool intins_ = false;
};

}  // namespace

QWidget* CreeazaControlAct(const DescriereControl& d, QWidget* parinte) {
  QWidget* w = nullptr;
  const int limita = LimitaControl(d);
  switch (d.tip) {
    case TipControl::Edit: {
      auto* e = new QLineEdit(parinte);
      if (limita > 0) e->setMaxLength(limita);
      TextPeOLinie(e);
      w = e;
      break;
    }
    case TipControl::Numeric:
    case TipControl::Cod: {
      auto* n = new widgets::TNumericF(parinte);
      n->setMaskInt(d.limita);
      n->setMaskZec(d.zecimale);
      n->setKeepLeadingZeros(d.tip == TipControl::Cod);
      n->setMaxLength(limita);
      w = n;
      break;
    }
    case TipControl::Combo: {
      auto* c = comboCuText(parinte, true);
      if (limita > 0) c->lineEdit()->setMaxLength(limita);
      TextPeOLinie(c->lineEdit());
      w = c;
      break;
    }
    case TipControl::Lista: w = comboCuText(parinte, false); break;
    case TipControl::Memo: {
      auto* m = new MemoText(parinte);
      m->SeteazaLimita(limita);
      m->setMinimumHeight(58);
      // A certificate's regime text may run long and takes the room left; the other memos stay
      // short.
      if (d.grup != Grup::RegimCertificat) m->setMaximumHeight(90);
      w = m;
      break;
    }
    case TipControl::Bifa: w = new QCheckBox(q(d.eticheta), parinte); break;
    case TipControl::Radio: w = new QRadioButton(q(d.eticheta), parinte); break;
    case TipControl::GrupRadio: w = new GrupRadio(q(d.eticheta), intrari(d.alegeri), parinte); break;
    case TipControl::ListaBife: w = new ListaBifata(intrari(d.alegeri), d.zecimale, parinte); break;
    case TipControl::DataOptionala:
    case TipControl::DataFixa: {
      auto* data = new widgets::ZvDateEdit(parinte);
      data->setOptional(d.tip == TipControl::DataOptionala);
      w = data;
      break;
    }
    case TipControl::Lupa: {
      auto* b = new QToolButton(parinte);
      b->setIcon(GlifLupa());
      b->setToolTip(q(d.eticheta));
      b->setAutoRaise(true);
      b->setFocusPolicy(Qt::StrongFocus);
      w = b;
      break;
    }
  }
  w->setObjectName(q(d.nume));
  return w;
}

QWidget* TAddAct::construiestePagina(const DescrierePagina& pagina) {
  auto* pag = new QWidget;
  pag->setObjectName(q(pagina.nume));
  pagini_.emplace(std::string(pagina.nume), pag);
  auto* exterior = new QVBoxLayout(pag);
  exterior->setContentsMargins(0, 0, 0, 0);
  auto* derulare = new QScrollArea(pag);
  derulare->setWidgetResizable(true);
  derulare->setFrameShape(QFrame::NoFrame);
  derulari_.emplace(std::string(pagina.nume), derulare);
  exterior->addWidget(derulare);
  auto* continut = new QWidget;
  derulare->setWidget(continut);
  auto* vertical = new QVBoxLayout(continut);
  QWidget* gazda = continut;
  auto* grila = new QGridLayout;
  if (pagina.chenar.empty()) {
    vertical->addLayout(grila);
  } else {
    auto* chenar = new QGroupBox(q(pagina.chenar), continut);
    chenar->setLayout(grila);
    vertical->addWidget(chenar);
    gazda = chenar;
  }
  AsezarePagina asezare(gazda, grila);

  const auto tabel = ControaleAct();
  auto creeaza = [&](std::size_t i) {
    controale_[i] = CreeazaControlAct(tabel[i], gazda);
    return controale_[i];
  };
  auto eticheta = [&](std::size_t i) -> QLabel* {
    if (!areEticheta(tabel[i])) return nullptr;
    auto* e = new QLabel(q(tabel[i].eticheta), gazda);
    e->setObjectName(QStringLiteral("Lbl") + q(tabel[i].nume));
    e->setWordWrap(true);
    e->setMaximumWidth(kLatimeEticheta);
    e->setBuddy(controale_[i]);
    etichete_[i] = e;
    return e;
  };
  /// The control that stands beside this one (a button under its label, a date beside it).
  auto insotitor = [&](std::size_t i) -> std::size_t {
    for (std::size_t j = i + 1; j < tabel.size() && tabel[j].pagina == pagina.nume; ++j) {
      if (tabel[j].alaturi == tabel[i].nume) return j;
    }
    return tabel.size();
  };
  TipControl precedent = TipControl::Lupa;

  for (std::size_t i = 0; i < tabel.size(); ++i) {
    const DescriereControl& d = tabel[i];
    if (d.pagina != pagina.nume || !d.alaturi.empty()) continue;  // companions come with theirs
    if (!d.sectiune.empty()) asezare.Titlu(d.sectiune);
    QWidget* w = creeaza(i);
    QLabel* e = eticheta(i);
    const std::size_t j = insotitor(i);

    if (d.tip == TipControl::Radio) {
      // A run of short radio buttons shares one row; long ones take a row each.
      std::size_t capat = i;
      bool scurte = true;
      while (capat < tabel.size() && tabel[capat].tip == TipControl::Radio) {
        scurte = scurte && tabel[capat].eticheta.size() <= 20;
        ++capat;
      }
      if (precedent != TipControl::Radio && scurte) {
        auto* rand = new QHBoxLayout;
        rand->addWidget(w);
        for (std::size_t k = i + 1; k < capat; ++k) rand->addWidget(creeaza(k));
        rand->addStretch();
        asezare.Intreg(rand);
        i = capat - 1;
      } else {
        asezare.Intreg(w);
      }
      precedent = TipControl::Radio;
      continue;
    }
    // A run of check boxes starts a row of its own.
    const bool urmeazaBifa = i + 1 < tabel.size() && tabel[i + 1].tip == TipControl::Bifa &&
                             tabel[i + 1].pagina == pagina.nume;
    if (d.tip == TipControl::Bifa && precedent != TipControl::Bifa && urmeazaBifa) asezare.randNou();
    precedent = d.tip;

    QWidget* camp = w;
    if (j < tabel.size() && tabel[j].tip != TipControl::Lupa) {
      camp = new QWidget(gazda);
      auto* alaturi = new QHBoxLayout(camp);
      alaturi->setContentsMargins(0, 0, 0, 0);
      alaturi->addWidget(w, 1);
      alaturi->addWidget(creeaza(j));
    }
    if (!peTotRandul(d)) {
      asezare.Jumatate(e, camp);
      continue;
    }
    if (!e) {
      asezare.Intreg(camp);
      continue;
    }
    auto* coloana = new QVBoxLayout;
    coloana->addWidget(e);
    if (j < tabel.size() && tabel[j].tip == TipControl::Lupa) {
      coloana->addWidget(creeaza(j), 0, Qt::AlignLeft);
    }
    coloana->addStretch();
    asezare.Lat(coloana, camp, d.grup == Grup::RegimCertificat);
  }
  asezare.Termina();
  return pag;
}

}  // namespace zav::registry
