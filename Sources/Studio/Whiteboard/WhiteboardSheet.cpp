#include "Studio/Whiteboard/WhiteboardSheet.h"

#include <QKeyEvent>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/Sources/BoardPen.h"
#include "Engine/Sources/Ink.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"
#include "Helpers/StudioId.h"
#include "Kit/KitFont.h"
#include "Kit/ModalHost.h"
#include "Kit/SXLabel.h"
#include "Kit/ShIconButton.h"
#include "Kit/SmallButton.h"
#include "Kit/Theme.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Feature/SourceFeature.h"
#include "Studio/Ink/InkItem.h"
#include "Studio/Whiteboard/WBCanvas.h"
#include "Studio/Window/StudioView.h"
#include "Studio/Window/ViewSide.h"

namespace {
SXLabel* text(const QString& t, double size, QFont::Weight weight, const Token& ink, QWidget* parent) {
  auto* l = new SXLabel(t, parent);
  l->setFont(KitFont::system(size, weight));
  l->setInk(ink);
  l->show();
  return l;
}

// Removes an area's views at once (a later layout must not find them), freed on the next turn.
void clearKids(QWidget* w) {
  for (auto* kid : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    kid->hide();
    kid->setParent(nullptr);
    kid->deleteLater();
  }
}

// The first whiteboard source of this board that belongs to the current view.
std::optional<std::string> usableSource(const Engine& e, const std::string& board) {
  auto* root = StudioView::shared();
  std::string view = root ? root->view : "studio";
  json link = AppSettings::shared().value({"ui", "linkViews"});
  bool linked = !link.is_boolean() || link.get<bool>();
  for (const Source& s : e.studio.sources) {
    if (s.type != "whiteboard" || Dictionary::str(s.raw, "board") != board) continue;
    std::string side = ViewSide::side(s);
    if (linked || side == "both" || side == view) return s.id;
  }
  return std::nullopt;
}
}  // namespace

QPointer<WhiteboardSheet>& WhiteboardSheet::current() {
  static QPointer<WhiteboardSheet> sheet;
  return sheet;
}

WhiteboardSheet::WhiteboardSheet(std::string board) : FlatView(Theme::s1(), 16), boardId(std::move(board)) {
  setObjectName("WhiteboardSheet");
  setFocusPolicy(Qt::StrongFocus);
  head = new FlatView(std::nullopt, 0, this);
  visual = new FlatView(Theme::bg(), 0, this);
  frameRing = new FlatView(std::nullopt, 16, visual);
  frameRing->setBorder(Theme::line2(), 1);
  canvas = new WBCanvas(frameRing);
  canvas->board = boardId;
  QPointer<WhiteboardSheet> self(this);
  canvas->onChange = [self] {
    if (self) self->renderSide(), self->layoutChildren();
  };
  toolBar = new FlatView(Theme::s2(), 16, visual);
  side = new FlatView(std::nullopt, 0, this);
  foot = new FlatView(std::nullopt, 0, this);
  statusTimer_ = std::make_unique<Timer>();
  statusTimer_->repeat(0.5, [self] {
    if (self && (!self->lastAir || *self->lastAir != self->onAir())) self->renderHead(), self->renderFoot(), self->layoutChildren();
  });
}

void WhiteboardSheet::show(const std::optional<std::string>& wanted) {
  auto* root = StudioView::shared();
  if (!root) return;
  if (auto* open = current().data(); open && open->host) open->host->close();
  std::optional<json> board = wanted ? Whiteboards::board(*wanted) : std::nullopt;
  json record = board ? *board : Whiteboards::ensure();
  std::string id = Dictionary::str(record, "id");
  Whiteboards::setCur(id);
  auto* sheet = new WhiteboardSheet(id);
  sheet->renderAll();
  ModalHost* host = ModalHost::show(sheet, root, true, [](QSizeF area) {
    return QSizeF(std::min(0.94 * area.width(), 1080.0), std::min(0.9 * area.height(), 700.0));
  });
  host->showsClose = false;
  sheet->host = host;
  QPointer<WhiteboardSheet> weak(sheet);
  host->onClose = [weak] {
    if (weak) weak->statusTimer_.reset();
    current() = nullptr;
  };
  current() = sheet;
  sheet->setFocus();
}

bool WhiteboardSheet::onAir() const {
  Engine* e = Engine::shared();
  const Scene* scene = e ? e->studio.scene(e->programId) : nullptr;
  if (!scene) return false;
  for (const Layer& l : scene->layers) {
    auto spec = e->spec(l.src);
    if (!l.hidden && spec && spec->type == "whiteboard" && Dictionary::str(spec->raw, "board") == boardId) return true;
  }
  return false;
}

void WhiteboardSheet::present() {
  Engine* e = Engine::shared();
  if (!e) return;
  auto record = Whiteboards::current(boardId);
  json board = record ? *record : Whiteboards::ensure();
  std::string id = Dictionary::str(board, "id");
  std::optional<std::string> src = usableSource(*e, id);
  if (!src) {
    // One edit: the source and the solo scene the feature then finds and takes.
    std::string sourceId = studioId();
    std::string name = Dictionary::str(board, "name", "Whiteboard");
    auto* root = StudioView::shared();
    e->edit([&](Studio& s) {
      s.sources.push_back(Source::fromJSON({{"id", sourceId}, {"type", "whiteboard"}, {"name", name}, {"board", id},
                                            {"owner", root ? root->view : "studio"}}));
      s.addScene(name, "solo", {sourceId});
    });
    src = sourceId;
  }
  SourceFeature::shared().present("whiteboard", *src);
}

void WhiteboardSheet::renderAll() {
  renderHead();
  renderTools();
  renderSide();
  renderFoot();
  canvas->update();
  layoutChildren();
}

void WhiteboardSheet::renderHead() {
  clearKids(head);
  lastAir = onAir();
  auto* tile = new FlatView(Theme::btn(), 12, head);
  tile->setGeometry(22, 18, 44, 44);
  auto* glyph = new InkItem("pencil", "", false, "", {}, tile);
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  glyph->setGeometry(0, 0, 44, 44);
  tile->show();
  text("Whiteboard", 17, QFont::DemiBold, Theme::fg(), head)->setGeometry(80, 20, 600, 22);
  text("Draw and write with the mouse or trackpad. Put it on air, then keep drawing on the picture.", 13, QFont::Normal, Theme::mut(), head)
      ->setGeometry(80, 43, 640, 17);
  QPointer<WhiteboardSheet> self(this);
  auto* close = new ShIconButton("close", 16, [self] {
    if (self && self->host) self->host->close();
  }, head);
  close->setObjectName("x");
  close->setToolTip("Close (Esc)");
  close->show();
  if (*lastAir) {
    auto* chip = text("●  On air", 12, QFont::DemiBold, Theme::redText(), head);
    chip->setObjectName("chip");
  }
}

void WhiteboardSheet::renderFoot() {
  clearKids(foot);
  QPointer<WhiteboardSheet> self(this);
  auto* b = new SmallButton("Show on air", SmallButton::Kind::primary, {}, [self] {
    if (!self) return;
    self->present();
    if (self->host) self->host->close();
  }, foot);
  b->show();
}

void WhiteboardSheet::renderTools() {
  for (QWidget* w : tools) w->deleteLater();
  tools.clear();
  toolRight.clear();
  json prefs = Ink::prefs();
  std::string tool = Dictionary::str(prefs, "tool", "pen");
  if (tool == "laser") tool = "pen";
  std::string colour = Dictionary::str(prefs, "color", "#ff375f");
  double sizeRaw = Dictionary::num(prefs, "size", 1);
  int size = std::isfinite(sizeRaw) ? int(std::clamp(std::trunc(sizeRaw), 0.0, 2.0)) : 1;
  QPointer<WhiteboardSheet> self(this);
  auto pick = [self](json change) {
    return [self, change] {
      Ink::setPref(change);
      if (self) self->renderTools(), self->layoutChildren();
    };
  };
  auto add = [&](QWidget* w, bool right = false) {
    tools.push_back(w);
    toolRight.push_back(right);
    w->show();
  };
  for (const auto& t : Ink::tools()) {
    if (std::string(t.id) == "laser") continue;
    auto* item = new InkItem(t.icon, "", tool == t.id, t.label, pick({{"tool", t.id}}), toolBar);
    item->onBar = false;
    add(item);
  }
  for (const auto& [c, name] : Ink::colors()) {
    auto* item = new InkItem("", QString::fromStdString(c), colour == c, "Colour " + QString::fromStdString(name), pick({{"color", c}}), toolBar, 11);
    item->onBar = false;
    add(item);
  }
  static const char* sizes[] = {"Thin", "Medium", "Thick"};
  for (int s = 0; s < 3; ++s) {
    auto* item = new InkItem("", QString::fromStdString(colour), s == size, sizes[s], pick({{"size", s}}), toolBar, 2 + 2 * s);
    item->onBar = false;
    add(item);
  }
  auto* undoB = new SmallButton("Undo", SmallButton::Kind::plain, "arrow.uturn.backward", [self] {
    if (self) self->undo();
  }, toolBar);
  undoB->setToolTip("Undo (Ctrl+Z)");
  add(undoB, true);
  auto* clearB = new SmallButton("Clear", SmallButton::Kind::plain, "trash", [self] {
    if (!self) return;
    BoardPen::clear(self->boardId);
    self->canvas->update();
    self->renderSide();
    self->layoutChildren();
  }, toolBar);
  clearB->setToolTip("Clear this page");
  add(clearB, true);
}

void WhiteboardSheet::undo() {
  Ink::undo();
  canvas->update();
  renderSide();
  layoutChildren();
}

void WhiteboardSheet::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Z && event->modifiers() == Qt::ControlModifier) return undo();
  FlatView::keyPressEvent(event);
}

void WhiteboardSheet::layoutChildren() {
  if (!foot) return;
  double W = bounds().width(), H = bounds().height();
  place(head, {0, 0, W, 80});
  for (auto* kid : head->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (kid->objectName() == "x") kid->setGeometry(int(W - 52), 25, 30, 30);
    if (kid->objectName() == "chip") kid->setGeometry(int(W - 66 - 90), 26, 90, 28);
  }
  double V = std::round(W * 1.12 / 2.12);
  place(visual, {0, 80, V, H - 144});
  place(foot, {0, H - 64, W, 64});
  double x = W - 22;
  for (auto* b : foot->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    double w = b->sizeHint().width();
    b->setGeometry(int(x - w), 14, int(w), 36);
    x -= w + 8;
  }
  // The tool bar: left items in rows, Undo and Clear on a row of their own.
  double tx = 0, ty = 8, I = V - 40;
  bool first = true;
  for (size_t i = 0; i < tools.size(); ++i) {
    if (toolRight[i]) continue;
    double w = 34;
    if (!first && tx + w > V - 60) ty += 38, tx = 0;
    tools[i]->setGeometry(int(tx + 10), int(ty), int(w), 32);
    tx += w + 4;
    first = false;
  }
  ty += 38;
  tx = 10;
  for (size_t i = 0; i < tools.size(); ++i) {
    if (!toolRight[i]) continue;
    double w = tools[i]->sizeHint().width();
    tools[i]->setGeometry(int(tx), int(ty), int(w), 32);
    tx += w + 4;
  }
  double barH = ty + 40;
  double c = std::round(I * 9 / 16), A = (H - 144) - 36;
  if (A < c + 14 + barH) c = std::max(A - 14 - barH, 120.0);
  double cw = std::min(std::round(c * 16 / 9), I);
  frameRing->setGeometry(int((I - cw) / 2 + 20), 18, int(cw), int(c));
  canvas->setGeometry(0, 0, int(cw), int(c));
  toolBar->setGeometry(20, int(18 + c + 14), int(I), int(barH));
  double sideH = layoutSide(W - V);
  place(side, {V, 80, W - V, std::min(sideH, H - 144)});
}
