/*
 * A dialog that shows the rows of a data folder's Log.dbf in a grid, ordered by IDLOG, through a
 * ZvDataSource. DeschideJurnal opens a connection and a query on that folder and moves to the last
 * row. InchideJurnal releases them in reverse order. ShowLog wraps a modal exec between the two,
 * and the destructor closes the log as well.
 */
#include "TLogView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QHBoxLayout>

#include "Connection.h"
#include "ProgramGridLook.h"
#include "TGradientPanel.h"
#include "Query.h"
#include "TZvDBColumn.h"
#include "TZvDBGrid.h"
#include "ZvDataSource.h"

namespace zav::shell {

TLogView::TLogView(QWidget* parent) : QDialog(parent) {
  setObjectName("LogView");
  setWindowTitle("Istoric modificari date");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  auto* antet = new widgets::TGradientPanel(this);
  antet->setObjectName("Antet");
  antet->setColorFrom(widgets::clWhite);
  antet->setColorTo(11259323);
  antet->setColorCount(64);
  antet->setDirection(widgets::TGradientDirection::EdgesToHCenter);
  antet->setFixedHeight(36);
  auto* titlu = new QLabel("Ultimele actiuni facute in program", antet);
  QFont font = titlu->font();
  font.setBold(true);
  font.setPointSize(font.pointSize() + 2);
  titlu->setFont(font);
  auto* antetLayout = new QHBoxLayout(antet);
  antetLayout->addWidget(titlu);
  layout->addWidget(antet);
  sursa_ = new widgets::ZvDataSource(this);
  Grid = new widgets::TZvDBGrid(this);
  Grid->setObjectName("Grid");
  widgets::applyProgramLook(*Grid, {0xD9ECEB, 0xABCDBB}, true);
  Grid->setBands({"Data si ora"});
  auto& data = Grid->addColumn("DATAL", "Data", 80);
  data.setAlignment(widgets::TAlignment::taCenter);
  data.setBandIndex(0);
  auto& ora = Grid->addColumn("ORA", "Ora", 70);
  ora.setAlignment(widgets::TAlignment::taCenter);
  ora.setBandIndex(0);
  Grid->addColumn("ACTIUNE", "Actiunea", 496);
  Grid->addColumn("UTILIZATOR", "Operator", 77);
  Grid->setDataSource(sursa_);
  auto* mijloc = new QVBoxLayout;
  mijloc->setContentsMargins(8, 0, 8, 0);
  mijloc->addWidget(Grid, 1);
  InchideBut = new QPushButton("&Inchide", this);
  InchideBut->setObjectName("InchideBut");
  mijloc->addWidget(InchideBut, 0, Qt::AlignRight);
  layout->addLayout(mijloc, 1);
  connect(InchideBut, &QPushButton::clicked, this, &QDialog::accept);
  resize(800, 500);
}

TLogView::~TLogView() { InchideJurnal(); }

void TLogView::DeschideJurnal(const std::filesystem::path& dataDir) {
  // Opening again first releases any log that is already open.
  InchideJurnal();
  conexiune_ = std::make_unique<db::Connection>(dataDir);
  lx_ = std::make_unique<db::Query>(*conexiune_);
  // The query names Log.dbf by its full path inside the chosen folder.
  lx_->setSqlLines({"SELECT * FROM \"" + (dataDir / "Log.dbf").string() + "\"", "ORDER BY IDLOG"});
  lx_->open();
  sursa_->setDataSet(lx_.get());
  // Pending events are processed after the grid gets its data and before the cursor moves to the
  // newest row.
  QCoreApplication::processEvents();
  lx_->last();
}

void TLogView::InchideJurnal() {
  // The data source is detached before the query is destroyed, and the query before the connection
  // it was built on. The grid therefore never points at a destroyed query.
  sursa_->setDataSet(nullptr);
  lx_.reset();
  conexiune_.reset();
}

void TLogView::ShowLog(const std::filesystem::path& dataDir) {
  DeschideJurnal(dataDir);
  exec();
  InchideJurnal();
}

}  // namespace zav::shell
