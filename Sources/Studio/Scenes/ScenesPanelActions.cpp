// The scenes card's operations on the show: playlists closed and dissolved, scenes deleted and
// renamed, the Streamer scene hidden or shown, and a source dropped onto a tile. Each is one
// engine edit that looks its scene up again inside the transaction.
#include <QScrollArea>

#include "Engine/Engine.h"
#include "Helpers/Dictionary.h"
#include "Kit/Confirm.h"
#include "Kit/KitFont.h"
#include "Kit/RenameField.h"
#include "Kit/Toast.h"
#include "Studio/Scenes/ScenesPanel.h"
#include "Studio/Scenes/ThinLabel.h"

void ScenesPanel::ask(const QString& message, const QString& info, const QString& button, std::function<void()> yes) {
  if (autoConfirm) {
    if (*autoConfirm) yes();
    return;
  }
  busy += 1;
  QPointer<ScenesPanel> self(this);
  QPointer<QWidget> owner(this);
  Confirm question = confirm() ? confirm()
                               : Confirm([owner](const QString& m, const QString& i, const QString& b, std::function<void(bool)> a) {
                                   ::Confirm::ask(owner, m, i, b, std::move(a));
                                 });
  question(message, info, button, [self, yes](bool ok) {
    if (!self) return;
    self->busy -= 1;
    if (ok) yes();
    if (self->reloadDue) self->reload();
  });
}

void ScenesPanel::dissolvePlaylist(const std::string& id) {
  edit([id](Studio& st) {
    Scene* pl = st.scene(id);
    if (!pl) return;
    pl->items.clear();
    st.syncPlaylist(id);
    st.removeScene(id);
  });
}

void ScenesPanel::closePlaylist(const std::string& id) {
  const Studio* st = studio();
  const Scene* pl = st ? st->scene(id) : nullptr;
  if (!pl) return;
  size_t n = pl->items.size();
  QPointer<ScenesPanel> self(this);
  auto go = [self, id] {
    if (!self) return;
    if (self->openFolder == id) self->openFolder.reset();
    self->dissolvePlaylist(id);
    self->reload();
  };
  if (n == 0) return go();
  QString info = (n == 1 ? QString("Its scene goes") : "Its " + QString::number(n) + " scenes go") +
                 " back to the Scenes tab. Nothing is deleted.";
  ask("Close “" + QString::fromStdString(pl->name) + "”?", info, "Close playlist", go);
}

void ScenesPanel::deleteScene(const Scene& scene) {
  if (!scene.id.empty() && scene.id == callId()) return hideStreamerScene();
  std::string id = scene.id;
  auto go = [this, id] { edit([id](Studio& st) { st.removeScene(id); }); };
  if (engine && engine->programId == id)
    return ask("“" + QString::fromStdString(scene.name) + "” is on Program. Delete it anyway?", "", "Delete", go);
  go();
}

void ScenesPanel::hideStreamerScene() {
  std::string call = callId();
  if (call.empty()) return;
  std::string program = engine ? engine->programId : "";
  edit([call, program](Studio& st) {
    st.raw["showStreamerScene"] = false;
    if (st.previewId != call) return;
    st.previewId.clear();
    for (const auto& s : st.scenes)
      if (!s.isPlaylist() && s.id != call && s.id != program) {
        st.previewId = s.id;
        break;
      }
  });
  Toast::show("Streamer scene hidden. Show it again with Scenes › Streamer scene.", Toast::Kind::guess, this);
}

void ScenesPanel::toggleStreamerScene() {
  const Studio* st = studio();
  if (!st) return;
  bool next = !Dictionary::boolean(st->raw, "showStreamerScene");
  edit([next](Studio& s) { s.raw["showStreamerScene"] = next; });
}

void ScenesPanel::renameScene(const std::string& id, const QString& name) {
  std::string n = name.toStdString();
  edit([id, n](Studio& st) {
    if (Scene* s = st.scene(id)) s->name = n;
  });
}

void ScenesPanel::renameFolderTitle() {
  const Studio* st = studio();
  const Scene* pl = openFolder && st ? st->scene(*openFolder) : nullptr;
  if (!pl || !pl->isPlaylist()) return;
  std::string id = pl->id;
  QPointer<ScenesPanel> self(this);
  InlineRename::begin(title, this, QString::fromStdString(pl->name), KitFont::system(13 * zoom(), QFont::DemiBold),
                      [self, id](const QString& name) {
                        if (self) self->renameScene(id, name);
                      });
}

void ScenesPanel::mergeScenes(const std::string& drag, const std::string& onto) {
  const Studio* st = studio();
  const Scene* d = st ? st->scene(drag) : nullptr;
  const Scene* o = st ? st->scene(onto) : nullptr;
  if (!d || !o || d->isPlaylist()) return;
  QString dn = QString::fromStdString(d->name), on = QString::fromStdString(o->name);
  QPointer<ScenesPanel> self(this);
  auto go = [self, drag, onto] {
    if (self) self->edit([drag, onto](Studio& s) { s.makePlaylist(drag, onto); });
  };
  if (o->isPlaylist())
    ask("Add to the playlist?", "Move “" + dn + "” into “" + on + "”. It will be in that playlist, not in this grid.", "Add", go);
  else
    ask("Create a playlist?",
        "Move “" + dn + "” into “" + on + "”. They become one playlist tile that you open with a click, like a folder.",
        "Create playlist", go);
}

std::optional<std::string> ScenesPanel::dropSource(const std::string& sourceId, const std::optional<std::string>& sceneId) {
  const Studio* st = studio();
  const Source* src = st ? st->source(sourceId) : nullptr;
  if (!src) return std::nullopt;
  std::string srcName = src->name;
  auto notice = [this](const std::string& text) {
    Toast::show(text, Toast::Kind::guess, this);
    return std::optional<std::string>(text);
  };
  if (!sceneId) {
    std::string made;
    edit([&](Studio& s) { made = s.addScene(srcName, "solo", {sourceId}).id; });
    if (!made.empty() && engine) engine->setPreview(made);
    return notice("New scene with " + srcName);
  }
  const Scene* scene = st->scene(*sceneId);
  if (!scene || scene->isPlaylist()) return std::nullopt;
  for (const auto& l : scene->layers)
    if (l.src == sourceId) return notice(srcName + " is already in " + scene->name);
  bool visibleOwn = false;
  for (const auto& l : scene->ownLayers()) visibleOwn = visibleOwn || !l.hidden;
  json d = visibleOwn ? json{{"src", sourceId}, {"x", 0.67}, {"y", 0.62}, {"w", 0.3}, {"h", 0.34}}
                      : json{{"src", sourceId}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}};
  std::string id = *sceneId, sceneName = scene->name;
  edit([id, d](Studio& s) {
    if (Scene* sc = s.scene(id)) sc->layers.push_back(Layer::fromJSON(studioLayerJSON(d)));
  });
  return notice(visibleOwn ? srcName + " added to " + sceneName + " in the corner. Double-click the scene to place it"
                           : srcName + " is now in " + sceneName);
}

QPointF ScenesPanel::toGrid(QPointF windowPoint) const {
  QWidget* w = window();
  QPointF px = grid->mapFrom(w, windowPoint);
  return px / grid->zoom();
}

QRectF ScenesPanel::tileFrame(const SceneTile* tile) const {
  double z = grid->zoom();
  QRectF g = tile->geometry();
  return QRectF(g.x() / z, g.y() / z, g.width() / z, g.height() / z);
}

SceneTile* ScenesPanel::sourceTile(const QPointF& windowPoint) const {
  if (!window() || !isVisible()) return nullptr;
  QWidget* vp = scroll->viewport();
  QPointF inView = vp->mapFrom(window(), windowPoint);
  if (!QRectF(vp->rect()).contains(inView)) return nullptr;
  QPointF p = toGrid(windowPoint);
  for (const auto& t : tiles)
    if (t && !t->isPlaylist && tileFrame(t).contains(p)) return t;
  return nullptr;
}

bool ScenesPanel::sourceDrag(const std::optional<QPointF>& windowPoint, const std::string&) {
  SceneTile* tile = windowPoint ? sourceTile(*windowPoint) : nullptr;
  if (tile == srcDropTile.data() && srcDropTile) return true;
  if (srcDropTile) srcDropTile->setSrcDrop(false);
  if (!tile) {
    srcDropTile = nullptr;
    return false;
  }
  tile->setSrcDrop(true);
  srcDropTile = tile;
  return true;
}

bool ScenesPanel::sourceDrop(const QPointF& windowPoint, const std::string& sourceId) {
  if (srcDropTile) srcDropTile->setSrcDrop(false);
  srcDropTile = nullptr;
  SceneTile* tile = sourceTile(windowPoint);
  if (!tile) return false;
  dropSource(sourceId, tile->ghost ? std::nullopt : std::optional<std::string>(tile->sceneId));
  return true;
}

std::optional<QPointF> ScenesPanel::tileWindowPoint(const std::optional<std::string>& sceneId) const {
  for (const auto& t : tiles) {
    if (!t) continue;
    if (sceneId ? t->sceneId == *sceneId && !t->ghost : t->ghost)
      return QPointF(grid->mapTo(window(), t->geometry().center()));
  }
  return std::nullopt;
}
