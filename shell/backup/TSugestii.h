#pragma once
// "Trimitere sugestie": a suggestion to the maker, sent as one HTTP request whose query carries
// the operator's name, locality, telephone, e-mail and text. The fields are remembered for the
// next suggestion once one was sent.

#include <QDialog>
#include <filesystem>

#include "DescarcareHttp.h"
#include "LocalitateAutoritate.h"
#include "ZvTextEdit.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zav::registry {
class IBalonProblema;
class IMesaje;
class ServiciiProgram;
}  // namespace zav::registry

namespace zav::shell {

class TContor;

class TSugestii : public QDialog {
  Q_OBJECT
 public:
  TSugestii(registry::ServiciiProgram& servicii, registry::IMesaje& mesaje,
            registry::IBalonProblema& balon, SursaLocalitate localitate, TContor& contor,
            QWidget* parent = nullptr);

  /// The web server's base address and the wait; the installation's by default.
  void SeteazaServer(const QString& adresa, OptiuniHttp optiuni = {});

  /// Fills the fields from the settings, shows the form, and reports the outcome; true when
  /// the suggestion was sent.
  bool Execute();

  /// The program's one HTTP download (see DescarcareHttp.h).
  static int HttpGetToFile(const QString& url, const std::filesystem::path& fisier) {
    return shell::HttpGetToFile(url, fisier);
  }

  QLineEdit* nume;
  QLineEdit* comuna;
  QLineEdit* telefon_fax;
  QLineEdit* mail;
  QLabel* EtichetaSugestie;
  widgets::ZvTextEdit* produs;
  QPushButton* MemoBut;
  QPushButton* CloseBut;

 public slots:
  void MemoButClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void construiesteControale();

  registry::ServiciiProgram& servicii_;
  registry::IMesaje& mesaje_;
  registry::IBalonProblema& balon_;
  SursaLocalitate localitate_;
  TContor& contor_;
  QString server_;
  OptiuniHttp optiuni_;
  bool incercat_ = false;
  bool trimis_ = false;
};

}  // namespace zav::shell
