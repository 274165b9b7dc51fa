#include "Engine/Cards/CamOff.h"

#include <QByteArray>

#include "Engine/Engine.h"
#include "Engine/EngineLinks.h"
#include "Engine/EngineScript.h"
#include "Engine/Looks/PlateCapture.h"
#include "Engine/MainCamera.h"
#include "Helpers/Dictionary.h"
#include "Helpers/ErrorText.h"
#include "Helpers/Files.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace CamOff {
namespace {
bool switchOn() { return AppSettings::shared().uiBool("camOff", false); }

CamOffCard operatorCard() {
  json pic = AppSettings::shared().ui("offPic", json::object());
  if (!pic.is_object()) pic = json::object();
  std::string style = Dictionary::str(pic, "style", "initial"), path = Dictionary::str(pic, "path");
  CamOffCard card{yourName(), "#ffb88a", std::nullopt, style};
  if (style != "initial" && !path.empty()) card.image = path;
  return card;
}

void callChange(Engine& e) {
  for (auto& hook : std::vector<std::function<void()>>(e.onChange))
    if (hook) hook();
}

template <class Fn>
std::function<void()> weakly(Engine& engine, Fn fn) {
  std::weak_ptr<Engine*> w = engine.weak();
  return [w, fn] {
    if (auto p = w.lock(); p && *p) fn(**p);
  };
}

std::string arg(const std::vector<std::string>& args, size_t i) { return i < args.size() ? args[i] : std::string(); }

void plateCommand(Engine& e, const std::vector<std::string>& args) {
  auto url = capturePlate(e, arg(args, 0));
  size_t comma = url ? url->find(',') : std::string::npos;
  if (comma == std::string::npos) return Log::line("eng: plate none");
  auto bytes = QByteArray::fromBase64Encoding(QByteArray::fromStdString(url->substr(comma + 1)),
                                              QByteArray::AbortOnBase64DecodingErrors);
  if (!bytes) return Log::line("eng: plate none");
  if (args.size() > 1 && !args[1].empty()) {
    if (auto err = Files::writeAtomic(args[1], bytes.decoded.toStdString(), {}))
      return Log::line("eng: plate failed: could not write " + args[1] + ": " + ErrorText::reason(*err));
  }
  Log::line("eng: plate " + std::to_string(bytes.decoded.size()) + " bytes");
}

void addCommands() {
  EngineScript::add("camoff", [](Engine& e, const std::string&, const std::vector<std::string>& a) {
    CamOffCard card{a.size() > 1 ? a[1] : "You", "#ffb88a", std::nullopt, a.size() > 2 ? a[2] : "initial"};
    if (a.size() > 3) card.image = a[3];
    set(e, arg(a, 0), card);
  });
  EngineScript::add("camon", [](Engine& e, const std::string& id, const std::vector<std::string>&) { set(e, id, std::nullopt); });
  EngineScript::add("cam", [](Engine& e, const std::string&, const std::vector<std::string>&) { toggle(e); });
  EngineScript::add("camset", [](Engine& e, const std::string& v, const std::vector<std::string>&) {
    AppSettings::shared().set({"ui", "camOff"}, json(v == "1"));
    toggle(e);
  });
  EngineScript::add("plate", [](Engine& e, const std::string&, const std::vector<std::string>& a) { plateCommand(e, a); });
}
}  // namespace

std::string yourName() {
  std::string name = Dictionary::str(AppSettings::shared().ui("names", json::object()), "you");
  return name.empty() ? "You" : name;
}

void install(Engine& engine) {
  auto& links = EngineLinks::shared();
  links.applyCamOff = weakly(engine, [](Engine& e) { apply(e); });
  std::weak_ptr<Engine*> w = engine.weak();
  links.camOffSources = [w] {
    std::vector<std::string> ids;
    if (auto p = w.lock(); p && *p && (*p)->comp)
      for (const auto& [id, card] : (*p)->comp->camOff) ids.push_back(id);
    return ids;
  };
  engine.camOffSeen = switchOn();
  AppSettings::shared().onChange.push_back(weakly(engine, [](Engine& e) {
    bool v = switchOn();
    if (!e.camOffSeen || *e.camOffSeen != v) {
      e.camOffSeen = v;
      e.camOffJustSet = true;
      Dispatch::main(weakly(e, [](Engine& again) { again.camOffJustSet = false; }));
    }
    apply(e);
  }));
  static bool commands = false;  // the script's registry is process-wide
  if (!commands) addCommands(), commands = true;
}

void apply(Engine& e) {
  if (!e.comp) return;
  std::optional<std::string> target;
  auto side = EngineLinks::shared().activeSide ? EngineLinks::shared().activeSide() : std::nullopt;
  if (switchOn() && side != std::optional<std::string>("studio"))
    if (const Source* main = mainCamera(e.studio.sources)) target = main->id;
  if (e.camOffSource && target != e.camOffSource) e.comp->camOff.erase(*e.camOffSource);
  if (!target) {
    e.camOffSource.reset();
    return;
  }
  e.comp->camOff[*target] = operatorCard();
  e.camOffSource = target;
}

void set(Engine& e, const std::string& id, std::optional<CamOffCard> card) {
  if (!e.comp) return;
  if (card) e.comp->camOff[id] = *card;
  else e.comp->camOff.erase(id);
  callChange(e);
}

void toggle(Engine& e) {
  if (!e.camOffJustSet) AppSettings::shared().set({"ui", "camOff"}, json(!switchOn()));
  apply(e);
  callChange(e);
}

std::optional<std::string> capturePlate(Engine& e, const std::string& id) {
  std::string use = id;
  auto spec = e.specs.find(id);
  if (spec != e.specs.end() && spec->second.type == "shot") use = Dictionary::str(spec->second.raw, "of");
  PicturePtr pic = e.picture(use);
  if (!pic) pic = e.picture(id);
  TexturePtr tex = pic ? pic->texture() : nullptr;
  if (!tex || !e.comp) return std::nullopt;
  return PlateCapture::capture(*e.comp, *tex);
}
}  // namespace CamOff
