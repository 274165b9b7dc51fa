#include "Studio/Ink/InkBar.h"

#include <QMenu>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "Engine/Sources/Ink.h"
#include "Helpers/Dictionary.h"
#include "Kit/HoverRow.h"
#include "Kit/KitFont.h"
#include "Kit/SXButton.h"
#include "Studio/Ink/InkDot.h"
#include "Studio/Ink/InkSave.h"
#include "Studio/Ink/InkSize.h"
#include "Studio/Ink/InkTool.h"
#include "Studio/Ink/MonitorInk.h"

// The scrolled row: it holds the items and draws the thin lines between groups.
class InkRow : public KitView {
 public:
  using KitView::KitView;
  std::vector<double> seps;

 protected:
  void paint(QPainter& p) override {
    for (double x : seps) p.fillRect(QRectF(x, 10, 1, bounds().height() - 20), QColor(255, 255, 255, 31));
  }
};

namespace {
const char* sizeNames[] = {"Thin", "Medium", "Thick"};

double itemWidth(QWidget* w) {
  if (auto* tool = dynamic_cast<InkTool*>(w)) return tool->rowWidth();
  return dynamic_cast<InkDot*>(w) ? 26 : 28;
}

QString colourName(const std::string& hex) {
  for (const auto& [c, name] : Ink::colors())
    if (c == hex) return QString::fromStdString(name);
  return QString::fromStdString(hex);
}

void popUnder(QMenu* menu, QWidget* item) {
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(item->mapToGlobal(QPoint(0, item->height() + 4)));
}
}  // namespace

InkBar::InkBar(QWidget* parent) : FlatView(Token{QColor(0x14, 0x16, 0x1A, 209), QColor(0x14, 0x16, 0x1A, 209)}, 24, parent) {
  // Done stays at the bar's right end; the items scroll in a clip of their own beside it.
  clip_ = new KitView(this);
  row_ = new InkRow(clip_);
  setShadow([] { return std::optional<Theme::Shadow>(Theme::Shadow{QColor(0, 0, 0, 115), 30, 10}); });
  QFont font = KitFont::system(12, QFont::DemiBold);
  doneW_ = std::ceil(KitFont::textWidth("Done", font)) + 28;
  done_ = new SXButton("Done", "", SXButton::Style::primary, font, 8, [] { MonitorInk::shared().toggle(false); }, this);
  rebuild();
}

void InkBar::wheelEvent(QWheelEvent* event) {
  // The row only ever scrolls sideways, so a plain wheel moves it that way too.
  QPoint px = event->pixelDelta(), deg = event->angleDelta();
  double d = !px.isNull() ? (px.x() ? px.x() : px.y()) : (deg.x() ? deg.x() : deg.y()) / 2.0;
  offset_ -= d / zoom();
  layoutChildren();
  event->accept();
}

void InkBar::rebuild() {
  for (auto& group : items_)
    for (QWidget* w : group) w->deleteLater();
  items_.clear();
  json prefs = Ink::prefs();
  std::string tool = Dictionary::str(prefs, "tool", "pen"), colour = Dictionary::str(prefs, "color", "#ff375f");
  double sizeRaw = Dictionary::num(prefs, "size", 1), fadeRaw = Dictionary::num(prefs, "fade", 0);
  int size = std::isfinite(sizeRaw) ? int(std::clamp(std::trunc(sizeRaw), 0.0, 2.0)) : 1;
  double fade = std::isfinite(fadeRaw) ? std::max(fadeRaw, 0.0) : 0;
  auto tip = [](QWidget* w, const QString& text) {
    w->setToolTip(text);
    return w;
  };

  std::vector<QWidget*> tools;
  for (const auto& t : Ink::tools())
    tools.push_back(tip(new InkTool(t.icon, t.label, tool == t.id, [id = std::string(t.id)] { Ink::setPref({{"tool", id}}); }, row_), t.label));
  items_.push_back(tools);

  std::vector<QWidget*> colours, sizes;
  if (compact) {
    auto* dot = new InkDot(QString::fromStdString(colour), true, {}, row_);
    dot->action = [dot, colour] {
      auto* menu = new QMenu(dot);
      menu->addSection("Colour");
      for (const auto& [c, name] : Ink::colors()) {
        auto* item = new ClosureMenuItem(QString::fromStdString(name), [c = c] { Ink::setPref({{"color", c}}); }, menu);
        item->setCheckable(true);
        item->setChecked(c == colour);
        menu->addAction(item);
      }
      popUnder(menu, dot);
    };
    colours.push_back(tip(dot, "Colour: " + colourName(colour)));
    colours.push_back(tip(new InkSize(size, true, [size] { Ink::setPref({{"size", (size + 1) % 3}}); }, row_),
                          QString("Size: %1 (click to change)").arg(QString(sizeNames[size]).toLower())));
    items_.push_back(colours);
  } else {
    for (const auto& [c, name] : Ink::colors())
      colours.push_back(tip(new InkDot(QString::fromStdString(c), c == colour, [c = c] { Ink::setPref({{"color", c}}); }, row_),
                            "Colour " + QString::fromStdString(name)));
    for (int s = 0; s < 3; ++s) sizes.push_back(tip(new InkSize(s, s == size, [s] { Ink::setPref({{"size", s}}); }, row_), sizeNames[s]));
    items_.push_back(colours);
    items_.push_back(sizes);
  }

  std::vector<QWidget*> actions;
  auto* fadeTool = new InkTool("clock", fade == 0 ? "Stay" : QString("%1 s").arg(qint64(fade / 1000)), false, {}, row_);
  fadeTool->action = [fadeTool, fade] {
    auto* menu = new QMenu(fadeTool);
    menu->addSection("Drawings over the picture");
    for (auto [title, ms] : {std::pair{"Stay", 0}, {"Fade after 3 seconds", 3000}, {"Fade after 8 seconds", 8000}}) {
      auto* item = new ClosureMenuItem(title, [ms = ms] { Ink::setPref({{"fade", ms}}); }, menu);
      item->setCheckable(true);
      item->setChecked(fade == ms);
      menu->addAction(item);
    }
    popUnder(menu, fadeTool);
  };
  actions.push_back(tip(fadeTool, "Drawings over the picture: stay or fade"));
  actions.push_back(tip(new InkTool("arrow.counterclockwise", "Undo", false, [] { MonitorInk::shared().undo(); }, row_), "Undo (Ctrl+Z)"));
  actions.push_back(tip(new InkTool("trash", "Clear", false, [] { MonitorInk::shared().clear(); }, row_), "Clear what is drawn on air"));
  auto* save = new InkTool("folder", "Save", false, {}, row_);
  save->action = [save] { InkSave::menu(save); };
  actions.push_back(tip(save, "Save"));
  items_.push_back(actions);
  for (auto& group : items_)
    for (QWidget* w : group) w->show();
  done_->raise();
  layoutChildren();
  update();
}

double InkBar::needed() const {
  double x = items_.empty() ? 16 : 6;
  for (size_t g = 0; g < items_.size(); ++g) {
    if (g > 0) x += 7;
    x += 4;
    for (size_t i = 0; i < items_[g].size(); ++i) x += itemWidth(items_[g][i]) + (i > 0 ? 2 : 0);
    x += 4;
  }
  return x + 10 + doneW_ + 6;
}

double InkBar::fit(double room) {
  auto labels = [&](size_t group, bool show) {
    if (group < items_.size())
      for (QWidget* w : items_[group])
        if (auto* tool = dynamic_cast<InkTool*>(w)) tool->setShowLabel(show && (group != 0 || tool->on));
  };
  labels(0, true);
  if (!items_.empty()) labels(items_.size() - 1, true);
  if (room < needed() && !items_.empty()) labels(items_.size() - 1, false);
  if (room < needed()) labels(0, false);
  layoutChildren();
  return std::min(room, needed());
}

void InkBar::layoutChildren() {
  QRectF b = bounds();
  row_->seps.clear();
  double x = items_.empty() ? 16 : 6;
  for (size_t g = 0; g < items_.size(); ++g) {
    if (g > 0) {
      row_->seps.push_back(x + 6);
      x += 7;
    }
    x += 4;
    for (size_t i = 0; i < items_[g].size(); ++i) {
      QWidget* w = items_[g][i];
      if (i > 0) x += 2;
      double wide = itemWidth(w);
      if (dynamic_cast<InkDot*>(w)) row_->place(w, {x + 2, 11, 22, 22});
      else if (dynamic_cast<InkSize*>(w)) row_->place(w, {x, 8, 28, 28});
      else row_->place(w, {x, 6, wide, 32});
      x += wide;
    }
    x += 4;
  }
  double doneX = b.width() - doneW_ - 6;
  place(done_, {doneX, 6, doneW_, 32});
  double clipW = std::max(0.0, doneX - 10);
  place(clip_, {0, 0, clipW, b.height()});
  double rowW = std::max(clipW, x);
  offset_ = std::clamp(offset_, 0.0, rowW - clipW);
  clip_->place(row_, {-offset_, 0, rowW, b.height()});
  row_->update();
}

QWidget* InkBar::row() const { return row_; }
