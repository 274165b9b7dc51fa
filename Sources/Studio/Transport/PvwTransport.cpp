#include "Studio/Transport/PvwTransport.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Engine.h"
#include "Engine/EngineScript.h"
#include "Engine/MediaGate.h"
#include "Engine/Sources/VideoSource.h"
#include "Helpers/Num.h"
#include "Helpers/TimeText.h"
#include "Kit/KitFont.h"
#include "Kit/SXButton.h"
#include "Kit/SXLabel.h"
#include "Kit/Theme.h"
#include "Kit/Toast.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Log/Log.h"
#include "Studio/Transport/TransportBar.h"

namespace {
SXButton* button(const QString& title, const QString& icon, double iconSize, QWidget* parent) {
  auto* b = new SXButton(title, icon, SXButton::Style::custom, KitFont::system(11, QFont::DemiBold), 8, {}, parent);
  b->custom = {Theme::s2(), Theme::fg(), Theme::s3(), Theme::fg(), Theme::edge2()};
  b->hoverBorder = true;
  if (iconSize > 0) b->iconSize = iconSize;
  return b;
}

// A point stored in the source's record: seconds, or none when absent or not a finite number.
std::optional<double> stored(const Engine& e, const std::string& id, const char* key) {
  auto spec = e.spec(id);
  if (!spec || !spec->raw.contains(key) || !spec->raw[key].is_number()) return std::nullopt;
  double v = spec->raw[key].get<double>();
  return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

void registerScript() {
  static bool done = false;
  if (done) return;
  done = true;
  EngineScript::add("pt", [](Engine&, const std::string&, const std::vector<std::string>& args) {
    auto* t = PvwTransport::current().data();
    if (!t || args.empty()) return;
    double n = 0;
    if (args.size() > 1)
      if (auto v = Num::parseWithin(args[1], -1e9, 1e9)) n = *v;
    t->testPress(args[0], n);
  });
}
}  // namespace

QPointer<PvwTransport>& PvwTransport::current() {
  static QPointer<PvwTransport> t;
  return t;
}

PvwTransport::PvwTransport(Engine* e, QWidget* parent) : FlatView(std::nullopt, 0, parent), engine(e) {
  current() = this;
  registerScript();
  QPointer<PvwTransport> self(this);
  auto act = [self](void (PvwTransport::*fn)()) {
    return [self, fn] {
      if (self) (self.data()->*fn)();
    };
  };
  play = button("", "play", 12, this);
  play->setToolTip("Play or pause in Preview (it starts from In when you take it). Not while this video is on air");
  play->action = act(&PvwTransport::playPause);
  markIn = button("In", "", 0, this);
  markIn->setToolTip("Mark In here: the video starts from this point on Program");
  markIn->action = [self] {
    if (self) self->mark(true);
  };
  bar = new TransportBar(this);
  bar->onScrub = [self](double f, bool done) {
    if (self) self->scrub(f, done);
  };
  markOut = button("Out", "", 0, this);
  markOut->setToolTip("Mark Out here: the video stops (or loops back to In) at this point");
  markOut->action = [self] {
    if (self) self->mark(false);
  };
  clear = button("", "xmark", 9, this);
  clear->setToolTip("Clear In and Out: play the whole video");
  clear->action = act(&PvwTransport::clearPoints);
  clear->hide();
  time = new SXLabel("", this);
  time->setFont(KitFont::system(11, QFont::DemiBold));
  time->setInk(Theme::mut());
  time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

VideoSource* PvwTransport::video() const {
  if (!engine || !sourceId) return nullptr;
  return dynamic_cast<VideoSource*>(engine->picture(*sourceId).get());
}

void PvwTransport::load(const std::optional<Scene>& scene) {
  std::optional<std::string> found, soundOnly;
  if (scene && engine)
    for (auto it = scene->layers.rbegin(); it != scene->layers.rend() && !found; ++it) {
      if (it->hidden) continue;
      auto spec = engine->spec(it->src);
      auto* v = dynamic_cast<VideoSource*>(engine->picture(it->src).get());
      if (!spec || spec->type != "video" || !v) continue;
      if (!v->audioOnly) found = it->src;
      else if (!soundOnly) soundOnly = it->src;
    }
  sourceId = found ? found : soundOnly;
  setVisible(sourceId.has_value());
  if (sourceId) tick();
}

void PvwTransport::tick() {
  VideoSource* v = video();
  if (!v || isHidden()) return;
  double length = v->duration();
  double D = length > 0 ? length : 1;
  auto span = VideoSource::spanOf(engine->spec(*sourceId)->inPt, engine->spec(*sourceId)->outPt, length);
  double now = Clock::shared().now(), head = v->lastTime;
  if (seekTo) {
    if (now > seekTo->until || std::abs(v->lastTime - seekTo->t) <= 0.05) seekTo.reset();
    else head = seekTo->t;
  }
  double E = span.out > 0 ? span.out : D;
  bar->set(head / D, span.in / D, E / D);
  auto spec = engine->spec(*sourceId);
  bool points = spec && (spec->inPt > 0 || spec->outPt > 0);
  bool relayout = clear->isVisibleTo(this) != points;
  clear->setVisible(points);
  QString icon = MediaGate::mediaPlaying(*engine, *sourceId) ? "pause" : "play";
  if (play->icon != icon) {
    play->icon = icon;
    play->update();
  }
  double L = std::max(E - span.in, 0.0);
  QString text = QString::fromStdString(TimeText::fmtDur(std::min(std::max(head - span.in, 0.0), L)) + " / " + TimeText::fmtDur(L));
  if (text != time->fullText()) {
    time->setFullText(text);
    relayout = true;
  }
  if (relayout) layoutChildren();
}

bool PvwTransport::onAir() const {
  if (!engine || !sourceId) return false;
  auto uses = [&](const std::string& sceneId) {
    auto scene = engine->drawable(sceneId);
    return scene && std::any_of(scene->layers.begin(), scene->layers.end(), [&](const Layer& l) { return l.src == *sourceId; });
  };
  return uses(engine->programId) || (engine->trans && uses(engine->previewId));
}

void PvwTransport::playPause() {
  if (!sourceId) return;
  if (onAir()) {
    Toast::show("This video is on air: play and pause it from Program, not Preview", Toast::Kind::guess, window());
    return;
  }
  MediaGate::mediaCmd(*engine, *sourceId, MediaGate::mediaPlaying(*engine, *sourceId) ? "pause" : "play");
  tick();
}

void PvwTransport::mark(bool in) {
  VideoSource* v = video();
  if (!v) return;
  std::string id = *sourceId;
  if (in) MediaGate::setVidPoints(*engine, id, v->lastTime, stored(*engine, id, "outPt"));
  else MediaGate::setVidPoints(*engine, id, stored(*engine, id, "inPt"), v->lastTime);
  tick();
}

void PvwTransport::clearPoints() {
  if (!sourceId) return;
  MediaGate::setVidPoints(*engine, *sourceId, std::nullopt, std::nullopt);
  tick();
}

void PvwTransport::scrub(double fraction, bool done) {
  VideoSource* v = video();
  if (!v) return;
  double length = v->duration();
  if (!(length > 0) || !std::isfinite(fraction)) return;
  if (!onAir()) {
    double t = std::clamp(fraction * length, 0.0, length);
    seekTo = SeekTo{t, Clock::shared().now() + 1.5};
    // While dragging any picture within a quarter second will do; the release lands exactly.
    v->seekTo(t, done ? 0 : 0.25);
  }
  tick();
}

void PvwTransport::testPress(const std::string& word, double number) {
  if (word == "play") playPause();
  else if (word == "in") mark(true);
  else if (word == "out") mark(false);
  else if (word == "clear") clearPoints();
  else if (word == "scrub") scrub(number, true);
  std::optional<MediaGate::State> s;
  if (engine && sourceId) s = MediaGate::mediaState(*engine, *sourceId);
  char line[512];
  std::snprintf(line, sizeof line, "pt: %s src=%s hidden=%d playing=%d t=%.2f d=%.2f in=%.2f out=%.2f ended=%d clearShown=%d time=%s",
                word.c_str(), sourceId ? sourceId->c_str() : "-", isHidden() ? 1 : 0, s && s->playing ? 1 : 0, s ? s->time : -1.0,
                s ? s->duration : -1.0, s ? s->inPt : -1.0, s ? s->outPt : -1.0, s && s->ended ? 1 : 0, clear->isVisibleTo(this) ? 1 : 0,
                time->fullText().toUtf8().constData());
  Log::line(line);
  std::fflush(stdout);
}

void PvwTransport::layoutChildren() {
  if (!time) return;
  double W = bounds().width(), H = bounds().height(), y = (H - 24) / 2;
  place(play, {0, y, 30, 24});
  place(markIn, {36, y, 26, 24});
  QFontMetricsF m(time->font());
  double T = std::max(std::ceil(m.horizontalAdvance(time->fullText())), 78.0), lh = std::ceil(m.height());
  place(time, {W - T, (H - lh) / 2, T, lh});  // flush with the edge: 2 further right clips the text
  double R = W - T - 6;
  if (clear->isVisibleTo(this)) {
    place(clear, {R - 24, y, 24, 24});
    R = R - 24 - 6;
  }
  place(markOut, {R - 36, y, 36, 24});
  place(bar, {68, (H - 22) / 2, std::max(R - 36 - 6 - 68, 10.0), 22});
}
