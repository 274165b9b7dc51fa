#include "Engine/EngineScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <map>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Helpers/Args.h"
#include "Helpers/Num.h"
#include "Helpers/Png.h"
#include "Helpers/Text.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace EngineScript {
namespace {
std::map<std::string, Handler>& handlers() {
  static std::map<std::string, Handler> h;
  return h;
}

std::vector<std::string> split(const std::string& text, char sep, bool keepEmpty) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    std::string part = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (keepEmpty || !part.empty()) out.push_back(part);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// Cuts at the first separator after skipping leading separators; empty parts dropped.
std::vector<std::string> cutFirst(const std::string& text, char sep) {
  size_t a = text.find_first_not_of(sep);
  if (a == std::string::npos) return {};
  size_t at = text.find(sep, a);
  if (at == std::string::npos) return {text.substr(a)};
  std::string rest = text.substr(at + 1);
  if (rest.empty()) return {text.substr(a, at - a)};
  return {text.substr(a, at - a), rest};
}

std::optional<std::string> sceneId(Engine& e, const std::string& name) {
  for (const auto& s : e.studio.scenes)
    if (s.name == name) return s.id;
  return std::nullopt;
}

void say(const std::string& text) { Log::line("eng: " + text); }
}  // namespace

std::string plain(double v) {
  if (v == 0) return "0.0";
  char buf[64];
  bool sci = std::abs(v) < 1e-4 || std::abs(v) >= 1e16;
  auto r = std::to_chars(buf, buf + sizeof buf, v, sci ? std::chars_format::scientific : std::chars_format::fixed);
  std::string s(buf, r.ptr);
  if (!sci && s.find('.') == std::string::npos) s += ".0";
  return s;
}

std::vector<Entry> parse(const std::string& script) {
  std::vector<Entry> out;
  for (const auto& entry : split(script, ';', false)) {
    auto parts = cutFirst(entry, ':');
    if (parts.size() != 2) continue;
    auto delay = Num::parse(parts[0]);
    if (!delay || !std::isfinite(*delay)) continue;
    out.push_back({*delay, parts[1]});
  }
  return out;
}

void add(const std::string& name, Handler handler) { handlers()[name] = std::move(handler); }

void runFromArgs(Engine& engine) {
  auto script = Args::value("--eng-script");
  if (!script) return;
  engine.addPreviewWatch([] { return true; });  // "psnap" reads the preview whenever it comes
  std::weak_ptr<Engine*> weak = engine.weak();
  for (const auto& entry : parse(*script)) {
    std::string cmd = entry.command;
    auto run = [weak, cmd] {
      if (auto e = weak.lock(); e && *e) command(**e, cmd);
    };
    // Delays are real seconds from now, whatever the entries before.
    if (entry.delay <= 0) {
      Dispatch::main(run);
    } else {
      Dispatch::after(std::min(entry.delay, 86400.0), run);
    }
  }
}

void launchSwitches() {
  if (auto name = Args::value("--preview"))
    Dispatch::after(2.0, [name = *name] {
      if (auto* e = Engine::shared())
        if (auto id = sceneId(*e, name)) e->setPreview(*id);
    });
  if (Args::has("--take"))
    Dispatch::after(3.0, [] {
      if (auto* e = Engine::shared()) e->take();
    });
}

bool png(Engine& engine, GpuTexture& texture, const std::string& path, std::string* why) {
  auto fail = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  QImage image = engine.comp->image(texture);
  if (image.isNull()) return fail("the picture could not be read back");
  if (!QFileInfo(QString::fromStdString(path)).absoluteDir().exists()) return fail("no such folder");
  return writePNG(image, path) || fail("the file could not be written");
}

namespace {
void edits(Engine& e, const std::string& name, const std::string& arg, const std::vector<std::string>& args) {
  if (name == "keymod") {
    e.edit([&](Studio& s) {
      for (auto& src : s.sources)
        if (src.id == args[0]) {
          src.raw["keyMod"] = {{"on", true}, {"color", args.size() > 1 ? args[1] : "#00b140"}, {"view", true}};
          src.raw["keyDirty"] = true;
          break;
        }
    });
  } else if (name == "touch") {
    double now = Clock::shared().now();
    e.edit([&](Studio& s) {
      for (auto& src : s.sources)
        if (src.id == arg) {
          src.raw["testReopen"] = now;
          break;
        }
    });
  } else if (name == "del") {
    e.edit([&](Studio& s) {
      std::erase_if(s.sources, [&](const Source& src) { return src.id == arg; });
      for (auto& sc : s.scenes) std::erase_if(sc.layers, [&](const Layer& l) { return l.src == arg; });
    });
  } else if (name == "bg") {
    auto id = sceneId(e, args[0]);
    if (!id || args.size() < 3) return;
    e.edit([&](Studio& s) {
      Scene* sc = s.scene(*id);
      if (!sc) return;
      if (args[1] == "image") {
        sc->bg = json{{"type", "image"}, {"path", args[2]}, {"dim", 0.1}};
      } else {
        sc->bg = json{{"from", args[1]}, {"to", args[2]}};
      }
      sc->applyBg();
    });
  }
}
}  // namespace

void command(Engine& e, const std::string& text) {
  auto parts = cutFirst(text, '=');
  std::string name = parts.empty() ? "" : parts[0];
  std::string arg = parts.size() > 1 ? parts[1] : "";
  std::vector<std::string> args = split(arg, '|', true);
  say(text);
  auto numberOr = [&](double def) {
    auto n = Num::parse(arg);
    return n && std::isfinite(*n) ? *n : def;
  };
  if (name == "preview") {
    if (auto id = sceneId(e, arg)) e.setPreview(*id);
  } else if (name == "cut") {
    e.cut();
  } else if (name == "take") {
    e.take();
  } else if (name == "tbar") {
    e.setTbar(numberOr(0));
  } else if (name == "type") {
    e.transitionType = arg;
  } else if (name == "ms") {
    e.transitionMs = numberOr(500);
  } else if (name == "snap" || name == "psnap") {
    if (png(e, name == "snap" ? *e.programTex : *e.previewTex, arg)) say("wrote " + arg);
  } else if (name == "fsnap") {
    TexturePtr tex = e.fullPreview(true);
    std::weak_ptr<Engine*> weak = e.weak();
    Dispatch::after(0.3, [weak, tex, arg] {
      if (auto engine = weak.lock(); engine && *engine && tex && png(**engine, *tex, arg)) say("wrote " + arg);
    });
  } else if (name == "keymod" || name == "touch" || name == "del" || name == "bg") {
    edits(e, name, arg, args);
  } else if (name == "publish") {
    e.publishSource(arg);
  } else if (name == "waitcards") {
    e.comp->waitCards = true;
  } else if (name == "log") {
    log(e);
  } else if (name == "geo") {
    geo(e);
  } else if (name == "quit") {
    Dispatch::main([] { QCoreApplication::quit(); });
  } else if (auto it = handlers().find(name); it != handlers().end() && !name.empty()) {
    it->second(e, arg, args);
  } else {
    say("unknown command " + text);
  }
}
}  // namespace EngineScript
