/*
 * Lets the operator pick a previously stored text, either a regime of a given kind or a cadastral
 * description, from a searchable list. AlegeRegim and AlegeDescriere each reset the dialog through
 * pregateste, load the candidates into texte_, and call alege. alege fills the grid through
 * CautaEChange and shows the dialog modally. Grid rows map back to entries by their key text
 * through intrareaRandului. arataRandulCurent keeps ales_ and textAles_ in step with the current
 * row, and the callers read them after acceptance.
 */
#include "TAlegeRegim.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "IMesaje.h"
#include "ServiciiProgram.h"

namespace zav::registry {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

/// The preview as one line of the grid.
QString oLinie(const std::string& text) {
  QString linie = q(text);
  // The pair is replaced first, so a Windows line break gives one space rather than two.
  linie.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  linie.replace(QLatin1Char('\n'), QLatin1Char(' '));
  linie.replace(QLatin1Char('\r'), QLatin1Char(' '));
  return linie;
}

}  // namespace

TAlegeRegim::TAlegeRegim(ServiciiProgram& servicii, IMesaje& mesaje, QWidget* parent)
    : QDialog(parent), servicii_(servicii), mesaje_(mesaje) {
  setObjectName(QStringLiteral("AlegeRegim"));
  setWindowTitle(QStringLiteral("Alege text anterior"));
  resize(820, 600);
  auto* layout = new QVBoxLayout(this);
  Titlu = new QLabel(this);
  Titlu->setObjectName(QStringLiteral("Titlu"));
  QFont gros = Titlu->font();
  gros.setBold(true);
  Titlu->setFont(gros);
  Indicatie = new QLabel(this);
  Indicatie->setObjectName(QStringLiteral("Indicatie"));
  Indicatie->setWordWrap(true);
  layout->addWidget(Titlu);
  layout->addWidget(Indicatie);

  auto* cautare = new QHBoxLayout;
  CautaE = new QLineEdit(this);
  CautaE->setObjectName(QStringLiteral("CautaE"));
  auto* etichetaCautare = new QLabel(QStringLiteral("Cautare cuvant"), this);
  etichetaCautare->setBuddy(CautaE);
  cautare->addWidget(etichetaCautare);
  cautare->addWidget(CautaE, 1);
  layout->addLayout(cautare);

  // Starts with one empty row; CautaEChange always keeps at least one.
  IstoricGrid = new QTableWidget(1, 2, this);
  IstoricGrid->setObjectName(QStringLiteral("IstoricGrid"));
  IstoricGrid->setHorizontalHeaderLabels({QStringLiteral("ID"),
                                          QStringLiteral("Prima linie din regimul memorat")});
  IstoricGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  IstoricGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  IstoricGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  IstoricGrid->verticalHeader()->hide();
  IstoricGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  IstoricGrid->horizontalHeader()->setStretchLastSection(true);
  IstoricGrid->setWordWrap(false);
  layout->addWidget(IstoricGrid, 1);

  EtichetaText = new QLabel(QStringLiteral("Textul integral"), this);
  TextRegim = new widgets::ZvTextEdit(this);
  TextRegim->setObjectName(QStringLiteral("TextRegim"));
  TextRegim->setReadOnly(true);
  EtichetaText->setBuddy(TextRegim);
  layout->addWidget(EtichetaText);
  layout->addWidget(TextRegim, 1);

  auto* butoane = new QHBoxLayout;
  butoane->addStretch();
  AlegeB = new QPushButton(QStringLiteral("&Alege textul"), this);
  AlegeB->setObjectName(QStringLiteral("AlegeB"));
  // Enter chooses the shown text, but only once a row has enabled the button.
  AlegeB->setDefault(true);
  RenuntB = new QPushButton(QStringLiteral("&Renunt"), this);
  RenuntB->setObjectName(QStringLiteral("RenuntB"));
  RenuntB->setAutoDefault(false);
  butoane->addWidget(AlegeB);
  butoane->addWidget(RenuntB);
  layout->addLayout(butoane);

  connect(CautaE, &QLineEdit::textChanged, this, &TAlegeRegim::CautaEChange);
  connect(IstoricGrid, &QTableWidget::currentCellChanged, this,
          [this](int rand) { IstoricGridSelectCell(rand); });
  connect(IstoricGrid, &QTableWidget::cellDoubleClicked, this, &TAlegeRegim::IstoricGridDblClick);
  connect(AlegeB, &QPushButton::clicked, this, &TAlegeRegim::AlegeBClick);
  connect(RenuntB, &QPushButton::clicked, this, &QDialog::reject);
  // Disabled until a row's text is shown, so the dialog cannot be accepted with nothing chosen.
  AlegeB->setEnabled(false);
}

void TAlegeRegim::pregateste(const std::filesystem::path& dataDir) {
  dataDir_ = dataDir;
  texte_.clear();
  golesteSelectia();
  // Clearing the search must not refill the grid from a list that is about to be replaced.
  const QSignalBlocker blocat(CautaE);
  CautaE->clear();
}

bool TAlegeRegim::AlegeRegim(const std::filesystem::path& dataDir, std::string_view regim,
                             std::string& actReg, std::string& text) {
  pregateste(dataDir);
  const QString eticheta = q(EtichetaRegim(regim));
  setWindowTitle(QStringLiteral("Alege text - ") + eticheta);
  if (regim == "RETELE") {
    Titlu->setText(QStringLiteral("Alege o retea edilitara memorata"));
    Indicatie->setText(QStringLiteral("Selectati reteaua edilitara. Tabelul afiseaza prima linie, "
                                      "iar previzualizarea contine textul integral."));
  } else {
    Titlu->setText(QStringLiteral("Alege un regim memorat - ") + eticheta);
    Indicatie->setText(QStringLiteral("Selectati un regim memorat. Tabelul afiseaza prima linie, "
                                      "iar previzualizarea contine textul integral."));
  }
  EtichetaText->setText(QStringLiteral("Textul integral"));
  // If nothing is stored, the operator is told and the call returns false without showing the
  // dialog.
  texte_ = TexteRegimAnterioare(servicii_, dataDir, regim);
  if (texte_.empty()) {
    mesaje_.Mesaj(QStringLiteral("Informatie"),
                  QStringLiteral("Nu exista inca texte salvate pentru ") + eticheta.toLower() +
                      QStringLiteral("."),
                  ButonOK, TipInformatie);
    return false;
  }
  if (!alege()) return false;
  const int intrare = intrareaRandului(IstoricGrid->currentRow());
  // The value linked to the chosen entry; empty when the current row maps to none.
  actReg = intrare >= 0 ? texte_[static_cast<std::size_t>(intrare)].valoareAsociata : std::string();
  text = textAles_;
  return true;
}

bool TAlegeRegim::AlegeDescriere(const std::filesystem::path& dataDir, std::string& text) {
  pregateste(dataDir);
  setWindowTitle(QStringLiteral("Alege descrierea cadastrala"));
  Titlu->setText(QStringLiteral("Alege o descriere cadastrala memorata"));
  Indicatie->setText(QStringLiteral(
      "Selectati o descriere anterioara; previzualizarea afiseaza textul integral."));
  EtichetaText->setText(QStringLiteral("Descrierea integrala"));
  texte_ = DescrieriCadastraleAnterioare(servicii_, dataDir);
  if (texte_.empty()) {
    mesaje_.Mesaj(QStringLiteral("Informatie"),
                  QStringLiteral("Nu exista descrieri cadastrale memorate."), ButonOK,
                  TipInformatie);
    return false;
  }
  if (!alege()) return false;
  text = textAles_;
  return true;
}

bool TAlegeRegim::alege() {
  CautaEChange();
  CautaE->setFocus();
  // True only when the dialog was accepted with a row's text shown.
  return arataModal() == QDialog::Accepted && ales_;
}

void TAlegeRegim::golesteSelectia() {
  ales_ = false;
  textAles_.clear();
  TextRegim->clear();
  AlegeB->setEnabled(false);
}

void TAlegeRegim::CautaEChange() {
  golesteSelectia();
  // Signals are blocked while rows are rebuilt, so currentCellChanged does not fire for each row;
  // the first row is shown explicitly below.
  const QSignalBlocker blocat(IstoricGrid);
  IstoricGrid->clearContents();
  const auto gasite = CautaTexte(texte_, CautaE->text().toStdString());
  // With no matches a single blank row stays; its missing item maps to no entry, which keeps
  // Choose disabled.
  IstoricGrid->setRowCount(std::max<int>(1, static_cast<int>(gasite.size())));
  int rand = 0;
  for (std::size_t i : gasite) {
    IstoricGrid->setItem(rand, 0, new QTableWidgetItem(q(texte_[i].cheie)));
    IstoricGrid->setItem(rand, 1, new QTableWidgetItem(oLinie(texte_[i].previzualizare)));
    ++rand;
  }
  if (!gasite.empty()) {
    IstoricGrid->setCurrentCell(0, 0);
    IstoricGrid->selectRow(0);
    arataRandulCurent();
  }
}

int TAlegeRegim::intrareaRandului(int rand) const {
  if (rand < 0) return -1;
  const QTableWidgetItem* celula = IstoricGrid->item(rand, 0);
  if (!celula) return -1;
  const std::string cheie = celula->text().toStdString();
  for (std::size_t i = 0; i < texte_.size(); ++i) {
    // Keys are matched as text and the first equal key wins, so entries sharing a key all resolve
    // to the first one.
    if (texte_[i].cheie == cheie) return static_cast<int>(i);
  }
  return -1;
}

void TAlegeRegim::arataRandulCurent() {
  golesteSelectia();
  const int intrare = intrareaRandului(IstoricGrid->currentRow());
  if (intrare < 0) return;
  textAles_ = texte_[static_cast<std::size_t>(intrare)].text;
  TextRegim->setPlainText(q(textAles_));
  TextRegim->moveCursor(QTextCursor::Start);
  ales_ = true;
  AlegeB->setEnabled(true);
}

void TAlegeRegim::IstoricGridSelectCell(int rand) {
  // A row of -1 arrives when the grid loses its current cell, for example while it is being
  // cleared.
  if (rand < 0) return;
  arataRandulCurent();
}

void TAlegeRegim::IstoricGridDblClick() {
  // The double-clicked row is shown first so the accept uses its text and not the previous
  // selection.
  arataRandulCurent();
  AlegeBClick();
}

void TAlegeRegim::AlegeBClick() {
  if (ales_) accept();
}

}  // namespace zav::registry
