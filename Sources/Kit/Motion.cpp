#include "Kit/Motion.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>

#include "Kit/KitView.h"
#include "Kit/SXButton.h"
#include "Model/DataRoot.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace {
const QStringList kNotButtons = {"Badge",     "CapButtons",   "ChTog",     "ChipView",    "HeaderChips", "KeyBindings", "KeyInput",
                                 "LoKeyBadge", "NmSwatches",  "PanelSeg",  "PillSeg",     "RTabs",       "RunBadge",    "Seg",
                                 "SegBar",    "SegView",      "StatusChip", "StatusPill", "SwatchRow",   "TileGrid",    "TogSeg",
                                 "ToggleSwitch", "WBStatusChip", "WhoSeg", "SheetToggle"};
const QStringList kPressNames = {"InkTool", "InkSize", "EditPencil", "TransitionSelect", "ToolArrow", "SelectView", "MdLoop", "MdPad",
                                 "GfxSelect", "GfxWide", "ShDev", "SlideThumb", "DirIcon", "IconSquare", "ShMode"};
const QStringList kPressWords = {"Button", "Tile", "Chip", "Tab", "Seg", "Swatch", "Dot", "AddStep", "ShareBig", "Pill", "Tog", "Key", "Badge"};
const QStringList kHoverExtra = {"Row", "Card", "Item", "Link", "Chevron", "Nav"};

bool containsAny(const QString& name, const QStringList& words) {
  for (const auto& w : words)
    if (name.contains(w)) return true;
  return false;
}

}  // namespace

double Motion::bezier(double x1, double y1, double x2, double y2, double x) {
  auto at = [](double a, double b, double t) { return 3 * a * t * (1 - t) * (1 - t) + 3 * b * t * t * (1 - t) + t * t * t; };
  double lo = 0, hi = 1, t = x;
  for (int i = 0; i < 30; ++i) {
    t = (lo + hi) / 2;
    (at(x1, x2, t) < x ? lo : hi) = t;
  }
  return at(y1, y2, t);
}

namespace {

// A damped spring from 0 to 1: mass 0.5, stiffness 520, damping 15.
double spring(double t) {
  const double m = 0.5, k = 520, c = 15;
  const double w0 = std::sqrt(k / m), zeta = c / (2 * std::sqrt(k * m)), wd = w0 * std::sqrt(1 - zeta * zeta);
  return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
}

struct ScaleRun {
  QPointer<KitView> view;
  double from = 1, to = 1, start = 0, dur = 0;
  bool springs = false;
  Timer timer;
};
std::map<QWidget*, std::unique_ptr<ScaleRun>>& runs() {
  static std::map<QWidget*, std::unique_ptr<ScaleRun>> m;
  return m;
}

// A hover lift moves the view's frame up by whole pixels. A move the view did not get from the
// lift is its owner placing it at rest: the lift reapplies its offset from there.
struct LiftRun : QObject {
  QPointer<QWidget> view;
  double from = 0, to = 0, now = 0, start = 0;
  int applied = 0;
  bool moving = false;
  Timer timer;

  void apply() {
    int want = int(std::lround(now));
    if (!view || want == applied) return;
    moving = true;
    view->move(view->x(), view->y() - (want - applied));
    moving = false;
    applied = want;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move && !moving) {
      applied = 0;
      apply();
    }
    return false;
  }
};
std::map<QWidget*, std::unique_ptr<LiftRun>>& lifts() {
  static std::map<QWidget*, std::unique_ptr<LiftRun>> m;
  return m;
}

void stepLift(LiftRun* run) {
  if (!run->view) return run->timer.stop();
  double p = std::min(1.0, (Clock::shared().now() - run->start) / 0.18);
  run->now = run->from + (run->to - run->from) * Motion::bezier(0, 0, 0.58, 1, p);
  run->apply();
  if (p >= 1) run->timer.stop();
}

struct PressState {
  bool installed = false;
  QPointer<QWidget> pressed;
  double pressedAt = 0;
  Timer watch;
  uint64_t generation = 0;
};
PressState& ps() {
  static PressState s;
  return s;
}

class MotionFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Motion::press(w);
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Motion::release();
        break;
      case QEvent::Enter:
      case QEvent::Leave:
        if (Motion::hoverFades(w)) Motion::fade(w, 0.12);
        // A pressed view stays where it is: its shrink is feedback enough.
        if (double l = Motion::liftFor(Motion::className(w)); l > 0 && w != Motion::pressed())
          Motion::lift(w, event->type() == QEvent::Enter && w->isEnabled() ? l : 0);
        break;
      default: break;
    }
    return false;
  }
};

void stepScale(ScaleRun* run) {
  if (!run->view) return run->timer.stop();
  double t = Clock::shared().now() - run->start;
  double s;
  bool done;
  if (run->springs) {
    done = t >= 0.35;
    s = run->from + (run->to - run->from) * (done ? 1.0 : spring(t));
  } else {
    double p = run->dur > 0 ? std::min(1.0, t / run->dur) : 1.0;
    done = p >= 1;
    s = run->from + (run->to - run->from) * Motion::bezier(0.2, 0.8, 0.2, 1, p);
  }
  run->view->setPressScale(s);
  if (done) run->timer.stop();
}
}  // namespace

namespace Motion {
QString className(const QWidget* w) {
  QString name = QString::fromLatin1(w->metaObject()->className());
  int at = name.lastIndexOf("::");
  return at >= 0 ? name.mid(at + 2) : name;
}

bool pressable(const QWidget* w) {
  QString name = className(w);
  if (kNotButtons.contains(name)) return false;
  if (w->width() > 360 || w->height() > 260) return false;
  if (qobject_cast<const QPushButton*>(w)) return true;
  if (kPressNames.contains(name)) return true;
  return containsAny(name, kPressWords);
}

bool enabled(const QWidget* w) { return w->isEnabled(); }

double scaleFor(const QWidget* w) {
  QString n = className(w);
  if (n == "HeaderIconButton" || n == "ViewTab" || n == "DockButton" || n == "DockSmallButton") return 0.92;
  if (n == "MdPad") return 0.97;
  if (w->width() > 140 || w->height() > 60) return 0.97;
  if (n == "DockPill") return 0.97;
  if (n.contains("Tile") || n.contains("ShareBig") || n.contains("AddStep")) return 0.96;
  if (n == "SmallButton" || n.contains("ShButton") || n.contains("GxButton")) return 0.97;
  return 0.95;
}

bool hoverFades(const QWidget* w) {
  if (!qobject_cast<const KitView*>(w) || w->width() > 900) return false;
  return containsAny(className(w), kPressWords + kHoverExtra);
}

double liftFor(const QString& name) {
  static const std::map<QString, double> lifts = {{"SceneTile", 2},  {"LoTile", 2},     {"NameDesignTile", 2}, {"LtDesignTile", 2},
                                                  {"ShMode", 2},     {"SlideThumb", 2}, {"LayoutChip", 1},     {"BgTile", 1},
                                                  {"LayoutLinkCard", 0}};
  auto it = lifts.find(name);
  return it == lifts.end() ? 0 : it->second;
}

QWidget* target(QWidget* hit) {
  for (QWidget* v = hit; v && !v->isWindow(); v = v->parentWidget()) {
    if (pressable(v)) return enabled(v) ? v : nullptr;
    if (qobject_cast<QLabel*>(v) || className(v).endsWith("Label")) continue;
    if (auto* field = qobject_cast<QLineEdit*>(v)) {
      if (!field->isReadOnly()) return nullptr;
      continue;
    }
    if (ownsClicks(v) || qobject_cast<QTextEdit*>(v)) return nullptr;
  }
  return nullptr;
}

void scale(QWidget* w, double to, double seconds) {
  auto* view = qobject_cast<KitView*>(w);
  if (!view) return;
  auto& run = runs()[w];
  if (!run) {
    run = std::make_unique<ScaleRun>();
    QObject::connect(w, &QObject::destroyed, [w] { runs().erase(w); });
  }
  run->view = view;
  run->from = view->pressScale();
  run->to = to;
  run->start = Clock::shared().now();
  run->dur = seconds;
  run->springs = to == 1;
  ScaleRun* r = run.get();
  stepScale(r);
  r->timer.repeat(1.0 / 60, [r] { stepScale(r); });
}

void lift(QWidget* w, double points) {
  if (!w) return;
  auto& run = lifts()[w];
  if (!run) {
    run = std::make_unique<LiftRun>();
    run->view = w;
    w->installEventFilter(run.get());
    QObject::connect(w, &QObject::destroyed, [w] { lifts().erase(w); });
  }
  run->from = run->now;
  run->to = points;
  run->start = Clock::shared().now();
  LiftRun* r = run.get();
  stepLift(r);
  r->timer.repeat(1.0 / 60, [r] { stepLift(r); });
}

double liftOf(const QWidget* w) {
  auto it = lifts().find(const_cast<QWidget*>(w));
  return it == lifts().end() ? 0 : it->second->now;
}

void fade(QWidget* w, double seconds) {
  if (auto* view = qobject_cast<KitView*>(w)) view->fadeFromNow(seconds);
}

void press(QWidget* hit) {
  release();
  QWidget* t = target(hit);
  if (!t) return;
  if (auto* b = qobject_cast<SXButton*>(t); b && (b->style == SXButton::Style::key || b->style == SXButton::Style::autoKey)) return;
  auto& s = ps();
  s.pressed = t;
  s.pressedAt = Clock::shared().now();
  ++s.generation;
  double to = scaleFor(t);
  scale(t, to, 0.06);
  s.watch.repeat(0.25, [] {
    if (QGuiApplication::mouseButtons() == Qt::NoButton) release();
  });
  if (!DataRoot::isTest()) return;
  Log::line(QString("press: %1 %2").arg(className(t)).arg(to).toStdString());
  QPointer<QWidget> view(t);
  for (double at : {0.04, 0.1, 0.3}) {
    Dispatch::after(at, [view, at] {
      auto* k = qobject_cast<KitView*>(view.data());
      Log::line(QString::asprintf("press-scale +%.2fs %.3f", at, k ? k->pressScale() : 1.0).toStdString());
    });
  }
}

void release() {
  auto& s = ps();
  s.watch.stop();
  if (!s.pressed) return;
  QPointer<QWidget> view = s.pressed;
  s.pressed = nullptr;
  double remaining = s.pressedAt + 0.06 - Clock::shared().now();
  if (remaining <= 0) return scale(view, 1, 0.14);
  uint64_t gen = s.generation;
  // The shrink always completes before the view springs back.
  Dispatch::after(remaining, [view, gen] {
    if (view && !(ps().pressed == view && ps().generation != gen)) scale(view, 1, 0.14);
  });
}

QWidget* pressed() { return ps().pressed; }

void install() {
  auto& s = ps();
  if (s.installed || !qApp) return;
  s.installed = true;
  qApp->installEventFilter(new MotionFilter);
}

std::vector<AuditEntry> audit(QWidget* root, bool print) {
  std::vector<AuditEntry> out;
  QStringList seen;
  std::function<void(QWidget*)> visit = [&](QWidget* v) {
    // The root is audited whether or not it is on screen yet; hidden views under it are not.
    if (v != root && v->isHidden()) return;
    bool clickable;
    if (qobject_cast<QLabel*>(v) || className(v).endsWith("Label"))
      clickable = pressable(v);
    else if (auto* f = qobject_cast<QLineEdit*>(v))
      clickable = !f->isReadOnly() || pressable(v);
    else
      clickable = pressable(v) || ownsClicks(v);
    QString name = className(v);
    if (clickable && v != root && !seen.contains(name)) {
      seen << name;
      QPoint c = v->mapTo(root, v->rect().center());
      out.push_back({name, pressable(v), c});
      if (print) Log::line(QString("press-audit at %1 %2,%3").arg(name).arg(c.x()).arg(c.y()).toStdString());
    }
    for (auto* kid : v->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) visit(kid);
  };
  visit(root);
  return out;
}
}  // namespace Motion
