#include "Engine/Sources/PhonePointer.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "Model/AppSettings.h"

PhonePointer& PhonePointer::shared() {
  static PhonePointer* p = new PhonePointer();
  return *p;
}

void PhonePointer::set(std::optional<State> state) {
  std::lock_guard<std::mutex> g(m_);
  st_ = state;
}

std::optional<PhonePointer::State> PhonePointer::state() const {
  std::lock_guard<std::mutex> g(m_);
  return st_;
}

std::string PhonePointer::sizeId() {
  json call = AppSettings::shared().ui("call", json::object());
  std::string v;
  if (call.is_object() && call.contains("tpl") && call["tpl"].is_object()) {
    const json& tpl = call["tpl"];
    auto it = tpl.find("phone:pointerSize");
    if (it != tpl.end() && it->is_string()) v = it->get<std::string>();
  }
  return v == "medium" || v == "large" ? v : "small";
}

double PhonePointer::sizeK(const std::string& id) {
  if (id == "medium") return 0.16;
  if (id == "large") return 0.22;
  return 0.11;
}

double PhonePointer::sizeK() { return sizeK(sizeId()); }

void PhonePointer::paint(QPainter& p, double size, bool down) {
  double k = down ? 0.86 : 1;
  double r = size / 3 * 0.5 * k;
  QPointF c(size * 0.5, size * 0.5);
  QColor blue = QColor::fromRgbF(0.3, 0.55, 1.0);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // Glow from 0.6 r to the sprite's edge; nothing outside either circle.
  QRadialGradient glow(c, size * 0.5);
  QColor inner = blue, outer = blue;
  inner.setAlphaF(down ? 0.55 : 0.38);
  outer.setAlphaF(0);
  double start = std::clamp(0.6 * r / (size * 0.5), 0.0, 1.0);
  glow.setColorAt(0, Qt::transparent);
  glow.setColorAt(start, inner);
  glow.setColorAt(1, outer);
  QPainterPath ring;
  ring.addEllipse(c, size * 0.5, size * 0.5);
  ring.addEllipse(c, 0.6 * r, 0.6 * r);
  p.fillPath(ring, glow);
  QColor fill = down ? blue : QColor::fromRgbF(1, 1, 1);
  fill.setAlphaF(down ? 0.75 : 0.28);
  p.setBrush(fill);
  p.drawEllipse(c, r, r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.95), std::max(0.16 * r, 2.0)));
  double ir = r - 0.08 * r;
  p.drawEllipse(c, ir, ir);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgbF(1, 1, 1, 0.95));
  p.drawEllipse(c, 0.16 * r, 0.16 * r);
  p.restore();
}
