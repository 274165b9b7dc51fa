#include "Studio/Sources/SourcesPanel.h"

#include <QContextMenuEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <map>

#include "Engine/Engine.h"
#include "Helpers/Args.h"
#include "Kit/KitFont.h"
#include "Kit/KitHost.h"
#include "Kit/ModalHost.h"
#include "Kit/ModalOverlay.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXLabel.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/AddSource/AddSourcePop.h"
#include "Studio/Feature/SourceActions.h"
#include "Studio/Feature/SourceFeature.h"
#include "Studio/Sheets/SourceSheets.h"
#include "Studio/Rail/RailView.h"
#include "Studio/Sources/CardLook.h"
#include "Studio/Sources/FolderRow.h"
#include "Studio/Sources/ListedSources.h"
#include "Studio/Sources/LiveStrip.h"
#include "Studio/Sources/PictureSheetHook.h"

namespace {
QPointer<SourcesPanel>& currentPanel() {
  static QPointer<SourcesPanel> panel;
  return panel;
}

// Rounds to the nearest half point, halves away from zero.
double half(double v) { return std::round(v * 2) / 2; }

bool seen(const QWidget* w) { return w->window() && w->isVisible(); }
}  // namespace

SourcesPanel* SourcesPanel::current() { return currentPanel().data(); }

std::set<std::string>& SourcesPanel::shut() {
  static std::set<std::string> names;
  return names;
}

std::vector<std::function<void(const std::string&)>>& SourcesPanel::onRemoved() {
  static std::vector<std::function<void(const std::string&)>> hooks;
  return hooks;
}

SourcesPanel::SourcesPanel(QWidget* parent) : FlatView(std::nullopt, 0, parent) {
  currentPanel() = this;
  setObjectName("SourcesPanel");
  strip = new LiveStrip(this);
  QPointer<SourcesPanel> self(this);
  strip->onChange = [self] {
    if (self) self->layoutChildren();
  };
  card = new FlatView(Theme::s1(), 16, this);
  card->setObjectName("sourcesCard");
  lightCard(card);
  title = new SXLabel("Sources", card);
  title->setFont(KitFont::system(13, QFont::DemiBold));
  title->setInk(Theme::fg());
  add = new QelIconButton("Add source", "plus", 16, KitFont::system(12, QFont::DemiBold), 8, {}, card);
  add->bg = [] { return Theme::acc().now(); };
  add->hoverBg = [] { return Theme::btnHover().now(); };
  add->fg = add->hoverFg = [] { return QColor(Qt::white); };
  add->setObjectName("add");
  add->setToolTip("Add a source");
  add->action = [self] {
    if (self) AddSourcePop::show(self->add);
  };
  close = new QelIconButton("", "close", 16, KitFont::system(12), 8, {}, card);
  close->hoverBg = [] { return Theme::s2().now(); };
  close->hoverBorder = [] { return Theme::edge().now(); };
  close->setObjectName("close");
  close->setToolTip("Close");
  close->action = [self] {
    if (self && self->onClose) self->onClose();
  };
  scroll = new QScrollArea(card);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No style sheet: one on the scroll area would style every row under it, at a cost per row.
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidgetResizable(false);
  list = new FlatView(std::nullopt, 0);
  list->setObjectName("sourcesList");
  scroll->setWidget(list);
  list->setAutoFillBackground(false);  // setWidget turns it on
  hint = new SXLabel("No sources yet.", list);
  hint->setFont(KitFont::system(12));
  hint->setInk(Theme::faint());
  dropLine = new FlatView(Theme::acc(), 1, list);
  dropLine->hide();
  SourceActions::registerAll();
  SourceSheets::install();
  static bool forgetting = false;
  if (!forgetting) {
    forgetting = true;
    onRemoved().push_back([](const std::string& id) { SourceFeature::shared().forget(id); });
  }
  rebuild();
}

SourcesPanel::~SourcesPanel() = default;

void SourcesPanel::load(const Studio& next) {
  studio = next;
  watch();
  rebuild();
  launchSwitches();
}

void SourcesPanel::watch() {
  Engine* e = Engine::shared();
  if (watching_ || !e) return;
  watching_ = true;
  QPointer<SourcesPanel> self(this);
  e->onStudioChange.push_back([self] {
    if (self) self->studioChangedSoon();
  });
  // A list left stale under a sheet or a dialog is brought up to date when it closes.
  KitHost::onModalClosed().push_back([self] {
    if (self && self->rebuildStale && seen(self)) {
      self->rebuildStale = false;
      self->rebuild();
    }
  });
}

void SourcesPanel::studioChangedSoon() {
  Engine* e = Engine::shared();
  if (!e) return;
  studio = e->studio;
  if (auto* rail = RailView::shared()) rail->setBadge("sources", count(), false);
  if (rebuildPending) return;
  rebuildPending = true;
  QPointer<SourcesPanel> self(this);
  Dispatch::main([self] {
    if (!self) return;
    self->rebuildPending = false;
    if (ModalOverlay::current() || ModalHost::current() || !seen(self)) self->rebuildStale = true;
    else self->rebuild();
  });
}

void SourcesPanel::showEvent(QShowEvent* event) {
  FlatView::showEvent(event);
  // A change that came while the card was hidden shows now.
  if (rebuildStale && !ModalOverlay::current() && !ModalHost::current()) {
    rebuildStale = false;
    rebuild();
  }
}

int SourcesPanel::count() const { return ListedSources::count(studio); }

SourceRow* SourcesPanel::addSourceRow(const Source& source, bool inFolder) {
  auto* row = new SourceRow(source, inFolder, list);
  QPointer<SourcesPanel> self(this);
  QPointer<SourceRow> weakRow(row);
  row->onDrag = [self, weakRow](SourceRow::Phase phase, QPointF at) {
    if (self && weakRow) self->drag(weakRow, phase, at);
  };
  row->onMenu = [self, weakRow, source](QContextMenuEvent* event) {
    if (self && weakRow) self->rowMenu(source, event->globalPos(), weakRow);
  };
  row->onRemove = [self, source] {
    if (self) self->remove(source);
  };
  rows.push_back(row);
  return row;
}

void SourcesPanel::rebuild() {
  ++rebuilds;
  int scrolled = scroll->verticalScrollBar()->value();
  for (auto& r : rows)
    if (r) {
      r->hide();
      r->deleteLater();
    }
  rows.clear();
  dragState.reset();
  std::vector<Source> listed = ListedSources::of(studio);
  std::set<std::string> placed;
  for (const auto& s : listed) {
    if (s.folder.empty()) {
      addSourceRow(s, false);
      continue;
    }
    if (placed.count(s.folder)) continue;
    placed.insert(s.folder);
    std::vector<Source> members;
    for (const auto& m : listed)
      if (m.folder == s.folder) members.push_back(m);
    bool closed = shut().count(s.folder) > 0;
    auto* folder = new FolderRow(QString::fromStdString(s.folder), int(members.size()), !closed, list);
    if (toggled_ && *toggled_ == s.folder) folder->turn(closed ? 90 : 0);
    std::string name = s.folder;
    std::vector<std::string> ids;
    for (const auto& m : members) ids.push_back(m.id);
    QPointer<SourcesPanel> self(this);
    QPointer<FolderRow> weakFolder(folder);
    folder->onToggle = [self, name] {
      if (self) self->toggleFolder(name);
    };
    folder->onRename = [self, name, weakFolder] {
      if (self && weakFolder) self->renameFolder(name, weakFolder);
    };
    folder->onMenu = [self, name, ids](QContextMenuEvent* event) {
      if (self) self->folderMenu(name, ids, event->globalPos());
    };
    rows.push_back(folder);
    if (!closed)
      for (const auto& m : members) addSourceRow(m, true);
  }
  for (auto* g : guides) g->raise();
  dropLine->raise();
  hint->setVisible(listed.empty());
  for (auto& r : rows)
    if (r) r->show();
  layoutChildren();
  scroll->verticalScrollBar()->setValue(scrolled);
}

void SourcesPanel::toggleFolder(const std::string& name) {
  if (!shut().erase(name)) shut().insert(name);
  toggled_ = name;
  rebuild();
  toggled_.reset();
}

void SourcesPanel::layoutChildren() {
  if (!card) return;
  QRectF b = bounds();
  double W = b.width(), H = b.height();
  double s = strip->isHidden() ? 0 : strip->place(W, false);
  if (s > 0) place(strip, {0, 0, W, s});
  double t = s > 0 ? s + 10 : 0;
  place(card, {0, t, W, std::max(0.0, H - t)});
  double w = W, h = std::max(0.0, H - t);
  QSize ts = title->sizeHint();
  double z = std::max(0.01, card->zoom());
  card->place(title, {16, (44 - ts.height() / z) / 2, ts.width() / z + 2, ts.height() / z});
  card->place(close, {w - 36, 9, 26, 26});
  double a = add->fitWidth();
  card->place(add, {w - 36 - 8 - a, 8, a, 28});
  card->place(scroll, {0, 45, w, std::max(0.0, h - 45)});
  layoutList(w, std::max(0.0, h - 45));
}

void SourcesPanel::layoutList(double w, double viewH) {
  double z = std::max(0.01, card->zoom());
  double y = 6;
  bool lastFolder = false;
  struct Group {
    QRectF r;
  };
  std::vector<QRectF> groups;
  bool inGroup = false;
  for (auto& v : rows) {
    if (!v) continue;
    if (auto* f = qobject_cast<FolderRow*>(v.data())) {
      if (!lastFolder) y += 2;
      list->place(f, {6, half(y), w - 12, half(y + 32.125) - half(y)});
      y += 34.125;
      lastFolder = true;
      inGroup = false;
    } else if (auto* r = qobject_cast<SourceRow*>(v.data())) {
      double i = r->inFolder ? 14 : 0;
      QRectF frame(6 + i, half(y), w - 12 - i, half(y + 54.75) - half(y));
      list->place(r, frame);
      y += 54.75;
      lastFolder = false;
      if (r->inFolder) {
        if (inGroup) groups.back() = groups.back().united(frame);
        else groups.push_back(QRectF(frame.left(), frame.top(), 2, frame.height()));
        inGroup = true;
      } else {
        inGroup = false;
      }
    }
  }
  while (guides.size() < groups.size()) {
    auto* g = new FlatView(Theme::line2(), 0, list);
    g->setAttribute(Qt::WA_TransparentForMouseEvents);
    guides.push_back(g);
  }
  for (size_t i = 0; i < guides.size(); ++i) {
    guides[i]->setVisible(i < groups.size());
    if (i < groups.size()) list->place(guides[i], {groups[i].left(), groups[i].top(), 2, groups[i].height()});
    guides[i]->raise();
  }
  dropLine->raise();
  list->place(hint, {20, 20, w - 40, 16});
  double listH = std::max(viewH, y + 6);
  list->resize(int(std::lround(w * z)), int(std::lround(listH * z)));
}

void SourcesPanel::launchSwitches() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  QPointer<SourcesPanel> self(this);
  if (Args::has("--add-source"))
    Dispatch::after(2.0, [self] {
      if (self) AddSourcePop::show(self->add);
    });
  auto args = Args::all();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--picture") continue;
    if (i + 1 < args.size()) {
      std::string id = args[i + 1];
      Dispatch::after(2.0, [id] {
        if (auto& show = PictureSheetHook::show()) show(id);
      });
    }
    break;
  }
}
