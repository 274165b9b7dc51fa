#include "Model/Source.h"

#include "Helpers/Dictionary.h"
#include "Model/AudioFile.h"
#include "Model/JSONSafe.h"

Source Source::fromJSON(const json& d0) {
  const json d = d0.is_object() ? d0 : json::object();
  Source s;
  s.id = Dictionary::str(d, "id");
  s.type = Dictionary::str(d, "type");
  s.name = Dictionary::str(d, "name", "Source");
  s.path = Dictionary::str(d, "path");
  s.mode = Dictionary::str(d, "mode", "loop");
  s.folder = Dictionary::str(d, "folder");
  s.gain = Dictionary::num(d, "gain", 1);
  s.mute = Dictionary::boolean(d, "mute");
  s.inPt = Dictionary::num(d, "inPt");
  s.outPt = Dictionary::num(d, "outPt");
  s.look = Dictionary::obj(d, "look");
  json f = Dictionary::obj(d, "frame");
  double w = Dictionary::num(f, "w"), h = Dictionary::num(f, "h");
  if (w > 0 && h > 0) s.frame = Frame{Dictionary::num(f, "x"), Dictionary::num(f, "y"), w, h};
  s.raw = d;
  if (s.type == "video" && AudioFile::isAudioPath(s.path)) AudioFile::ids().insert(s.id);
  return s;
}

json Source::toJSON() const {
  json d = raw.is_object() ? raw : json::object();
  d["id"] = id;
  d["name"] = name;
  if (!look.empty() || d.contains("look")) d["look"] = look.is_object() ? look : json::object();
  return d;
}

std::string Source::pictureKey() const {
  json d = raw.is_object() ? raw : json::object();
  for (const char* k : {"name", "look", "lookOwn", "shotFx", "keyMod", "keyDirty", "gain", "mute", "fx", "folder", "owner",
                        "studioOnly", "inPt", "outPt", "mode", "offHere"})
    d.erase(k);
  // A running screen share stores the desktop's new restore token (each one is good for one
  // start); reopening for it would ask for another, again and again.
  if (auto it = d.find("screen"); it != d.end() && it->is_object()) it->erase("restoreToken");
  return JSONSafe::data(d, "source " + id, {.sorted = true}).value_or(id);
}
