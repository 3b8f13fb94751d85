#pragma once
// "Istoric modificari date": the change history of the data folder in a read-only grid,
// positioned on the newest action.

#include <QDialog>
#include <filesystem>
#include <memory>

class QPushButton;

namespace zav::db {
class Connection;
class Query;
}  // namespace zav::db

namespace zav::widgets {
class TZvDBGrid;
class ZvDataSource;
}  // namespace zav::widgets

namespace zav::shell {

class TLogView : public QDialog {
  Q_OBJECT
 public:
  explicit TLogView(QWidget* parent = nullptr);
  ~TLogView() override;

  /// Opens the change log of `dataDir` and shows it modally; the query closes afterwards.
  void ShowLog(const std::filesystem::path& dataDir);
  /// Opens the change log positioned on its newest row, without showing the window.
  void DeschideJurnal(const std::filesystem::path& dataDir);
  void InchideJurnal();

  widgets::TZvDBGrid* Grid;
  QPushButton* InchideBut;
  db::Query* Lx() const { return lx_.get(); }

 private:
  std::unique_ptr<db::Connection> conexiune_;
  std::unique_ptr<db::Query> lx_;
  widgets::ZvDataSource* sursa_;
};

}  // namespace zav::shell
