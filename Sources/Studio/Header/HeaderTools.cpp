#include "Studio/Header/HeaderTools.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Kit/FlatView.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"
#include "Kit/Tooltips.h"
#include "Output/Output.h"
#include "Studio/Header/HdrIcon.h"

namespace {
std::vector<QPointer<HeaderTools>>& strips() {
  static std::vector<QPointer<HeaderTools>> list;
  return list;
}

// The built-in tools: the Streamer's destinations and chat columns.
std::map<std::string, HeaderTools::Tool> builtIn() {
  auto column = [](const std::string& tab) {
    return [tab] {
      bool open = HeaderTools::sideOpen() && HeaderTools::sideOpen()(tab);
      if (HeaderTools::toggleSide()) HeaderTools::toggleSide()(tab, !open);
      for (auto& s : strips())
        if (s) s->refresh();
    };
  };
  auto isOpen = [](const std::string& tab) {
    return [tab] { return HeaderTools::sideOpen() && HeaderTools::sideOpen()(tab); };
  };
  HeaderTools::Tool dests{.id = "dests", .icon = "dot.radiowaves.left.and.right", .name = "Destinations",
                          .hint = [] {
                            size_t n = Output::shared().readyDestinations().size();
                            return n ? QString("%1 ready to go live").arg(n) : QString("Add where you stream to");
                          },
                          .isOn = isOpen("dests"),
                          .badge = []() -> std::optional<int> {
                            size_t n = Output::shared().readyDestinations().size();
                            return n ? std::optional<int>(int(n)) : std::nullopt;
                          },
                          .blueBadge = true, .run = column("dests")};
  HeaderTools::Tool chat{.id = "chatb", .icon = "bubble.left.and.bubble.right", .name = "Live chat",
                         .hint = [] { return QString("Comments from all your platforms"); }, .isOn = isOpen("chat"),
                         .run = column("chat")};
  return {{"dests", dests}, {"chatb", chat}};
}

const std::map<std::string, std::string>& icons() {
  static const std::map<std::string, std::string> table{{"hstats", "activity"}, {"meet", "cast"}, {"airp", "airplay"},
                                                         {"capb", "cc"},        {"dests", "radio"}, {"chatb", "chat"}};
  return table;
}
}  // namespace

std::map<std::string, HeaderTools::Tool>& HeaderTools::registered() {
  static std::map<std::string, Tool> table = builtIn();
  return table;
}

const std::vector<std::string>& HeaderTools::order() {
  static const std::vector<std::string> ids{"hstats", "meet", "airp", "capb", "dests", "chatb"};
  return ids;
}

std::function<bool(const std::string&)>& HeaderTools::sideOpen() {
  static std::function<bool(const std::string&)> fn;
  return fn;
}

std::function<void(const std::string&, bool)>& HeaderTools::toggleSide() {
  static std::function<void(const std::string&, bool)> fn;
  return fn;
}

void HeaderTools::add(Tool tool) {
  std::string id = tool.id;
  registered()[id] = std::move(tool);
  // Told on the next main-queue turn, as a notification would be.
  QMetaObject::invokeMethod(qApp, [] {
    for (auto& s : strips())
      if (s) s->refresh();
  }, Qt::QueuedConnection);
}

HeaderTools::HeaderTools(QWidget* parent) : KitView(parent) {
  strips().push_back(this);
  refresh();
}

void HeaderTools::refresh() {
  std::vector<const Tool*> present;
  for (const auto& id : order())
    if (auto it = registered().find(id); it != registered().end()) present.push_back(&it->second);
  bool same = present.size() == buttons_.size();
  for (size_t i = 0; same && i < present.size(); ++i) same = buttons_[i]->tool.id == present[i]->id;
  if (!same) {
    for (auto* b : buttons_) b->deleteLater(), b->hide();
    buttons_.clear();
    for (const Tool* t : present) {
      auto* b = new HeaderToolTile(*t, this);
      b->show();
      buttons_.push_back(b);
    }
    layoutChildren();
    update();
    if (onSize) onSize();
  }
  for (size_t i = 0; i < present.size(); ++i) {
    buttons_[i]->tool = *present[i];
    buttons_[i]->sync();
  }
}

void HeaderTools::layoutChildren() {
  double h = bounds().height();
  for (size_t i = 0; i < buttons_.size(); ++i) place(buttons_[i], QRectF(36.0 * double(i), (h - 30) / 2, 30, 30));
}

void HeaderTools::paint(QPainter& p) {
  if (buttons_.empty()) return;
  QRectF b = bounds();
  p.fillRect(QRectF(b.width() - 1, 0, 1, b.height()), Theme::line().now());
}

HeaderToolTile::HeaderToolTile(HeaderTools::Tool tool, QWidget* parent) : KitControl(parent), tool(std::move(tool)) {}

bool HeaderToolTile::sync() {
  bool nowOn = tool.isOn ? tool.isOn() : false;
  std::optional<int> nowBadge = tool.badge ? tool.badge() : std::nullopt;
  QString hint = tool.hint ? tool.hint() : QString();
  auto tip = Tooltips::tip(this);
  if (!tip || tip->title != tool.name || tip->sub != hint) Tooltips::setTip(this, tool.name, hint, "dock-below");
  if (nowOn == on && nowBadge == badge) return false;
  on = nowOn;
  badge = nowBadge;
  update();
  return true;
}

void HeaderToolTile::clicked() {
  if (tool.run) tool.run();
}

void HeaderToolTile::paint(QPainter& p) {
  QRectF r = down() ? bounds().adjusted(1.2, 1.2, -1.2, -1.2) : bounds();
  bool blue = tool.id == "airp" || tool.id == "capb";
  bool light = Theme::isLight();
  QColor ink;
  if (on && !blue) {
    QColor pink = QColor::fromRgbF(0.957f, 0.447f, 0.714f);
    QColor fill = pink, line = pink;
    fill.setAlphaF(0.18f);
    line.setAlphaF(0.55f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(r);
    p.setPen(QPen(line, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    ink = light ? QColor::fromRgbF(0.753f, 0.149f, 0.427f) : QColor(Qt::white);
  } else {
    if (hover()) {
      p.setPen(Qt::NoPen);
      p.setBrush(Theme::s3().now());
      p.drawEllipse(r);
    }
    if (on) ink = light ? QColor::fromRgbF(0.114f, 0.373f, 0.816f) : QColor::fromRgbF(0.431f, 0.627f, 1.0f);
    else ink = hover() ? Theme::fg().now() : Theme::mut().now();
  }
  QPointF c = r.center();
  auto icon = icons().find(tool.id);
  if (icon != icons().end()) HdrIcon::draw(p, icon->second, QRectF(c.x() - 9, c.y() - 9, 18, 18), ink);
  else QelIcon::drawSymbol(p, tool.icon, c, 18, ink);
  if (badge) {
    QFont f = KitFont::system(10, QFont::Black);
    QString text = QString::number(*badge);
    double w = std::max(QFontMetricsF(f).horizontalAdvance(text) + 8, 17.0);
    QRectF pill(bounds().width() + 5 - w, -5, w, 17);
    p.fillPath(roundedPath(pill.adjusted(-2, -2, 2, 2), 12), Theme::s1().now());
    p.fillPath(roundedPath(pill, 12), tool.blueBadge ? Theme::acc().now() : Theme::bad().now());
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pill, Qt::AlignCenter, text);
  }
}
