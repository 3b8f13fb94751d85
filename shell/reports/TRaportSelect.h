#pragma once
// "Raportare AC" / "Raportare CU": the period, an optional purpose and applicant and the order of
// a report of the acts issued; "Creaza Raport" makes the report and opens it.

#include <QDialog>
#include <functional>

#include "CreareRaport.h"

class QComboBox;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace zav::os {
class ILauncher;
}
namespace zav::registry {
class IBalonProblema;
class IMesaje;
}
namespace zav::widgets {
class ZvDateEdit;
}
namespace zav::xls {
class TExcelAdapter;
}

namespace zav::shell {

/// What the dialog works with.
struct DependenteRaport {
  registry::IMesaje& mesaje;
  /// Points at a date of the period whose text names no date.
  registry::IBalonProblema& balon;
  xls::TExcelAdapter& adapter;
  os::ILauncher& launcher;
  /// The folders of the run and the authority's name and county, read when a report is made.
  std::function<MediuRaport()> mediu;
};

class TRaportSelect : public QDialog {
  Q_OBJECT
 public:
  explicit TRaportSelect(DependenteRaport dependente, QWidget* parent = nullptr);

  /// Prepares the dialog for the kind ("AC" or "CU", any case) and shows it modally; true when a
  /// report was made. Another kind raises "Tip de raport necunoscut.".
  bool Executa(const std::string& tip);
  /// What Executa does before showing the dialog: caption, the last 30 days, order by date, the
  /// purposes and the applicants of the kind.
  void Pregateste(const std::string& tip);

  widgets::ZvDateEdit* DeLaData;
  widgets::ZvDateEdit* PanaLaData;
  QComboBox* Scop;
  QComboBox* Solicitant;
  QGroupBox* Ordonare;
  QRadioButton* OrdonareData;
  QRadioButton* OrdonareNumar;
  QPushButton* CreazaB;
  QPushButton* RenuntaB;

 public slots:
  /// "Creaza Raport": checks the period and makes the report; a failure is shown and the dialog
  /// stays open.
  void CreazaRaport();

 private:
  CriteriiRaport Criterii() const;

  DependenteRaport d_;
  const DefinitieRaport* raport_ = nullptr;
};

}  // namespace zav::shell
