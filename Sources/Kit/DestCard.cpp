#include "Kit/DestCard.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/Theme.h"

using json = nlohmann::json;

namespace {
std::string recordText(const json& d, const char* key) {
  auto it = d.find(key);
  return it != d.end() && it->is_string() ? it->get<std::string>() : std::string();
}
// A missing or non-Boolean value counts as the default.
bool recordFlag(const json& d, const char* key, bool def) {
  auto it = d.find(key);
  return it != d.end() && it->is_boolean() ? it->get<bool>() : def;
}
bool autoBroadcast(const json& d) {
  auto api = d.find("api");
  return api != d.end() && api->is_object() && recordFlag(*api, "enabled", false);
}
bool recordOff(const json& d) { return !recordFlag(d, "enabled", true); }
bool recordReady(const json& d) { return !recordText(d, "url").empty() || autoBroadcast(d); }

// One line of text at x, vertically centred on cy, no wider than maxWidth, cut at its end.
void drawLine(QPainter& p, const QString& s, const QFont& f, const QColor& c, double x, double cy, double maxWidth) {
  QFontMetricsF fm(f);
  double w = std::max(0.0, std::min(maxWidth, fm.horizontalAdvance(s)));
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRectF(x, cy - fm.height() / 2, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
             fm.elidedText(s, Qt::ElideRight, w));
}
}  // namespace

DestCard::DestCard(json record, QWidget* parent) : FlatView(Theme::s2(), 16, parent), d(std::move(record)) {}

DestCard::Platform DestCard::platform(const std::string& id) {
  if (id == "youtube") return {"YouTube", Theme::youtubeRed().now(), "play.rectangle.fill"};
  if (id == "facebook") return {"Facebook", QColor(0x18, 0x77, 0xF2), "f.cursive"};
  if (id == "twitch") return {"Twitch", QColor(0x91, 0x46, 0xFF), "bubble.left.fill"};
  if (id == "tiktok") return {"TikTok", QColor(0x25, 0x26, 0x2B), "music.note"};
  if (id == "linkedin") return {"LinkedIn", QColor(0x0A, 0x66, 0xC2), "person.fill"};
  if (id == "x" || id == "twitter") return {"X", QColor(0x25, 0x26, 0x2B), "xmark"};
  if (id == "kick") return {"Kick", QColor(0x53, 0xFC, 0x18), "k.circle"};
  return {"Custom RTMP", QColor(0x3A, 0x3F, 0x4A), "dot.radiowaves.left.and.right"};
}

QString DestCard::title() const {
  std::string name = recordText(d, "name");
  return name.empty() ? platform(recordText(d, "platform")).label : QString::fromStdString(name);
}

QString DestCard::statusLine() const {
  QString kind;
  if (autoBroadcast(d)) {
    kind = "Auto broadcast";
  } else {
    const json& enc = d.contains("encode") && d["encode"].is_object() ? d["encode"] : json::object();
    if (recordText(enc, "mode") == "transcode") {
      double h = enc.contains("height") && enc["height"].is_number() ? enc["height"].get<double>() : 720;
      if (!std::isfinite(h)) h = 720;
      kind = QString("Re-encode %1p").arg(qlonglong(std::trunc(h)));
    } else {
      kind = "Pass-through";
    }
  }
  QString status = recordOff(d) ? "Off" : recordReady(d) ? "Ready" : "Needs setup";
  return status + " · " + kind;
}

DestCard::Dot DestCard::dot() const {
  if (recordOff(d)) return Dot::faint;
  return recordReady(d) ? Dot::mut : Dot::amber;
}

void DestCard::paint(QPainter& p) {
  FlatView::paint(p);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF b = bounds();
  const double W = b.width(), H = b.height();
  Platform pf = platform(recordText(d, "platform"));
  QRectF square(12, (H - 34) / 2, 34, 34);
  p.fillPath(roundedPath(square, 12), pf.colour);
  QelIcon::drawSymbol(p, pf.icon, square.center(), 15, Qt::white, 2.2);

  QFont f13 = KitFont::spaced(KitFont::system(13, QFont::DemiBold), -0.1);
  f13.setStyleStrategy(QFont::NoSubpixelAntialias);
  drawLine(p, title(), f13, Theme::fg().now(), 56, 20, W - 70);

  QColor dotColour = dot() == Dot::faint ? Theme::faint().now() : dot() == Dot::mut ? Theme::mut().now() : Theme::amber().now();
  p.setPen(Qt::NoPen);
  p.setBrush(dotColour);
  p.drawEllipse(QRectF(56, 35, 6, 6));
  QFont f12 = KitFont::spaced(KitFont::system(12), -0.1);
  f12.setStyleStrategy(QFont::NoSubpixelAntialias);
  drawLine(p, statusLine(), f12, Theme::mut().now(), 67, 38, W - 80);
}
