#include "Studio/Window/ViewGlide.h"

#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Kit/KitView.h"

ViewGlide::ViewGlide(QWidget* host) : QObject(host), host_(host) {}

QEasingCurve ViewGlide::bezier(double x1, double y1, double x2, double y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}

QRect ViewGlide::resting(QWidget* w) const {
  auto it = running_.find(w);
  return it != running_.end() && it->second ? it->second->property("to").toRect() : w->geometry();
}

bool ViewGlide::running(QWidget* w) const {
  auto it = running_.find(w);
  return it != running_.end() && it->second;
}

QVariantAnimation* ViewGlide::animate(QWidget* w, QRect from, QRect to, double fadeFrom, double seconds, const QEasingCurve& curve,
                                      double elapsed, std::function<void()> done) {
  // The new animation takes the view over from where the old one left it.
  if (auto it = running_.find(w); it != running_.end() && it->second) {
    QVariantAnimation* old = it->second;
    old->disconnect();
    old->stop();
    old->deleteLater();
    if (auto* k = qobject_cast<KitView*>(w)) k->setOpacity(1);
  }
  auto* kit = qobject_cast<KitView*>(w);
  auto* anim = new QVariantAnimation(this);
  anim->setProperty("to", to);
  anim->setStartValue(0.0);
  anim->setEndValue(1.0);
  anim->setEasingCurve(curve);
  anim->setDuration(std::max(1, int(std::lround(seconds * 1000))));
  QPointer<QWidget> view(w);
  auto step = [view, kit, from, to, fadeFrom](double t) {
    if (!view) return;
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    view->setGeometry(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()), mix(from.height(), to.height()));
    if (kit && fadeFrom < 1) kit->setOpacity(fadeFrom + (1 - fadeFrom) * t);
  };
  connect(anim, &QVariantAnimation::valueChanged, this, [step](const QVariant& v) { step(v.toDouble()); });
  // Stopped or finished, the view ends where the layout put it.
  connect(anim, &QAbstractAnimation::stateChanged, this, [this, anim, view, to, kit, fadeFrom, w, done](QAbstractAnimation::State now) {
    if (now != QAbstractAnimation::Stopped) return;
    anim->disconnect();
    anim->deleteLater();
    if (auto it = running_.find(w); it != running_.end() && it->second == anim) running_.erase(it);
    if (view) {
      view->setGeometry(to);
      if (kit && fadeFrom < 1) kit->setOpacity(1);
    }
    if (done) done();
  });
  running_[w] = anim;
  step(0);
  anim->start();
  if (elapsed > 0) anim->setCurrentTime(std::min(anim->duration(), int(elapsed * 1000)));
  return anim;
}

void ViewGlide::relayout(const std::function<void()>& layout, double seconds, const QEasingCurve& curve) {
  std::map<QWidget*, QRect> before;
  auto kids = host_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : kids)
    if (w->isVisible()) before[w] = w->geometry();
  layout();
  for (QWidget* w : kids) {
    auto it = before.find(w);
    if (it == before.end() || !w->isVisible() || it->second == w->geometry()) continue;
    animate(w, it->second, w->geometry(), 1, seconds, curve, 0);
  }
}

void ViewGlide::enter(QWidget* w, QPoint offset, bool fade, double seconds, const QEasingCurve& curve, double elapsed) {
  QRect to = resting(w);
  animate(w, to.translated(offset), to, fade ? 0 : 1, seconds, curve, elapsed);
}

void ViewGlide::morph(QWidget* w, QRect from, double seconds, const QEasingCurve& curve) {
  // Drawn above its neighbours while it grows, then back just above the sibling it sat on.
  QWidget* parent = w->parentWidget();
  QPointer<QWidget> below;
  if (parent) {
    auto kids = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto at = std::find(kids.begin(), kids.end(), w);
    if (at != kids.end() && at != kids.begin()) below = *(at - 1);
  }
  w->raise();
  QPointer<QWidget> view(w);
  animate(w, from, resting(w), 1, seconds, curve, 0, [view, below] {
    if (!view || !view->parentWidget()) return;
    if (!below || below->parentWidget() != view->parentWidget()) return view->lower();
    auto kids = view->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qsizetype next = kids.indexOf(below) + 1;
    if (next < kids.size() && kids[next] != view) view->stackUnder(kids[next]);
  });
}

void ViewGlide::finish() {
  for (auto& [w, anim] : std::map(running_))
    if (anim) anim->stop();
}
