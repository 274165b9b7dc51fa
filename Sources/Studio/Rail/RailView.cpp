#include "Studio/Rail/RailView.h"

#include <QDesktopServices>
#include <QUrl>
#include <cmath>

#include "Engine/Engine.h"
#include "Graphics/Graphics.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Clock.h"
#include "Studio/Rail/RailRows.h"
#include "Studio/Sources/CardLook.h"
#include "Studio/Sources/ListedSources.h"

namespace {
QPointer<RailView>& sharedRail() {
  static QPointer<RailView> rail;
  return rail;
}

// The documentation page Help opens; a setting ("ui" › "helpURL") may point elsewhere.
QUrl helpUrl() {
  json url = AppSettings::shared().value({"ui", "helpURL"});
  QUrl u(url.is_string() ? QString::fromStdString(url.get<std::string>()) : QString("https://varnlight.app/docs"));
  return u.isValid() && (u.scheme() == "https" || u.scheme() == "http") ? u : QUrl("https://varnlight.app/docs");
}
}  // namespace

RailView* RailView::shared() { return sharedRail().data(); }

std::function<bool()>& RailView::inMeeting() {
  static std::function<bool()> fn;
  return fn;
}

RailView::RailView(QWidget* parent) : FlatView(Theme::s1(), 12, parent) {
  sharedRail() = this;
  setObjectName("RailView");
  lightCard(this, Theme::edge());
  fold = new RailButton("", "chevron-right", this);
  fold->setObjectName("fold");
  fold->setToolTip("Hide the panel");
  QPointer<RailView> self(this);
  fold->action = [self] {
    if (self && self->onSelect) self->onSelect(self->panel ? std::nullopt : std::optional<std::string>("last"));
  };
  for (const auto& row : RailRows::order()) {
    auto* b = new RailButton(QString::fromStdString(row.title), QString::fromStdString(row.icon), this);
    b->setObjectName(QString::fromStdString(row.id));
    b->setToolTip(QString::fromStdString(row.title));
    std::string id = row.id;
    b->action = [self, id] {
      if (auto launch = RailRows::launcher(id)) return launch();
      if (self && self->onSelect) self->onSelect(self->panel == id ? std::nullopt : std::optional<std::string>(id));
    };
    // A placeholder row waits for its panel (or launcher) to register.
    b->waitFor([id] { return RailRows::ready(id); }, QString::fromStdString(RailRows::waiting(id)));
    buttons.push_back(b);
  }
  sep = new FlatView(Theme::edge2(), 0, this);
  settingsBtn = new RailButton("Settings", "settings", this);
  settingsBtn->setObjectName("settings");
  settingsBtn->setToolTip("Settings");
  settingsBtn->action = [self] {
    if (self && self->onSettings) self->onSettings();
  };
  settingsBtn->waitFor([self] { return self && self->onSettings; }, "Arrives with the settings drawer");
  helpBtn = new RailButton("Help", "info", this);
  helpBtn->setObjectName("help");
  helpBtn->setToolTip("Help");
  helpBtn->action = [] { QDesktopServices::openUrl(helpUrl()); };
  dotTimer_.repeat(0.5, [self] {
    if (self) self->refresh();
  });
  refresh();
}

void RailView::refresh() {
  const Graphics& g = Graphics::shared();
  bool gfxLive = g.lower.on || g.banner.on || g.ticker.on || g.logo.on;
  for (const auto& [id, tag] : g.tags) gfxLive = gfxLive || tag.on;
  setDot("graphics", gfxLive ? std::optional(RailButton::Dot::live) : std::nullopt);
  setDot("people", inMeeting() && inMeeting()() ? std::optional(RailButton::Dot::ok) : std::nullopt);
  if (Engine* e = Engine::shared()) {
    int n = ListedSources::count(e->studio);
    setBadge("sources", n > 0 ? std::optional(n) : std::nullopt, false);
  }
  int gi = RailRows::index("graphics");
  if (gi >= 0 && size_t(gi) < buttons.size() && buttons[size_t(gi)]->dot == RailButton::Dot::live) {
    buttons[size_t(gi)]->pulseA = 0.55 + 0.45 * std::fabs(std::cos(M_PI * Clock::shared().now() / 1.4));
    buttons[size_t(gi)]->update();
  }
}

void RailView::show(const std::optional<std::string>& id) {
  panel = id;
  auto& rows = RailRows::order();
  for (size_t i = 0; i < buttons.size() && i < rows.size(); ++i) {
    buttons[i]->on = id && *id == rows[i].id;
    buttons[i]->update();
  }
  fold->sym = id ? "chevron-right" : "chevron-left";
  fold->setToolTip(id ? "Hide the panel" : "Show the panel");
  fold->update();
}

void RailView::setBadge(const std::string& id, std::optional<int> count, bool hot) {
  int i = RailRows::index(id);
  if (i < 0 || size_t(i) >= buttons.size()) return;
  RailButton* b = buttons[size_t(i)];
  if (b->badge == count && b->badgeHot == hot) return;
  b->badge = count;
  b->badgeHot = hot;
  b->update();
}

void RailView::setDot(const std::string& id, std::optional<RailButton::Dot> dot) {
  int i = RailRows::index(id);
  if (i < 0 || size_t(i) >= buttons.size()) return;
  RailButton* b = buttons[size_t(i)];
  if (b->dot == dot) return;
  b->dot = dot;
  b->update();
}

void RailView::layoutChildren() {
  QRectF r = bounds();
  double W = r.width(), H = r.height();
  place(fold, {5, 9, W - 10, 30});
  double a = H - 190;
  size_t n = buttons.size();
  double per = a / double(std::max<size_t>(n, 1));
  double g = per < 49 ? 3 : 5;
  double h = std::clamp((a - double(n > 0 ? n - 1 : 0) * g) / double(std::max<size_t>(n, 1)), 30.0, 58.0);
  for (size_t i = 0; i < n; ++i) place(buttons[i], {5, 43 + double(i) * (h + g), W - 10, h});
  place(helpBtn, {5, H - 67, W - 10, 58});
  place(settingsBtn, {5, H - 130, W - 10, 58});
  place(sep, {10, H - 137, W - 20, 1});
}
