#include "Studio/Sheets/VideoTransport.h"

#include <QApplication>
#include <QPointer>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/SliderView.h"
#include "Studio/Sources/VctlButton.h"

VideoTransport::VideoTransport(QWidget* parent) : KitView(parent) {
  setObjectName("VideoTransport");
  QPointer<VideoTransport> self(this);
  auto add = [&](const QString& icon, const QString& tip, std::function<void()> act) {
    auto* b = new VctlButton(icon, "", tip, this);
    b->action = std::move(act);
    buttons.push_back(b);
  };
  add("backward.end.fill", "Back to the start", [self] {
    if (Engine* e = Engine::shared(); e && self) MediaGate::mediaSeek(*e, self->id, 0);
  });
  add("back10", "Back 10 seconds", [self] {
    if (self) self->jump(-10);
  });
  add("pause.fill", "Pause", [self] {
    Engine* e = Engine::shared();
    if (!e || !self) return;
    auto st = MediaGate::mediaState(*e, self->id);
    if (!st) return;
    MediaGate::mediaCmd(*e, self->id, st->playing ? "pause" : "play");
    self->tick();
  });
  add("fwd10", "Forward 10 seconds", [self] {
    if (self) self->jump(10);
  });
  seek = new SliderView(0, 0, 1000, [self](double v) {
    Engine* e = Engine::shared();
    if (!e || !self) return;
    auto st = MediaGate::mediaState(*e, self->id);
    if (st && st->duration > 0) MediaGate::mediaSeek(*e, self->id, v / 1000 * st->duration);
  }, this);
  time = new SXLabel("0:00 / 0:00", this);
  time->setFont(KitFont::monoDigits(12));
  time->setInk(Theme::mut());
}

QString VideoTransport::clock(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return "0:00";
  long s = long(std::min(seconds, 1e9));
  return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

void VideoTransport::jump(double by) {
  Engine* e = Engine::shared();
  if (!e) return;
  auto st = MediaGate::mediaState(*e, id);
  if (!st) return;
  MediaGate::mediaSeek(*e, id, std::clamp(st->time + by, 0.0, std::max(0.0, st->duration - 0.1)));
}

void VideoTransport::tick() {
  Engine* e = Engine::shared();
  auto st = e && !id.empty() ? MediaGate::mediaState(*e, id) : std::nullopt;
  if (!st) return;
  // A slider being dragged keeps its place.
  if (!(QApplication::mouseButtons() & Qt::LeftButton) && st->duration > 0) {
    seek->value = std::clamp(st->time / st->duration * 1000, 0.0, 1000.0);
    seek->update();
  }
  QString text = clock(st->time) + " / " + clock(st->duration) + (st->playing ? "" : " · paused");
  if (text != time->fullText()) time->setFullText(text);
  buttons[2]->setIcon(st->playing ? "pause.fill" : "play.fill");
  buttons[2]->setToolTip(st->playing ? "Pause" : "Play");
}

void VideoTransport::layoutChildren() {
  QRectF b = bounds();
  double x = 0;
  for (auto* btn : buttons) {
    place(btn, {x, 0, 30, 26});
    x += 34;
  }
  place(seek, {x + 6, 3, std::max(40.0, b.width() - x - 140), 20});
  place(time, {b.width() - 124, 4, 124, 18});
}
