// The scenes card's tile wiring, its context menu, and dragging a tile: into the middle 44 % of
// another tile makes or fills a playlist, into the outer 28 % on either side reorders.
#include <QMenu>
#include <QScrollArea>

#include "Engine/Engine.h"
#include "Kit/RunMenuItem.h"
#include "Studio/Scenes/EditPencil.h"
#include "Studio/Scenes/ScenesPanel.h"

void ScenesPanel::openPlaylist(const std::string& id) {
  openFolder = id;
  reload();
}

void ScenesPanel::wireTile(SceneTile* tile, const Scene& scene) {
  QPointer<ScenesPanel> self(this);
  QPointer<SceneTile> weak(tile);
  std::string id = scene.id;
  bool folderTile = scene.isPlaylist() && !openFolder;
  tile->onClick = [self, id, folderTile] {
    if (!self) return;
    if (folderTile) return self->openPlaylist(id);
    if (self->engine) self->engine->setPreview(id);
  };
  tile->onDoubleClick = [self, id, folderTile] {
    if (!self) return;
    if (folderTile) return self->openPlaylist(id);
    if (openEditor()) openEditor()(id);
  };
  tile->onEdit = [id] {
    if (openEditor()) openEditor()(id);
  };
  if (tile->editBtn) tile->editBtn->waitFor([] { return bool(openEditor()); }, "Arrives with the scene editor");
  tile->onRename = [self, id](const QString& name) {
    if (self) self->renameScene(id, name);
  };
  tile->onMenu = [self, id, weak](QPoint at) {
    if (!self || !self->studio()) return;
    if (const Scene* s = self->studio()->scene(id)) self->tileMenu(*s, weak, at);
  };
  tile->onDrag = [self, weak](SceneTile::DragPhase phase, QPointF p) {
    if (self && weak) self->dragTile(weak, phase, p);
  };
}

std::vector<std::string> ScenesPanel::menuTitles(const Scene& scene) const {
  std::vector<std::string> out{scene.name, "Rename"};
  if (scene.isPlaylist()) {
    out.insert(out.end(), {"Open", "Timing…", "Dissolve (scenes back in the grid)"});
  } else {
    if (scene.parent) out.push_back("Move out of the playlist");
    out.insert(out.end(), {"Edit layers…", "Duplicate"});
  }
  out.push_back(!scene.id.empty() && scene.id == callId() ? "Hide" : "Delete");
  return out;
}

void ScenesPanel::tileMenu(const Scene& scene, SceneTile* tile, QPoint at) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<ScenesPanel> self(this);
  QPointer<SceneTile> weak(tile);
  std::string id = scene.id;
  menu->setToolTipsVisible(true);
  auto add = [menu](const std::string& title, std::function<void()> run) {
    auto* item = new RunMenuItem(QString::fromStdString(title), std::move(run), menu);
    menu->addAction(item);
    return item;
  };
  // An item whose dialog is not built yet is greyed, saying what it waits for.
  auto waiting = [](RunMenuItem* item, bool ready, const QString& what) {
    item->setEnabled(ready);
    if (!ready) item->setToolTip(what);
  };
  add(scene.name, {})->setEnabled(false);
  add("Rename", [weak] {
    if (weak) weak->beginRename();
  });
  if (scene.isPlaylist()) {
    add("Open", [self, id] {
      if (self) self->openPlaylist(id);
    });
    waiting(add("Timing…", [id] {
              if (openTiming()) openTiming()(id);
            }),
            bool(openTiming()), "Arrives with playlist timing");
    add("Dissolve (scenes back in the grid)", [self, id] {
      if (!self) return;
      self->openFolder.reset();
      self->dissolvePlaylist(id);
    });
  } else {
    if (scene.parent)
      add("Move out of the playlist", [self, id] {
        if (self) self->edit([id](Studio& st) { st.moveOutOfPlaylist(id); });
      });
    waiting(add("Edit layers…", [id] {
              if (openEditor()) openEditor()(id);
            }),
            bool(openEditor()), "Arrives with the scene editor");
    add("Duplicate", [self, id] {
      if (self) self->edit([id](Studio& st) { st.duplicateScene(id); });
    });
  }
  Scene copy = scene;
  if (!scene.id.empty() && scene.id == callId())
    add("Hide", [self] {
      if (self) self->hideStreamerScene();
    });
  else
    add("Delete", [self, copy] {
      if (self) self->deleteScene(copy);
    });
  busy += 1;
  connect(menu, &QMenu::aboutToHide, this, [self] {
    // Items run after the menu hides; the rebuild that waited runs after them.
    Dispatch::main([self] {
      if (!self) return;
      self->busy -= 1;
      if (self->reloadDue) self->reload();
    });
  });
  menu->popup(at);
}

void ScenesPanel::dragTile(SceneTile* tile, SceneTile::DragPhase phase, QPointF windowPoint) {
  QPointF p = toGrid(windowPoint);
  auto unmark = [](SceneTile* t) {
    if (t) t->setDropInto(false);
  };
  if (phase == SceneTile::DragPhase::began) {
    drag = Drag{tile, nullptr, false, false};
    tile->setOpacity(0.4);
    return;
  }
  if (!drag) return;
  if (phase == SceneTile::DragPhase::moved) {
    unmark(drag->target);
    SceneTile* target = nullptr;
    for (const auto& t : tiles)
      if (t && t != tile && !t->ghost && tileFrame(t).contains(p)) {
        target = t;
        break;
      }
    dropBar->hide();
    if (target) {
      QRectF r = tileFrame(target);
      drag->into = !openFolder && !tile->isPlaylist && p.x() > r.left() + 0.28 * r.width() && p.x() < r.right() - 0.28 * r.width();
      if (drag->into) {
        target->setDropInto(true);
      } else {
        double x = p.x() > r.center().x() ? r.right() + 4 : r.left() - 7;
        grid->place(dropBar, QRectF(x, r.top(), 3, r.height() - 22));
        dropBar->show();
        dropBar->raise();
      }
      drag->after = p.x() > r.center().x();
    }
    drag->target = target;
    return;
  }
  Drag d = *drag;
  drag.reset();
  tile->setOpacity(1);
  dropBar->hide();
  if (!d.target) return;
  unmark(d.target);
  if (d.into) return mergeScenes(tile->sceneId, d.target->sceneId);
  reorder(tile, d.target, d.after);
}

void ScenesPanel::reorder(SceneTile* dragged, SceneTile* target, bool after) {
  std::vector<std::string> ids;
  for (const auto& t : tiles)
    if (t && !t->ghost && t != dragged) ids.push_back(t->sceneId);
  size_t k = ids.size();
  for (size_t i = 0; i < ids.size(); ++i)
    if (target && ids[i] == target->sceneId) {
      k = i;
      break;
    }
  k = std::min(k + (after ? 1 : 0), ids.size());
  ids.insert(ids.begin() + long(k), dragged->sceneId);
  std::optional<std::string> folder = openFolder;
  edit([ids, folder](Studio& st) {
    auto inIds = [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    if (folder) {
      Scene* pl = st.scene(*folder);
      if (!pl) return;
      std::vector<PlaylistItem> next;
      for (const auto& id : ids)
        for (const auto& it : pl->items)
          if (it.sceneId == id) {
            next.push_back(it);
            break;
          }
      for (const auto& it : pl->items)
        if (!inIds(it.sceneId)) next.push_back(it);
      pl->items = next;
      return;
    }
    std::vector<Scene> next;
    for (const auto& id : ids)
      if (const Scene* s = st.scene(id)) next.push_back(*s);
    for (const auto& s : st.scenes)
      if (!inIds(s.id)) next.push_back(s);
    st.scenes = next;
  });
}
