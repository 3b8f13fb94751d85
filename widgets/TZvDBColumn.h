#pragma once
// One column of the data grid: the field it shows, its width, fonts, colours and alignment (each
// taken from the grid or the field until set), its title, and the grid's additions: band, sort
// marker, in-place painter kind, footer value and text ellipsis.

#include <QFont>
#include <QString>
#include <QVariant>
#include <optional>

#include "ZvDBGridTypes.h"

namespace zav::widgets {

class TZvDBGrid;

/// The title of a column.
class TZvColumnTitle {
 public:
  QString Caption;
  std::optional<QFont> Font;        // the grid's TitleFont when unset
  TColor Color = clBtnFace;
  TColor FontColor = clWindowText;
  TAlignment Alignment = TAlignment::taLeftJustify;
};

class TZvDBColumn {
 public:
  explicit TZvDBColumn(TZvDBGrid* grid) : grid_(grid) {}

  // --- field, width, fonts, colours, alignment and title ---
  QString FieldName() const { return fieldName_; }
  void setFieldName(const QString& name);
  int Width() const { return width_; }
  void setWidth(int width);
  bool Visible() const { return visible_; }
  void setVisible(bool visible);
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  /// The font cells are drawn in: the grid's font until one is set.
  QFont Font() const;
  void setFont(const QFont& font);
  bool fontAssigned() const { return font_.has_value(); }
  /// The colour of the cells' text.
  TColor FontColor() const { return fontColor_; }
  void setFontColor(TColor color);
  /// The cells' background: the grid's Color until one is set.
  TColor Color() const;
  void setColor(TColor color);
  bool colorAssigned() const { return color_.has_value(); }
  /// Left for text fields, right for numbers, until one is set.
  TAlignment Alignment() const;
  void setAlignment(TAlignment alignment);
  /// The title: caption (the field name when empty), font, colour and alignment.
  TZvColumnTitle& Title() { return title_; }
  const TZvColumnTitle& Title() const { return title_; }
  QString titleCaption() const { return title_.Caption.isEmpty() ? fieldName_ : title_.Caption; }
  QFont titleFont() const;
  void setTitleCaption(const QString& caption);
  void setTitleFont(const QFont& font);
  void setTitleColor(TColor color);
  void setTitleAlignment(TAlignment alignment);

  // --- the grid's additions ---
  int BandIndex() const { return bandIndex_; }
  void setBandIndex(int index);
  QString SortCaption() const { return sortCaption_; }
  void setSortCaption(const QString& caption);
  TZvSortType SortType() const { return sortType_; }
  void setSortType(TZvSortType type);
  TZvInplaceEditorType InplaceEditor() const { return inplaceEditor_; }
  void setInplaceEditor(TZvInplaceEditorType kind);
  QVariant FooterValue() const { return footerValue_; }
  void setFooterValue(const QVariant& value);
  TZvFooterType FooterType() const { return footerType_; }
  void setFooterType(TZvFooterType type);
  int Tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  TZvTextEllipsis TextEllipsis() const { return textEllipsis_; }
  void setTextEllipsis(TZvTextEllipsis ellipsis);

  /// Settings of the progress and password painters (ieProgressbar, iePassword).
  double ProgressMin = 0;
  double ProgressMax = 100;
  TColor ProgressColor = 0xC08040;
  QChar PasswordChar = QLatin1Char('*');

  /// Copies the column's settings except the footer ones.
  void Assign(const TZvDBColumn& other);

  TZvDBGrid* grid() const { return grid_; }

 private:
  friend class TZvDBGrid;
  void layoutChanged() const;
  void repaint() const;
  void titleChanged() const;
  void footerChanged() const;

  TZvDBGrid* grid_;
  QString fieldName_;
  int width_ = 64;
  bool visible_ = true;
  bool readOnly_ = false;
  std::optional<QFont> font_;
  std::optional<TColor> color_;
  TColor fontColor_ = clWindowText;
  std::optional<TAlignment> alignment_;
  TZvColumnTitle title_;
  int bandIndex_ = -1;
  QString sortCaption_;
  TZvSortType sortType_ = stNone;
  TZvInplaceEditorType inplaceEditor_ = ieStandard;
  QVariant footerValue_;
  TZvFooterType footerType_ = ftCustom;
  int tag_ = 0;
  TZvTextEllipsis textEllipsis_ = teNone;
};

}  // namespace zav::widgets
