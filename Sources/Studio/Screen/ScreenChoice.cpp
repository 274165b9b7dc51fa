#include "Studio/Screen/ScreenChoice.h"

#include "Engine/Engine.h"
#include "Engine/Sources/ScreenSource.h"
#include "Helpers/Dictionary.h"

namespace {
const Source* screenRecord(const std::string& id) {
  Engine* e = Engine::shared();
  const Source* s = e ? e->studio.source(id) : nullptr;
  return s && s->type == "screen" ? s : nullptr;
}

PicturePtr screenPicture(const std::string& id) {
  Engine* e = Engine::shared();
  PicturePtr pic = e ? e->picture(id) : nullptr;
  return dynamic_cast<ScreenSource*>(pic.get()) ? pic : nullptr;
}
}  // namespace

void ScreenChoice::chooseAgain(const std::string& id) {
  ScreenPicker::shared().pick([id](std::optional<ScreenPicker::Picked> picked) {
    if (picked) ScreenChoice::apply(id, *picked);
  });
}

bool ScreenChoice::apply(const std::string& id, const ScreenPicker::Picked& picked) {
  Engine* e = Engine::shared();
  PicturePtr before = screenPicture(id);
  if (!e || !before) return false;
  e->edit([&](Studio& s) {
    for (auto& src : s.sources)
      if (src.id == id) {
        src.raw["screen"] = picked.memo;
        src.raw["systemPicker"] = true;
      }
  });
  // A new memo is a new picture, opened by the engine. The same memo keeps the picture, which
  // starts again here when the engine has it open (one asleep starts when it wakes).
  if (screenPicture(id) == before && e->opened.count(before.get())) {
    static_cast<ScreenSource*>(before.get())->restart();
  }
  return true;
}

bool ScreenChoice::setSound(const std::string& id, bool on) {
  Engine* e = Engine::shared();
  const Source* s = screenRecord(id);
  if (!e || !s || Dictionary::boolean(s->raw, "sound") == on) return false;
  // The record's change makes the engine open the screen again, with or without its sound.
  e->edit([&](Studio& st) {
    for (auto& src : st.sources)
      if (src.id == id) src.raw["sound"] = on;
  });
  return true;
}

bool ScreenChoice::sharesSound(const std::string& id) {
  const Source* s = screenRecord(id);
  return s && (Dictionary::boolean(s->raw, "sound") || Dictionary::boolean(s->raw, "android"));
}

bool ScreenChoice::choosable(const std::string& id) {
  const Source* s = screenRecord(id);
  return s && !Dictionary::boolean(s->raw, "android");
}
