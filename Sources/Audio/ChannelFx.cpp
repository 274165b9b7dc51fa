#include "Audio/ChannelFx.h"

#include <algorithm>
#include <cmath>

#include "Helpers/Num.h"

namespace {
json band(const char* type, double f, double g, double q, bool on) {
  return json{{"type", type}, {"f", f}, {"g", g}, {"q", q}, {"on", on}};
}

bool sixBands(const json& fx) {
  auto it = fx.find("eq");
  if (it == fx.end() || !it->is_object()) return false;
  auto b = it->find("bands");
  return b != it->end() && b->is_array() && b->size() == 6;
}

double level(const json& fx, const char* key) { return ChannelFx::gain(Dictionary::num(fx, key, 1)); }
}  // namespace

double ChannelFx::gain(double v, double fallback) { return Num::clamp(v, 0, 4, fallback); }
double ChannelFx::trimDb(double v) { return Num::clamp(v, -24, 24, 0); }

const json& ChannelFx::studioFxDefault() {
  static const json d = {{"trim", 0},         {"pan", 0},         {"hpf", false},     {"low", 0},
                         {"mid", 0},          {"high", 0},        {"comp", false},    {"delay", 0},
                         {"afv", ""},         {"route", "program"}, {"toGuests", true}, {"toMeeting", true},
                         {"meetLevel", 1},    {"gate", false},    {"gateDb", -45},    {"voice", "off"},
                         {"voiceMode", "light"}, {"voiceMix", 100}};
  return d;
}

json ChannelFx::eqDefault(const json& fx) {
  return json{{"on", true},
              {"bands",
               {band("lowcut", 90, 0, 0.71, Dictionary::boolean(fx, "hpf", false)),
                band("lowshelf", 120, Dictionary::num(fx, "low", 0), 0.71, true), band("bell", 350, 0, 1, true),
                band("bell", 1500, Dictionary::num(fx, "mid", 0), 0.9, true), band("bell", 4000, 0, 1, true),
                band("highshelf", 8000, Dictionary::num(fx, "high", 0), 0.71, true)}}};
}

json ChannelFx::merged(const json& given) {
  json fx = studioFxDefault();
  if (given.is_object())
    for (auto it = given.begin(); it != given.end(); ++it) fx[it.key()] = it.value();
  if (!sixBands(fx)) fx["eq"] = eqDefault(fx);
  return fx;
}

std::vector<ChannelFx::Band> ChannelFx::bands(const json& fx) {
  std::vector<Band> out;
  json eq = Dictionary::obj(fx, "eq");
  bool eqOn = Dictionary::boolean(eq, "on", true);
  auto it = eq.find("bands");
  if (it == eq.end() || !it->is_array()) return out;
  for (const json& b : *it) {
    if (!b.is_object()) continue;
    Band band;
    band.type = EQBand::type(Dictionary::str(b, "type", "bell"));
    band.on = eqOn && Dictionary::boolean(b, "on", true);
    band.gain = Dictionary::num(b, "g", 0);
    band.coefs = biquadCoefs(band.type, Dictionary::num(b, "f", 1000), Dictionary::num(b, "q", 0.71), band.gain, band.on);
    out.push_back(band);
  }
  return out;
}

bool ChannelFx::on(const json& fx) {
  for (const Band& b : bands(fx)) {
    if (!b.on) continue;
    if (b.type == EQBandType::lowcut || b.type == EQBandType::highcut || b.type == EQBandType::notch) return true;
    if (std::fabs(b.gain) >= 0.5) return true;
  }
  for (const char* key : {"hpf", "comp", "gate"})
    if (Dictionary::boolean(fx, key, false)) return true;
  for (const char* key : {"trim", "delay", "pan"})
    if (Dictionary::num(fx, key, 0) != 0) return true;
  return false;
}

ChannelParams ChannelFx::params(const json& fx, const Context& c) {
  ChannelParams p;
  p.trim = float(std::pow(10.0, trimDb(Dictionary::num(fx, "trim", 0)) / 20));
  p.pan = float(Num::clamp(Dictionary::num(fx, "pan", 0) / 100, -1, 1, 0));
  p.delayFrames = int(Num::clamp(Dictionary::num(fx, "delay", 0), 0, 1000, 0) / 1000 * 48000);

  auto list = bands(fx);
  for (size_t i = 0; i < list.size() && i < 6; ++i) {
    p.eq[i] = list[i].coefs;
    if (!p.eq[i].passThrough()) p.eqLive |= uint8_t(1 << i);
  }

  p.comp = Dictionary::boolean(fx, "comp", false);
  json cfg = Dictionary::obj(fx, "compCfg");
  p.compS.threshold = Num::clamp(Dictionary::num(cfg, "threshold", -24), -90, 0, -24);
  p.compS.ratio = Num::clamp(Dictionary::num(cfg, "ratio", 4), 1, 100, 4);
  p.compS.attack = Num::clamp(Dictionary::num(cfg, "attack", 5), 0, 1000, 5);
  p.compS.release = Num::clamp(Dictionary::num(cfg, "release", 200), 0, 10000, 200);
  p.compS.knee = Num::clamp(Dictionary::num(cfg, "knee", 12), 0, 48, 12);
  p.compS.makeup = Num::clamp(Dictionary::num(cfg, "makeup", 0), 0, 24, 0);

  p.gate = Dictionary::boolean(fx, "gate", false);
  p.gateThr = float(std::pow(10.0, Num::clamp(Dictionary::num(fx, "gateDb", -45), -120, 0, -45) / 20));

  p.routeMonitor = Dictionary::str(fx, "route", "program") == "monitor";
  p.hears = c.hears && Dictionary::boolean(fx, "monitor", true);
  p.pvwTap = c.pvwTap;
  if (p.routeMonitor || c.hidden || !Dictionary::boolean(fx, "toMeeting", true) || c.fromMeeting) p.meet = 0;
  else p.meet = float(gain(Dictionary::num(fx, "meetLevel", 1)));
  p.toGuests = !c.hidden && Dictionary::boolean(fx, "toGuests", true);
  p.streamLevel = float(level(fx, "streamLevel"));
  p.guestLevel = float(level(fx, "guestLevel"));
  p.monLevel = float(level(fx, "monLevel"));
  p.mixMask = c.mixMask;

  auto duck = fx.find("duckTo");
  if (duck != fx.end() && duck->is_array() && std::all_of(duck->begin(), duck->end(), [](const json& v) { return v.is_string(); })) {
    p.duckMask = 0;
    const char* names[] = {"stream", "guests", "meeting", "monitor"};
    for (int bit = 0; bit < 4; ++bit)
      if (std::find(duck->begin(), duck->end(), json(names[bit])) != duck->end()) p.duckMask |= uint8_t(1 << bit);
  }

  std::string voice = Dictionary::str(fx, "voice", "off");
  p.voice = !c.voiceAllowed ? 0 : voice == "light" ? 1 : voice == "strong" ? 2 : 0;
  double mix = Num::clamp(Dictionary::num(fx, "voiceMix", 100), 0, 100, 100) / 100;
  double dry = mix == 1 ? 0 : (1 - std::pow(mix, 4)) * std::pow(10.0, -36 * mix / 20);
  p.voiceWet = float(1 - dry);
  p.voiceDry = float(dry);
  return p;
}
