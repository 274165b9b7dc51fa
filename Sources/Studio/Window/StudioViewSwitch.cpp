// The view switch's motion: the new view's areas rise into place while its program picture grows
// out of the old view's one.
#include <QString>
#include <cmath>

#include "Model/DataRoot.h"
#include "Platform/Log/Log.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Transition/TransitionColumn.h"
#include "Studio/Rail/RailView.h"
#include "Studio/Scenes/ScenesPanel.h"
#include "Studio/Toolbar/StudioToolbar.h"
#include "Studio/Window/PlaceholderCard.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Window/ViewGlide.h"

std::optional<QRect> StudioView::programPicture() const {
  QWidget* old = view == "studio" ? static_cast<QWidget*>(pgm) : static_cast<QWidget*>(streamer);
  if (!old->isVisible() || old->width() <= 0) return std::nullopt;
  if (old == pgm) {
    QRectF pic = pgm->pictureFrame();
    double z = pgm->zoom();
    return QRect(pgm->mapTo(this, QPoint(int(pic.x() * z), int(pic.y() * z))), QSize(int(pic.width() * z), int(pic.height() * z)));
  }
  return old->geometry();
}

void StudioView::animateSwitch(const std::optional<QRect>& from) {
  bool studio = view == "studio";
  std::vector<QWidget*> rising;
  if (studio) {
    rising = {toolbar, pvw, tcol, pgm, scenes, mixer, rail};
    for (auto& [id, v] : panelViews)
      if (v) rising.push_back(v);
  } else {
    rising = {streamer};
  }
  QEasingCurve curve = ViewGlide::bezier(0.22, 0.8, 0.2, 1);
  int risen = 0;
  for (QWidget* w : rising) {
    if (w->isHidden() || w->parentWidget() != this) continue;
    glide->enter(w, QPoint(0, int(std::lround(10 * zoom()))), true, 0.42, curve);
    ++risen;
  }
  QWidget* target = studio ? static_cast<QWidget*>(pgm) : static_cast<QWidget*>(streamer);
  if (!from || target->isHidden() || target->width() <= 0 || target->height() <= 0) return;
  QRect to = target->geometry();
  glide->morph(target, *from, 0.46, curve);
  if (!DataRoot::isTest()) return;
  double z = zoom();
  auto points = [z](const QRect& r) {
    auto n = [](double v) { return QString::number(v, 'f', 1).toStdString(); };
    double x0 = std::floor(r.x() / z), y0 = std::floor(r.y() / z), x1 = std::ceil((r.x() + r.width()) / z), y1 = std::ceil((r.y() + r.height()) / z);
    return "(" + n(x0) + ", " + n(y0) + ", " + n(x1 - x0) + ", " + n(y1 - y0) + ")";
  };
  Log::line("view-morph: " + view + " from " + points(*from) + " to " + points(to) + " scale " +
            QString::asprintf("%.2f×%.2f", double(from->width()) / to.width(), double(from->height()) / to.height()).toStdString() +
            " rise " + std::to_string(risen));
}
