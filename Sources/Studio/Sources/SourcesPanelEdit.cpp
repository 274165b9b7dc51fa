// The sources card's list editing: row drags (reorder, into a folder, a new folder, onto a
// scene), the row and folder menus, renaming a folder in place, removing a source and choosing
// where a source is used. Each change to the show is one engine edit; the card sees the result
// through the engine's studio hook. Menus pop up and questions open without blocking.
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>

#include "Engine/Engine.h"
#include "Kit/PromptText.h"
#include "Kit/Toast.h"
#include "Studio/Sources/FolderRow.h"
#include "Studio/Sources/RenameField.h"
#include "Studio/Sources/SceneDrop.h"
#include "Studio/Sources/SourceEdits.h"
#include "Studio/Sources/SourcesPanel.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Window/ViewSide.h"

namespace {
void edit(const std::function<void(Studio&)>& change) {
  if (Engine* e = Engine::shared()) e->edit(change);
}

void askName(QWidget* parent, std::function<void(const std::string&)> done) {
  promptText("New folder", "Name", "Cameras", "Create", parent, [done](std::optional<QString> text) {
    if (text && !text->isEmpty()) done(text->toStdString());
  });
}

// Asks a question without blocking; `yes` runs on the OK button.
void confirm(QWidget* parent, const QString& message, const QString& info, const QString& ok, std::function<void()> yes) {
  auto* box = new QMessageBox(QMessageBox::Question, "Varnlight", message, QMessageBox::Cancel, parent);
  if (!info.isEmpty()) box->setInformativeText(info);
  box->setTextFormat(Qt::PlainText);
  QPushButton* okButton = box->addButton(ok, QMessageBox::AcceptRole);
  box->setDefaultButton(okButton);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(box, &QMessageBox::finished, box, [box, okButton, yes] {
    if (box->clickedButton() == static_cast<QAbstractButton*>(okButton)) yes();
  });
  box->open();
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// A child's frame in its parent's points.
QRectF inPoints(const QWidget* w, double zoom) {
  QRectF g(w->geometry());
  return {g.x() / zoom, g.y() / zoom, g.width() / zoom, g.height() / zoom};
}
}  // namespace

void SourcesPanel::setFolder(const std::vector<std::string>& ids, const std::string& name) {
  edit([&](Studio& s) { SourceEdits::setFolder(s, ids, name); });
}

void SourcesPanel::clearDropTarget() {
  if (!dragState) return;
  if (auto* r = qobject_cast<SourceRow*>(dragState->target.data())) r->setDropInto(false);
  if (auto* f = qobject_cast<FolderRow*>(dragState->target.data())) f->setDropInto(false);
  dropLine->hide();
}

void SourcesPanel::drag(SourceRow* row, SourceRow::Phase phase, QPointF global) {
  QPointF at = list->toPoints(list->mapFromGlobal(global));
  QPointF inView = scroll->viewport()->mapFromGlobal(global);
  bool inside = scroll->viewport()->rect().contains(inView.toPoint());
  if (phase == SourceRow::Phase::began) {
    dragState = DragState{row, nullptr, 0};
    row->setOpacity(0.4);
    return;
  }
  if (!dragState) return;
  if (phase == SourceRow::Phase::moved) {
    clearDropTarget();
    dragState->target = nullptr;
    if (auto& hook = SceneDrop::drag()) hook(inside ? std::nullopt : std::optional<QPointF>(global), row->sourceId);
    if (!inside) return;
    for (auto& v : rows) {
      if (!v || v == row) continue;
      QRectF f = inPoints(v, list->zoom());
      if (!f.contains(at)) continue;
      dragState->target = v;
      if (auto* folder = qobject_cast<FolderRow*>(v.data())) {
        folder->setDropInto(true);
        dragState->mode = 2;
      } else if (auto* target = qobject_cast<SourceRow*>(v.data())) {
        // The middle 44 % drops into the row; the outer 28 % on each side insert beside it.
        if (at.y() > f.top() + 0.28 * f.height() && at.y() < f.bottom() - 0.28 * f.height()) {
          target->setDropInto(true);
          dragState->mode = 2;
        } else {
          dragState->mode = at.y() > f.center().y() ? 1 : 0;
          list->place(dropLine, {f.left(), dragState->mode == 1 ? f.bottom() - 2 : f.top(), f.width(), 2});
          dropLine->show();
          dropLine->raise();
        }
      }
      break;
    }
    scroll->ensureVisible(int(at.x() * list->zoom()), int(at.y() * list->zoom()), 0, 20);
    return;
  }
  DragState state = *dragState;
  clearDropTarget();
  dragState.reset();
  row->setOpacity(1);
  std::string dragId = row->sourceId;
  if (!inside && SceneDrop::drop() && SceneDrop::drop()(global, dragId)) {
    if (auto& hook = SceneDrop::drag()) hook(std::nullopt, dragId);
    return;
  }
  if (auto& hook = SceneDrop::drag()) hook(std::nullopt, dragId);
  if (!state.target) return;
  if (auto* folder = qobject_cast<FolderRow*>(state.target.data())) return setFolder({dragId}, folder->name.toStdString());
  auto* target = qobject_cast<SourceRow*>(state.target.data());
  if (!target) return;
  const Source* d = studio.source(dragId);
  const Source* t = studio.source(target->sourceId);
  if (!d || !t) return;
  if (state.mode != 2) {
    std::string tid = t->id;
    bool after = state.mode == 1;
    return edit([&](Studio& s) { SourceEdits::reorder(s, dragId, tid, after); });
  }
  if (!t->folder.empty()) return setFolder({dragId}, t->folder);
  QPointer<SourcesPanel> self(this);
  std::string tid = t->id;
  confirm(window(), "Create a folder?", "Put “" + q(d->name) + "” and “" + q(t->name) + "” together in a folder.", "Create",
          [self, dragId, tid] {
            if (!self) return;
            askName(self->window(), [self, dragId, tid](const std::string& name) {
              if (self) self->setFolder({dragId, tid}, name);
            });
          });
}

void SourcesPanel::rowMenu(const Source& source, QPoint global, SourceRow* row) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<SourcesPanel> self(this);
  QPointer<SourceRow> weakRow(row);
  menu->addSection("Use in");
  std::string side = ViewSide::side(source);
  for (auto [title, value] : {std::pair{"Studio only", "studio"}, {"Streamer only", "streamer"}, {"Studio and Streamer", "both"}}) {
    QAction* a = menu->addAction(title, [source, v = std::string(value)] { setUseIn(source, v); });
    a->setCheckable(true);
    a->setChecked(side == value);
  }
  menu->addSeparator();
  menu->addSection("Folder");
  std::string id = source.id;
  for (const auto& name : SourceEdits::folderNames(studio)) {
    if (name == source.folder) continue;
    menu->addAction(q(name), [self, id, name] {
      if (self) self->setFolder({id}, name);
    });
  }
  menu->addAction("New folder…", [self, id] {
    if (self) askName(self->window(), [self, id](const std::string& name) {
      if (self) self->setFolder({id}, name);
    });
  });
  if (!source.folder.empty())
    menu->addAction("Take out of the folder", [self, id] {
      if (self) self->setFolder({id}, "");
    });
  menu->addSeparator();
  menu->addAction("Rename", [weakRow, id] {
    if (!weakRow) return;
    weakRow->beginRename([id](const std::string& name) { SourceRow::renameSource(id, name); });
  });
  menu->addAction("Remove", [self, source] {
    if (self) self->remove(source);
  });
  menu->popup(global);
}

void SourcesPanel::folderMenu(const std::string& name, const std::vector<std::string>& ids, QPoint global) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<SourcesPanel> self(this);
  menu->addAction("Rename folder", [self, name] {
    if (!self) return;
    for (auto& v : self->rows)
      if (auto* f = qobject_cast<FolderRow*>(v.data()); f && f->name.toStdString() == name) return self->renameFolder(name, f);
  });
  menu->addAction("Ungroup (keep the sources)", [self, ids] {
    if (self) self->setFolder(ids, "");
  });
  menu->popup(global);
}

void SourcesPanel::renameFolder(const std::string& name, QWidget* over) {
  if (!over) return;
  QRectF r = inPoints(over, list->zoom());
  QPointer<SourcesPanel> self(this);
  renameField(list, q(name), {r.left() - 4, r.center().y() - 11, std::max(r.width() + 12, 120.0), 22}, [self, name](const QString& next) {
    if (!self) return;
    std::string text = next.toStdString();
    std::vector<std::string> ids;
    for (const auto& s : self->studio.sources)
      if (s.folder == name) ids.push_back(s.id);
    // A closed folder stays closed under its new name.
    if (shut().erase(name)) shut().insert(text);
    self->setFolder(ids, text);
  });
}

void SourcesPanel::remove(const Source& source) {
  std::string id = source.id;
  auto go = [id] {
    for (auto& hook : std::vector(onRemoved())) hook(id);
    edit([&](Studio& s) { SourceEdits::removeSource(s, id); });
  };
  if (!SourceEdits::usedInScene(studio, id)) return go();
  confirm(window(), "Remove " + q(source.name) + "? It is used in a scene.", "", "Remove", go);
}

void SourcesPanel::setUseIn(const Source& source, const std::string& side) {
  std::string id = source.id;
  edit([&](Studio& s) { SourceEdits::setUseIn(s, id, side); });
  auto* view = StudioView::shared();
  ViewSide::apply(view ? view->view : "studio");
  std::string text = side == "both" ? source.name + ": used in the Studio and the Streamer"
                                    : source.name + ": used only in the " + (side == "studio" ? "Studio" : "Streamer");
  Toast::show(text, Toast::Kind::guess);
}
