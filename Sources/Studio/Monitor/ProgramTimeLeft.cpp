#include "Studio/Monitor/ProgramTimeLeft.h"

#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/Sources/VideoSource.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/Theme.h"

namespace {
bool flag(const json& raw, const char* key) {
  if (!raw.contains(key)) return false;
  const json& v = raw[key];
  if (v.is_boolean()) return v.get<bool>();
  return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() != 0;
}
}  // namespace

ProgramTimeLeft::ProgramTimeLeft(QWidget* parent) : FlatView(std::nullopt, 0, parent) {
  name = new SXLabel("", this);
  name->setFont(KitFont::system(11, QFont::DemiBold));
  name->setInk(Theme::mut());
  left = new SXLabel("", this);
  left->setFont(KitFont::monoDigits(11, QFont::DemiBold));
  left->setInk(Theme::mut());
  left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString ProgramTimeLeft::clock(double seconds) {
  long long s = std::isfinite(seconds) && seconds > 0 ? (long long)std::ceil(std::min(seconds, 1e9)) : 0;
  if (s < 3600) return QString::asprintf("%lld:%02lld", s / 60, s % 60);
  return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

void ProgramTimeLeft::load(Engine& engine) {
  auto scene = engine.drawable(engine.programId);
  VideoSource* found = nullptr;
  VideoSource* soundOnly = nullptr;
  if (scene)
    for (auto it = scene->layers.rbegin(); it != scene->layers.rend() && !found; ++it) {
      auto spec = engine.spec(it->src);
      auto* v = dynamic_cast<VideoSource*>(engine.picture(it->src).get());
      if (it->hidden || !v || !spec || spec->type != "video" || flag(spec->raw, "keyBg") || it->src.rfind("bg:", 0) == 0) continue;
      if (!v->audioOnly) found = v;
      else if (!soundOnly) soundOnly = v;
    }
  VideoSource* v = found ? found : soundOnly;
  if (!v) return hide();
  const Source& spec = v->spec();
  double d = v->duration();
  double i = std::max(std::isfinite(spec.inPt) ? spec.inPt : 0, 0.0);
  double o = std::isfinite(spec.outPt) && spec.outPt > 0 ? spec.outPt : d;
  double start = d > 0 ? (d < 0.5 ? 0 : std::min(i, d - 0.5)) : i, end = d > 0 ? std::min(o, d) : o;
  double E = start + 0.25 < end ? end : start + 0.25 < d ? d : 0;
  if (!(E > 0)) return hide();
  double r = std::max(E - v->lastTime, 0.0);
  bool playing = v->rate() != 0;
  bool ends = spec.mode == "take" || v->holdAtEnd;
  QString text = playing ? QString(ends ? "ends in " : "loops in ") + clock(r) : "paused, " + clock(r) + " left";
  if (text != left->fullText()) left->setFullText(text);
  left->setInk(!playing || r > 30 ? Theme::mut() : r <= 10 ? Theme::live() : Theme::amber());
  QString title = QString::fromStdString(spec.name);
  if (title != name->fullText()) name->setFullText(title);
  show();
}

void ProgramTimeLeft::layoutChildren() {
  if (!left) return;
  double W = bounds().width(), H = bounds().height();
  place(left, {W - 170, (H - 16) / 2, 170, 16});
  place(name, {0, (H - 16) / 2, std::max(W - 182, 0.0), 16});
}
