#pragma once
// A progress bar drawn pixel by pixel: rounded frame, a filled part whose colour runs from a start
// to a final colour and is shaded across like a cylinder, optional blocks, a shaded inactive part
// and a caption. It draws whatever position it is given: above the maximum fills the whole bar.

#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

#include "ZvColor.h"

namespace zav::widgets {

enum class TBarOrientation { boHorizontal, boVertical };
enum class TBarKind { bkFlat, bkCylinder };
enum class TBarLook { blMetal, blGlass };
enum class TCaptionAlign { Left, Right, Center };

class TZvProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit TZvProgressBar(QWidget* parent = nullptr);

  TBarOrientation orientation() const { return orientation_; }
  void setOrientation(TBarOrientation value);
  TBarKind barKind() const { return barKind_; }
  void setBarKind(TBarKind value);
  TBarLook barLook() const { return barLook_; }
  void setBarLook(TBarLook value);
  bool roundCorner() const { return roundCorner_; }
  void setRoundCorner(bool value);
  TColor backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(TColor value);
  /// Sets the start and the final colour at once.
  void setBarColor(TColor value);
  TColor startColor() const { return startColor_; }
  void setStartColor(TColor value);
  TColor finalColor() const { return finalColor_; }
  void setFinalColor(TColor value);
  bool showInactivePos() const { return showInactivePos_; }
  void setShowInactivePos(bool value);
  bool invertInactPos() const { return invertInactPos_; }
  void setInvertInactPos(bool value);
  TColor inactivePosColor() const { return inactivePosColor_; }
  void setInactivePosColor(TColor value);
  bool shaped() const { return shaped_; }
  void setShaped(bool value);
  TColor shapeColor() const { return shapeColor_; }
  void setShapeColor(TColor value);
  /// Block length and gap; negative values are taken as their size, and a value longer than the
  /// bar is refused (the old value stays). Both above 0 turn blocks on.
  int blockSize() const { return blockSize_; }
  void setBlockSize(int value);
  int spaceSize() const { return spaceSize_; }
  void setSpaceSize(int value);
  bool showFullBlock() const { return showFullBlock_; }
  void setShowFullBlock(bool value);
  /// Negative values become 0; with 0 a position change shows nothing.
  int maximum() const { return maximum_; }
  void setMaximum(int value);
  int position() const { return position_; }
  void setPosition(int value);
  bool hideOnTerminate() const { return hideOnTerminate_; }
  void setHideOnTerminate(bool value) { hideOnTerminate_ = value; }
  QString caption() const { return caption_; }
  void setCaption(const QString& value);
  TCaptionAlign captionAlign() const { return captionAlign_; }
  void setCaptionAlign(TCaptionAlign value);
  bool AutoCaption() const { return autoCaption_; }
  void setAutoCaption(bool value);
  bool AutoHint() const { return autoHint_; }
  void setAutoHint(bool value) { autoHint_ = value; }
  bool ShowPosAsPct() const { return showPosAsPct_; }
  void setShowPosAsPct(bool value);

  /// Pixels of the bar that the current position fills (0 when empty).
  int filledLength() const { return filledLength_; }
  /// Length of the bar inside its frame.
  int barLength() const { return barLength_; }

  QSize sizeHint() const override { return {64, 16}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct BlockCell {
    bool inBlock = false;
    int blockEnd = 0;
  };

  int alongExtent() const;
  int crossExtent() const;
  bool blocksOn() const { return blockSize_ > 0 && spaceSize_ > 0; }
  void computeGeometry();
  void rebuild();
  void rebuildBlockMap();
  void rebuildColorLines();
  std::vector<TColor> shadeLine(TColor color, int count, bool invert) const;
  void applyPosition();
  QString percentText() const;
  void paintBar(QImage& image) const;
  void setBarPixel(QImage& image, int along, int across, TColor color) const;
  bool acceptsBlockLength(int value) const;

  TBarOrientation orientation_ = TBarOrientation::boHorizontal;
  TBarKind barKind_ = TBarKind::bkFlat;
  TBarLook barLook_ = TBarLook::blMetal;
  bool roundCorner_ = true;
  TColor backgroundColor_ = clWhite;
  TColor startColor_ = clLime;
  TColor finalColor_ = clLime;
  bool showInactivePos_ = false;
  bool invertInactPos_ = false;
  TColor inactivePosColor_ = clGray;
  bool shaped_ = true;
  TColor shapeColor_ = rgbColor(0, 60, 116);
  int blockSize_ = 0;
  int spaceSize_ = 0;
  bool showFullBlock_ = false;
  int maximum_ = 100;
  int position_ = 0;
  bool hideOnTerminate_ = false;
  QString caption_;
  TCaptionAlign captionAlign_ = TCaptionAlign::Left;
  bool autoCaption_ = false;
  bool autoHint_ = false;
  bool showPosAsPct_ = false;

  std::vector<BlockCell> blockMap_;
  std::vector<std::vector<TColor>> colorLines_;
  std::vector<TColor> inactiveLine_;
  bool updating_ = false;
  int border_ = 1;
  int margin_ = 2;
  int barLength_ = 0;
  double percent_ = 0;
  int filledLength_ = 0;
  int minFilledLength_ = 3;
};

/// The look of the program's progress bars (start-up, progress window, online backup): a metal
/// cylinder of lime blocks on silver, the part still to do shaded grey, a white frame.
void applyProgramLook(TZvProgressBar& bar);

}  // namespace zav::widgets
