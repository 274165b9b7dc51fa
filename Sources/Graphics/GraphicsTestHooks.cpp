// The "--gfx-" switches of check runs: graphics on air, a dialog, program snapshots, the
// lower-third and scene tours, and a hard quit. Each schedules its own actions on the main
// queue; every snapshot says what became of it ("gfx: wrote <path>", "gfx: snapshot failed
// <path>: <reason>") and the run goes on.
#include <QDir>
#include <QRegularExpression>
#include <cstdio>
#include <unistd.h>

#include "App/LaunchSwitches.h"
#include "App/QuitSequence.h"
#include "Engine/Engine.h"
#include "Engine/EngineScript.h"
#include "Graphics/Graphics.h"
#include "Graphics/LowerThirds/LowerThirdPainter.h"
#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace {
using ArgList = std::vector<std::string>;

void snapshot(const std::weak_ptr<Engine*>& engine, const std::string& path) {
  auto e = engine.lock();
  std::string why = "no engine";
  if (e && *e && (*e)->programTex && EngineScript::png(**e, *(*e)->programTex, path, &why)) return Log::line("gfx: wrote " + path);
  Log::line("gfx: snapshot failed " + path + ": " + why);
}

// The rest of an item after `prefix`, when it starts with it.
std::optional<std::string> after(const std::string& item, const std::string& prefix) {
  if (item.rfind(prefix, 0) != 0) return std::nullopt;
  return item.substr(prefix.size());
}

// "a|b" as (a, b): split at the first "|" with empty parts dropped.
std::pair<std::string, std::string> halves(const std::string& rest) {
  std::vector<std::string> parts;
  size_t bar = rest.find('|');
  for (std::string p : {rest.substr(0, bar), bar == std::string::npos ? std::string() : rest.substr(bar + 1)})
    if (!p.empty()) parts.push_back(p);
  return {parts.size() > 0 ? parts[0] : "", parts.size() > 1 ? parts[1] : ""};
}

void putOn(Graphics& g, Engine& e, const std::string& item) {
  if (item == "lower") return g.setLower({{"on", true}});
  if (item == "banner" || item == "ticker" || item == "logo") return g.setGfx(item, {{"on", true}});
  if (item == "side") return g.setGfx("side", {{"on", true}});  // the show's own side panel
  if (item == "stinger") {
    e.transitionType = "stinger";
    return;
  }
  if (auto n = after(item, "tpl"))
    if (auto index = Num::parseCount(*n, 0, 1000000)) return g.fireTemplate(long(*index) - 1);
  if (auto id = after(item, "tag:")) return g.setTag(*id, {{"on", true}});
  if (auto id = after(item, "slot:")) return g.setSlot("main", json{{"src", *id}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}});
  if (auto text = after(item, "caption:"))
    return g.setCaption(*text, json{{"show", true}, {"size", 46}, {"pos", "bottom"}});
  if (auto count = after(item, "viewers:")) {
    auto n = Num::parse(*count);
    return g.setViewerBadge(true, n ? Num::toInt(std::trunc(*n)).value_or(0) : 0);
  }
  if (auto rest = after(item, "reveal:")) {
    auto [text, sub] = halves(*rest);
    g.setGfx("side", {{"style", "reveal"}, {"template", "scripture"}});
    g.setSideText(text, sub);
    if (!g.side.on) g.setGfx("side", {{"on", true}});
    return;
  }
  if (auto rest = after(item, "comment:")) {
    auto [author, text] = halves(*rest);
    return g.showComment(author, text);
  }
}

void onAir(const std::weak_ptr<Graphics*>& self, const std::weak_ptr<Engine*>& engine, const std::string& list) {
  auto g = self.lock();
  auto e = engine.lock();
  if (!g || !e || !*e) return;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!item.empty()) putOn(**g, **e, item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

void ltStep(std::weak_ptr<Graphics*> self, std::weak_ptr<Engine*> engine, std::string folder, size_t i) {
  const auto& designs = LowerThirds::ltDesignsQEL();
  auto g = self.lock();
  if (i >= designs.size() || !g) {
    QuitSequence::shared().request();
    return;
  }
  (*g)->setLower({{"design", designs[i].first}, {"on", true}});
  Dispatch::after(0.7, [self, engine, folder, i, id = designs[i].first] {
    char n[8];
    std::snprintf(n, sizeof n, "%02zu", i);
    snapshot(engine, folder + "/lt-" + n + "-" + id + ".png");
    ltStep(self, engine, folder, i + 1);
  });
}

struct TourScene {
  std::string id, name;
};

void onProgram(Engine& e, const std::string& id) {
  if (e.programId == id) return;
  e.setPreview(id);
  e.cut();
}

void sceneStep(std::weak_ptr<Engine*> engine, std::string folder, std::vector<TourScene> scenes, size_t k, double seconds) {
  Dispatch::after(seconds, [engine, folder, scenes, k, seconds] {
    static const QRegularExpression unsafe("[^A-Za-z0-9_-]");
    char n[8];
    std::snprintf(n, sizeof n, "%02zu", k);
    std::string safe = QString::fromStdString(scenes[k].name).replace(unsafe, "_").toStdString();
    snapshot(engine, folder + "/" + n + "-" + safe + ".png");
    auto e = engine.lock();
    if (k + 1 >= scenes.size() || !e || !*e) {
      QuitSequence::shared().request();
      return;
    }
    onProgram(**e, scenes[k + 1].id);
    sceneStep(engine, folder, scenes, k + 1, seconds);
  });
}

void sceneTour(Engine& engine, const std::string& folder, double seconds) {
  std::vector<TourScene> scenes;
  for (const auto& s : engine.studio.scenes)
    if (s.kind != "playlist") scenes.push_back({s.id, s.name});
  QDir().mkpath(QString::fromStdString(folder));
  Dispatch::after(1.5, [engine = engine.weak(), folder, scenes, seconds] {
    auto e = engine.lock();
    if (scenes.empty() || !e || !*e) {
      QuitSequence::shared().request();
      return;
    }
    onProgram(**e, scenes[0].id);
    sceneStep(engine, folder, scenes, 0, seconds);
  });
}

std::optional<double> seconds(const ArgList& args, const std::string& name, size_t nth) {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == name) {
      if (i + nth >= args.size()) return std::nullopt;
      return LaunchSwitches::delay(args[i + nth]);
    }
  return std::nullopt;
}
}  // namespace

void Graphics::runTestHooks(Engine& engine) {
  const ArgList& args = Args::all();
  if (std::none_of(args.begin(), args.end(), [](const std::string& a) { return a.rfind("--gfx-", 0) == 0; })) return;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::weak_ptr<Graphics*> self = self_;
  auto weakEngine = engine.weak();
  if (auto list = LaunchSwitches::value(args, "--gfx-on")) Dispatch::after(1.0, [self, weakEngine, list = *list] { onAir(self, weakEngine, list); });
  if (auto name = LaunchSwitches::value(args, "--gfx-dialog"))
    Dispatch::after(1.5, [self, asked = *name] {
      auto g = self.lock();
      if (!g) return;
      size_t colon = asked.find(':');
      auto it = (*g)->dialogs.find(asked.substr(0, colon));
      if (it != (*g)->dialogs.end() && it->second) it->second(colon == std::string::npos ? "" : asked.substr(colon + 1));
    });
  if (auto at = LaunchSwitches::delay(LaunchSwitches::value(args, "--gfx-quit")))
    Dispatch::after(*at, [] {
      std::fflush(stdout);
      std::fflush(stderr);
      ::_exit(0);
    });
  if (auto path = LaunchSwitches::value(args, "--gfx-snap"))
    Dispatch::after(seconds(args, "--gfx-snap", 2).value_or(3.0), [weakEngine, path = *path] { snapshot(weakEngine, path); });
  if (auto folder = LaunchSwitches::value(args, "--gfx-lt-tour")) {
    QDir().mkpath(QString::fromStdString(*folder));
    Dispatch::after(1.6, [self, weakEngine, folder = *folder] { ltStep(self, weakEngine, folder, 0); });
  }
  if (auto folder = LaunchSwitches::value(args, "--gfx-tour")) sceneTour(engine, *folder, seconds(args, "--gfx-tour", 2).value_or(1.5));
}
