#include "Studio/Feature/SourceActions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <cmath>
#include <filesystem>

#include "App/Actions/Actions.h"
#include "Engine/Engine.h"
#include "Engine/MediaGate.h"
#include "Engine/Sources/SlideDecks.h"
#include "Engine/Sources/SlidesSource.h"
#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Kit/ModalHost.h"
#include "Kit/ModalOverlay.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Model/TestRun.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/AddSource/AddSource.h"
#include "Studio/Feature/SourceFeature.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Window/ViewSide.h"

namespace {
std::optional<std::pair<std::string, double>>& resumeAt() {
  static std::optional<std::pair<std::string, double>> at;
  return at;
}

std::string currentView() {
  auto* v = StudioView::shared();
  return v ? v->view : "studio";
}

bool usable(const Source& s) {
  if (!ViewSide::focus()) return true;
  std::string side = ViewSide::side(s);
  return side == "both" || side == currentView();
}

// Steps a deck from the page already asked for, else the page shown; saved.
void step(SlidesSource& deck, int by) {
  int64_t at = deck.want() >= 0 ? deck.want() : deck.shownIndex();
  deck.go(at + by, true);
}

// Arrow and page keys step a presenting deck (or the scripture tool) unless someone types.
class SlideKeys : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Once per key: at its first receiver (the focus widget, else the window).
    QWidget* focus = QApplication::focusWidget();
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || (focus ? target != focus : !target->isWindow())) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) return false;
    if (ModalHost::current() || ModalOverlay::current()) return false;
    if (auto& editor = SourceActions::seams().sceneEditorOpen; editor && editor()) return false;
    int by = 0;
    switch (key->key()) {
      case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_PageDown: by = 1; break;
      case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_PageUp: by = -1; break;
      default: return false;
    }
    if (SourceActions::stepSlides(by)) return true;
    auto& scripture = SourceActions::seams().scriptureStep;
    return scripture && scripture(by);
  }
};

std::string nameOr(const std::string& s) { return s.empty() ? "-" : s; }

void runScript() {
  auto args = Args::all();
  auto it = std::find(args.begin(), args.end(), "--run-actions");
  if (it == args.end() || it + 1 == args.end()) return;
  for (auto [secs, id] : SourceActions::parseScript(*(it + 1))) {
    std::string action = id;
    Dispatch::after(secs, [action] {
      bool known = Actions::run(action);
      Log::line("actions: " + action + " → " + (known ? "true" : "false"));
      Dispatch::after(1.2, [action] {
        Engine* e = Engine::shared();
        auto name = [&](const std::string& sceneId) {
          const Scene* s = e ? e->studio.scene(sceneId) : nullptr;
          return s ? nameOr(s->name) : std::string("-");
        };
        std::string line = "actions: after " + action + ": program " + name(e ? e->programId : "") + ", preview " +
                           name(e ? e->previewId : "") + ", feature " + nameOr(SourceFeature::shared().kind);
        if (auto deck = SourceActions::slActive()) line += " slide " + std::to_string((deck->want() >= 0 ? deck->want() : deck->shownIndex()) + 1);
        Log::line(line);
      });
    });
  }
}
}  // namespace

namespace SourceActions {
Seams& seams() {
  static Seams s;
  return s;
}

std::shared_ptr<SlidesSource> slActive() {
  Engine* e = Engine::shared();
  if (!e) return nullptr;
  auto& f = SourceFeature::shared();
  if (f.kind == "slides" && f.onAir()) return SlidesSource::of(f.src);
  const Scene* program = e->studio.scene(e->programId);
  if (!program) return nullptr;
  for (const auto& layer : program->layers) {
    if (layer.hidden) continue;
    auto spec = e->spec(layer.src);
    if (!spec || spec->type != "slides") continue;
    if (auto deck = SlidesSource::of(layer.src)) return deck;
  }
  return nullptr;
}

bool stepSlides(int by) {
  auto deck = slActive();
  if (!deck) return false;
  step(*deck, by);
  return true;
}

std::string cleanName(const std::string& stored, int n) {
  QString name = QString::fromStdString(stored).trimmed();
  static const QRegularExpression parts("[_\\- .]");
  for (const QString& part : name.split(parts)) {
    bool digit = part.contains(QRegularExpression("\\d")), upper = part.contains(QRegularExpression("[A-Z]")),
         lower = part.contains(QRegularExpression("[a-z]"));
    // A long run of mixed letters and digits is a generated id, not a name.
    if (part.size() >= 16 && digit && upper && lower) return "Video " + std::to_string(n);
  }
  if (name.isEmpty()) return "Video " + std::to_string(n);
  name.replace(QRegularExpression("_+"), " ");
  name.replace(QRegularExpression("\\s{2,}"), " ");
  name = name.trimmed();
  return name.isEmpty() ? "Video " + std::to_string(n) : name.toStdString();
}

std::vector<json> videos() {
  json list = AppSettings::shared().value({"ui", "videos"});
  std::vector<json> out;
  if (!list.is_array()) return out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_object()) return {};
    json v = list[i];
    json named = v.value("named", json(false));
    bool keep = (named.is_boolean() && named.get<bool>()) || (named.is_number() && named.get<double>() != 0);
    if (!keep) v["name"] = cleanName(v.value("name", json("")).is_string() ? v["name"].get<std::string>() : "", int(i) + 1);
    out.push_back(v);
  }
  return out;
}

void slidesPresent(const json& deck) {
  Engine* e = Engine::shared();
  if (!e) return;
  std::string id = deck.value("id", json("")).is_string() ? deck["id"].get<std::string>() : "";
  json given = deck.value("idx", json(0));
  int64_t idx = given.is_number() ? Num::toInt(std::trunc(given.get<double>())).value_or(0) : 0;
  std::string srcId;
  for (const auto& s : e->studio.sources)
    if (s.type == "slides" && s.raw.value("deck", json()) == json(id) && usable(s)) {
      srcId = s.id;
      if (auto live = SlidesSource::of(s.id)) live->go(idx, true);
      break;
    }
  if (srcId.empty())
    srcId = AddSource::add({{"type", "slides"}, {"name", deck.value("name", json("Slides"))}, {"deck", id}, {"idx", idx}, {"owner", currentView()}}, true);
  json slides = AppSettings::shared().value({"ui", "slides"});
  if (!slides.is_object()) slides = json::object();
  slides["cur"] = id;
  AppSettings::shared().set({"ui", "slides"}, slides);
  SourceFeature::shared().present("slides", srcId, false);
}

void quickSlides() {
  auto& f = SourceFeature::shared();
  if (f.kind == "slides" && f.onAir()) return f.stop();
  json cur = AppSettings::shared().value({"ui", "slides", "cur"});
  std::optional<json> deck = cur.is_string() ? SlideDecks::deck(cur.get<std::string>()) : std::nullopt;
  json all = SlideDecks::decks();
  if (!deck && all.is_array() && !all.empty()) deck = all[0];
  if (!deck) {
    if (auto& open = AddSource::seams().slidesSheet) open();
    return;
  }
  slidesPresent(*deck);
}

void playVideo(const json& entry, double at) {
  Engine* e = Engine::shared();
  if (!e) return;
  std::string path = entry.value("path", json("")).is_string() ? entry["path"].get<std::string>() : "";
  std::string name = entry.value("name", json("Video")).is_string() ? entry["name"].get<std::string>() : "Video";
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return (void)Toast::show("Video file not found: " + name, Toast::Kind::guess);
  std::string mode = AppSettings::shared().value({"ui", "videoMode"}) == json("loop") ? "loop" : "take";
  std::string srcId;
  for (const auto& s : e->studio.sources)
    if (s.type == "video" && s.path == path && usable(s)) {
      srcId = s.id;
      auto live = e->spec(s.id);
      if (!live || live->mode != mode) MediaGate::mediaCmd(*e, s.id, mode);
      break;
    }
  if (srcId.empty()) srcId = AddSource::add({{"type", "video"}, {"name", name}, {"path", path}, {"mode", mode}, {"owner", currentView()}}, true);
  resumeAt().reset();
  SourceFeature::shared().present("video", srcId, false);
  if (at <= 0) return;
  auto st = MediaGate::mediaState(*e, srcId);
  if (!(st && st->duration > 0 && at >= st->duration - 1)) MediaGate::mediaSeek(*e, srcId, at);
}

void quickVideo() {
  auto& f = SourceFeature::shared();
  Engine* e = Engine::shared();
  if (ShowStore::testHooks())
    Log::line("quickVideo: kind " + f.kind + " src " + f.src + " scene " + f.scene + " program " + (e ? e->programId : "-") + " onAir " +
              (f.onAir() ? "true" : "false"));
  if (f.kind == "video" && f.onAir()) {
    if (e) {
      auto st = MediaGate::mediaState(*e, f.src);
      auto spec = e->spec(f.src);
      if (st && spec) resumeAt() = std::pair(spec->path, st->time);
    }
    return f.stop();
  }
  auto list = videos();
  if (list.empty()) {
    if (auto& open = seams().videosSheet) open();
    return;
  }
  int sel = seams().videosSelected ? seams().videosSelected() : 0;
  const json& entry = list[size_t(std::clamp(sel, 0, int(list.size()) - 1))];
  double from = resumeAt() && resumeAt()->first == entry.value("path", json("")) ? resumeAt()->second : 0;
  playVideo(entry, from);
}

std::vector<std::pair<double, std::string>> parseScript(const std::string& script) {
  std::vector<std::pair<double, std::string>> out;
  for (const QString& raw : QString::fromStdString(script).split(';', Qt::SkipEmptyParts)) {
    int colon = raw.indexOf(':');
    if (colon < 0) continue;
    bool ok = false;
    double secs = raw.left(colon).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(secs) || secs < 0 || secs > 86400) continue;
    out.push_back({secs, raw.mid(colon + 1).toStdString()});
  }
  return out;
}

void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  Actions::registerHandler("slides:next", [] { stepSlides(1); });
  Actions::registerHandler("slides:prev", [] { stepSlides(-1); });
  Actions::registerHandler("tutorial:next", [] {
    if (auto& fn = seams().tutorialStep) fn(1);
  });
  Actions::registerHandler("tutorial:prev", [] {
    if (auto& fn = seams().tutorialStep) fn(-1);
  });
  Actions::registerHandler("slides", quickSlides);
  Actions::registerHandler("video", quickVideo);
  for (int n = 1; n <= 6; ++n)
    Actions::registerHandler("video:" + std::to_string(n), [n] {
      auto list = videos();
      if (n > int(list.size())) return;
      const json& entry = list[size_t(n - 1)];
      auto& f = SourceFeature::shared();
      Engine* e = Engine::shared();
      auto spec = e && f.kind == "video" && f.onAir() ? e->spec(f.src) : std::nullopt;
      if (spec && json(spec->path) == entry.value("path", json())) return f.stop();
      playVideo(entry, 0);
    });
  if (qApp) qApp->installEventFilter(new SlideKeys);
  runScript();
}
}  // namespace SourceActions
