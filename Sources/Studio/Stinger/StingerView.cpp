#include "Studio/Stinger/StingerView.h"

#include <QDir>
#include <cmath>

#include "Graphics/Graphics.h"
#include "Graphics/Stinger/StingerPlayer.h"
#include "Helpers/Dictionary.h"
#include "Kit/ApHead.h"
#include "Kit/HelpText.h"
#include "Kit/KitFont.h"
#include "Kit/ModalOverlay.h"
#include "Kit/PillButton.h"
#include "Kit/Row.h"
#include "Kit/SXButton.h"
#include "Kit/SXLabel.h"
#include "Kit/SliderView.h"
#include "Kit/Stack.h"
#include "Kit/Tooltips.h"
#include "Model/ShowStore.h"
#include "Studio/Stinger/StingerPreview.h"

namespace {
Token faded(const Token& t, double alpha) {
  QColor d = t.dark, l = t.light;
  d.setAlphaF(d.alphaF() * alpha);
  l.setAlphaF(l.alphaF() * alpha);
  return Token{d, l};
}

std::string expandHome(const std::string& path) {
  if (path.rfind("~/", 0) == 0) return QDir::homePath().toStdString() + path.substr(1);
  return path;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

StingerView::StingerView(Graphics& g, QWidget* parent) : FlatView(std::nullopt, 0, parent), g_(g) {
  content_ = new Stack(12, {}, this);
  wait_.setInterval(200);
  connect(&wait_, &QTimer::timeout, this, [this] {
    if (!window() || !isVisible()) return;
    if (g_.stinger->ready() || !g_.stinger->error().empty()) draw();
  });
  draw();
}

StingerView::~StingerView() { wait_.stop(); }

void StingerView::closeDialog() {
  if (overlay) overlay->close();
}

QWidget* StingerView::row(const json& record, bool selected) {
  std::string id = Dictionary::str(record, "id");
  auto* r = new Row(40);
  auto* back = new SXButton({}, {}, SXButton::Style::custom, KitFont::system(13, QFont::Medium), 8, [this, id, selected] {
    if (selected) return;
    g_.selectStinger(id);
    ShowStore::tick();
    draw();
  }, r);
  back->hoverBorder = true;
  back->custom = selected ? SXButton::Custom{faded(Theme::acc(), 0.12), Theme::fg(), faded(Theme::acc(), 0.12), Theme::fg(), faded(Theme::acc(), 0.5)}
                          : SXButton::Custom{Theme::s2(), Theme::fg(), Theme::s3(), Theme::fg(), std::nullopt};
  auto* radio = new FlatView(selected ? std::optional<Token>(Token{Qt::white, Qt::white}) : std::nullopt, 8, r);
  radio->setBorder(selected ? Theme::acc() : Theme::faint(), selected ? 4 : 1.5);
  auto* film = new SXButton({}, "film", SXButton::Style::iconSmall, KitFont::system(15), 0, {}, r);
  film->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* name = label(qs(Dictionary::str(record, "name")), KitFont::system(13, QFont::Medium), Theme::fg());
  name->setParent(r);
  name->setElide(Qt::ElideMiddle);
  auto* inUse = label(selected ? "In use" : "", KitFont::system(11, QFont::DemiBold), Theme::acc(), Qt::AlignRight | Qt::AlignVCenter);
  inUse->setParent(r);
  auto* remove = new SXButton({}, "trash", SXButton::Style::iconSmall, KitFont::system(13), 8, [this, id] {
    g_.removeStinger(id);
    ShowStore::tick();
    if (g_.stingers.empty()) closeDialog();
    else draw();
  }, r);
  Tooltips::setTip(remove, "Remove", "Takes it off this list; the file stays on your computer");
  r->layout = [back, radio, film, name, inUse, remove](Row& row) {
    double w = row.bounds().width();
    row.place(back, QRectF(0, 0, w, 40));
    row.place(radio, QRectF(12, 13, 14, 14));
    row.place(film, QRectF(34, 12, 16, 16));
    row.place(remove, QRectF(w - 34, 9, 24, 22));
    row.place(inUse, QRectF(w - 34 - 60, 12, 54, 16));
    row.place(name, QRectF(58, 11, std::max(0.0, w - 34 - 60 - 64), 18));
  };
  return r;
}

QWidget* StingerView::addRow() {
  auto* r = new Row(34);
  auto* add = new SXButton("Add a stinger", "plus", SXButton::Style::ghostSmall, KitFont::system(12, QFont::Medium), 8, [this] {
    if (!addVideo) return;
    QPointer<StingerView> self(this);
    addVideo([self] {
      ShowStore::tick();
      if (self) self->draw();
    });
  }, r);
  r->layout = [add](Row& row) { row.place(add, row.bounds()); };
  return r;
}

QWidget* StingerView::buttons(bool canPreview) {
  auto* r = new Row(32);
  auto* preview = pillButton("Play preview", {}, false, [this] {
    if (preview_) preview_->play(expandHome(g_.stinger->path()));
  }, r);
  preview->setVisible(canPreview);
  auto* done = pillButton("Done", {}, true, [this] {
    ShowStore::tick();
    closeDialog();
  }, r);
  r->layout = [preview, done](Row& row) {
    double w = row.bounds().width();
    row.place(done, QRectF(w - 76, 0, 76, 32));
    row.place(preview, QRectF(w - 76 - 8 - 120, 0, 120, 32));
  };
  return r;
}

void StingerView::draw() {
  wait_.stop();
  for (QWidget* old : content_->items()) old->deleteLater();
  preview_ = nullptr;
  slider_ = nullptr;
  const json* selected = g_.selectedStinger();
  StingerPlayer& player = *g_.stinger;
  std::vector<QWidget*> items;
  items.push_back(new ApHead("sparkles", false, "Stinger transition", "A short video that plays over the cut between two scenes."));
  items.push_back(new HelpText(
      "A short video plays over the change and the scenes swap underneath it. Use a video with transparency (WebM VP9 with alpha, "
      "ProRes 4444 or QuickTime Animation), or an MP4/MOV that fills the picture at its middle. Keep several and pick the one to use.",
      12, Theme::mut()));
  auto* list = new Stack(4);
  for (const auto& record : g_.stingers) list->add(row(record, selected && &record == selected));
  list->add(addRow());
  items.push_back(list);
  bool ready = selected && !player.path().empty() && player.ready();
  if (ready) {
    state_ = State::ready;
    double D = player.durationMs().value_or(1000);
    double cut = player.cutMs().value_or(D / 2);
    double maxV = std::max(std::round(D), 100.0);
    auto* area = new Row(260);
    preview_ = new StingerPreview(area);
    area->layout = [p = preview_](Row& row) { row.place(p, row.bounds()); };
    items.push_back(area);
    auto* swap = label("Swap scenes at", KitFont::system(12, QFont::Medium), Theme::mut());
    items.push_back(swap);
    slider_ = new SliderRow("Cut point", cut, 0, maxV, 10, [](double v) { return QString::asprintf("%.2f s", v / 1000); }, [this](double v) {
      g_.setStingerCut(v);
      if (preview_) preview_->showStill(expandHome(g_.stinger->path()), v);
    });
    slider_->onCommit = [] { ShowStore::tick(); };
    items.push_back(slider_);
    items.push_back(new HelpText(qs(player.name()) + " · " + QString::asprintf("%.1f", D / 1000) +
                                     " s long. Move the slider to the frame where the video covers the whole picture.",
                                 12, Theme::mut()));
    preview_->showStill(expandHome(player.path()), cut);
  } else if (!player.error().empty()) {
    state_ = State::failed;
    items.push_back(new HelpText(qs(player.error()), 12, Theme::pgmName()));
  } else if (selected) {
    state_ = State::loading;
    items.push_back(new HelpText("Loading the video\u2026", 12, Theme::mut()));
    wait_.start();
  } else {
    state_ = State::none;
  }
  items.push_back(buttons(ready));
  content_->setItems(items);
  layoutChildren();
}

void StingerView::layoutChildren() {
  double w = bounds().width();
  place(content_, QRectF(0, 0, w, content_->fitHeight(w).value_or(0)));
}
