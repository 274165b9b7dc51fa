#include "Studio/Sources/LiveStrip.h"

#include <cmath>

#include "Graphics/Graphics.h"
#include "Kit/KitFont.h"
#include "Kit/QelIconButton.h"
#include "Kit/SXLabel.h"
#include "Platform/Dispatch/Clock.h"
#include "Studio/Window/StudioView.h"

namespace {
const Token& stripFill() {
  static const Token t{QColor(0xFF, 0x3B, 0x4F, 20), QColor(0xD1, 0x17, 0x3A, 20)};
  return t;
}
const Token& stripLine() {
  static const Token t{QColor(0xFF, 0x3B, 0x4F, 77), QColor(0xD1, 0x17, 0x3A, 77)};
  return t;
}
const Token& chipFill(bool hover) {
  static const Token rest{QColor(0xFF, 0x3B, 0x4F, 46), QColor(0xD1, 0x17, 0x3A, 31)};
  static const Token over{QColor(0xFF, 0x3B, 0x4F, 66), QColor(0xD1, 0x17, 0x3A, 46)};
  return hover ? over : rest;
}
}  // namespace

std::function<void(const std::string&)>& LiveStrip::openGraphics() {
  static std::function<void(const std::string&)> fn;
  return fn;
}

LiveStrip::LiveStrip(QWidget* parent) : FlatView(stripFill(), 12, parent) {
  setObjectName("LiveStrip");
  setBorder(stripLine(), 1);
  dot_ = new FlatView(Theme::live(), 3, this);
  lead_ = new SXLabel("On program:", this);
  lead_->setFont(KitFont::system(12));
  lead_->setInk(Theme::mut());
  QPointer<LiveStrip> self(this);
  Graphics::shared().onChange.push_back([self] {
    if (self) self->refresh();
  });
  hide();
  refresh();
}

std::vector<LiveStrip::Chip> LiveStrip::onAir() {
  const Graphics& g = Graphics::shared();
  std::vector<Chip> out;
  if (g.lower.on) out.push_back({"Lower third", "lower"});
  if (g.banner.on) out.push_back({"Banner", "banner"});
  if (g.ticker.on) out.push_back({"Ticker", "ticker"});
  if (g.logo.on) out.push_back({"Logo", "logo"});
  return out;
}

void LiveStrip::refresh() {
  auto next = onAir();
  if (next == chips && isHidden() == next.empty()) return;
  chips = next;
  for (auto* v : views) v->deleteLater();
  views.clear();
  for (const auto& [label, key] : chips) {
    auto* chip = new QelIconButton(QString::fromStdString(label), "", 0, KitFont::system(11, QFont::DemiBold), 6, {}, this);
    chip->padL = chip->padR = 8;
    chip->gap = 0;
    chip->bg = [chip] { return chipFill(false).now(); };
    chip->hoverBg = [] { return chipFill(true).now(); };
    chip->fg = chip->hoverFg = [] { return Theme::redText().now(); };
    chip->setToolTip(QString::fromStdString("Open " + label + " in the Graphics panel"));
    std::string tab = key;
    chip->action = [tab] {
      if (auto* v = StudioView::shared()) v->openPanel("graphics");
      if (auto& open = openGraphics()) open(tab);
    };
    chip->show();
    views.push_back(chip);
  }
  setVisible(!chips.empty());
  if (onChange) onChange();
  layoutChildren();
}

double LiveStrip::place(double width, bool apply) {
  double usable = width - 24, x = 0, r = 0;
  QFont chipFont = KitFont::spaced(KitFont::system(11, QFont::DemiBold), -0.11);
  std::vector<std::pair<QWidget*, double>> items{{dot_, 6}, {lead_, double(KitFont::textWidth("On program:", lead_->font()))}};
  for (size_t i = 0; i < views.size(); ++i)
    items.push_back({views[i], i < chips.size() ? KitFont::textWidth(QString::fromStdString(chips[i].first), chipFont) + 16.0 : 0.0});
  for (auto [view, w] : items) {
    if (x > 0 && x + w > usable) {
      r += 25;
      x = 0;
    }
    double h = view == dot_ ? 6 : view == lead_ ? 15 : 19;
    if (apply) FlatView::place(view, {12 + x, r + 8 + (19 - h) / 2, w, h});
    x += w + 6;
  }
  return r + 37;
}

void LiveStrip::showEvent(QShowEvent* event) {
  FlatView::showEvent(event);
  QPointer<FlatView> dot(dot_);
  pulse_.repeat(0.1, [dot] {
    if (dot) dot->setOpacity(0.55 + 0.45 * std::fabs(std::cos(M_PI * Clock::shared().now() / 1.4)));
  });
}

void LiveStrip::hideEvent(QHideEvent* event) {
  FlatView::hideEvent(event);
  pulse_.stop();
}
