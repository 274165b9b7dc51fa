#include "Kit/GfxLive.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/FlatView.h"
#include "Kit/LiveParts.h"

namespace {
// The pick preview's amber edge, drawn above its thumbnail.
class PickEdge : public KitView {
 public:
  explicit PickEdge(QWidget* parent) : KitView(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paint(QPainter& p) override {
    p.strokePath(roundedPath(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 11.25), QPen(Theme::amber().now(0.7), 1.5));
  }
};
}  // namespace

std::function<QWidget*()>& GfxLive::monitorFactory() {
  static std::function<QWidget*()> make;
  return make;
}
std::function<bool()>& GfxLive::streaming() {
  static std::function<bool()> fn;
  return fn;
}
std::vector<QPointer<GfxLive>>& GfxLive::all() {
  static std::vector<QPointer<GfxLive>> list;
  return list;
}

std::pair<QString, bool> GfxLive::tagFor(bool live) { return live ? std::pair{QString("LIVE"), true} : std::pair{QString("PREVIEW"), false}; }

void placeLiveParts(QWidget* host, QWidget* picture, ShLiveTag* tag, ShLiveCap* cap) {
  if (picture) picture->setGeometry(host->rect());
  tag->setGeometry(10, 10, int(ShLiveTag::widthFor(tag->text)), 22);
  QSize c = cap->fit();
  cap->setGeometry(host->width() - 10 - c.width(), host->height() - 8 - c.height(), c.width(), c.height());
}

GfxLive::GfxLive(const QString& caption, QWidget* parent) : KitView(parent), fade(new LiveFade) {
  setObjectName("GfxLive");
  if (monitorFactory()) mon = monitorFactory()();
  if (mon) mon->setParent(this);
  auto [text, on] = tagFor(streaming() && streaming()());
  liveTag = new ShLiveTag(text, on, this);
  cap = new ShLiveCap(caption, this);
  all().push_back(this);
}

GfxLive::~GfxLive() { delete fade.data(); }

void GfxLive::presentAll() {
  auto& list = all();
  list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<GfxLive>& v) { return v.isNull(); }), list.end());
  bool live = streaming() && streaming()();
  auto [text, on] = tagFor(live);
  for (auto& v : list) {
    v->liveTag->setState(text, on);
    if (v->liveTag->width() != int(ShLiveTag::widthFor(text))) v->layoutChildren();
  }
}

void GfxLive::layoutChildren() {
  placeLiveParts(this, mon, liveTag, cap);
  placeFade();
}

void GfxLive::placeFade() {
  if (!fade) return;
  QWidget* host = parentWidget();
  if (!host) {
    fade->setParent(nullptr);
    return;
  }
  if (fade->parentWidget() != host) fade->setParent(host);
  QRect g = geometry();
  fade->setGeometry(g.x() - 20, g.y() + g.height(), g.width() + 40, 36);
  fade->setVisible(!isHidden());
  QObjectList kids = host->children();
  if (kids.isEmpty() || kids.last() != fade) fade->raise();
}

void GfxLive::moveEvent(QMoveEvent* event) {
  KitView::moveEvent(event);
  placeFade();
}

bool GfxLive::event(QEvent* event) {
  bool handled = KitView::event(event);
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show || event->type() == QEvent::Hide) placeFade();
  return handled;
}

void GfxLive::paint(QPainter& p) { p.fillPath(roundedPath(rect(), 12), Qt::black); }

std::function<QWidget*(const QString&)>& GfxPickPreview::thumbFactory() {
  static std::function<QWidget*(const QString&)> make;
  return make;
}

GfxPickPreview::GfxPickPreview(const QString& sceneId, const QString& label, QWidget* parent) : KitView(parent) {
  setObjectName("GfxPickPreview");
  if (thumbFactory()) thumb = thumbFactory()(sceneId);
  if (thumb) thumb->setParent(this);
  edge_ = new PickEdge(this);
  pill = new ShLiveTag("PREVIEW", false, this);
  cap = new ShLiveCap(label + " · not live yet", this);
}

void GfxPickPreview::layoutChildren() {
  placeLiveParts(this, thumb, pill, cap);
  edge_->setGeometry(rect());
}

void GfxPickPreview::paint(QPainter& p) {
  p.fillPath(roundedPath(rect(), 12), Qt::black);
}
