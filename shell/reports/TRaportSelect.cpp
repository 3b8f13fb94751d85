/*
 * Builds the dialog of the AC and CU reports and turns its choices into the criteria of a report.
 * Pregateste must run first: it sets the kind from DefinitieRaportDupaTip and fills the lists, and
 * until then CreazaRaport returns at once. On "Creaza Raport" the period is checked, a fresh
 * TExportXLSModel is made for this one attempt, and CreeazaRaport writes and opens the report. Any
 * exception is shown with its text, and the dialog stays open so the clerk can change the criteria
 * and try again.
 */
#include "TRaportSelect.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "IMesaje.h"
#include "ListWheel.h"
#include "TExportXLSModel.h"
#include "ValidationBalloon.h"
#include "ZvDateEdit.h"

namespace zav::shell {

namespace {

widgets::ZvDateEdit* DataNoua(QWidget* parinte, const char* nume, registry::IBalonProblema& balon) {
  auto* data = new widgets::ZvDateEdit(parinte);
  data->setObjectName(nume);
  registry::BalonLaDataGresita(data, balon);
  return data;
}

db::Date DinQDate(const QDate& data) { return {data.year(), data.month(), data.day()}; }

// The first item is selected after filling. Criterii reads index 0 of both lists as no choice.
void Umple(QComboBox* lista, const std::vector<std::string>& elemente) {
  lista->clear();
  for (const std::string& element : elemente) lista->addItem(QString::fromStdString(element));
  lista->setCurrentIndex(0);
}

}  // namespace

TRaportSelect::TRaportSelect(DependenteRaport dependente, QWidget* parent) : QDialog(parent), d_(std::move(dependente)) {
  setObjectName("RaportSelect");
  auto* layout = new QGridLayout(this);
  auto* titlu = new QLabel("Alegeti perioada de raportat", this);
  titlu->setStyleSheet("font-weight: bold;");
  layout->addWidget(titlu, 0, 0, 1, 2);
  DeLaData = DataNoua(this, "DeLaData", d_.balon);
  PanaLaData = DataNoua(this, "PanaLaData", d_.balon);
  layout->addWidget(new QLabel("Incepand cu data", this), 1, 0);
  layout->addWidget(DeLaData, 1, 1);
  layout->addWidget(new QLabel("terminand cu data", this), 2, 0);
  layout->addWidget(PanaLaData, 2, 1);
  Scop = new QComboBox(this);
  Scop->setObjectName("Scop");
  layout->addWidget(new QLabel("Cereri in scopul", this), 3, 0);
  layout->addWidget(Scop, 3, 1);
  Solicitant = new QComboBox(this);
  Solicitant->setObjectName("Solicitant");
  Solicitant->setMinimumContentsLength(30);
  layout->addWidget(new QLabel("Solicitantul", this), 4, 0);
  layout->addWidget(Solicitant, 4, 1);
  for (QComboBox* lista : {Scop, Solicitant}) widgets::wheelOnlyWhenFocused(lista);
  Ordonare = new QGroupBox("Ordonare dupa", this);
  Ordonare->setObjectName("Ordonare");
  auto* ordine = new QHBoxLayout(Ordonare);
  OrdonareData = new QRadioButton("Data", Ordonare);
  OrdonareNumar = new QRadioButton("Numar", Ordonare);
  ordine->addWidget(OrdonareData);
  ordine->addWidget(OrdonareNumar);
  layout->addWidget(Ordonare, 5, 0, 1, 2);
  CreazaB = new QPushButton("Creaza Raport", this);
  CreazaB->setObjectName("CreazaB");
  CreazaB->setDefault(true);
  RenuntaB = new QPushButton("Renunta", this);
  RenuntaB->setObjectName("RenuntaB");
  auto* butoane = new QHBoxLayout;
  butoane->addWidget(CreazaB);
  butoane->addWidget(RenuntaB);
  layout->addLayout(butoane, 6, 0, 1, 2);
  connect(CreazaB, &QPushButton::clicked, this, &TRaportSelect::CreazaRaport);
  connect(RenuntaB, &QPushButton::clicked, this, &QDialog::reject);
}

void TRaportSelect::Pregateste(const std::string& tip) {
  raport_ = &DefinitieRaportDupaTip(tip);
  setWindowTitle(QString::fromStdString(raport_->titluDialog));
  const QDate azi = QDate::currentDate();
  DeLaData->setDate(azi.addDays(-30));
  PanaLaData->setDate(azi);
  OrdonareData->setChecked(true);
  Umple(Scop, raport_->scopuri);
  // The applicants are read from the data folder on each preparation, so acts added since the last
  // report show in the list.
  Umple(Solicitant, SolicitantiRaport(d_.mediu().dataDir, *raport_));
}

bool TRaportSelect::Executa(const std::string& tip) {
  Pregateste(tip);
  // The main window is a thin bar at the top: the dialog shows in the middle of the screen.
  adjustSize();
  if (QScreen* ecran = screen()) move(ecran->availableGeometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

CriteriiRaport TRaportSelect::Criterii() const {
  CriteriiRaport criterii;
  criterii.dela = DinQDate(DeLaData->date());
  criterii.pana = DinQDate(PanaLaData->date());
  // Index 0 is the "indifferent" item of each list and leaves the field empty, which
  // CriteriiRaport takes as any. An applicant's text is used as shown in the list.
  if (Scop->currentIndex() > 0) criterii.scop = Scop->currentText().toStdString();
  if (Solicitant->currentIndex() > 0) criterii.solicitant = Solicitant->currentText().toStdString();
  // Only the Numar button is read: with neither button checked, the order is by date.
  criterii.dupaNumar = OrdonareNumar->isChecked();
  return criterii;
}

void TRaportSelect::CreazaRaport() {
  if (!raport_) return;
  if (registry::ArataDataGresita({DeLaData, PanaLaData}, d_.balon)) return;
  // Equal dates are accepted; only a start after the end stops here, with a message and the focus
  // back on the start date.
  if (DeLaData->date() > PanaLaData->date()) {
    d_.mesaje.Mesaj("Atentie", "Data de inceput trebuie sa fie anterioara sau egala cu data de sfarsit.",
                    registry::ButonOK, registry::TipAtentie);
    DeLaData->setFocus();
    return;
  }
  try {
    // The model lives only for this attempt. When CreeazaRaport throws, the model is destroyed
    // during unwinding, before the message is shown.
    TExportXLSModel model(d_.adapter, d_.launcher);
    CreeazaRaport(*raport_, Criterii(), d_.mediu(), model);
  } catch (const std::exception& e) {
    d_.mesaje.Mesaj("Eroare la crearea raportului", QString::fromStdString(e.what()), registry::ButonOK,
                    registry::TipEroare);
    return;
  }
  // The dialog is accepted only after the report was made, so Executa returns true only for a made
  // report.
  accept();
}

}  // namespace zav::shell
