// The grid's record popup menu and the record actions behind it: delete with confirmation,
// refresh, row selection and the column layout.

#include <QMenu>
#include <QMessageBox>

#include "ErrorReport.h"
#include "Query.h"
#include "TZvDBGrid.h"
#include "ZvDataSource.h"

namespace zav::widgets {

namespace {

// Values index menuItems_, and kMenuItems is derived from miSetup, so miSetup must stay the last
// value or the slot vector comes out too short.
enum MenuItem {
  miAdd, miInsert, miEdit, miDelete, miPrint, miExport, miFilter, miSearch, miPost, miCancel,
  miRefresh, miSelection, miSelect, miSelectAll, miUnselect, miUnselectAll, miSaveLayout,
  miRestoreLayout, miSetup
};

constexpr int kMenuItems = miSetup + 1;

}  // namespace

// Builds the menu on the first call and returns the same menu afterwards. prepareRecordMenu reads
// every slot of menuItems_ by index, so those slots are filled here.
QMenu* TZvDBGrid::recordMenu() {
  if (menu_) return menu_;
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("RecordMenu"));
  menuItems_.assign(kMenuItems, nullptr);
  // Each item is kept by what it does: the menu's own action and the separators carry no item.
  auto add = [this](QMenu* into, const char* caption, MenuItem which, std::function<void()> run) {
    QAction* action = into->addAction(QString::fromLatin1(caption));
    // Reparents every action, including those placed in the submenu, to the top menu so all of
    // them share its lifetime.
    action->setParent(menu_);
    menuItems_[which] = action;
    // Each item runs its handler through runGuarded rather than calling it directly.
    connect(action, &QAction::triggered, this, [this, run] { runGuarded(this, run); });
  };
  auto fire = [](const std::function<void()>& handler) { if (handler) handler(); };
  auto dataset = [this]() -> db::Query* { return source_ ? source_->DataSet() : nullptr; };
  // Each record action uses its On... handler when one is assigned and otherwise falls back to the
  // dataset or grid default.
  add(menu_, "Add record", miAdd, [=, this] { OnAppendRecord ? OnAppendRecord() : dataset()->append(); });
  add(menu_, "Insert record", miInsert, [=, this] { OnInsertRecord ? OnInsertRecord() : dataset()->append(); });
  add(menu_, "Edit record", miEdit, [=, this] { OnEditRecord ? OnEditRecord() : dataset()->edit(); });
  add(menu_, "Delete record", miDelete, [this] { OnDeleteRecord ? OnDeleteRecord() : DeleteData(); });
  // Separators carry negative tags so prepareRecordMenu can find them among the actions; only -2,
  // -4 and -5 are toggled there.
  menu_->addSeparator()->setData(-1);
  add(menu_, "Print ...", miPrint, [=, this] { fire(OnPrintData); });
  add(menu_, "Export ...", miExport, [=, this] { fire(OnExportData); });
  add(menu_, "Filter ...", miFilter, [=, this] { fire(OnFilterData); });
  add(menu_, "Search ...", miSearch, [=, this] { fire(OnSearchData); });
  menu_->addSeparator()->setData(-2);
  add(menu_, "Save changes", miPost, [=, this] { OnPostData ? OnPostData() : dataset()->post(); });
  add(menu_, "Discard changes", miCancel, [=, this] { OnCancelData ? OnCancelData() : dataset()->cancel(); });
  add(menu_, "Refresh", miRefresh, [this] { OnRefreshData ? OnRefreshData() : RefreshData(); });
  menu_->addSeparator()->setData(-3);
  QMenu* selection = menu_->addMenu(QStringLiteral("Select/Unselect records"));
  // The submenu's own action takes the miSelection slot, so enabling it enables or disables the
  // whole submenu.
  menuItems_[miSelection] = selection->menuAction();
  auto changed = [this] { if (OnChangeSelection) OnChangeSelection(); };
  add(selection, "Select record", miSelect, [=, this] { selectRow(source_->currentRow(), true); changed(); });
  add(selection, "Select All records", miSelectAll, [=, this] {
    for (int row = 0; row < source_->recordCount(); ++row) selectRow(row, true);
    changed();
  });
  selection->addSeparator();
  add(selection, "UnSelect record", miUnselect, [=, this] { selectRow(source_->currentRow(), false); changed(); });
  add(selection, "UnSelect All records", miUnselectAll, [=, this] {
    // Besides clearing the selection, resets shiftAnchor_ to -1 before reporting the change
    // through OnChangeSelection.
    clearSelection();
    shiftAnchor_ = -1;
    changed();
  });
  menu_->addSeparator()->setData(-4);
  // Both layout items use the same registryKey_ and registrySection_ pair, so restore reads what
  // save wrote.
  add(menu_, "Save column layout", miSaveLayout, [this] { SaveLayout(registryKey_, registrySection_); });
  add(menu_, "Restore column layout", miRestoreLayout, [this] { LoadLayout(registryKey_, registrySection_); });
  menu_->addSeparator()->setData(-5);
  add(menu_, "Setup...", miSetup, [=, this] { fire(OnSetupGrid); });
  return menu_;
}

// Refreshes enabled and visible flags from the current dataset state, building the menu first if
// needed. Example: in Edit state with a modifiable source, Add, Insert, Edit, Delete and Refresh
// are disabled while Save and Discard are enabled.
void TZvDBGrid::prepareRecordMenu() {
  QMenu* menu = recordMenu();
  auto item = [this](QMenu*, MenuItem which) { return menuItems_[which]; };
  const bool linked = source_ && source_->DataSet();
  // With no data source the state counts as Inactive, so neither browsing nor editing holds and
  // every state-dependent item is disabled.
  const db::DatasetState state = source_ ? source_->state() : db::DatasetState::Inactive;
  const bool browsing = state == db::DatasetState::Browse;
  const bool editing = state == db::DatasetState::Edit || state == db::DatasetState::Insert;
  const bool modifiable = linked && !readOnly_ && source_->canModify();
  item(menu, miAdd)->setEnabled(modifiable && browsing && !(exOptions_ & eoDisableInsert));
  item(menu, miInsert)->setEnabled(modifiable && browsing && !(exOptions_ & eoDisableInsert));
  item(menu, miEdit)->setEnabled(modifiable && browsing);
  item(menu, miDelete)->setEnabled(modifiable && browsing && !(exOptions_ & eoDisableDelete));
  const std::pair<MenuItem, const std::function<void()>*> optional[] = {
      {miPrint, &OnPrintData}, {miExport, &OnExportData}, {miFilter, &OnFilterData},
      {miSearch, &OnSearchData}};
  bool anyOptional = false;
  // Print, Export, Filter and Search are shown only when their handler is assigned; anyOptional
  // records whether at least one is, which decides the separator before them.
  for (const auto& [which, handler] : optional) {
    item(menu, which)->setVisible(static_cast<bool>(*handler));
    item(menu, which)->setEnabled(browsing);
    anyOptional = anyOptional || static_cast<bool>(*handler);
  }
  item(menu, miPost)->setEnabled(modifiable && editing);
  // Discard skips the canModify check, so pending changes can be cancelled even when the source
  // refuses modification.
  item(menu, miCancel)->setEnabled(linked && !readOnly_ && editing);
  item(menu, miRefresh)->setEnabled(browsing);
  // The selection submenu needs an active link and the dgMultiSelect option.
  item(menu, miSelection)->setEnabled(linkActive() && (options_ & dgMultiSelect));
  const bool layout = exOptions_ & eoLayout;
  item(menu, miSaveLayout)->setVisible(layout);
  item(menu, miRestoreLayout)->setVisible(layout);
  item(menu, miSetup)->setVisible(static_cast<bool>(OnSetupGrid));
  item(menu, miSetup)->setEnabled(linked);
  // Separators -1 and -3 always stay visible; -2, -4 and -5 follow the group that comes after
  // them.
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator()) continue;
    const int which = action->data().toInt();
    if (which == -2) action->setVisible(anyOptional);
    if (which == -4) action->setVisible(layout);
    if (which == -5) action->setVisible(static_cast<bool>(OnSetupGrid));
  }
}

// Returns true without asking when dgConfirmDelete is off; otherwise askConfirmation, if set,
// replaces the message box. Zero or one selected row gives the singular question, two or more the
// plural one.
bool TZvDBGrid::ConfirmDelete() {
  const QString question = selected_.size() < 2
                               ? QStringLiteral("Delete a record?")
                               : QStringLiteral("Do you really want to delete a selected records?");
  if (!(options_ & dgConfirmDelete)) return true;
  if (askConfirmation) return askConfirmation(question);
  return QMessageBox::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

// Deletes the current record when nothing is selected, else every selected record found by its
// stored bookmark key; keys whose bookmark cannot be reached are skipped.
void TZvDBGrid::DeleteData() {
  if (!linkActive() || !source_->DataSet() || !ConfirmDelete()) return;
  db::Query& dataset = *source_->DataSet();
  if (selected_.empty()) {
    dataset.deleteRow();
    return;
  }
  // disableControls and enableControls are paired on both the normal and the exception path, and
  // the selection is cleared on both, even when only some rows were deleted before a failure.
  dataset.disableControls();
  try {
    for (std::uint64_t key : selected_) {
      if (dataset.gotoBookmark(db::Bookmark{key})) dataset.deleteRow();
    }
  } catch (...) {
    selected_.clear();
    dataset.enableControls();
    throw;
  }
  selected_.clear();
  dataset.enableControls();
}

// Reloads the dataset by closing and reopening it, then returns to the record that was current. A
// pending edit or insert is posted first only when the source can modify, and the bookmark is
// taken after that post.
void TZvDBGrid::RefreshData() {
  if (!source_ || !source_->DataSet()) return;
  db::Query& dataset = *source_->DataSet();
  const db::DatasetState state = dataset.state();
  if ((state == db::DatasetState::Edit || state == db::DatasetState::Insert) && source_->canModify())
    dataset.post();
  const db::Bookmark mark = dataset.bookmark();
  dataset.disableControls();
  try {
    dataset.close();
    dataset.open();
    dataset.gotoBookmark(mark);
  } catch (...) {
    dataset.enableControls();
    throw;
  }
  dataset.enableControls();
}

}  // namespace zav::widgets
