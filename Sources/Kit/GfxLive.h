#pragma once
// The small live monitor of tool sheets: the program picture with a "LIVE" tag while a stream
// relay runs ("PREVIEW" otherwise, following the relays at each `presentAll`), a caption in the
// bottom-right corner, and a fade strip under it in its column. The monitor view, the stream
// state and the program picture come through providers the shell fills; without them it is a
// black card with its tag and caption. Snapshots draw the program picture into the card.
#include <QImage>
#include <QPointer>
#include <functional>
#include <vector>

#include "Kit/KitView.h"

class LiveFade;
class ShLiveCap;
class ShLiveTag;

class GfxLive : public KitView {
  Q_OBJECT
 public:
  explicit GfxLive(const QString& caption, QWidget* parent = nullptr);
  ~GfxLive() override;
  QWidget* mon = nullptr;
  ShLiveTag* liveTag;
  ShLiveCap* cap;
  // Lives in the monitor's parent, which may delete it first.
  QPointer<LiveFade> fade;

  // Providers: a monitor view of the program (none without an engine), whether a stream relay
  // exists, the program picture now (for snapshots), and presenting a monitor's next frame.
  static std::function<QWidget*()>& monitorFactory();
  static std::function<bool()>& streaming();
  static std::function<QImage()>& programImage();
  static std::function<void(QWidget* monitor)>& presentMonitor();
  // Every live monitor made and not yet pruned.
  static std::vector<QPointer<GfxLive>>& all();
  // Prunes released monitors, brings each tag up to the relays, and presents the monitors that
  // are in a window and wider than 4 points. Runs after every engine frame.
  static void presentAll();
  // Snapshots draw the program picture while one of these is alive.
  class Capture {
   public:
    Capture();
    ~Capture();
  };
  static bool capturing();
  // The tag's text and state for a stream state.
  static std::pair<QString, bool> tagFor(bool streaming);

  void layoutChildren() override;
  // Puts the fade strip under the monitor, on top of its column.
  void placeFade();

 protected:
  void paint(QPainter& p) override;
  void moveEvent(QMoveEvent* event) override;
  bool event(QEvent* event) override;
};

class GfxPickPreview : public KitView {
  Q_OBJECT
 public:
  // `sceneId` names the scene the thumbnail shows; the caption is the label and " · not live yet".
  GfxPickPreview(const QString& sceneId, const QString& label, QWidget* parent = nullptr);
  QWidget* thumb = nullptr;
  ShLiveTag* pill;
  ShLiveCap* cap;
  // A live thumbnail of a scene (none until the thumbnail view is there).
  static std::function<QWidget*(const QString& sceneId)>& thumbFactory();
  std::optional<double> fitHeight(double width) override { return std::round(width * 9 / 16); }
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;

 private:
  // The amber edge that says "not on air yet", above the thumbnail.
  QWidget* edge_;
};

// Places a monitor's tag and caption as both live views do.
void placeLiveParts(QWidget* host, QWidget* picture, ShLiveTag* tag, ShLiveCap* cap);
