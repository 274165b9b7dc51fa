// The run of show's built-in feature: the featured source's own scene goes to Program by a cut,
// and stopping the feature cuts back to the scene that was there before. The sources panel's
// feature takes these links over when it lands.
#include "Engine/Engine.h"
#include "Helpers/Dictionary.h"
#include "Kit/Toast.h"
#include "Studio/Run/RunOfShow.h"
#include "Studio/Run/RunSheet.h"

namespace RunOfShow {
namespace {
struct Featured {
  std::string kind, src, scene, backTo;
};
Featured& featured() {
  static Featured f;
  return f;
}

std::string soloScene(const Studio& st, const std::string& id) {
  for (const auto& s : st.scenes) {
    if (soloOf(s, id)) return s.id;
  }
  return "";
}
}  // namespace

void useEngineLinks() {
  Links& l = links();
  l.featureKind = [] { return featured().kind; };
  l.featureSrc = [] { return featured().src; };
  l.featureOnAir = [] {
    Engine* e = Engine::shared();
    return e && !featured().scene.empty() && e->programId == featured().scene;
  };
  l.present = [](const std::string& kind, const std::string& id, bool) {
    Engine* e = Engine::shared();
    if (!e) return;
    std::string scene = soloScene(e->studio, id);
    if (scene.empty()) return;
    Featured& f = featured();
    if (f.kind.empty()) f.backTo = e->programId;
    f = {kind, id, scene, f.backTo};
    e->setPreview(scene);
    e->cut();
  };
  l.stopFeature = [] {
    Engine* e = Engine::shared();
    Featured f = featured();
    featured() = {};
    if (!e || f.kind.empty() || e->programId != f.scene || !e->studio.scene(f.backTo)) return;
    e->setPreview(f.backTo);
    e->cut();
  };
  l.addWithScene = [](const json& spec) {
    Engine* e = Engine::shared();
    std::string id = Dictionary::str(spec, "id");
    if (!e || id.empty()) return std::string();
    e->edit([&](Studio& st) {
      st.sources.push_back(Source::fromJSON(spec));
      st.addScene(Dictionary::str(spec, "name"), "solo", {id});
    });
    return id;
  };
  l.openSheet = [] { RunSheet::open(); };
  l.renderSheet = [] { RunSheet::render(); };
  l.toast = [](const std::string& text) { Toast::show(text, Toast::Kind::guess); };
}
}  // namespace RunOfShow
