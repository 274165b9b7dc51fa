#include "Engine/Sources/TestSource.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>

#include "Platform/Media/HostTime.h"

namespace {
double t0() {
  static std::once_flag once;
  static double t;
  std::call_once(once, [] { t = HostTime::now(); });
  return t;
}

const QFont& monoFont() {
  static const QFont f = [] {
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(30);
    return font;
  }();
  return f;
}

const QFont& labelFont() {
  static const QFont f = [] {
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(24);
    font.setBold(true);
    return font;
  }();
  return f;
}
}  // namespace

TestSource::TestSource(Source spec) : PaintedSource(spec, 1280, 720, "test-pattern"), hue_(hueOf(spec)) {}

TestSource::~TestSource() {
  timer_.stop();
  finishPainting();
}

double TestSource::hueOf(const Source& spec) {
  auto it = spec.raw.find("hue");
  if (it != spec.raw.end()) return it->is_number() ? it->get<double>() : 0.0;
  return static_cast<double>(std::hash<std::string>{}(spec.id) % 360);
}

void TestSource::start() {
  if (timer_.active()) return;
  schedule();
}

void TestSource::stop() { timer_.stop(); }

void TestSource::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (timer_.active()) schedule();
}

void TestSource::schedule() {
  auto fire = [this] { paintQueue().async([this] { render(); }); };
  timer_.repeat(shown_ ? 1.0 / 30 : 0.5, fire);
  fire();  // the first frame now
}

QColor TestSource::hslColor(double hue, double saturation, double lightness, double alpha) {
  double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
  double s = saturation / 100, l = lightness / 100;
  double c = (1 - std::fabs(2 * l - 1)) * s;
  double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  double r, g, b;
  if (h < 1) r = c, g = x, b = 0;
  else if (h < 2) r = x, g = c, b = 0;
  else if (h < 3) r = 0, g = c, b = x;
  else if (h < 4) r = 0, g = x, b = c;
  else if (h < 5) r = x, g = 0, b = c;
  else r = c, g = 0, b = x;
  double m = l - c / 2;
  auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
  return QColor::fromRgbF(unit(r + m), unit(g + m), unit(b + m), unit(alpha));
}

std::string TestSource::clockText(double ms) {
  long long f = static_cast<long long>(ms);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld:%02lld", (f / 3600000) % 24, (f / 60000) % 60, (f / 1000) % 60,
                static_cast<long long>((f % 1000) / 33.34));
  return buf;
}

void TestSource::paint(QPainter& p, double, double) {
  double t = HostTime::now() - t0();
  QLinearGradient bg(0, 0, 1280, 720);
  bg.setSpread(QGradient::PadSpread);
  bg.setColorAt(0, hslColor(hue_, 55, 30, 1));
  bg.setColorAt(1, hslColor(hue_ + 25, 60, 18, 1));
  p.fillRect(QRectF(0, 0, 1280, 720), bg);

  QPainterPath grid;
  for (int k = 1; k <= 15; ++k) {
    grid.moveTo(80 * k + 0.5, 0);
    grid.lineTo(80 * k + 0.5, 720);
  }
  for (int k = 1; k <= 8; ++k) {
    grid.moveTo(0, 80 * k + 0.5);
    grid.lineTo(1280, 80 * k + 0.5);
  }
  p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.06), 1));
  p.drawPath(grid);

  p.setPen(Qt::NoPen);
  p.setBrush(hslColor(hue_, 60, 34, 1));
  p.drawEllipse(QRectF(520, 240, 240, 240));

  // The sweep runs clockwise from twelve o'clock, one turn a second.
  double turn = t - std::trunc(t);
  QPainterPath sweep;
  sweep.arcMoveTo(QRectF(490, 210, 300, 300), 90);
  sweep.arcTo(QRectF(490, 210, 300, 300), 90, -360 * turn);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.35), 3));
  p.drawPath(sweep);

  QString clock = QString::fromStdString(clockText(t * 1000));
  p.setFont(monoFont());
  p.setPen(QColor::fromRgbF(1, 1, 1, 0.7));
  p.drawText(QPointF(1224 - QFontMetricsF(monoFont()).horizontalAdvance(clock), 80), clock);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgbF(1, 0.2314, 0.3098));
  p.drawEllipse(QRectF(60, 60, 20, 20));

  if (!spec.name.empty()) {
    p.setFont(labelFont());
    p.setPen(QColor::fromRgbF(1, 1, 1, 0.9));
    p.drawText(QPointF(92, 79), QString::fromStdString(spec.name).toUpper());
  }
}
