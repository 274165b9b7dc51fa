#include "Model/Layer.h"

#include <cmath>

#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Helpers/StudioId.h"
#include "Model/JSONNumber.h"

namespace {
// The defaults overlaid with the layer's own dictionary at `key` (anything not a dictionary
// counts as empty); the layer's values win and its extra keys stay.
json overlay(json defaults, const json& d, const std::string& key) {
  const json own = Dictionary::obj(d, key);
  for (const auto& [k, v] : own.items()) defaults[k] = v;
  return defaults;
}

// A layer number: one that is not finite or lies beyond ±1000 (no place, size or look of a
// layer is that large) reads as not given, so nothing later turns it into a wild integer.
double geom(const json& d, const std::string& key, double def = 0) {
  return Num::within(Dictionary::num(d, key, def), -1000, 1000).value_or(def);
}

// A number where 0, missing or not finite means "use the default".
double nonZero(const json& d, const std::string& key, double def) {
  double v = Dictionary::num(d, key, 0);
  return (v == 0 || !std::isfinite(v)) ? def : v;
}
}  // namespace

Layer Layer::fromJSON(const json& d0) {
  const json d = d0.is_object() ? d0 : json::object();
  Layer l;
  json k = Dictionary::obj(d, "key");
  if (Dictionary::boolean(k, "on")) l.key = k;
  l.tilt = geom(d, "tilt");
  l.blur = geom(d, "blur");
  l.reflect = geom(d, "reflect");
  l.reflectLen = geom(d, "reflectLen");
  l.ripple = geom(d, "ripple");
  json s = Dictionary::obj(d, "shadow");
  if (double a = geom(s, "a"); a > 0)
    l.shadow = Shadow{a, geom(s, "blur", 24), geom(s, "x"), geom(s, "y", 8)};
  json p = Dictionary::obj(d, "ptz");
  if (double z = geom(p, "z", 1); z > 1) l.ptz = Ptz{z, geom(p, "x"), geom(p, "y")};
  l.id = Dictionary::str(d, "id");
  l.src = Dictionary::str(d, "src");
  l.x = geom(d, "x");
  l.y = geom(d, "y");
  l.w = geom(d, "w", 1);
  l.h = geom(d, "h", 1);
  l.fit = Dictionary::str(d, "fit", "cover");
  l.opacity = geom(d, "opacity", 1);
  l.hidden = Dictionary::boolean(d, "hidden");
  l.radius = geom(d, "radius");
  l.zoom = geom(d, "zoom", 1);
  if (l.zoom == 0) l.zoom = 1;
  l.panx = geom(d, "panx");
  l.pany = geom(d, "pany");
  l.rot = geom(d, "rot");
  l.flipH = Dictionary::boolean(d, "flipH");
  json c = Dictionary::obj(d, "crop");
  l.crop = Crop{geom(c, "l"), geom(c, "t"), geom(c, "r"), geom(c, "b")};
  json b = Dictionary::obj(d, "border");
  l.borderW = geom(b, "w");
  l.borderColor = Dictionary::str(b, "color", "#ffffff");
  l.raw = d;
  return l;
}

json Layer::toJSON() const {
  json d = raw.is_object() ? raw : json::object();
  d["id"] = id;
  d["src"] = src;
  d["x"] = jsonNumber(x);
  d["y"] = jsonNumber(y);
  d["w"] = jsonNumber(w);
  d["h"] = jsonNumber(h);
  d["fit"] = fit;
  d["opacity"] = jsonNumber(opacity);
  d["hidden"] = hidden;
  d["radius"] = jsonNumber(radius);
  d["tilt"] = jsonNumber(tilt);
  d["zoom"] = jsonNumber(zoom);
  d["panx"] = jsonNumber(panx);
  d["pany"] = jsonNumber(pany);
  d["rot"] = jsonNumber(rot);
  d["reflect"] = jsonNumber(reflect);
  d["reflectLen"] = jsonNumber(reflectLen > 0 ? reflectLen : 0.75);
  d["ripple"] = jsonNumber(ripple);
  d["blur"] = jsonNumber(blur);
  d["flipH"] = flipH;
  d["crop"] = {{"l", jsonNumber(crop.l)}, {"t", jsonNumber(crop.t)}, {"r", jsonNumber(crop.r)}, {"b", jsonNumber(crop.b)}};

  json border = Dictionary::obj(raw, "border");
  border["w"] = jsonNumber(borderW);
  border["color"] = borderColor;
  d["border"] = border;

  // A switched-off shadow keeps its blur and offsets for when it comes back.
  json s = Dictionary::obj(raw, "shadow");
  if (shadow) {
    s["a"] = jsonNumber(shadow->a);
    s["blur"] = jsonNumber(shadow->blur);
    s["x"] = jsonNumber(shadow->x);
    s["y"] = jsonNumber(shadow->y);
  } else if (Dictionary::num(s, "a") > 0) {
    s["a"] = 0;
  }
  d["shadow"] = s;

  // A cleared key keeps its colour and tolerances, but is stored switched off: otherwise the
  // next read would find "on" and switch it back on by itself.
  if (!key.empty()) {
    d["key"] = key;
  } else if (raw.is_object() && raw.contains("key") && raw["key"].is_object()) {
    json k = raw["key"];
    k["on"] = false;
    d["key"] = k;
  }

  if (ptz) {
    d["ptz"] = {{"z", jsonNumber(ptz->z)}, {"x", jsonNumber(ptz->x)}, {"y", jsonNumber(ptz->y)}};
  } else if (Dictionary::num(Dictionary::obj(raw, "ptz"), "z", 1) > 1) {
    d["ptz"] = nullptr;
  }
  return studioLayerJSON(d);
}

json studioLayerJSON(const json& d0) {
  json d = d0.is_object() ? d0 : json::object();
  std::string id = Dictionary::str(d, "id");
  d["id"] = id.empty() ? studioId() : id;
  d["src"] = Dictionary::str(d, "src");
  d["x"] = jsonNumber(Dictionary::num(d, "x"));
  d["y"] = jsonNumber(Dictionary::num(d, "y"));
  d["w"] = jsonNumber(Dictionary::num(d, "w", 1));
  d["h"] = jsonNumber(Dictionary::num(d, "h", 1));
  std::string fit = Dictionary::str(d, "fit");
  d["fit"] = fit.empty() ? "cover" : fit;
  d["opacity"] = jsonNumber(Dictionary::num(d, "opacity", 1));
  d["hidden"] = Dictionary::boolean(d, "hidden");
  d["radius"] = jsonNumber(Dictionary::num(d, "radius"));
  d["tilt"] = jsonNumber(Dictionary::num(d, "tilt"));
  d["zoom"] = jsonNumber(nonZero(d, "zoom", 1));
  d["panx"] = jsonNumber(Dictionary::num(d, "panx"));
  d["pany"] = jsonNumber(Dictionary::num(d, "pany"));
  d["rot"] = jsonNumber(Dictionary::num(d, "rot"));
  d["reflect"] = jsonNumber(Dictionary::num(d, "reflect"));
  d["reflectLen"] = jsonNumber(nonZero(d, "reflectLen", 0.75));
  d["ripple"] = jsonNumber(Dictionary::num(d, "ripple"));
  d["shadow"] = overlay({{"a", 0}, {"blur", 24}, {"x", 0}, {"y", 8}}, d, "shadow");
  d["border"] = overlay({{"w", 0}, {"color", "#ffffff"}}, d, "border");
  d["crop"] = overlay({{"l", 0}, {"t", 0}, {"r", 0}, {"b", 0}}, d, "crop");
  d["key"] = overlay({{"on", false}, {"color", "#00b140"}, {"sim", 0.4}, {"smooth", 0.08}, {"spill", 0.1}}, d, "key");
  d["blur"] = jsonNumber(Dictionary::num(d, "blur"));
  d["flipH"] = Dictionary::boolean(d, "flipH");
  if (d.contains("ptz") && d["ptz"].is_object())
    d["ptz"] = overlay({{"z", 1}, {"x", 0}, {"y", 0}}, d, "ptz");
  else
    d["ptz"] = nullptr;
  d["cv"] = jsonNumber(nonZero(d, "cv", 2));
  return d;
}
