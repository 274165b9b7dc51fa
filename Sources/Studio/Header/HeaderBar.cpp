#include "Studio/Header/HeaderBar.h"
#include "Studio/Header/ChipState.h"

#include <QFontMetricsF>
#include <cmath>

#include "Audio/AudioEngine.h"
#include "Kit/KitFont.h"
#include "Output/Output.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Studio/Header/BrandMark.h"
#include "Studio/Header/FusionButton.h"
#include "Studio/Header/HeaderChips.h"
#include "Studio/Header/HeaderIconButton.h"
#include "Studio/Header/HeaderText.h"
#include "Studio/Header/HeaderTools.h"
#include "Studio/Header/ShowPill.h"
#include "Studio/Header/ViewTab.h"

namespace {
const Token& headerFill() {
  static const Token t{QColor(26, 28, 32, int(0.82 * 255)), QColor(255, 255, 255, int(0.8 * 255))};
  return t;
}
const Token& hairline() {
  static const Token t{QColor(0, 0, 0, 0), QColor(0, 0, 0, int(0.12 * 255))};
  return t;
}

}  // namespace

HeaderBar::HeaderBar(QWidget* parent) : FlatView(headerFill(), 0, parent), timer_(std::make_unique<Timer>()) {
  setObjectName("HeaderBar");
  logo = new BrandMark(this);
  brand = new HeaderText("Varnlight", KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.27), Theme::fg(), this);
  showPill = new ShowPill(this);
  seg = new FlatView(Theme::s2(), 16, this);
  studioBtn = new ViewTab("Studio", "layers", "Studio: cameras, scenes and audio (Ctrl+1)", seg);
  streamerBtn = new ViewTab("Streamer", "radio", "Streamer: program, graphics and destinations (Ctrl+2)", seg);
  fusion = new FusionButton(this);
  chips = new FlatView(Theme::s2(), 16, this);
  chipRow = new HeaderChips(chips);
  clockL = new FlatView(Theme::edge2(), 0, this);
  clock = new HeaderText("00:00:00", KitFont::monoDigits(12, QFont::DemiBold), Theme::fg(), this);
  clock->setToolTip("Time on air");
  clockR = new FlatView(Theme::edge2(), 0, this);
  hdrTools = new HeaderTools(this);
  hdrTools->hide();
  menuBtn = new HeaderIconButton("list", "Activity", this);
  gear = new HeaderIconButton("settings", "Settings (Ctrl+,)", this);
  bottomLine = new FlatView(hairline(), 0, this);
  QPointer<HeaderBar> weak(this);
  hdrTools->onSize = [weak] {
    if (weak) weak->layoutChildren();
  };
  studioBtn->active = true;
  studioBtn->action = [this] { if (onViewTab) onViewTab("studio"); };
  streamerBtn->action = [this] { if (onViewTab) onViewTab("streamer"); };
  gear->action = [this] { if (onSettings) onSettings(); };
  menuBtn->action = [this] { if (onActivity) onActivity(); };
  gear->setObjectName("settings");
  menuBtn->setObjectName("activity");
  gear->waitFor([this] { return bool(onSettings); }, "Arrives with the settings drawer");
  menuBtn->waitFor([this] { return bool(onActivity); }, "Arrives with the activity list");

  QPointer<HeaderBar> self(this);
  Output::shared().onChange.push_back([self] {
    if (!self) return;
    self->refreshChips();
    self->showAirTime();
  });
  AudioEngine::shared().onStreamMuted.push_back([self] {
    if (self) self->refreshChips();
  });
  timer_->repeat(1.0, [this] {
    showAirTime();
    if (chipRow->ticks()) refreshChips();
    if (hdrTools->isVisible()) hdrTools->refresh();
  });
  showAirTime();
}

HeaderBar::~HeaderBar() = default;

QString HeaderBar::airTime(const std::vector<double>& starts, double now) {
  if (starts.empty()) return "00:00:00";
  double first = *std::min_element(starts.begin(), starts.end());
  return Chips::clockText(now - first);
}

void HeaderBar::showAirTime() {
  RelayManager& relays = Output::shared().relays();
  std::vector<double> starts;
  for (const auto& id : relays.order())
    if (auto e = relays.entry(id)) starts.push_back(e->startedAt);
  QString text = airTime(starts, Clock::shared().now());
  if (clock->text() != text) clock->setText(text);
}

void HeaderBar::refreshChips() {
  chipRow->update();
  double w = chipRow->fitWidth();
  if (w != chipsW_) {
    chipsW_ = w;
    layoutChildren();
  }
}

void HeaderBar::setShow(const std::string& name) {
  QString title = name.empty() ? "Untitled show" : QString::fromStdString(name);
  if (title != showPill->title) {
    showPill->title = title;
    showPill->update();
    showPill->placeDots();
  }
  layoutChildren();
}

void HeaderBar::setViewTab(const std::string& view) {
  studioBtn->active = view == "studio";
  streamerBtn->active = view == "streamer";
  studioBtn->update();
  streamerBtn->update();
  hdrTools->setVisible(view != "studio");
  hdrTools->refresh();
  layoutChildren();
}

void HeaderBar::layoutChildren() {
  if (!bottomLine) return;
  QRectF b = bounds();
  double W = b.width(), H = b.height(), M = H / 2;
  place(bottomLine, QRectF(0, H - 1, W, 1));
  place(logo, QRectF(16, M - 11, 22, 22));
  double bw = brand->fit().width(), bh = brand->fit().height();
  place(brand, QRectF(45, M - bh / 2, bw, bh));
  double e = ShowPill::extra(showPill->title);
  double pillW = std::min(220 - e, double(KitFont::textWidth(ShowPill::trimmed(showPill->title),
                                                              KitFont::spaced(ShowPill::font(), KitFont::kern(ShowPill::font()))))) + e;
  QRectF pill(bw + 59, M - 14, pillW, 28);
  place(showPill, pill);
  double x = pill.right() + 18;
  double sw = studioBtn->fitWidth(), rw = streamerBtn->fitWidth();
  QRectF segR(x, M - 16, sw + rw + 8, 32);
  place(seg, segR);
  seg->place(studioBtn, QRectF(3, 3, sw, 26));
  seg->place(streamerBtn, QRectF(sw + 5, 3, rw, 26));
  QRectF fus(segR.right() + 19, M - 16, FusionButton::fitWidth(), 32);
  place(fusion, fus);
  QRectF gearR(W - 41, M - 15, 30, 30);
  place(gear, gearR);
  place(menuBtn, gearR.translated(-36, 0));
  double R = gearR.left() - 36 - 6;
  if (!hdrTools->isHidden() && !hdrTools->buttons().empty()) {
    double w = HeaderTools::widthFor(hdrTools->buttons().size());
    place(hdrTools, QRectF(R - 2 - w, M - 15, w, 30));
    R = R - 2 - w - 6;
  }
  x = fus.right() + 6;
  double c = clock->fit().width(), ch = clock->fit().height();
  double B = R - 4 - (c + 18);
  place(clockL, QRectF(B, M - 10, 1, 20));
  place(clockR, QRectF(B + c + 17, M - 10, 1, 20));
  place(clock, QRectF(B + 9, M - ch / 2, c, ch));
  double available = std::max(0.0, B - 16 - x);
  double cw = std::min(available, chipRow->fitWidth() + 8);
  place(chips, QRectF(x, M - 15, cw, 30));
  chips->place(chipRow, QRectF(4, 0, std::max(0.0, cw - 8), 30));
}
