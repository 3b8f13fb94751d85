#pragma once
// "Evidenta": the registry's working window. The upper half lists the dossiers of the data
// folder, searched by the applicant's name and sortable by a title click, with overdue ones
// marked; the lower half lists the acts of the current dossier. From here dossiers are added,
// edited and deleted, their attached files opened, and acts added, edited, deleted from the end
// and printed.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "Value.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zav::db {
class CalculatedRow;
class Connection;
class Query;
}  // namespace zav::db

namespace zav::os {
class ILauncher;
}

namespace zav::widgets {
class TZvDBColumn;
class TZvDBGrid;
class ZvDataSource;
}  // namespace zav::widgets

namespace zav::registry {

class IActeEvidenta;
class IAlegereFisiere;
class IMesaje;
class ServiciiProgram;
class TAddDosar;

/// The windows, services and seams the list works with.
struct DependenteTEvidenta {
  ServiciiProgram& servicii;
  IMesaje& mesaje;
  TAddDosar& addDosar;
  IActeEvidenta& acte;
  IAlegereFisiere& alegereFisiere;
  os::ILauncher& launcher;
};

class TEvidenta : public QDialog {
  Q_OBJECT
 public:
  explicit TEvidenta(DependenteTEvidenta dependente, QWidget* parent = nullptr);
  ~TEvidenta() override;

  /// Opens the list on the data folder and shows it modally until the operator closes it.
  void Executa();
  /// Executa's steps before the window shows: prepares the data folder's tables and opens the
  /// dossiers (ordered by date) with the search emptied. Throws on engine errors.
  void Deschide();
  /// Closes the acts, then the dossiers.
  void Inchide();

  /// Reopens the acts of the current dossier.
  void IncarcaActe();
  /// Writes the dossier the dialog holds, which calls this while it is still open: a new one
  /// (`Nou`), or over the dossier `IdDos` as the dialog loaded it. The list is reopened on it.
  /// Throws on failure, with the list open again.
  void SalveazaDosar(double IdDos, bool Nou);

  db::Query* Ds() const { return Ds_.get(); }
  db::Query* Ac() const { return Ac_.get(); }

  QLineEdit* NumeP;
  QCheckBox* DoarActive;
  QPushButton* AddDosarB;
  QPushButton* EditDosarB;
  QPushButton* DelDosarB;
  QPushButton* FisAtasB;
  QPushButton* AddActB;
  QPushButton* EditActB;
  QPushButton* DelActB;
  QPushButton* ListActB;
  widgets::TZvDBGrid* ZvDBGrid3;
  widgets::TZvDBGrid* ZvDBGrid2;

 public slots:
  void Filtru();
  void AddDosarBClick();
  void EditDosarBClick();
  void DelDosarBClick();
  void FisAtasBClick();
  void AddActBClick();
  void EditActBClick();
  void DelActBClick();
  void ListActBClick();

 public:
  void ZvDBGrid3TitleClick(widgets::TZvDBColumn& coloana);

 private:
  void construiesteControale();
  void construiesteGrile();
  void DsAfterScroll();
  void DsCalcFields(db::CalculatedRow& rand) const;
  void AcAfterScroll();

  bool areDosar() const;
  bool areAct() const;
  double idDosCurent() const;
  QString textDs(const char* coloana) const;
  QString textAc(const char* coloana) const;

  /// Runs `lucru` with the dossiers and acts closed (so the writers can lock the tables), then
  /// reopens the dossiers, also after a failure, and goes back to the dossier `idDos` when it
  /// is above 0; the result says whether it was found. The first failure passes on.
  bool cuListeleInchise(const std::function<void()>& lucru, double idDos);
  /// Runs a handler's work and shows its failure as `titlu` with `prefix` before the message.
  void protejat(const QString& titlu, const QString& prefix, const std::function<void()>& lucru);

  DependenteTEvidenta d_;
  std::filesystem::path dataDir_;
  db::Date azi_;
  bool IgnoraFiltru = false;
  std::unique_ptr<db::Connection> conexiune_;
  std::unique_ptr<db::Query> Ds_;
  std::unique_ptr<db::Query> Ac_;
  widgets::ZvDataSource* sursaDs_;
  widgets::ZvDataSource* sursaAc_;
};

}  // namespace zav::registry
