#pragma once
// "Administrare program": the identity of the authority, the operator, the server and backup
// folders and the administrator password. Its edits are the program's live copy of these
// settings; other forms read them from here.

#include <QDialog>
#include <functional>
#include <vector>

#include "LocalitateAutoritate.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zav::registry {
struct SetareNoua;
class IBalonProblema;
class IDialoguriFisiere;
class IMesaje;
class ServiciiProgram;
}  // namespace zav::registry

namespace zav::widgets {
class TNumericF;
}

namespace zav::shell {

class TForm4 : public QDialog {
  Q_OBJECT
 public:
  TForm4(registry::ServiciiProgram& servicii, registry::IMesaje& mesaje,
         registry::IBalonProblema& balon, registry::IDialoguriFisiere& dialoguri, QWidget* parent = nullptr);
  ~TForm4() override;

  /// Ends the program after the server folder changed (the next start uses it).
  void SeteazaInchideProgramul(std::function<void()> inchide) { inchideProgramul_ = std::move(inchide); }

  /// Shows the form modally; "&Memoreaza" stores the settings when it accepts them, all or
  /// none; otherwise they are reloaded. Returns whether they were stored.
  bool Execute();
  void LoadSettings();
  /// The locality and county as the form shows them now.
  LocalitateAutoritate LocalitateSiJudet() const;
  /// Stores the settings the administrator changed since they were loaded (all or none), then
  /// loads them again, with what another computer stored meanwhile.
  void SaveSettings();
  /// Offers to complete the authority's name when it is missing.
  void CheckUnitName(const QString& captionAdministrare);
  /// "PRIMARIA " and the locality, with "COMUNA " / "ORAS " / "MUNICIPIUL " in the genitive.
  QString PrimariaName() const;
  /// Where the automatic backups go when none was chosen yet.
  static QString CaleSalvariImplicita();

  QLineEdit* UnitateE;
  QComboBox* JudetC;
  QLineEdit* Localit;
  QLineEdit* PrimarE;
  QLineEdit* SecretarE;
  QLineEdit* Adresa;
  QLineEdit* OperatorE;
  widgets::TNumericF* CodFiscalE;
  QLineEdit* Telefon;
  QLineEdit* Email;
  QLabel* CaleServer;
  QLabel* CaleSalvari;
  QPushButton* ModiCaleB;
  QPushButton* DelCaleB;
  QPushButton* ModiSaveB;
  QPushButton* DelSaveB;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QPushButton* MemoPassB;
  QPushButton* SaveBut;
  QPushButton* CloseBut;

 public slots:
  void SaveButClick();
  void ModiCaleBClick();
  void DelCaleBClick();
  void ModiSaveBClick();
  void DelSaveBClick();
  void MemoPass();

 protected:
  /// Enter moves to the next field; on a button it presses the button.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void construiesteControale();
  void inchideProgramul();
  /// Runs `lucru`; a failure is shown under `titlu` and gives false.
  bool protejat(const QString& titlu, const std::function<void()>& lucru);
  /// The settings as the form shows them, in the form they are stored.
  std::vector<registry::SetareNoua> setariAratate() const;
  /// A chosen folder whose name the settings file cannot keep is refused with a message.
  bool folderRefuzat(const QString& folder, const QString& titlu);

  /// A text the settings keep, with the label that names it.
  struct CampText {
    QLineEdit* edit;
    const char* eticheta;
  };

  registry::ServiciiProgram& servicii_;
  registry::IMesaje& mesaje_;
  registry::IBalonProblema& balon_;
  registry::IDialoguriFisiere& dialoguri_;
  std::function<void()> inchideProgramul_;
  std::vector<CampText> campuriText_;
  std::vector<registry::SetareNoua> incarcate_;  // setariAratate() when last loaded
  bool acceptat_ = false;
};

}  // namespace zav::shell
