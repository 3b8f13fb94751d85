/*
 * Edits one dossier row: its date and type, and the applicant's identity card, address, contacts
 * and representation. Executa runs Pregateste, which opens a query on the dossier table and, for
 * an edit, loads the row and snapshots the shown entries. It then runs the dialog modally, and
 * closes the query on every way out. MemoButClick checks the entries, writes the checker's
 * corrections back only into boxes the operator changed, then calls the caller's save callback
 * while the dialog is still open. The Incarcare flag stops CNPSolChange from copying an earlier
 * applicant while the dialog itself is filling boxes.
 */
#include "TAddDosar.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "AlegereIstoric.h"
#include "CampuriText.h"
#include "CatalogColoane.h"
#include "Connection.h"
#include "IMesaje.h"
#include "Judete.h"
#include "LipireTaiata.h"
#include "ListWheel.h"
#include "Query.h"
#include "SalvareDosar.h"
#include "ServiciiProgram.h"
#include "TNumericF.h"
#include "TextRegistru.h"
#include "ValidationBalloon.h"
#include "VerificareDosar.h"
#include "ZvDateEdit.h"

namespace zav::registry {

namespace {

/// The dossier types, in the order the dialog offers them.
const QStringList& TipuriOferite() {
  // The order here is the order of the box's items, and Goleste relies on its size to find where
  // items added for a loaded dossier begin.
  static const QStringList tipuri = {
      "Informare",         "Operatiuni cadastrale", "Construire",
      "Desfiintare",       "Construire si desfiintare", "Regularizare",
      "Lucrari prin notificare", "Aviz de amplasare", "Avizul primarului",
      "Control si contraventii"};
  return tipuri;
}

QString q(const std::string& text) { return QString::fromStdString(text); }
std::string s(const QString& text) { return text.toStdString(); }

QDate dataQ(const db::Date& data) { return QDate(data.year, data.month, data.day); }
db::Date dataDb(const QDate& data) { return {data.year(), data.month(), data.day()}; }

/// The characters the dossier table keeps for the column.
int lungimeColoana(std::string_view coloana) {
  // Returns 0 when the table has no such column, so a control built for an unknown column gets
  // that value as its limit.
  const Coloana* c = CautaColoana(TabelDosare(), coloana);
  return c ? c->lungime : 0;
}

/// Removes the entries that loading a stored dossier added beyond the box's own `numar`.
void pastreazaPrimele(QComboBox* box, int numar) {
  while (box->count() > numar) box->removeItem(box->count() - 1);
}

/// Selects `text` in the box, ignoring case (and, with `caJudet`, diacritics); a text the box does
/// not offer is added as it stands, so that saving the dossier keeps it.
void selecteazaSauAdauga(QComboBox* box, const QString& text, bool caJudet) {
  // Only the searched text is trimmed, not the offered items. For example, " cluj " without
  // `caJudet` becomes "cluj" and matches an offered "Cluj" whatever its case.
  const QString cautat = caJudet ? FormaJudet(text) : text.trimmed();
  int pozitie = -1;
  for (int i = 0; i < box->count() && pozitie < 0; ++i) {
    const QString oferit = caJudet ? FormaJudet(box->itemText(i)) : box->itemText(i);
    if (oferit.compare(cautat, Qt::CaseInsensitive) == 0) pozitie = i;
  }
  // An empty or blank text that matches nothing leaves `pozitie` at -1, so the box shows no
  // selection rather than a blank item.
  if (pozitie < 0 && !text.trimmed().isEmpty()) {
    box->addItem(text.trimmed());
    pozitie = box->count() - 1;
  }
  box->setCurrentIndex(pozitie);
}

widgets::ZvDateEdit* dataNoua(QWidget* parinte, const char* nume) {
  auto* data = new widgets::ZvDateEdit(parinte);
  data->setObjectName(nume);
  return data;
}

QGroupBox* grupNou(const QString& titlu, QWidget* parinte) {
  auto* grup = new QGroupBox(titlu, parinte);
  grup->setLayout(new QGridLayout);
  return grup;
}

/// The label of an applicant's text column, as the checks name it.
QString etichetaSolicitant(std::string_view coloana) {
  // Returns an empty label when the column is not among the applicant's fields.
  for (const CampTextDosar& camp : CampuriSolicitant()) {
    if (camp.coloana == coloana) {
      return QString::fromUtf8(camp.eticheta.data(), static_cast<qsizetype>(camp.eticheta.size()));
    }
  }
  return {};
}

/// Adds a labelled control to the grid at (rand, coloana); the label stands above it.
void adauga(QGroupBox* grup, int rand, int coloana, const QString& eticheta, QWidget* control,
            int latime = 1) {
  // The cast holds only for groups made by grupNou, which gives each group a grid.
  auto* grila = static_cast<QGridLayout*>(grup->layout());
  auto* text = new QLabel(eticheta, grup);
  text->setBuddy(control);
  // Each logical row takes two grid rows, so row 2 puts its label in grid row 4 and its control in
  // row 5. Code that adds widgets straight to a grid must count rows the same way.
  grila->addWidget(text, rand * 2, coloana, 1, latime);
  grila->addWidget(control, rand * 2 + 1, coloana, 1, latime);
}

}  // namespace

TAddDosar::TAddDosar(ServiciiProgram& servicii, IMesaje& mesaje, IBalonProblema& balon,
                     QWidget* parent)
    : QDialog(parent), servicii_(servicii), mesaje_(mesaje), balon_(balon) {
  setObjectName("AddDosar");
  setWindowTitle("Adaugare dosar");
  construiesteControale();
}

// Drops the query before the connection it was built on, in case the dialog is destroyed while one
// is open.
TAddDosar::~TAddDosar() { Inchide(); }

void TAddDosar::construiesteControale() {
  // A text box whose length limit comes from the dossier table column of the same name; text is
  // upper-cased unless `majuscule` is false.
  auto text = [this](const char* nume, bool majuscule = true) {
    auto* camp = new QLineEdit(this);
    camp->setObjectName(nume);
    camp->setMaxLength(lungimeColoana(nume));
    TextPeOLinie(camp, majuscule ? Litere::Mari : Litere::CaTastate);
    return camp;
  };

  // The number is only shown: Pregateste fills it with the next id for a new dossier, or the
  // edited dossier's id.
  NrD = new QLineEdit(this);
  NrD->setObjectName("NrD");
  NrD->setReadOnly(true);
  NrD->setMaxLength(10);
  NrD->setFocusPolicy(Qt::NoFocus);
  DataDos = dataNoua(this, "DataDos");
  TipDos = new QComboBox(this);
  TipDos->setObjectName("TipDos");
  TipDos->addItems(TipuriOferite());
  TipDos->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  Etapa = new QLabel(this);
  Etapa->setObjectName("Etapa");
  QFont aldin = Etapa->font();
  aldin.setBold(true);
  Etapa->setFont(aldin);
  // The dialog is sized before a dossier's stage shows: a long stage takes more lines, never more
  // width, so that no field moves out of sight.
  Etapa->setWordWrap(true);

  NumeSol = text("NUMESOL");
  CNPSol = text("CNPSOL", false);
  CISeriaSol = text("CISeriaSol");
  CINrSol = text("CINrSol");
  CIPolSol = text("CIPolSol");
  CIDataSol = dataNoua(this, "CIDataSol");
  JudSol = new QComboBox(this);
  JudSol->setObjectName("JudSol");
  JudSol->addItems(JudeteLista());
  JudSol->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  LocSol = text("LocSol");
  SatSol = text("SatSol");
  StrSol = text("StrSol");
  NrSol = text("NrSol");
  ScSol = text("ScSol");
  EtSol = text("EtSol");
  ApSol = text("ApSol");
  CodSol = new widgets::TNumericF(this);
  CodSol->setObjectName("CodSol");
  // The same column length serves as the count of integer digits and as the text limit; leading
  // zeros are kept because the value is a code, not an amount.
  CodSol->setMaskInt(lungimeColoana("CodSol"));
  CodSol->setMaskZec(0);
  CodSol->setKeepLeadingZeros(true);
  CodSol->setMaxLength(lungimeColoana("CodSol"));
  CodSol->setText("0");
  TaraSol = new QComboBox(this);
  TaraSol->setObjectName("TaraSol");
  // Editable with NoInsert: a typed country stays as the box's text without being added to its
  // list.
  TaraSol->setEditable(true);
  TaraSol->setInsertPolicy(QComboBox::NoInsert);
  EnterTreceDinCaseta(TaraSol);
  // A free text: the value offered is kept only when the clerk chooses it.
  new AlegereIstoric(TaraSol);
  TaraSol->addItem("ROMANIA");
  TaraSol->lineEdit()->setMaxLength(lungimeColoana("TaraSol"));
  TextPeOLinie(TaraSol->lineEdit(), Litere::Mari);
  // The wheel changes these lists only when they have focus, so scrolling the page past them does
  // not alter a value.
  for (QComboBox* lista : {TipDos, JudSol, TaraSol}) widgets::wheelOnlyWhenFocused(lista);
  TelSol = text("TelSol");
  EmailSol = text("EmailSol", false);
  TextPeOLinie(EmailSol, Litere::Mici);
  ReprezSol = text("ReprezSol", false);
  CUISol = text("CUISol", false);
  TitRepSol = new QCheckBox("Titular al dreptului de proprietate", this);
  TitRepSol->setObjectName("TitRepSol");
  ImpRepSol = new QCheckBox("Imputernicit al titularului", this);
  ImpRepSol->setObjectName("ImpRepSol");

  QGroupBox* dosar = grupNou("  DATE DOSAR  ", this);
  adauga(dosar, 0, 0, "Numar dosar", NrD);
  adauga(dosar, 0, 1, "Data dosarului", DataDos);
  adauga(dosar, 0, 2, "Tip dosar", TipDos);
  adauga(dosar, 0, 3, "Etapa curenta", Etapa);
  // The stage column takes all spare width, which is what lets a long stage wrap instead of
  // widening the dialog.
  static_cast<QGridLayout*>(dosar->layout())->setColumnStretch(3, 1);

  QGroupBox* solicitant = grupNou("   SOLICITANTUL ", this);
  auto* grilaSolicitant = static_cast<QGridLayout*>(solicitant->layout());
  adauga(solicitant, 0, 0, etichetaSolicitant("NUMESOL"), NumeSol, 3);
  adauga(solicitant, 0, 3, etichetaSolicitant("CNPSOL"), CNPSol);

  QGroupBox* identitate = grupNou("Act de identitate", solicitant);
  adauga(identitate, 0, 0, etichetaSolicitant("CISeriaSol"), CISeriaSol);
  adauga(identitate, 0, 1, etichetaSolicitant("CINrSol"), CINrSol);
  adauga(identitate, 0, 2, etichetaSolicitant("CIPolSol"), CIPolSol);
  adauga(identitate, 0, 3, "Data eliberarii", CIDataSol);
  grilaSolicitant->addWidget(identitate, 2, 0, 1, 4);

  QGroupBox* domiciliu = grupNou("Domiciliul", solicitant);
  adauga(domiciliu, 0, 0, etichetaSolicitant("JudSol"), JudSol);
  adauga(domiciliu, 0, 1, etichetaSolicitant("LocSol"), LocSol, 2);
  adauga(domiciliu, 0, 3, etichetaSolicitant("SatSol"), SatSol);
  adauga(domiciliu, 1, 0, etichetaSolicitant("StrSol"), StrSol, 2);
  adauga(domiciliu, 1, 2, etichetaSolicitant("NrSol"), NrSol);
  adauga(domiciliu, 1, 3, etichetaSolicitant("ScSol"), ScSol);
  adauga(domiciliu, 2, 0, etichetaSolicitant("EtSol"), EtSol);
  adauga(domiciliu, 2, 1, etichetaSolicitant("ApSol"), ApSol);
  adauga(domiciliu, 2, 2, etichetaSolicitant("CodSol"), CodSol);
  adauga(domiciliu, 2, 3, etichetaSolicitant("TaraSol"), TaraSol);
  grilaSolicitant->addWidget(domiciliu, 3, 0, 1, 4);

  QGroupBox* contact = grupNou("Date de contact", solicitant);
  adauga(contact, 0, 0, etichetaSolicitant("TelSol"), TelSol);
  adauga(contact, 0, 1, etichetaSolicitant("EmailSol"), EmailSol);
  grilaSolicitant->addWidget(contact, 4, 0, 1, 4);

  QGroupBox* reprezentare = grupNou("Reprezentare", solicitant);
  adauga(reprezentare, 0, 0, etichetaSolicitant("ReprezSol"), ReprezSol, 2);
  adauga(reprezentare, 0, 2, etichetaSolicitant("CUISol"), CUISol);
  auto* grilaReprezentare = static_cast<QGridLayout*>(reprezentare->layout());
  // Grid row 2 is the first row below the controls that adauga put in rows 0 and 1.
  grilaReprezentare->addWidget(TitRepSol, 2, 0, 1, 2);
  grilaReprezentare->addWidget(ImpRepSol, 2, 2, 1, 1);
  grilaSolicitant->addWidget(reprezentare, 5, 0, 1, 4);

  MemoBut = new QPushButton("&Memoreaza", this);
  MemoBut->setObjectName("MemoBut");
  CloseBut = new QPushButton("&Renunt", this);
  CloseBut->setObjectName("CloseBut");
  // No button becomes the default on Enter; Enter is handled in keyPressEvent to move to the next
  // field.
  for (QPushButton* b : {MemoBut, CloseBut}) b->setAutoDefault(false);
  auto* butoane = new QHBoxLayout;
  butoane->addStretch();
  butoane->addWidget(MemoBut);
  butoane->addWidget(CloseBut);

  // The fields scroll when the screen is too low for them (a laptop with a desktop panel); the
  // buttons always show. The dialog opens as large as its fields, as far as the screen allows.
  auto* campuri = new QWidget;
  auto* coloana = new QVBoxLayout(campuri);
  coloana->setContentsMargins(0, 0, 0, 0);
  coloana->addWidget(dosar);
  coloana->addWidget(solicitant);
  auto* derulare = new QScrollArea(this);
  derulare->setObjectName("DerulareCampuri");
  derulare->setWidgetResizable(true);
  derulare->setFrameShape(QFrame::NoFrame);
  derulare->setWidget(campuri);
  auto* pagina = new QVBoxLayout(this);
  pagina->addWidget(derulare, 1);
  pagina->addLayout(butoane);
  // Sized after every group is in its layout, so the size hint covers all fields.
  resize(marimeFaraDerulare());

  connect(MemoBut, &QPushButton::clicked, this, &TAddDosar::MemoButClick);
  connect(CloseBut, &QPushButton::clicked, this, &QDialog::reject);
  connect(CNPSol, &QLineEdit::textChanged, this, &TAddDosar::CNPSolChange);
  BalonLaDataGresita(DataDos, balon_);
  BalonLaDataGresita(CIDataSol, balon_);
  BalonLaNumarRefuzat(CodSol, balon_);
  // Plain text boxes get the truncated-paste balloon. Numeric and date boxes are left out, and the
  // country box's own line edit is skipped because the country box is hooked as a whole below.
  for (QLineEdit* camp : findChildren<QLineEdit*>()) {
    const bool faraText = qobject_cast<widgets::TNumericF*>(camp) || qobject_cast<widgets::ZvDateEdit*>(camp);
    if (!faraText && camp != TaraSol->lineEdit()) BalonLaLipireTaiata(camp, balon_);
  }
  BalonLaLipireTaiata(TaraSol, balon_);
  // Each box reports itself, so CalitateSolClick knows which one to keep.
  connect(TitRepSol, &QCheckBox::clicked, this, [this] { CalitateSolClick(TitRepSol); });
  connect(ImpRepSol, &QCheckBox::clicked, this, [this] { CalitateSolClick(ImpRepSol); });
}

QSize TAddDosar::marimeFaraDerulare(int latime) const {
  auto* pagina = static_cast<QVBoxLayout*>(layout());
  // The scroll area is found by the name construiesteControale gave it; its inner widget holds all
  // the groups.
  const QWidget* campuri = findChild<QScrollArea*>("DerulareCampuri")->widget();
  const QMargins margini = pagina->contentsMargins();
  // With a width given, the fields get that width less the page margins. Otherwise they get their
  // own preferred width.
  const int latimeCampuri = latime > 0 ? latime - margini.left() - margini.right()
                                       : campuri->sizeHint().width();
  // heightForWidth returns -1 when no child wraps, so the larger value falls back to the size
  // hint.
  const int inaltimeCampuri =
      std::max(campuri->sizeHint().height(), campuri->heightForWidth(latimeCampuri));
  // itemAt(1) is the buttons row, added after the scroll area. With heightForWidth 540, spacing 6,
  // buttons 30 and margins 11 each, the height is 540 + 6 + 30 + 22 = 598.
  return {latimeCampuri + margini.left() + margini.right(),
          inaltimeCampuri + pagina->spacing() + pagina->itemAt(1)->sizeHint().height() +
              margini.top() + margini.bottom()};
}

// The stage wraps within its column: a long one takes more lines, and the dialog grows by them
// where the screen has room (a window is fitted to its screen when shown), so that no field
// below it needs scrolling to be seen.
void TAddDosar::arataEtapa(const QString& etapa) {
  Etapa->setText(etapa);
  // Until the dialog has shown, the label's new size reaches no layout above its own by itself.
  for (QWidget* w = Etapa->parentWidget(); w && w != this; w = w->parentWidget()) {
    // Each ancestor up to the dialog recomputes its layout, so marimeFaraDerulare sees the wrapped
    // label's new height.
    if (w->layout()) w->layout()->invalidate();
    w->updateGeometry();
  }
  const int inaltime = marimeFaraDerulare(width()).height();
  // The dialog only grows: a shorter stage leaves the current height.
  if (inaltime > height()) resize(width(), inaltime);
}

// Sixty months before today. Qt moves a day the target month lacks to that month's last day, so 29
// February becomes 28 February.
QDate TAddDosar::dataCuCinciAniInUrma() const { return dataQ(servicii_.Acum().data).addMonths(-60); }

void TAddDosar::Goleste() {
  DataDos->setDate(dataQ(servicii_.Acum().data));
  TitRepSol->setChecked(false);
  ImpRepSol->setChecked(false);
  // A type or county shown for an earlier dossier, not one the boxes offer, is not offered again.
  pastreazaPrimele(TipDos, TipuriOferite().size());
  pastreazaPrimele(JudSol, JudeteLista().size());
  // No type is chosen, so Date gives an empty type until the operator picks one.
  TipDos->setCurrentIndex(-1);
  arataEtapa("Dosar nou");
  for (QLineEdit* camp : {NumeSol, CNPSol, CISeriaSol, CINrSol, CIPolSol}) camp->clear();
  CIDataSol->setDate(dataCuCinciAniInUrma());
  JudSol->setCurrentIndex(JudetulUnitatii(servicii_));
  for (QLineEdit* camp : {LocSol, SatSol, StrSol, NrSol, ScSol, EtSol, ApSol,
                          static_cast<QLineEdit*>(CodSol)}) {
    camp->clear();
  }
  // The first item is the country added in construiesteControale; the edit text is set too, since
  // a loaded dossier may have left another text there.
  TaraSol->setCurrentIndex(0);
  TaraSol->setEditText(TaraSol->itemText(0));
  for (QLineEdit* camp : {TelSol, EmailSol, ReprezSol, CUISol}) camp->clear();
}

bool TAddDosar::Executa(const QString& IdDos, Salvare salveaza) {
  // Closes the query and drops the save callback on every exit, including an exception from
  // Pregateste or the callback.
  struct InchideLaFinal {
    TAddDosar& dialog;
    ~InchideLaFinal() {
      dialog.Inchide();
      dialog.salvare_ = {};
    }
  } inchide{*this};
  salvare_ = std::move(salveaza);
  if (!Pregateste(IdDos)) return false;
  exec();
  // Stays false unless MemoButClick got through the checks and the save.
  return confirmat_;
}

bool TAddDosar::Pregateste(const QString& IdDos) {
  // Per-dossier state is reset first, so nothing from the previous run leaks into this one.
  confirmat_ = false;
  AreActe = false;
  TipInitial.clear();
  incarcat_ = {};
  TipDos->setEnabled(true);
  NrD->setText(IdDos.isEmpty() ? q(servicii_.IDCurent("idDos")) : IdDos);
  IdDosar = IdDos;
  setWindowTitle(IdDos.isEmpty() ? "Dosar nou" : "Modificare dosar");
  DataDos->setFocus();

  // Any query left open by an earlier call is closed before a new connection replaces it.
  Inchide();
  const auto& dataDir = servicii_.Foldere().DataDir;
  conexiune_ = std::make_unique<db::Connection>(dataDir);
  Cx = std::make_unique<db::Query>(*conexiune_);
  // Ordering by code, then newest id first, puts the latest dossier for a personal code first
  // among that code's rows. CNPSolChange locates within this order.
  Cx->setSqlLines({"SELECT * FROM \"" + (dataDir / "Dosare.dbf").string() + "\"",
                   "ORDER BY CNPSOL, IDDOS DESC"});
  Cx->open();
  // A new dossier needs only the open query, which CNPSolChange uses for applicant lookups.
  if (IdDos.isEmpty()) return true;

  // Ids are matched as numbers, so the text id must parse as one.
  if (!Cx->locate("IDDOS", db::Value(IdDos.toDouble()))) {
    mesaje_.Mesaj("Eroare", "Dosarul selectat nu mai exista.", ButonOK, TipEroare);
    Inchide();
    return false;
  }
  // The row as stored is kept so the save can tell whether another computer changed it meanwhile.
  incarcat_.rand = RandIncarcat(*Cx);
  // Set before filling the boxes so setting the personal code does not trigger a lookup. The guard
  // below clears it on every exit, including an exception.
  Incarcare = true;
  struct IncarcareLaFinal {
    bool& incarcare;
    ~IncarcareLaFinal() { incarcare = false; }
  } gata{Incarcare};
  const auto dataDosar = Cx->fieldByName("DATADOS");
  if (!dataDosar.isNull()) DataDos->setDate(dataQ(dataDosar.asDate()));
  TipInitial = q(Cx->fieldByName("TIPDOS").asString());
  selecteazaSauAdauga(TipDos, TipInitial, false);
  // A dossier that already has acts keeps its type: the type box is disabled, and the checks are
  // told the type is bound.
  AreActe = DosarulAreActe(dataDir, IdDos.toDouble());
  TipDos->setEnabled(!AreActe);
  arataEtapa(q(Cx->fieldByName("ETAPA").asString()));
  // Set apart from IncarcaSolicitant, which skips the code box.
  CNPSol->setText(q(Cx->fieldByName("CNPSOL").asString()));
  IncarcaSolicitant(*Cx);
  // Taken after every box is filled, so it holds exactly what the operator saw first; scrieTexte
  // compares against it.
  incarcat_.afisat = Date();
  return true;
}

void TAddDosar::Inchide() {
  // The query goes first because it was built on the connection.
  Cx.reset();
  conexiune_.reset();
}

void TAddDosar::IncarcaSolicitant(const db::Query& Q) {
  auto text = [&Q](std::string_view coloana) { return q(Q.fieldByName(coloana).asString()); };
  for (const CampTextDosar& camp : CampuriSolicitant()) {
    if (QLineEdit* edit = campText(camp.coloana)) {
      // The code box is left alone, so copying an earlier applicant never replaces the code being
      // typed.
      if (edit != CNPSol) edit->setText(text(camp.coloana));
    }
  }
  const auto dataCi = Q.fieldByName("CIDataSol");
  CIDataSol->setDate(dataCi.isNull() ? dataCuCinciAniInUrma() : dataQ(dataCi.asDate()));
  // Items a previous dossier added are dropped before this one's county is matched, so the list
  // does not keep growing.
  pastreazaPrimele(JudSol, JudeteLista().size());
  selecteazaSauAdauga(JudSol, text("JudSol"), true);
  TaraSol->setEditText(text("TaraSol"));
  // Both boxes are cleared first; when both stored columns hold "X", only the holder box ends up
  // checked.
  TitRepSol->setChecked(false);
  ImpRepSol->setChecked(false);
  if (EgalFaraCaz(Q.fieldByName("TitRepSol").asString(), "X")) {
    TitRepSol->setChecked(true);
  } else if (EgalFaraCaz(Q.fieldByName("ImpRepSol").asString(), "X")) {
    ImpRepSol->setChecked(true);
  }
}

DateDosar TAddDosar::Date() const {
  DateDosar dosar;
  dosar.DATADOS = dataDb(DataDos->date());
  // An index of -1 gives an empty type even if the combo has text.
  dosar.TIPDOS = TipDos->currentIndex() < 0 ? std::string() : s(TipDos->currentText());
  dosar.ETAPA = s(Etapa->text());
  for (const CampTextDosar& camp : CampuriSolicitant()) {
    // `camp.camp` is a pointer to the matching DateDosar member, so each box's text goes into its
    // own field.
    if (QLineEdit* edit = campText(camp.coloana)) dosar.*camp.camp = s(edit->text());
  }
  dosar.CIDataSol = dataDb(CIDataSol->date());
  dosar.JudSol = JudSol->currentIndex() < 0 ? std::string() : s(JudSol->currentText());
  dosar.TaraSol = s(TaraSol->currentText());
  dosar.TitRepSol = TitRepSol->isChecked();
  dosar.ImpRepSol = ImpRepSol->isChecked();
  return dosar;
}

QLineEdit* TAddDosar::campText(std::string_view coloana) const {
  struct Camp {
    std::string_view coloana;
    QLineEdit* TAddDosar::*edit;
  };
  // A pointer-to-member table maps column names to boxes. CodSol is handled apart because a
  // pointer to a TNumericF* member cannot be stored as a pointer to a QLineEdit* member.
  static constexpr Camp kCampuri[] = {
      {"NUMESOL", &TAddDosar::NumeSol},     {"CNPSOL", &TAddDosar::CNPSol},
      {"CISeriaSol", &TAddDosar::CISeriaSol}, {"CINrSol", &TAddDosar::CINrSol},
      {"CIPolSol", &TAddDosar::CIPolSol},   {"LocSol", &TAddDosar::LocSol},
      {"SatSol", &TAddDosar::SatSol},       {"StrSol", &TAddDosar::StrSol},
      {"NrSol", &TAddDosar::NrSol},         {"ScSol", &TAddDosar::ScSol},
      {"EtSol", &TAddDosar::EtSol},         {"ApSol", &TAddDosar::ApSol},
      {"TelSol", &TAddDosar::TelSol},       {"EmailSol", &TAddDosar::EmailSol},
      {"ReprezSol", &TAddDosar::ReprezSol}, {"CUISol", &TAddDosar::CUISol},
  };
  for (const Camp& camp : kCampuri) {
    if (camp.coloana == coloana) return this->*camp.edit;
  }
  if (coloana == "CodSol") return CodSol;
  // Columns without a text box, such as dates, lists and checkboxes, give null here; controlPentru
  // handles them first.
  return nullptr;
}

QWidget* TAddDosar::controlPentru(std::string_view coloana) const {
  if (coloana == "DATADOS") return DataDos;
  if (coloana == "TIPDOS") return TipDos;
  if (coloana == "CIDataSol") return CIDataSol;
  if (coloana == "TaraSol") return TaraSol;
  if (coloana == "JudSol") return JudSol;
  if (coloana == "TitRepSol") return TitRepSol;
  if (coloana == "ImpRepSol") return ImpRepSol;
  return campText(coloana);
}

QString TAddDosar::etichetaPentru(std::string_view coloana) const {
  QWidget* control = controlPentru(coloana);
  // Checkboxes carry their own text and have no buddy label.
  if (auto* bifa = qobject_cast<QCheckBox*>(control)) return bifa->text();
  for (const QLabel* eticheta : findChildren<QLabel*>()) {
    // The null check keeps an unknown column from matching labels that have no buddy.
    if (control && eticheta->buddy() == control) return eticheta->text();
  }
  return QString::fromUtf8(coloana.data(), static_cast<qsizetype>(coloana.size()));
}

bool TAddDosar::salveaza() {
  // Without a callback there is nothing to write, and the dialog is accepted as soon as the checks
  // pass.
  if (!salvare_) return true;
  const QString prefix = IdDosar.isEmpty() ? "Dosarul nu a putut fi adaugat.\r\n"
                                           : "Dosarul nu a putut fi modificat.\r\n";
  try {
    salvare_();
    return true;
  } catch (const EroareRandModificat& e) {
    // The row changed elsewhere since loading, so the message lists each changed column under its
    // label.
    mesaje_.Mesaj("Eroare", prefix + textModificari(e.Modificari()), ButonOK, TipEroare);
  } catch (const std::exception& e) {
    // The blocked-type error is recognised by its exact text. It is shown at the type box and
    // locks it, as MemoButClick does for the same check.
    if (std::string_view(e.what()) == kTipDosarBlocat) {
      TipDos->setEnabled(false);
      balon_.ArataProblema(TipDos, q(e.what()));
    } else {
      mesaje_.Mesaj("Eroare", prefix + q(e.what()), ButonOK, TipEroare);
    }
  }
  return false;
}

QString TAddDosar::textModificari(const std::vector<ModificareColoana>& modificari) const {
  std::vector<CampModificat> campuri;
  for (const ModificareColoana& m : modificari) {
    const bool bifa = qobject_cast<QCheckBox*>(controlPentru(m.coloana)) != nullptr;
    auto arata = [bifa](const db::Value& v) {
      // A checkbox column shows checked or unchecked, read from whether its value is null, instead
      // of its raw value.
      return bifa ? std::string(v.isNull() ? "nebifat" : "bifat") : TextValoareModificata(v);
    };
    // Each entry holds the label, the value now stored and the value at loading, in that order.
    campuri.push_back({s(etichetaPentru(m.coloana)), arata(m.acum), arata(m.incarcat)});
  }
  return q(MesajRandModificat("dosarul", campuri));
}

void TAddDosar::scrieTexte(const DateDosar& dosar, const DateDosar& afisat) {
  // A box the operator left as loaded keeps the stored text, so the save leaves it as it is.
  const bool nou = incarcat_.rand.Gol();
  auto schimbat = [&](std::string DateDosar::*camp) {
    return nou || afisat.*camp != incarcat_.afisat.*camp;
  };
  // Cleaning the code must not copy another applicant over what the operator typed.
  Incarcare = true;
  for (const CampTextDosar& camp : CampuriSolicitant()) {
    QLineEdit* edit = campText(camp.coloana);
    // CodSol is skipped, and a box whose text already matches is not rewritten, so its cursor and
    // undo history stay.
    if (edit && edit != CodSol && schimbat(camp.camp) && edit->text() != q(dosar.*camp.camp)) {
      edit->setText(q(dosar.*camp.camp));
    }
  }
  if (schimbat(&DateDosar::TaraSol) && TaraSol->currentText() != q(dosar.TaraSol)) {
    TaraSol->setEditText(q(dosar.TaraSol));
  }
  Incarcare = false;
}

void TAddDosar::MemoButClick() {
  // Invalid dates stop the save, with a balloon at the wrong date.
  if (ArataDataGresita({DataDos, CIDataSol}, balon_)) return;
  try {
    // Acts are checked again just before saving, so the check sees the current state and not the
    // one at loading.
    if (!IdDosar.isEmpty()) AreActe = DosarulAreActe(servicii_.Foldere().DataDir, IdDosar.toDouble());
    const DateDosar afisat = Date();
    DateDosar dosar = afisat;
    // The checker may correct `dosar`. `afisat` stays as read so scrieTexte can tell which boxes
    // the operator touched.
    std::optional<ProblemaDosar> problema = VerificaDosar(dosar, AreActe, s(TipInitial));
    // Corrections are written even when a problem follows, so the operator sees what the check
    // made of the entries.
    scrieTexte(dosar, afisat);
    if (problema) {
      if (problema->mesaj == kTipDosarBlocat) TipDos->setEnabled(false);
      balon_.ArataProblema(controlPentru(problema->coloana), q(problema->mesaj));
      return;
    }
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Eroare", q(e.what()), ButonOK, TipEroare);
    return;
  }
  // A failed save has been reported and leaves the dialog open with its entries.
  if (!salveaza()) return;
  confirmat_ = true;
  accept();
}

void TAddDosar::CNPSolChange() {
  // Nothing happens while the dialog itself fills boxes, or before Pregateste has opened the
  // query.
  if (Incarcare || !Cx || !Cx->isOpen()) return;
  const QString cod = CNPSol->text();
  if (!CodSolicitantValid(s(cod))) return;
  try {
    // Because of the query's order, the first match is the latest dossier with this code, and only
    // its applicant columns are copied.
    if (Cx->locate("CNPSOL", db::Value(s(cod)))) IncarcaSolicitant(*Cx);
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Eroare", q(e.what()), ButonOK, TipEroare);
  }
}

void TAddDosar::CalitateSolClick(QCheckBox* bifat) {
  // Unchecking leaves both boxes clear; only checking one clears the other, so at most one stays
  // checked.
  if (!bifat->isChecked()) return;
  (bifat == TitRepSol ? ImpRepSol : TitRepSol)->setChecked(false);
}

void TAddDosar::keyPressEvent(QKeyEvent* event) {
  // Enter that counts as moving on goes to the next field instead of closing or saving the dialog.
  if (EnterDeTrecere(*this, event)) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zav::registry
