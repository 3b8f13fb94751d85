#pragma once
// "BackUp": the online backup account. The operator logs in with an e-mail and a password,
// confirms a new account with the code received by e-mail, asks for the password by e-mail,
// changes it, uploads a copy of the data, lists the copies kept on the server, deletes one, or
// downloads one and restores it in place of the data. The exchanges run in a SesiuneBackup;
// the window shows their progress and outcome, and keeps its operation buttons disabled while
// one runs.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "ComenziBackup.h"
#include "CopiiStocate.h"
#include "LocalitateAutoritate.h"
#include "SesiuneBackup.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zav::db {
class Connection;
class Query;
}  // namespace zav::db
namespace zav::registry {
class IBalonProblema;
class IMesaje;
class ServiciiProgram;
}  // namespace zav::registry
namespace zav::widgets {
class TGradientPanel;
class TNumericF;
class TZvDBGrid;
class TZvProgressBar;
class ZvDataSource;
}  // namespace zav::widgets

namespace zav::shell {

class TEditPassF;
class TForm6;

struct DependenteTNetF {
  registry::ServiciiProgram& servicii;
  registry::IMesaje& mesaje;
  registry::IBalonProblema& balon;
  SursaLocalitate localitate;
  TForm6& form6;
  TEditPassF& editPass;
};

class TNetF : public QDialog {
  Q_OBJECT
 public:
  explicit TNetF(DependenteTNetF dependente, QWidget* parent = nullptr);
  ~TNetF() override;

  /// Where the servers are and how long to wait; the installation's by default.
  void SeteazaConfigurare(ConfigurareBackup configurare) { configurare_ = std::move(configurare); }
  /// Asks the remark of an upload; false when cancelled. Replaceable for tests.
  std::function<bool(QString& text)> CereObservatii;

  /// Opens the window modally; with `fisier`, that archive is uploaded right after the login.
  /// True when a downloaded copy replaced the data (the program then ends).
  bool Execute(const std::filesystem::path& fisier = {});
  /// Shows the panels by a mask of "0"/"1": login, code, account, backup buttons, list.
  void ShowPanels(const QString& masca);
  SesiuneBackup* Sesiune() const { return sesiune_.get(); }
  db::Query* S1() const { return s1_.get(); }

  QWidget* Panel2;
  QLineEdit* Email;
  QLineEdit* Pass;
  QCheckBox* MemoCheck;
  QPushButton* LoginB;
  QPushButton* SendPassB;
  QWidget* Panel1;
  widgets::TNumericF* CodConf;
  QPushButton* CheckCodB;
  QWidget* Panel4;
  QLabel* EmailL;
  QLabel* DataInL;
  QLabel* DataExpL;
  QPushButton* PassChangeB;
  QLabel* EroTxt;
  QWidget* Panel5;
  QPushButton* SaveBut;
  QPushButton* LoadBut;
  QWidget* Panel6;
  widgets::TZvDBGrid* Grid;
  QPushButton* LoadSB;
  QPushButton* DelSB;
  QPushButton* BackBut;
  widgets::TGradientPanel* Panel3;
  QLabel* Descr;
  widgets::TZvProgressBar* Bar;

 public slots:
  void LoginBClick();
  void CheckCodBClick();
  void SendPassBClick();
  void PassChangeBClick();
  void SaveButClick();
  void LoadButClick();
  void BackButClick();
  void DelSBClick();
  void LoadSBClick();
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void construiesteControale();
  QWidget* panouNou(const char* nume);
  /// Runs one exchange with the progress panel shown and the operation panels disabled; the
  /// reply, or nothing after a failure, which was shown (followed by `notaLaEsec`'s text).
  std::optional<RaspunsServer> schimba(const std::function<RaspunsServer()>& operatie,
                                       const std::function<QString()>& notaLaEsec = {});
  void aplicaRaspuns(const RaspunsServer& raspuns);
  /// Says "Parola este incorecta!" when the server refused the password; true then.
  bool parolaRefuzata(const RaspunsServer& raspuns);
  /// The copies on the server (a list exchange whose Stoc.dbf is read and removed); nothing
  /// after a failure, which was shown.
  std::optional<std::vector<CopieStocata>> copiiStocate();
  bool contExpirat() const;
  bool trimiteSalvarea();
  void deschideLista();
  void inchideLista();
  QString idSelectat() const;
  void eroare(const QString& titlu, const QString& text);
  void memoreazaCont();

  DependenteTNetF d_;
  ConfigurareBackup configurare_;
  std::unique_ptr<SesiuneBackup> sesiune_;
  std::filesystem::path fisierDeTrimis_;
  double oraServer_ = 0;
  bool inlocuit_ = false;
  std::unique_ptr<db::Connection> conexiune_;
  std::unique_ptr<db::Query> s1_;
  widgets::ZvDataSource* sursa_;
};

}  // namespace zav::shell
