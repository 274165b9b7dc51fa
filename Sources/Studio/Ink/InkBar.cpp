#include "Studio/Ink/InkBar.h"

#include <QMenu>
#include <QPainter>
#include <cmath>

#include "Engine/Sources/Ink.h"
#include "Helpers/Dictionary.h"
#include "Kit/HoverRow.h"
#include "Kit/KitControl.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/SXButton.h"
#include "Kit/Theme.h"
#include "Studio/Ink/InkItem.h"
#include "Studio/Ink/InkSave.h"
#include "Studio/Ink/MonitorInk.h"


InkBar::InkBar(QWidget* parent) : FlatView(Token{QColor(0x14, 0x16, 0x1A, 209), QColor(0x14, 0x16, 0x1A, 209)}, 22, parent) { rebuild(); }

void InkBar::rebuild() {
  for (QWidget* w : items_) w->deleteLater();
  items_.clear();
  widths_.clear();
  json prefs = Ink::prefs();
  std::string tool = Dictionary::str(prefs, "tool", "pen"), colour = Dictionary::str(prefs, "color", "#ff375f");
  double sizeRaw = Dictionary::num(prefs, "size", 1);
  int size = std::isfinite(sizeRaw) ? int(std::clamp(std::round(sizeRaw), 0.0, 2.0)) : 1;
  auto add = [&](QWidget* w, double width) {
    items_.push_back(w);
    widths_.push_back(width);
    w->show();
  };
  for (const auto& t : Ink::tools())
    add(new InkItem(t.icon, "", tool == t.id, t.label, [id = std::string(t.id)] { Ink::setPref({{"tool", id}}); }, this), 36);
  const auto& colours = Ink::colors();
  for (size_t i = 0; i < colours.size(); ++i) {
    if (compact && colours[i].first != colour) continue;
    std::string next = compact ? colours[(i + 1) % colours.size()].first : colours[i].first;
    add(new InkItem("", QString::fromStdString(colours[i].first), !compact && colour == colours[i].first, QString::fromStdString(colours[i].second),
                    [next] { Ink::setPref({{"color", next}}); }, this),
        28);
  }
  static const char* sizeNames[] = {"Thin", "Medium", "Thick"};
  for (int s = 0; s < 3; ++s) {
    if (compact && s != size) continue;
    int next = compact ? (s + 1) % 3 : s;
    add(new InkItem("", QString::fromStdString(colour), !compact && s == size, sizeNames[s], [next] { Ink::setPref({{"size", next}}); }, this,
                    3 + 2 * s),
        30);
  }
  add(new InkItem("arrow.uturn.backward", "", false, "Undo (Ctrl+Z)", [] { MonitorInk::shared().undo(); }, this), 34);
  add(new InkItem("trash", "", false, "Clear all drawing", [] { MonitorInk::shared().clear(); }, this), 34);
  QPointer<InkBar> self(this);
  add(new InkItem("square.and.arrow.up", "", false, "Save", [self] {
        if (self) InkSave::menu(self->items_.back());
      }, this),
      34);
  auto* done = new SXButton("Done", "", SXButton::Style::primary, KitFont::system(12, QFont::DemiBold), 8, [] { MonitorInk::shared().toggle(false); }, this);
  add(done, 64);
  layoutChildren();
}

double InkBar::fit(double room) const {
  double w = 16;
  for (double x : widths_) w += x;
  return std::min(w, std::max(room, 0.0));
}

void InkBar::layoutChildren() {
  double x = 8, h = bounds().height();
  for (size_t i = 0; i < items_.size(); ++i) {
    bool button = i + 1 == items_.size();
    place(items_[i], {x, button ? (h - 28) / 2 : 0, widths_[i] - (button ? 4 : 0), button ? 28 : h});
    x += widths_[i];
  }
}
