#pragma once
// The dossier dialog: the dossier's date and type, and the applicant with identity card, address,
// contacts and representation. It checks the entries and, while it is still open, has the dossier
// list write the row: a save that fails leaves the dialog open with what was typed. While the
// operator types a personal or fiscal code, the applicant of the latest earlier dossier with that
// code is copied in.

#include <QDialog>
#include <functional>
#include <memory>

#include "DateDosar.h"
#include "RandIncarcat.h"
#include "SalvareDosar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zav::db {
class Connection;
class Query;
}  // namespace zav::db

namespace zav::widgets {
class TNumericF;
class ZvDateEdit;
}

namespace zav::registry {

class IBalonProblema;
class IMesaje;
class ServiciiProgram;

class TAddDosar : public QDialog {
  Q_OBJECT
 public:
  TAddDosar(ServiciiProgram& servicii, IMesaje& mesaje, IBalonProblema& balon,
            QWidget* parent = nullptr);
  ~TAddDosar() override;

  /// Clears the dialog for a new dossier.
  void Goleste();
  /// Writes the dossier the dialog holds (Date, and DosarLaIncarcare for an edit); throws on
  /// failure.
  using Salvare = std::function<void()>;
  /// Shows the dialog for a new dossier (empty id) or the stored dossier `IdDos`; true when the
  /// operator confirmed valid entries and `salveaza` (when given) wrote them. A failed save is
  /// shown and the dialog stays open. Engine errors while it loads pass to the caller.
  bool Executa(const QString& IdDos, Salvare salveaza = {});
  /// Steps of Executa before the dialog shows: false (after saying so) when the dossier to edit
  /// is gone. The dialog's query stays open until Inchide.
  bool Pregateste(const QString& IdDos);
  void Inchide();

  /// Copies the applicant's columns of the query's current row into the boxes (not the code).
  void IncarcaSolicitant(const db::Query& Q);
  /// The entries as they stand in the boxes.
  DateDosar Date() const;
  /// The edited dossier as the dialog loaded it: its row, and the entries the dialog showed then;
  /// an empty row for a new dossier.
  const DosarIncarcat& DosarLaIncarcare() const { return incarcat_; }
  bool Confirmat() const { return confirmat_; }

  QLineEdit* NrD;
  widgets::ZvDateEdit* DataDos;
  QComboBox* TipDos;
  QLabel* Etapa;
  QLineEdit* NumeSol;
  QLineEdit* CNPSol;
  QLineEdit* CISeriaSol;
  QLineEdit* CINrSol;
  QLineEdit* CIPolSol;
  widgets::ZvDateEdit* CIDataSol;
  QComboBox* JudSol;
  QLineEdit* LocSol;
  QLineEdit* SatSol;
  QLineEdit* StrSol;
  QLineEdit* NrSol;
  QLineEdit* ScSol;
  QLineEdit* EtSol;
  QLineEdit* ApSol;
  widgets::TNumericF* CodSol;
  QComboBox* TaraSol;
  QLineEdit* TelSol;
  QLineEdit* EmailSol;
  QLineEdit* ReprezSol;
  QLineEdit* CUISol;
  QCheckBox* TitRepSol;
  QCheckBox* ImpRepSol;
  QPushButton* MemoBut;
  QPushButton* CloseBut;

 public slots:
  void MemoButClick();
  void CNPSolChange();
  void CalitateSolClick(QCheckBox* bifat);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void construiesteControale();
  QWidget* controlPentru(std::string_view coloana) const;
  QLineEdit* campText(std::string_view coloana) const;
  /// The label the dialog shows for the column's control; the column when it shows none.
  QString etichetaPentru(std::string_view coloana) const;
  /// Runs the save; a failure is shown (a type that may no longer change in the balloon) and
  /// false returned.
  bool salveaza();
  /// What another computer changed, named by the dialog's labels.
  QString textModificari(const std::vector<ModificareColoana>& modificari) const;
  /// Puts the texts of `dosar` into the boxes whose text differs from `afisat` (all of them for a
  /// new dossier), without copying an applicant.
  void scrieTexte(const DateDosar& dosar, const DateDosar& afisat);
  QDate dataCuCinciAniInUrma() const;
  /// Shows the dossier's stage; the dialog grows by the lines a long stage takes.
  void arataEtapa(const QString& etapa);
  /// The dialog's size that shows every field without scrolling, the buttons below: at the
  /// dialog's width `latime`, or (0) at the width its fields ask for.
  QSize marimeFaraDerulare(int latime = 0) const;

  ServiciiProgram& servicii_;
  IMesaje& mesaje_;
  IBalonProblema& balon_;
  bool confirmat_ = false;
  QString IdDosar;
  bool Incarcare = false;
  QString TipInitial;
  bool AreActe = false;
  DosarIncarcat incarcat_;
  Salvare salvare_;
  std::unique_ptr<db::Connection> conexiune_;
  std::unique_ptr<db::Query> Cx;
};

}  // namespace zav::registry
