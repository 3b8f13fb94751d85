#pragma once
// The main window: a toolbar across the top of the screen with the administrator login, the
// dossiers, the reports and document models, and the utilities. It runs modally for the whole
// working run; when it closes, the data are optionally packed into an archive.

#include <QDialog>
#include <QPixmap>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace zav::os {
class ILauncher;
}
namespace zav::registry {
class IMesaje;
class ServiciiProgram;
class TEvidenta;
}  // namespace zav::registry
namespace zav::widgets {
class TRTFReplace;
class TZvSpeedButton;
}  // namespace zav::widgets

namespace zav::shell {

class Autentificare;
class TContor;
class TForm4;
class TForm5;
class TForm6;
class TLogView;
class TSugestii;

/// The forms and services the main window works with.
struct DependenteTForm3 {
  registry::ServiciiProgram& servicii;
  registry::IMesaje& mesaje;
  os::ILauncher& launcher;
  TForm4& form4;
  TForm5& form5;
  TForm6& form6;
  TLogView& logView;
  TContor& contor;
};

class TForm3 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm3(DependenteTForm3 dependente, QWidget* parent = nullptr);
  ~TForm3() override;

  /// Runs the window modally and saves on exit when that was asked for.
  void Ruleaza();
  /// The suggestion form that "Condica de sugestii" opens.
  void SeteazaSugestii(TSugestii& sugestii) { sugestii_ = &sugestii; }
  /// The dossier list that "Dosare" opens.
  void SeteazaEvidenta(registry::TEvidenta* evidenta) { evidenta_ = evidenta; }
  /// Panel 1 of the status bar: the working mode.
  void SeteazaStare(const QString& text);
  /// Saves the data after the window closed: into the opened archive, or a dated archive in the
  /// backup folder. A failure is shown and keeps the working folder of an opened archive.
  bool SalveazaLaIesire();
  /// Whether the close that was just accepted asked to save.
  bool SalvareCeruta() const { return salveazaLaIesire_; }
  /// What "Lista A.C." and "Lista C.U." run, with the kind of report ("AC" or "CU").
  void SeteazaRapoarte(std::function<void(const std::string& tip)> rapoarte) { rapoarte_ = std::move(rapoarte); }

  widgets::TZvSpeedButton* ModelF;
  widgets::TZvSpeedButton* MButAdm;
  widgets::TZvSpeedButton* MBut1;
  widgets::TZvSpeedButton* MBut2;
  widgets::TZvSpeedButton* MBut3;
  QLabel* DataAzi;
  QStatusBar* StatusBar1;
  QLabel* Panou0;
  QLabel* Panou1;
  QMenu* PopupMenu1;
  QMenu* PopupMenu2;
  /// Opens the document models, blank forms and law texts.
  widgets::TRTFReplace* RTF1;
  /// The glyph "Administrare" takes after login.
  QPixmap Image1;
  QAction* ListaAC;
  QAction* ListaCU;

 public slots:
  void MButAdmClick();
  void MBut1Click();
  void SaveBClick();
  void Istoricmodificaridate1Click();
  void Condicadesugestii1Click();
  void LegisClick(int numar);
  void ListFormulare(const QString& cod);
  void EditModel(const QString& cod);
  void RefaModel(const QString& cod);
  void Manualdeutilizare1Click();
  void ListaACClick();
  void ListaCUClick();
  void IntraAdministrare();
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool intrebareInchidere();
  void construiesteBara();
  void construiesteMeniuri();
  /// Opens a document through RTF1; a failure names the kind of files whose program is missing.
  void deschideDocument(const std::filesystem::path& fisier, const char* tipFisiere);
  void arataEroare(const QString& titlu, const std::exception& e);

  DependenteTForm3 d_;
  std::unique_ptr<Autentificare> autentificare_;
  bool salveazaLaIesire_ = false;
  TSugestii* sugestii_ = nullptr;
  registry::TEvidenta* evidenta_ = nullptr;
  std::function<void(const std::string&)> rapoarte_;
};

}  // namespace zav::shell
