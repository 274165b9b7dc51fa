#include "Studio/Ink/MonitorInk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/Sources/Ink.h"
#include "Engine/Sources/SlidesSource.h"
#include "Engine/Sources/Whiteboards.h"
#include "Kit/ModalOverlay.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Clock.h"
#include "Studio/Ink/InkOverlay.h"

namespace {
// A number from the settings or a stored stroke; not a finite number counts as not given.
double num(const json& v, double fallback) {
  if (!v.is_number()) return fallback;
  double d = v.get<double>();
  return std::isfinite(d) ? d : fallback;
}

std::string text(const json& v, const std::string& fallback) { return v.is_string() ? v.get<std::string>() : fallback; }

double round4(double v) { return std::round(v * 10000) / 10000; }

double dist169(QPointF a, double x, double y) { return std::hypot((a.x() - x) * 16 / 9, a.y() - y); }

// The ink preferences as read by every drawing surface.
struct Prefs {
  std::string tool, color;
  int size;
};
Prefs prefs() {
  json p = Ink::prefs();
  return {text(p["tool"], "pen"), text(p["color"], "#ff375f"), int(std::clamp(std::round(num(p["size"], 1)), 0.0, 2.0))};
}
}  // namespace

MonitorInk::MonitorInk() = default;
MonitorInk::~MonitorInk() = default;

MonitorInk& MonitorInk::shared() {
  static MonitorInk* ink = new MonitorInk();
  return *ink;
}

double MonitorInk::nowMs() { return Clock::shared().now() * 1000; }

Engine* MonitorInk::engine() const {
  auto e = engine_.lock();
  return e ? *e : nullptr;
}

std::string MonitorInk::Target::text() const {
  if (kind == Kind::board) return "board(\"" + board + "\")";
  if (kind == Kind::slide) return "slide(deck:\"" + deck + "\", idx:" + std::to_string(idx) + ")";
  return "live";
}

void MonitorInk::install(Engine& e) {
  if (installed_) return;
  installed_ = true;
  engine_ = e.weak();
  readPrefs();
  AppSettings::shared().onChange.push_back([] { MonitorInk::shared().readPrefs(); });
  overlay_ = std::make_unique<InkOverlay>();
  e.programOverlays.insert(e.programOverlays.begin(), [](CommandBuffer& cb, GpuTexture& program) {
    auto& ink = MonitorInk::shared();
    if (ink.overlay_) ink.overlay_->draw(ink, cb, program);
  });
  runTestHooks();
}

void MonitorInk::readPrefs() {
  json p = Ink::prefs();
  fadeMs = std::max(num(p["fade"], 0), 0.0);
  Prefs now = prefs();
  std::string sig = now.tool + "|" + now.color + "|" + std::to_string(now.size) + "|" + std::to_string(fadeMs);
  if (sig == prefSig_) return;
  prefSig_ = sig;
  if (on) changed();
}

void MonitorInk::changed() {
  for (auto& fn : std::vector(onChange)) fn();
}

void MonitorInk::toggle(std::optional<bool> want) {
  bool next = want.value_or(!on);
  if (next == on) return;
  if (!next) end();
  on = next;
  drawing_.reset();
  if (on) qApp->installEventFilter(this);
  else qApp->removeEventFilter(this);
  changed();
}

void MonitorInk::undo() {
  end();
  Ink::undo();
  dirty = true;
}

bool MonitorInk::eventFilter(QObject* watched, QEvent* event) {
  if (!on || event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Z && (key->modifiers() & Qt::ControlModifier)) {
    // A text field keeps its own undo.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) return false;
    undo();
    return true;
  }
  if (key->key() == Qt::Key_Escape && !ModalOverlay::current()) {
    toggle(false);
    return true;
  }
  return false;
}

void MonitorInk::begin(QPointF at) {
  Prefs p = prefs();
  double width = Ink::width(p.tool, p.size);
  if (p.tool == "laser") {
    drawing_ = Drawing{.laser = true};
    return move(at);
  }
  Hit hit = targetAt(at);
  int page = 0;
  if (hit.target.kind == Target::Kind::board)
    if (auto board = Whiteboards::current(hit.target.board)) page = Whiteboards::pageIndex(*board);
  double scale = std::max(hit.scale, 0.2);
  if (p.tool == "erase") {
    drawing_ = Drawing{.hit = hit, .erase = true, .r = width / 1080 / scale, .page = page};
    return move(at);
  }
  QPointF m = hit.map(at);
  double w = std::round(width / scale * 10) / 10;
  if (hit.target.kind == Target::Kind::live) {
    auto s = std::make_shared<InkStroke>(InkStroke{p.tool, p.color, w, {m.x(), m.y()}, std::nullopt});
    live.push_back(s);
    dirty = true;
    drawing_ = Drawing{.hit = hit, .live = s};
    return;
  }
  json stroke = {{"t", p.tool}, {"c", p.color}, {"w", w}, {"p", {m.x(), m.y()}}};
  if (hit.target.kind == Target::Kind::slide) {
    setStrokes(hit.target, 0, [&](json& list) { list.push_back(stroke); });
    lastWrite_ = nowMs();
  } else {
    Whiteboards::liveStrokes()[hit.target.board] = stroke;
    Whiteboards::touch();
  }
  drawing_ = Drawing{.hit = hit, .stroke = stroke, .page = page};
}

void MonitorInk::move(QPointF at) {
  if (!drawing_) return;
  if (drawing_->laser) {
    laser.push_back({at.x(), at.y(), nowMs(), prefs().color, Ink::width("laser", 0)});
    dirty = true;
    return;
  }
  QPointF m = drawing_->hit->map(at);
  if (drawing_->erase) eraseAt(m);
  else addPoint(m);
}

void MonitorInk::eraseAt(QPointF m) {
  Drawing& d = *drawing_;
  auto near = [&](const std::vector<double>& p, double w) {
    for (size_t i = 0; i + 1 < p.size(); i += 2)
      if (dist169(m, p[i], p[i + 1]) < w * 0.5 / 1080 + d.r) return true;
    return false;
  };
  if (d.hit->target.kind == Target::Kind::live) {
    for (size_t i = live.size(); i-- > 0;)
      if (!live[i]->p.empty() && near(live[i]->p, live[i]->w)) {
        d.removedLive.emplace_back(i, live[i]);
        live.erase(live.begin() + long(i));
        dirty = true;
      }
    return;
  }
  json strokes = pageStrokes(d.hit->target, d.page);
  std::vector<size_t> hits;
  for (size_t i = strokes.size(); i-- > 0;)
    if (strokes[i].is_object() && near(pts(strokes[i]), num(strokes[i].value("w", json()), 6))) hits.push_back(i);
  for (size_t i : hits) d.removed.emplace_back(i, strokes[i]);
  for (size_t i : hits)
    setStrokes(d.hit->target, d.page, [i](json& list) {
      if (i < list.size()) list.erase(list.begin() + long(i));
    });
}

void MonitorInk::addPoint(QPointF m) {
  Drawing& d = *drawing_;
  QPointF q(round4(m.x()), round4(m.y()));
  auto spaced = [&](const std::vector<double>& p) { return p.size() < 2 || std::hypot(p[p.size() - 2] - m.x(), p.back() - m.y()) >= 0.0012; };
  if (d.live) {
    if (!spaced(d.live->p)) return;
    d.live->p.push_back(q.x());
    d.live->p.push_back(q.y());
    dirty = true;
    return;
  }
  if (!d.stroke || !spaced(pts(*d.stroke))) return;
  (*d.stroke)["p"].push_back(q.x());
  (*d.stroke)["p"].push_back(q.y());
  if (d.hit->target.kind == Target::Kind::slide) {
    if (nowMs() - lastWrite_ <= 40) return;
    lastWrite_ = nowMs();
    json stroke = *d.stroke;
    setStrokes(d.hit->target, 0, [&](json& list) {
      if (!list.empty()) list.back() = stroke;
    });
  } else {
    Whiteboards::liveStrokes()[d.hit->target.board] = *d.stroke;
    Whiteboards::touch();
  }
}

void MonitorInk::end() {
  if (!drawing_) return;
  Drawing d = std::move(*drawing_);
  drawing_.reset();
  if (d.live) {
    d.live->end = nowMs();
    InkStrokePtr s = d.live;
    Ink::push([s] {
      auto& ink = MonitorInk::shared();
      std::erase(ink.live, s);
      ink.dirty = true;
    });
  } else if (d.stroke && d.hit) {
    endStroke(d);
  } else if (d.erase && d.hit) {
    if (!d.removedLive.empty())
      Ink::push([removed = d.removedLive] {
        auto& ink = MonitorInk::shared();
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) ink.live.insert(ink.live.begin() + long(std::min(it->first, ink.live.size())), it->second);
        ink.dirty = true;
      });
    if (!d.removed.empty())
      Ink::push([target = d.hit->target, page = d.page, removed = d.removed] {
        MonitorInk::shared().setStrokes(target, page, [&](json& list) {
          for (auto it = removed.rbegin(); it != removed.rend(); ++it) list.insert(list.begin() + long(std::min(it->first, list.size())), it->second);
        });
      });
  }
}

void MonitorInk::endStroke(Drawing& d) {
  const Target& t = d.hit->target;
  json stroke = *d.stroke;
  if (t.kind == Target::Kind::slide) {
    setStrokes(t, 0, [&](json& list) {
      if (!list.empty()) list.back() = stroke;
    });
  } else {
    Whiteboards::liveStrokes().erase(t.board);
    if (auto board = Whiteboards::current(t.board)) {
      json pages = Whiteboards::pages(*board);
      if (d.page >= 0 && size_t(d.page) < pages.size()) {
        pages[size_t(d.page)].push_back(stroke);
        (*board)["pages"] = pages;
      }
      Whiteboards::save(*board, false);
    }
    Whiteboards::touch();
  }
  Ink::push([t, page = d.page, points = pts(stroke)] {
    MonitorInk::shared().setStrokes(t, page, [&](json& list) {
      for (size_t i = list.size(); i-- > 0;)
        if (pts(list[i]) == points) {
          list.erase(list.begin() + long(i));
          return;
        }
    });
  });
}

void MonitorInk::clear() {
  if (!live.empty()) {
    std::vector<InkStrokePtr> taken = std::exchange(live, {});
    Ink::push([taken] {
      auto& ink = MonitorInk::shared();
      std::vector<InkStrokePtr> back = taken;
      back.insert(back.end(), ink.live.begin(), ink.live.end());
      ink.live = back;
      ink.dirty = true;
    });
  }
  for (const Target& t : targetsOnAir()) {
    int page = 0;
    if (t.kind == Target::Kind::board)
      if (auto board = Whiteboards::current(t.board)) page = Whiteboards::pageIndex(*board);
    json strokes = pageStrokes(t, page);
    if (strokes.empty()) continue;
    setStrokes(t, page, [](json& list) { list = json::array(); });
    Ink::push([t, page, strokes] {
      MonitorInk::shared().setStrokes(t, page, [&](json& list) {
        json back = strokes;
        for (auto& s : list) back.push_back(s);
        list = back;
      });
    });
  }
  laser.clear();
  dirty = true;
}

std::vector<double> MonitorInk::pts(const json& stroke) {
  std::vector<double> out;
  if (!stroke.is_object() || !stroke.contains("p") || !stroke["p"].is_array()) return out;
  for (const auto& v : stroke["p"]) out.push_back(num(v, 0));
  return out;
}
