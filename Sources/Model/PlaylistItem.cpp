#include "Model/PlaylistItem.h"

#include "Helpers/Dictionary.h"
#include "Model/JSONNumber.h"

PlaylistItem PlaylistItem::fromJSON(const json& d0) {
  const json d = d0.is_object() ? d0 : json::object();
  PlaylistItem it;
  it.sceneId = Dictionary::str(d, "sceneId");
  it.secs = Dictionary::num(d, "secs", 10);
  it.untilEnd = Dictionary::boolean(d, "untilEnd");
  json t = Dictionary::obj(d, "trans");
  if (std::string type = Dictionary::str(t, "type"); !type.empty()) it.trans = Trans{type, Dictionary::num(t, "ms", 500)};
  it.raw = d;
  return it;
}

json PlaylistItem::toJSON() const {
  json d = raw.is_object() ? raw : json::object();
  d["sceneId"] = sceneId;
  d["secs"] = jsonNumber(secs);
  d["untilEnd"] = untilEnd;
  if (trans)
    d["trans"] = {{"type", trans->type}, {"ms", jsonNumber(trans->ms)}};
  else
    d.erase("trans");
  return d;
}
