// The dossier list's window, its datasets, search, sorting and button states. The commands of
// its buttons are in TEvidentaComenzi.cpp.

#include "TEvidenta.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ApoiOricum.h"
#include "CampuriText.h"
#include "Connection.h"
#include "EvidentaDosare.h"
#include "IMesaje.h"
#include "Query.h"
#include "ServiciiProgram.h"
#include "TGradientPanel.h"
#include "TZvDBColumn.h"
#include "TZvDBGrid.h"
#include "Tabele.h"
#include "ZvDataSource.h"

namespace zav::registry {

namespace {

using widgets::TAlignment;

// Colour of the overdue mark, used both as the column's font colour and in each marked cell.
constexpr widgets::TColor kRosu = 0x0000FF;

// Converts an engine string to QString, reading it as UTF-8.
QString q(const std::string& text) { return QString::fromStdString(text); }

/// A section heading: a gradient band with its title in white.
widgets::TGradientPanel* titluSectiune(const QString& text, QWidget* parinte) {
  auto* banda = new widgets::TGradientPanel(parinte);
  banda->setColorFrom(0x00703010);
  banda->setColorTo(0x00D09050);
  banda->setDirection(widgets::TGradientDirection::LeftToRight);
  banda->setFixedHeight(24);
  auto* eticheta = new QLabel(text, banda);
  eticheta->setStyleSheet("color: white; font-weight: bold;");
  auto* asezare = new QHBoxLayout(banda);
  asezare->setContentsMargins(0, 0, 0, 0);
  asezare->addWidget(eticheta);
  return banda;
}

// Buttons start disabled and are switched on by the scroll handlers; autoDefault is off so Enter
// in the search box presses none of them.
QPushButton* butonNou(const char* nume, const QString& text, QWidget* parinte) {
  auto* buton = new QPushButton(text, parinte);
  buton->setObjectName(nume);
  buton->setAutoDefault(false);
  buton->setEnabled(false);
  return buton;
}

void pregatesteGrila(widgets::TZvDBGrid* grila, const char* nume) {
  grila->setObjectName(nume);
  grila->setReadOnly(true);
  grila->setOptions(widgets::dgTitles | widgets::dgIndicator | widgets::dgColumnResize |
                    widgets::dgColLines | widgets::dgRowLines | widgets::dgRowSelect |
                    widgets::dgAlwaysShowSelection);
  // No record menu: the list changes rows only through its buttons.
  grila->setExOptions(widgets::eoKeepSelection | widgets::eoTitleWordWrap);
}

// The default band -1 leaves the column outside any band, as in the acts grid.
widgets::TZvDBColumn& coloana(widgets::TZvDBGrid* grila, const char* camp, const QString& titlu,
                              int latime, int banda = -1) {
  auto& c = grila->addColumn(camp, titlu, latime);
  c.setTextEllipsis(widgets::teEnd);
  if (banda >= 0) c.setBandIndex(banda);
  return c;
}

}  // namespace

// The data sources are created before the grids because construiesteGrile binds the grids to them.
TEvidenta::TEvidenta(DependenteTEvidenta dependente, QWidget* parent)
    : QDialog(parent), d_(dependente) {
  setObjectName("Evidenta");
  setWindowTitle("Evidenta");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  sursaDs_ = new widgets::ZvDataSource(this);
  sursaAc_ = new widgets::ZvDataSource(this);
  construiesteControale();
  construiesteGrile();
  // The columns above fit this width whole.
  resize(1180, 760);
}

// Closing here detaches the grids and drops the queries before the connection they were built on.
TEvidenta::~TEvidenta() { Inchide(); }

void TEvidenta::construiesteControale() {
  NumeP = new QLineEdit(this);
  NumeP->setObjectName("NumeP");
  ScrieCuMajuscule(NumeP);
  DoarActive = new QCheckBox("Arata numai dosarele active", this);
  DoarActive->setObjectName("DoarActive");
  AddDosarB = butonNou("AddDosarB", "Adauga Dosar", this);
  // Adding a dossier needs no current row, so only this button is enabled from the start.
  AddDosarB->setEnabled(true);
  EditDosarB = butonNou("EditDosarB", "Modifica Dosar", this);
  DelDosarB = butonNou("DelDosarB", "Sterge Dosar", this);
  FisAtasB = butonNou("FisAtasB", "Fisiere atasate", this);
  AddActB = butonNou("AddActB", "Adauga Act", this);
  EditActB = butonNou("EditActB", "Modifica Act", this);
  DelActB = butonNou("DelActB", "Sterge Act", this);
  ListActB = butonNou("ListActB", "Listeaza Act", this);
  ZvDBGrid3 = new widgets::TZvDBGrid(this);
  ZvDBGrid2 = new widgets::TZvDBGrid(this);

  auto* panouDosare = new QVBoxLayout;
  auto* cautare = new QLabel("Cautare", this);
  cautare->setBuddy(NumeP);
  panouDosare->addWidget(cautare);
  panouDosare->addWidget(NumeP);
  panouDosare->addWidget(DoarActive);
  panouDosare->addSpacing(8);
  for (QPushButton* b : {AddDosarB, EditDosarB, DelDosarB, FisAtasB}) panouDosare->addWidget(b);
  panouDosare->addStretch();
  auto* randDosare = new QHBoxLayout;
  randDosare->addLayout(panouDosare);
  randDosare->addWidget(ZvDBGrid3, 1);

  auto* panouActe = new QVBoxLayout;
  for (QPushButton* b : {AddActB, EditActB, DelActB, ListActB}) panouActe->addWidget(b);
  panouActe->addStretch();
  auto* randActe = new QHBoxLayout;
  randActe->addLayout(panouActe);
  randActe->addWidget(ZvDBGrid2, 1);

  auto* pagina = new QVBoxLayout(this);
  pagina->addWidget(titluSectiune("    DOSARE", this));
  pagina->addLayout(randDosare, 3);
  pagina->addWidget(titluSectiune("    ACTELE DOSARULUI", this));
  pagina->addLayout(randActe, 2);

  // The buttons' column keeps the width of its widest caption.
  const int latime = std::max(DoarActive->sizeHint().width(), 170);
  for (QWidget* w : {static_cast<QWidget*>(NumeP), static_cast<QWidget*>(DoarActive)}) w->setFixedWidth(latime);
  for (QPushButton* b : {AddDosarB, EditDosarB, DelDosarB, FisAtasB, AddActB, EditActB, DelActB, ListActB}) {
    b->setFixedWidth(latime);
  }

  // Typing and ticking both re-run the filter on the open dossiers.
  connect(NumeP, &QLineEdit::textChanged, this, &TEvidenta::Filtru);
  connect(DoarActive, &QCheckBox::clicked, this, &TEvidenta::Filtru);
  connect(AddDosarB, &QPushButton::clicked, this, &TEvidenta::AddDosarBClick);
  connect(EditDosarB, &QPushButton::clicked, this, &TEvidenta::EditDosarBClick);
  connect(DelDosarB, &QPushButton::clicked, this, &TEvidenta::DelDosarBClick);
  connect(FisAtasB, &QPushButton::clicked, this, &TEvidenta::FisAtasBClick);
  connect(AddActB, &QPushButton::clicked, this, &TEvidenta::AddActBClick);
  connect(EditActB, &QPushButton::clicked, this, &TEvidenta::EditActBClick);
  connect(DelActB, &QPushButton::clicked, this, &TEvidenta::DelActBClick);
  connect(ListActB, &QPushButton::clicked, this, &TEvidenta::ListActBClick);
}

void TEvidenta::construiesteGrile() {
  pregatesteGrila(ZvDBGrid3, "ZvDBGrid3");
  // Band 0 groups the dossier columns and band 1 the applicant columns, as given to coloana below.
  ZvDBGrid3->setExOptions(ZvDBGrid3->ExOptions() | widgets::eoDrawBands);
  ZvDBGrid3->setBands({"Date dosar", "Solicitant"});
  coloana(ZvDBGrid3, "DATADOS", "Data", 78, 0).setAlignment(TAlignment::taCenter);
  coloana(ZvDBGrid3, "TIPDOS", "Tip", 150, 0);
  coloana(ZvDBGrid3, "ETAPA", "Statut", 200, 0);
  coloana(ZvDBGrid3, "TERMEN", "Termen", 78, 0).setAlignment(TAlignment::taCenter);
  // DEPASIT is a calculated field, which is why a title click on it does not re-sort.
  auto& depasit = coloana(ZvDBGrid3, "DEPASIT", "Exp.", 36, 0);
  depasit.setAlignment(TAlignment::taCenter);
  depasit.setFontColor(kRosu);
  QFont aldin = depasit.Font();
  aldin.setBold(true);
  depasit.setFont(aldin);
  coloana(ZvDBGrid3, "NUMESOL", "Nume si prenume", 250, 1);
  coloana(ZvDBGrid3, "CNPSOL", "CNP", 110, 1);
  ZvDBGrid3->setDataSource(sursaDs_);
  ZvDBGrid3->OnTitleClick = [this](widgets::TZvDBColumn& c) { ZvDBGrid3TitleClick(c); };
  // Only a DEPASIT cell holding "X" is changed, to red bold, and drawn here through the grid's
  // default drawing; other cells are left to the grid.
  ZvDBGrid3->OnDrawColumnCell = [](widgets::TZvDBGrid& grila, widgets::TZvColumnCell& celula) {
    if (celula.Column.FieldName().compare("DEPASIT", Qt::CaseInsensitive) != 0 || celula.Text != "X") {
      return;
    }
    celula.FontColor = kRosu;
    celula.Font.setBold(true);
    grila.DefaultDrawColumnCell(celula);
  };

  pregatesteGrila(ZvDBGrid2, "ZvDBGrid2");
  auto& numar = coloana(ZvDBGrid2, "NRACT", "Nr. act", 60);
  numar.setAlignment(TAlignment::taCenter);
  QFont numarAldin = numar.Font();
  numarAldin.setBold(true);
  numar.setFont(numarAldin);
  coloana(ZvDBGrid2, "DATAACT", "Data act", 78).setAlignment(TAlignment::taCenter);
  coloana(ZvDBGrid2, "DENACT", "Denumire act", 300);
  coloana(ZvDBGrid2, "NUMESOL", "Solicitant", 200);
  coloana(ZvDBGrid2, "OBSERVATII", "Observatii", 260);
  ZvDBGrid2->setDataSource(sursaAc_);
}

void TEvidenta::Executa() {
  Deschide();
  // The guard closes the datasets even when exec throws; a Deschide that fails has already closed
  // them itself.
  struct InchideLaFinal {
    TEvidenta& lista;
    ~InchideLaFinal() { lista.Inchide(); }
  } inchide{*this};
  exec();
}

void TEvidenta::Deschide() {
  // Closing first lets Deschide be called again on an open list.
  Inchide();
  dataDir_ = d_.servicii.Foldere().DataDir;
  PregatesteBazaDate(d_.servicii, dataDir_);
  // Today's date is read once per opening, and every overdue mark is computed against it.
  azi_ = d_.servicii.Acum().data;
  NumeP->setFocus();
  // Clearing the search emits textChanged, and Filtru ignores the emitted call while this flag is
  // set; processEvents flushes queued events before it is reset.
  IgnoraFiltru = true;
  NumeP->clear();
  QCoreApplication::processEvents();
  IgnoraFiltru = false;

  conexiune_ = std::make_unique<db::Connection>(dataDir_);
  Ds_ = std::make_unique<db::Query>(*conexiune_);
  // A one-character calculated field filled by DsCalcFields for every row.
  Ds_->addCalculatedField({"DEPASIT", db::FieldType::Char, 1, 0});
  Ds_->setCalculateFields([this](db::CalculatedRow& rand) { DsCalcFields(rand); });
  // Opening and every move among the dossiers refresh the buttons and reload the acts of the new
  // current dossier.
  Ds_->setAfterOpen([this] { DsAfterScroll(); });
  Ds_->setAfterScroll([this] { DsAfterScroll(); });
  Ac_ = std::make_unique<db::Query>(*conexiune_);
  Ac_->setAfterOpen([this] { AcAfterScroll(); });
  // Closing the acts also refreshes their buttons, so these turn off while no acts are open.
  Ac_->setAfterClose([this] { AcAfterScroll(); });
  Ac_->setAfterScroll([this] { AcAfterScroll(); });
  sursaDs_->setDataSet(Ds_.get());
  sursaAc_->setDataSet(Ac_.get());

  Ds_->setSqlLines({"SELECT * FROM \"" + (dataDir_ / "Dosare.dbf").string() + "\"",
                    "ORDER BY DATADOS"});
  try {
    Ds_->open();
    Filtru();
  } catch (...) {
    // Any failure while opening or filtering leaves everything closed before passing on.
    Inchide();
    throw;
  }
}

// Acts go before dossiers, the grids are detached before the queries are destroyed, and the
// connection goes last because the queries were built on it.
void TEvidenta::Inchide() {
  if (Ac_) Ac_->close();
  if (Ds_) Ds_->close();
  sursaAc_->setDataSet(nullptr);
  sursaDs_->setDataSet(nullptr);
  Ac_.reset();
  Ds_.reset();
  conexiune_.reset();
}

void TEvidenta::Filtru() {
  if (IgnoraFiltru || !Ds_ || !Ds_->isOpen()) return;
  protejat("Eroare", {}, [this] {
    db::Query::Filter filtru = FiltruDosare(NumeP->text().toStdString(), DoarActive->isChecked());
    // An empty predicate means nothing to filter, so filtering is switched off.
    if (!filtru) {
      Ds_->setFiltered(false);
      return;
    }
    // Already filtered, the new predicate is applied at once; otherwise switching it on does.
    Ds_->setFilter(std::move(filtru));
    Ds_->setFiltered(true);
  });
}

// Re-sorts the dossiers by the clicked column's field and returns to the same dossier.
void TEvidenta::ZvDBGrid3TitleClick(widgets::TZvDBColumn& coloanaGrila) {
  if (!Ds_ || !Ds_->isOpen()) return;
  const QString camp = coloanaGrila.FieldName();
  if (camp.compare("DEPASIT", Qt::CaseInsensitive) == 0) return;
  protejat("Eroare", {}, [&] {
    Ds_->disableControls();
    // With no dossier the id is 0, which the locate below looks for.
    const double idDos = areDosar() ? idDosCurent() : 0;
    IgnoraFiltru = true;
    // Whatever happens, the guard lets Filtru run again and re-enables the controls if they are
    // still disabled.
    struct LaFinal {
      TEvidenta& lista;
      ~LaFinal() {
        lista.IgnoraFiltru = false;
        if (lista.Ds_->controlsDisabled()) lista.Ds_->enableControls();
      }
    } laFinal{*this};
    Ds_->close();
    Ds_->setSqlLine(1, "ORDER BY " + camp.toStdString());
    Ds_->open();
    // Enabled here on the normal path so that the grid follows the locate; the guard's check keeps
    // it from enabling twice.
    Ds_->enableControls();
    Ds_->locate("IDDOS", db::Value(idDos));
    QCoreApplication::processEvents();
  });
}

// Null TIPDOS or ETAPA is passed as an empty string, and a null TERMEN as a default Date.
void TEvidenta::DsCalcFields(db::CalculatedRow& rand) const {
  auto text = [&rand](const char* coloana) {
    db::Value v = rand.value(coloana);
    return v.isNull() ? std::string() : v.asText();
  };
  db::Value termen = rand.value("TERMEN");
  const bool depasit = DosarDepasit(text("TIPDOS"), text("ETAPA"),
                                    termen.isNull() ? db::Date{} : termen.asDate(), azi_);
  // "X" is the value the grid's draw handler colours; a dossier that is not overdue gets null.
  rand.setValue("DEPASIT", depasit ? db::Value(std::string("X")) : db::Value::null());
}

void TEvidenta::DsAfterScroll() {
  const bool dosar = areDosar();
  // Acts can be added only to a dossier whose stage is not final.
  AddActB->setEnabled(dosar && !EtapaFinala(textDs("TIPDOS").toStdString(),
                                           textDs("ETAPA").toStdString()));
  for (QPushButton* b : {EditDosarB, DelDosarB, FisAtasB}) b->setEnabled(dosar);
  IncarcaActe();
}

void TEvidenta::IncarcaActe() {
  Ac_->close();
  if (areDosar()) {
    const std::string sql = "SELECT * FROM \"" + (dataDir_ / "Acte.dbf").string() +
                            "\" WHERE IDDOS=:IDDOS ORDER BY IDACT";
    // The statement text is replaced only when it differs; otherwise only the IDDOS parameter
    // changes.
    if (Ac_->sql() != sql) Ac_->setSql(sql);
    Ac_->params().setFloat("IDDOS", idDosCurent());
    Ac_->open();
  }
  // Called explicitly so that the act buttons also reflect an empty list when there is no dossier.
  AcAfterScroll();
}

void TEvidenta::AcAfterScroll() {
  const bool act = areAct();
  EditActB->setEnabled(act);
  ListActB->setEnabled(act);
  // The acts are the whole dossier ordered by IDACT, so its last act is the last row.
  const int ultimul = act ? Ac_->recordCount() - 1 : -1;
  DelActB->setEnabled(act && Ac_->fieldByName("IDACT").asFloat() ==
                                 Ac_->valueAt(ultimul, Ac_->fieldIndex("IDACT")).asNumber());
}

// True only for an open dossier list that has at least one row.
bool TEvidenta::areDosar() const { return Ds_ && Ds_->isOpen() && !Ds_->isEmpty(); }
bool TEvidenta::areAct() const { return Ac_ && Ac_->isOpen() && !Ac_->isEmpty(); }
double TEvidenta::idDosCurent() const { return Ds_->fieldByName("IDDOS").asFloat(); }
// Outside a dossier these give an empty text instead of reading a field.
QString TEvidenta::textDs(const char* coloana) const {
  return areDosar() ? q(Ds_->fieldByName(coloana).asString()) : QString();
}
QString TEvidenta::textAc(const char* coloana) const {
  return areAct() ? q(Ac_->fieldByName(coloana).asString()) : QString();
}

// The guard re-enables the dossier controls even if reopening throws. gasit stays false when idDos
// is 0 or below, or when the dossier is not found.
bool TEvidenta::cuListeleInchise(const std::function<void()>& lucru, double idDos) {
  Ds_->disableControls();
  Ac_->close();
  Ds_->close();
  bool gasit = false;
  ApoiOricum(lucru, [&] {
    struct ActiveazaLaFinal {
      db::Query& ds;
      ~ActiveazaLaFinal() { ds.enableControls(); }
    } activeaza{*Ds_};
    Ds_->open();
    if (idDos > 0) gasit = Ds_->locate("IDDOS", db::Value(idDos));
  });
  return gasit;
}

// Every exception is shown as an error box with an OK button and is not passed on; non-standard
// exceptions get a generic text.
void TEvidenta::protejat(const QString& titlu, const QString& prefix,
                         const std::function<void()>& lucru) {
  try {
    lucru();
  } catch (const std::exception& e) {
    d_.mesaje.Mesaj(titlu, prefix + q(e.what()), ButonOK, TipEroare);
  } catch (...) {
    d_.mesaje.Mesaj(titlu, prefix + "Eroare necunoscuta.", ButonOK, TipEroare);
  }
}

}  // namespace zav::registry
