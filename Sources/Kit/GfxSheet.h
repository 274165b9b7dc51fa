#pragma once
// The tool sheet: the one frame every tool opens in. A header (coloured icon tile, title, sub
// line, optional status chip and extra buttons, pop-out and close), a picture column on the left
// and a settings column on the right (each a scrolling stack, or views the tool gives), and a
// foot row of buttons. Shown over the main window in a sheet host, or in a window of its own;
// only one tool sheet shows at a time. It never runs a nested event loop: closing is reported
// through `onClose`.
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kit/KitView.h"
#include "Kit/SheetEntrance.h"

class FlatView;
class QKeyEvent;
class QLabel;
class SXLabel;
class SheetDivider;
class ModalOverlay;
class ShIconButton;
class Stack;
class StackScroll;
class StatusChip;

class GfxSheet : public KitView {
  Q_OBJECT
 public:
  enum class Tone { blue, violet, amber, green };
  GfxSheet(const QString& icon, Tone tone, const QString& title, const QString& sub, QWidget* parent = nullptr);
  ~GfxSheet() override;

  Tone tone;
  QString icon;
  SXLabel* titleL;
  QLabel* subL;
  StatusChip* statusChip = nullptr;
  Stack* vStack;
  Stack* sStack;
  StackScroll* vScroll;
  StackScroll* sScroll;
  FlatView* vBack;
  FlatView* foot;
  std::vector<QWidget*> footItems;
  ShIconButton* closeB;
  ShIconButton* popB;
  QPointer<ModalOverlay> overlay;
  std::function<bool(QKeyEvent*)> onKey;
  std::function<void()> onClose;
  QPointer<QWidget> fillLeft;
  QPointer<QWidget> fillRight;
  std::optional<double> leftShare;
  std::optional<double> rightWidth;
  bool hideFoot = false;
  double cardGap = 0;
  std::function<void(double)> onRightResize;
  std::pair<double, double> rightRange{300, 620};
  std::optional<QPointF> dragFrom;
  QPointer<QWidget> popWindow;
  // Extra 30 × 30 header views, placed left of the chip; the sheet adopts them.
  std::vector<QWidget*> headExtras;
  bool entered = false;

  // The sheet shown last (in a host or in its window), or none.
  static QPointer<GfxSheet>& current();
  // Header icon names drawn with a line icon.
  static const std::map<std::string, std::string>& qelIcon();
  // 1080 wide; 0.88 of the main window's content height (at most 800), 792 without one.
  static QSize standardSize();
  static QSize standardSize(std::optional<double> contentHeight);

  // Shows the sheet over the main window, closing the sheet shown before.
  void present(std::optional<QSize> size = std::nullopt);
  // Shows the sheet as the content of its own window (its frame remembered under `autosave`).
  void presentInWindow(QSize size, const QString& title, const QString& autosave, bool replacing);
  // In its window: the width grows by `sideChange` (not below the minimum); in a host: the host
  // takes `size`.
  void resizeSheet(QSize size, double sideChange);
  // Replaces the two scrolling columns with the given views.
  void setFill(QWidget* left, QWidget* right, std::optional<double> share);
  // Fills the columns and the foot; the first fill runs the entrance.
  void set(const std::vector<QWidget*>& visual, const std::vector<QWidget*>& side, const std::vector<QWidget*>& foot);
  // Shows (text, tone) in the header chip, or removes the chip.
  void setStatus(const std::optional<std::pair<QString, QString>>& status);
  // The close button: its window, else its host.
  void closeSheet();
  // The pop-out button: from the host into a window of its own, without `onClose`.
  void popOut();
  SheetDivider* divider();
  SheetEntrance& entrance() { return entrance_; }

  // Header constants: the centre line, the title x, the body top; and the tile.
  bool cardMode() const { return cardGap > 0; }
  double bodyTop() const { return cardMode() ? 64 : 82; }
  QRectF tileRect() const;
  // The tile's fill: the button colour for blue, else a −45° gradient over the tile.
  QBrush tileBrush() const;
  static std::pair<QColor, QColor> toneColors(Tone tone);
  // Runs the staggered entrance now (normally on the main-queue turn after the first fill).
  void enter();
  void layoutChildren() override;
  bool ownsClicks() const override { return true; }

 protected:
  void paint(QPainter& p) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool canDrag() const;
  void layoutHeader(double W);
  void layoutFoot(double W, double F);
  static void closeCurrent();
  SheetDivider* divider_ = nullptr;
  SheetEntrance entrance_;
  // The columns' items of the first fill, for the entrance a turn later.
  std::vector<QPointer<QWidget>> visual_, side_;
};
