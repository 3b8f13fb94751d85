#pragma once
// "Fisiere atasate dosarului": the files attached to one dossier. Only their paths are kept (in
// DosLink.dbf); the operator attaches more, opens one, or removes a link, and the file stays
// where it is.

#include <QDialog>
#include <filesystem>
#include <memory>

class QLabel;
class QPushButton;

namespace zav::db {
class Connection;
class Query;
}  // namespace zav::db

namespace zav::os {
class ILauncher;
}

namespace zav::widgets {
class TZvDBGrid;
class ZvDataSource;
}  // namespace zav::widgets

namespace zav::registry {

class IAlegereFisiere;
class IMesaje;
class ServiciiProgram;

class TFisiereDosar : public QDialog {
  Q_OBJECT
 public:
  TFisiereDosar(ServiciiProgram& servicii, IMesaje& mesaje, IAlegereFisiere& alegere,
                os::ILauncher& launcher, QWidget* parent = nullptr);
  ~TFisiereDosar() override;

  /// Shows the links of the dossier `IdDos` modally; `Titlu` names the dossier (its applicant).
  void Executa(const std::filesystem::path& DataDir, const QString& Titlu, double IdDos);
  /// Executa's steps before the window shows.
  void Deschide(const std::filesystem::path& DataDir, const QString& Titlu, double IdDos);
  void Inchide();

  /// Reloads the dossier's links, keeping the current one.
  void IncarcaLinkuri();
  /// A link is current.
  bool AreLink() const;
  db::Query* Fx() const { return Fx_.get(); }

  QLabel* Titlu;
  QLabel* Info;
  widgets::TZvDBGrid* LinkGrid;
  QPushButton* AdaugaB;
  QPushButton* DeschideB;
  QPushButton* StergeB;
  QPushButton* InchideB;

 public slots:
  void FxStare();
  void AdaugaBClick();
  void DeschideBClick();
  void StergeBClick();
  void LinkGridDblClick();

 private:
  void incarca(double idLinkPastrat);
  double idLinkCurent() const;

  ServiciiProgram& servicii_;
  IMesaje& mesaje_;
  IAlegereFisiere& alegere_;
  os::ILauncher& launcher_;
  std::filesystem::path DataDir_;
  double IdDos_ = 0;
  std::unique_ptr<db::Connection> conexiune_;
  std::unique_ptr<db::Query> Fx_;
  widgets::ZvDataSource* sursa_;
};

}  // namespace zav::registry
