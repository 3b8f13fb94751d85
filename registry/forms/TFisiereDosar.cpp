/*
 * Shows and edits the file links of one dossier, kept in DosLink.dbf. Deschide opens a connection
 * and a query of the dialog's own, points the grid's data source at the query and loads the links.
 * Inchide tears them down in reverse order, and Executa brackets the modal exec() with the two.
 * The query's open, close and scroll callbacks call FxStare, which enables Deschide and Sterge
 * only while a link row is current. Adding and deleting close the query, change the table through
 * the registry's functions, then reload through incarca, which selects again the link that was
 * current.
 */
#include "TFisiereDosar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AlegereFisiere.h"
#include "ApoiOricum.h"
#include "Connection.h"
#include "IMesaje.h"
#include "Launcher.h"
#include "LegaturiDosar.h"
#include "Query.h"
#include "ServiciiProgram.h"
#include "TZvDBColumn.h"
#include "TZvDBGrid.h"
#include "Tabele.h"
#include "ZvDataSource.h"

namespace zav::registry {

namespace fs = std::filesystem;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// Auto-default is off, so pressing Enter while a button has the focus does not press it.
QPushButton* butonNou(const char* nume, const QString& text, QWidget* parinte) {
  auto* buton = new QPushButton(text, parinte);
  buton->setObjectName(nume);
  buton->setAutoDefault(false);
  return buton;
}

}  // namespace

TFisiereDosar::TFisiereDosar(ServiciiProgram& servicii, IMesaje& mesaje, IAlegereFisiere& alegere,
                             os::ILauncher& launcher, QWidget* parent)
    : QDialog(parent), servicii_(servicii), mesaje_(mesaje), alegere_(alegere), launcher_(launcher) {
  setObjectName("FisiereDosar");
  setWindowTitle("Fisiere atasate dosarului");
  Titlu = new QLabel(this);
  Titlu->setObjectName("Titlu");
  QFont aldin = Titlu->font();
  aldin.setBold(true);
  aldin.setPointSize(aldin.pointSize() + 2);
  Titlu->setFont(aldin);
  Info = new QLabel(
      "Se pastreaza numai linkurile. Fisierele originale raman la locul lor. Dublu clic pentru "
      "deschidere.",
      this);
  Info->setObjectName("Info");
  Info->setWordWrap(true);

  // Owned by the dialog as a Qt child, so it outlives every query it shows.
  sursa_ = new widgets::ZvDataSource(this);
  LinkGrid = new widgets::TZvDBGrid(this);
  LinkGrid->setObjectName("LinkGrid");
  LinkGrid->setReadOnly(true);
  LinkGrid->setOptions(widgets::dgTitles | widgets::dgIndicator | widgets::dgColumnResize |
                       widgets::dgColLines | widgets::dgRowLines | widgets::dgRowSelect |
                       widgets::dgAlwaysShowSelection);
  LinkGrid->setExOptions(widgets::eoKeepSelection | widgets::eoTitleWordWrap);
  LinkGrid->addColumn("IDLINK", "Nr.", 50).setAlignment(widgets::TAlignment::taCenter);
  LinkGrid->addColumn("IDDOS", "Dosar", 60).setAlignment(widgets::TAlignment::taCenter);
  LinkGrid->addColumn("CALE", "Cale fisier", 520).setTextEllipsis(widgets::teEnd);
  LinkGrid->addColumn("CALE2", "Cale (continuare)", 200).setTextEllipsis(widgets::teEnd);
  LinkGrid->setDataSource(sursa_);
  LinkGrid->OnDblClick = [this] { LinkGridDblClick(); };

  AdaugaB = butonNou("AdaugaB", "&Ataseaza fisiere...", this);
  DeschideB = butonNou("DeschideB", "&Deschide", this);
  StergeB = butonNou("StergeB", "&Sterge linkul", this);
  InchideB = butonNou("InchideB", "&Inchide", this);
  // Both stay disabled until FxStare finds a current link.
  DeschideB->setEnabled(false);
  StergeB->setEnabled(false);

  auto* butoane = new QHBoxLayout;
  butoane->addWidget(AdaugaB);
  butoane->addWidget(DeschideB);
  butoane->addWidget(StergeB);
  butoane->addStretch();
  butoane->addWidget(InchideB);
  auto* pagina = new QVBoxLayout(this);
  pagina->addWidget(Titlu);
  pagina->addWidget(Info);
  pagina->addWidget(LinkGrid, 1);
  pagina->addLayout(butoane);
  resize(900, 420);

  connect(AdaugaB, &QPushButton::clicked, this, &TFisiereDosar::AdaugaBClick);
  connect(DeschideB, &QPushButton::clicked, this, &TFisiereDosar::DeschideBClick);
  connect(StergeB, &QPushButton::clicked, this, &TFisiereDosar::StergeBClick);
  // Closing only accepts the dialog; Executa's guard closes the query and the connection.
  connect(InchideB, &QPushButton::clicked, this, &QDialog::accept);
}

// The destructor body runs before Qt deletes the child widgets, so sursa_ still exists when
// Inchide detaches it.
TFisiereDosar::~TFisiereDosar() { Inchide(); }

void TFisiereDosar::Executa(const fs::path& DataDir, const QString& titlu, double IdDos) {
  Deschide(DataDir, titlu, IdDos);
  // The guard is made after Deschide, so the connection closes whether exec() returns or throws.
  // If Deschide throws, the destructor's Inchide closes it instead.
  struct InchideLaFinal {
    TFisiereDosar& fereastra;
    ~InchideLaFinal() { fereastra.Inchide(); }
  } inchide{*this};
  exec();
}

void TFisiereDosar::Deschide(const fs::path& DataDir, const QString& titlu, double IdDos) {
  // Any connection left from an earlier call is closed first.
  Inchide();
  DataDir_ = DataDir;
  IdDos_ = IdDos;
  Titlu->setText("Dosar nr. " + QString::number(static_cast<long long>(IdDos)) + " - " + titlu);
  conexiune_ = std::make_unique<db::Connection>(DataDir_);
  // The query is built on the connection, so it is created after it here and destroyed before it
  // in Inchide.
  Fx_ = std::make_unique<db::Query>(*conexiune_);
  Fx_->setAfterOpen([this] { FxStare(); });
  Fx_->setAfterClose([this] { FxStare(); });
  Fx_->setAfterScroll([this] { FxStare(); });
  sursa_->setDataSet(Fx_.get());
  IncarcaLinkuri();
}

void TFisiereDosar::Inchide() {
  if (Fx_) Fx_->close();
  // The source is detached before the query is destroyed, so the grid never reads a deleted
  // dataset.
  sursa_->setDataSet(nullptr);
  Fx_.reset();
  conexiune_.reset();
  // With no query left, AreLink is false and both buttons are disabled.
  FxStare();
}

bool TFisiereDosar::AreLink() const { return Fx_ && Fx_->isOpen() && !Fx_->isEmpty(); }

// 0 stands for no current link, and incarca skips the locate for it.
double TFisiereDosar::idLinkCurent() const {
  return AreLink() ? Fx_->fieldByName("IDLINK").asFloat() : 0;
}

void TFisiereDosar::IncarcaLinkuri() { incarca(idLinkCurent()); }

// Needs the query made by Deschide. Controls stay disabled during the reload and are enabled again
// by the guard's destructor, also when open throws.
void TFisiereDosar::incarca(double idLinkPastrat) {
  Fx_->disableControls();
  struct ActiveazaLaFinal {
    db::Query& fx;
    ~ActiveazaLaFinal() { fx.enableControls(); }
  } activeaza{*Fx_};
  Fx_->close();
  PregatesteDosLink(DataDir_);
  // The table is named by its full path under the data folder. Only this dossier's rows are read,
  // in IDLINK order.
  Fx_->setSqlLines({"SELECT IDLINK, IDDOS, CALE, CALE2 FROM \"" + (DataDir_ / "DosLink.dbf").string() + "\"",
                    "WHERE IDDOS = :IDDOS ORDER BY IDLINK"});
  Fx_->params().setFloat("IDDOS", IdDos_);
  Fx_->open();
  if (idLinkPastrat > 0) Fx_->locate("IDLINK", db::Value(idLinkPastrat));
  // Called after the locate, so the buttons match the selected row.
  FxStare();
}

void TFisiereDosar::FxStare() {
  const bool link = AreLink();
  DeschideB->setEnabled(link);
  StergeB->setEnabled(link);
}

void TFisiereDosar::AdaugaBClick() {
  const QStringList fisiere =
      alegere_.FisiereExistente(this, "Selectati fisierele pentru acest dosar", "Toate fisierele (*)");
  if (fisiere.isEmpty() || !Fx_) return;
  // Read before the close, while the query can still give the current id.
  const double pastrat = idLinkCurent();
  Fx_->close();
  bool duplicate = false;
  try {
    ApoiOricum(
        [&] {
          for (const QString& fisier : fisiere) {
            // A false result marks a file that is already linked to the dossier; the other files
            // are still added. For three files of which one is already linked, two links are added
            // and the notice below is shown once.
            if (!AdaugaLink(servicii_, DataDir_, fisier.toStdString(), IdDos_)) duplicate = true;
          }
        },
        [&] { incarca(pastrat); });
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Eroare", "Nu am putut atasa toate linkurile.\r\n" + q(e.what()), ButonOK,
                  TipEroare);
    return;
  }
  if (duplicate) {
    mesaje_.Mesaj("Informatie", "Linkurile deja existente in acest dosar nu au fost adaugate din nou.",
                  ButonOK, TipInformatie);
  }
}

void TFisiereDosar::DeschideBClick() {
  if (!AreLink()) return;
  const QString cale = q(CaleLink(*Fx_));
  const QFileInfo fisier(cale);
  // A path that no longer names a readable regular file is reported instead of launched.
  if (!fisier.isFile() || !fisier.isReadable()) {
    mesaje_.Mesaj("Eroare", "Fisierul nu mai exista sau nu este accesibil:\r\n" + cale, ButonOK,
                  TipEroare);
    return;
  }
  try {
    // The file's folder is passed to the launcher together with the path.
    launcher_.open(cale, fisier.absolutePath());
  } catch (const std::exception&) {
    mesaje_.Mesaj("Eroare",
                  "Windows nu a putut deschide fisierul. Verificati aplicatia asociata si drepturile "
                  "de acces.",
                  ButonOK, TipEroare);
  }
}

void TFisiereDosar::StergeBClick() {
  if (!AreLink()) return;
  // The path is read before the question is asked. StergeLink removes the link by path and
  // dossier.
  const std::string cale = CaleLink(*Fx_);
  const QString nume = q(fs::path(cale).filename().string());
  if (mesaje_.Mesaj("Confirmare",
                    "Stergeti linkul catre \"" + nume + "\"?\r\nFisierul original ramane pe disc.",
                    ButonDa | ButonNu, TipConfirmare) != RezultatDa) {
    return;
  }
  const double pastrat = idLinkCurent();
  Fx_->close();
  try {
    ApoiOricum([&] { StergeLink(servicii_, DataDir_, cale, IdDos_); }, [&] { incarca(pastrat); });
  } catch (const std::exception& e) {
    mesaje_.Mesaj("Eroare", q(e.what()), ButonOK, TipEroare);
  }
}

void TFisiereDosar::LinkGridDblClick() {
  // A double-click on an empty grid does nothing.
  if (AreLink()) DeschideBClick();
}

}  // namespace zav::registry
