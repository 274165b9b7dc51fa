#pragma once
// The small live monitor of tool sheets: the program picture with a "LIVE" tag while a stream
// relay runs ("PREVIEW" otherwise, following the relays at each `presentAll`), a caption in the
// bottom-right corner, and a fade strip under it in its column. The monitor view and the stream
// state come through providers the shell fills (the monitor is a live thumbnail of the program,
// which paints itself and shows in window grabs); without them it is a black card with its tag
// and caption.
#include <QPointer>
#include <cmath>
#include <functional>
#include <optional>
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

  // Providers: a monitor view of the program (none without an engine) and whether a stream
  // relay exists.
  static std::function<QWidget*()>& monitorFactory();
  static std::function<bool()>& streaming();
  // Every live monitor made and not yet pruned.
  static std::vector<QPointer<GfxLive>>& all();
  // Prunes released monitors and brings each tag up to the relays. Runs after every engine frame.
  static void presentAll();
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
