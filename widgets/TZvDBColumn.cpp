/*
 * Keeps one grid column's settings and tells the owning grid how much each change needs: a full
 * relayout, a cell repaint, a title-strip repaint or a footer refresh. Font, background colour and
 * alignment are stored as optionals and fall back at read time to the grid's values or the field's
 * type. While grid_ is null every setter only stores its value, which lets the grid configure a
 * new column before attaching it.
 */
#include "TZvDBColumn.h"

#include "TZvDBGrid.h"
#include "ZvDataSource.h"

namespace zav::widgets {

// A relayout makes the grid resync the model's field names and captions, then recompute widths,
// title height and scroll bars, so it is the costliest of the four notifications.
void TZvDBColumn::layoutChanged() const {
  if (grid_) grid_->columnChanged(true);
}

void TZvDBColumn::repaint() const {
  if (grid_) grid_->columnChanged(false);
}

void TZvDBColumn::titleChanged() const {
  if (grid_) grid_->invalidateTitle();
}

void TZvDBColumn::footerChanged() const {
  if (grid_) grid_->UpdateFooter();
}

// Setters with an equality check skip the notification when the value is unchanged; setters
// without one always notify.
void TZvDBColumn::setFieldName(const QString& name) {
  if (fieldName_ == name) return;
  fieldName_ = name;
  layoutChanged();
}

void TZvDBColumn::setWidth(int width) {
  if (width_ == width) return;
  width_ = width;
  layoutChanged();
}

void TZvDBColumn::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  layoutChanged();
}

QFont TZvDBColumn::Font() const {
  if (font_) return *font_;
  return grid_ ? grid_->font() : QFont();
}

// After this fontAssigned is true, so later changes to the grid's font no longer reach this
// column.
void TZvDBColumn::setFont(const QFont& font) {
  font_ = font;
  repaint();
}

void TZvDBColumn::setFontColor(TColor color) {
  fontColor_ = color;
  repaint();
}

TColor TZvDBColumn::Color() const {
  if (color_) return *color_;
  return grid_ ? grid_->Color() : clWindow;
}

void TZvDBColumn::setColor(TColor color) {
  color_ = color;
  repaint();
}

// With no alignment set, a bound grid and a numeric field the cells align right; a field name the
// source does not know (index -1), an unbound grid or a non-numeric field gives left.
TAlignment TZvDBColumn::Alignment() const {
  if (alignment_) return *alignment_;
  if (grid_ && grid_->DataSource()) {
    const ZvDataSource* source = grid_->DataSource();
    const int field = source->fieldIndex(fieldName_);
    if (field >= 0 && source->fieldInfo(field).numeric) return TAlignment::taRightJustify;
  }
  return TAlignment::taLeftJustify;
}

void TZvDBColumn::setAlignment(TAlignment alignment) {
  alignment_ = alignment;
  repaint();
}

QFont TZvDBColumn::titleFont() const {
  if (title_.Font) return *title_.Font;
  return grid_ ? grid_->TitleFont() : QFont();
}

// Captions change the measured title height and are passed to the model, so they need a relayout
// rather than a title repaint.
void TZvDBColumn::setTitleCaption(const QString& caption) {
  title_.Caption = caption;
  layoutChanged();
}

void TZvDBColumn::setTitleFont(const QFont& font) {
  title_.Font = font;
  layoutChanged();
}

void TZvDBColumn::setTitleColor(TColor color) {
  title_.Color = color;
  titleChanged();
}

void TZvDBColumn::setTitleAlignment(TAlignment alignment) {
  title_.Alignment = alignment;
  titleChanged();
}

void TZvDBColumn::setBandIndex(int index) {
  if (bandIndex_ == index) return;
  bandIndex_ = index;
  titleChanged();
}

void TZvDBColumn::setSortCaption(const QString& caption) {
  if (sortCaption_ == caption) return;
  sortCaption_ = caption;
  titleChanged();
}

void TZvDBColumn::setSortType(TZvSortType type) {
  if (sortType_ == type) return;
  sortType_ = type;
  layoutChanged();  // the sort marker takes room from the caption
}

void TZvDBColumn::setInplaceEditor(TZvInplaceEditorType kind) {
  if (inplaceEditor_ == kind) return;
  inplaceEditor_ = kind;
  repaint();
}

void TZvDBColumn::setFooterValue(const QVariant& value) {
  footerValue_ = value;
  footerChanged();
}

void TZvDBColumn::setFooterType(TZvFooterType type) {
  if (footerType_ == type) return;
  footerType_ = type;
  footerChanged();
}

void TZvDBColumn::setTextEllipsis(TZvTextEllipsis ellipsis) {
  if (textEllipsis_ == ellipsis) return;
  textEllipsis_ = ellipsis;
  repaint();
}

// Members are written directly rather than through the setters, so one relayout follows instead of
// one per setting; grid_ is kept, so the copy stays with its own grid.
void TZvDBColumn::Assign(const TZvDBColumn& other) {
  fieldName_ = other.fieldName_;
  width_ = other.width_;
  visible_ = other.visible_;
  readOnly_ = other.readOnly_;
  font_ = other.font_;
  color_ = other.color_;
  fontColor_ = other.fontColor_;
  alignment_ = other.alignment_;
  title_ = other.title_;
  sortCaption_ = other.sortCaption_;
  sortType_ = other.sortType_;
  inplaceEditor_ = other.inplaceEditor_;
  tag_ = other.tag_;
  bandIndex_ = other.bandIndex_;
  textEllipsis_ = other.textEllipsis_;
  ProgressMin = other.ProgressMin;
  ProgressMax = other.ProgressMax;
  ProgressColor = other.ProgressColor;
  PasswordChar = other.PasswordChar;
  layoutChanged();
}

}  // namespace zav::widgets
