#include "Studio/Sheets/VideoTransport.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/SliderView.h"
#include "Kit/SXButton.h"

VideoTransport::VideoTransport(QWidget* parent) : KitView(parent) {
  setObjectName("VideoTransport");
  QPointer<VideoTransport> self(this);
  auto add = [&](const QString& icon, const QString& tip, std::function<void()> act) {
    bool first = buttons.empty(), pp = buttons.size() == 2;
    auto* b = new SXButton("", icon, pp ? SXButton::Style::plain : SXButton::Style::ghost, KitFont::system(first ? 15 : 17), 8,
                           std::move(act), this);
    b->setToolTip(tip);
    buttons.push_back(b);
  };
  add("backward.end.fill", "Back to the start", [self] {
    // Sent even without a media state: the source starts over however it stands.
    if (Engine* e = Engine::shared(); e && self) MediaGate::mediaCmd(*e, self->id, "restart");
  });
  add("gobackward.10", "Back 10 seconds", [self] {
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
  add("goforward.10", "Forward 10 seconds", [self] {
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
  QString icon = st->playing ? "pause.fill" : "play.fill";
  if (buttons[2]->icon != icon) {
    buttons[2]->icon = icon;
    buttons[2]->update();
  }
  buttons[2]->setToolTip(st->playing ? "Pause" : "Play");
}

void VideoTransport::layoutChildren() {
  double W = bounds().width();
  double tw = std::max(110.0, std::ceil(QFontMetricsF(time->font()).horizontalAdvance(time->fullText())) + 2);
  place(time, {W - tw, 6, tw, 16});
  place(seek, {0, 4, std::max(0.0, W - tw - 10), 20});
  // Back to the start, back 10 s, play or pause (larger), forward 10 s, centred in the band 34–86.
  double x = (W - 208) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    double side = i == 2 ? 52 : 40;
    place(buttons[i], {x, 60 - side / 2, side, side});
    x += side + 12;
  }
}
