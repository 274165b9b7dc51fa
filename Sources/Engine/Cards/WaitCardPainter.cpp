#include "Engine/Cards/WaitCardPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace WaitCardPainter {
namespace {
double fontSize(int w, int h) { return std::max(10.0, std::min(0.0625 * h, w / 28.0)); }

QFont cardFont(int w, int h) {
  QFont font;
  font.setWeight(QFont::Medium);
  font.setPixelSize(std::max(1, int(std::lround(fontSize(w, h)))));
  return font;
}
}  // namespace

std::string firstSentence(const std::string& text) {
  static const QRegularExpression end("[.!?]\\s");
  QString s = QString::fromStdString(text);
  auto m = end.match(s);
  if (!m.hasMatch()) return text;
  return s.left(m.capturedStart() + 1).toStdString();
}

std::vector<QString> lines(const QString& text, int w, int h) {
  QFontMetricsF fm(cardFont(w, h));
  double limit = 0.8 * w;
  std::vector<QString> out;
  QString cur;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    QString joined = cur.isEmpty() ? word : cur + ' ' + word;
    if (cur.isEmpty() || fm.horizontalAdvance(joined) <= limit) {
      cur = joined;
    } else {
      out.push_back(cur);
      cur = word;
    }
  }
  if (!cur.isEmpty()) out.push_back(cur);
  if (out.size() >= 3) {
    out.resize(2);
    QString& second = out[1];
    while (second.size() >= 2 && fm.horizontalAdvance(second + QStringLiteral("…")) > limit) second.chop(1);
    second += QStringLiteral("…");
  }
  return out;
}

QImage paint(const std::string& text, int w, int h) {
  QImage out(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  out.fill(QColor("#12151c"));
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont font = cardFont(w, h);
  QFontMetricsF fm(font);
  double fs = fontSize(w, h);
  auto rows = lines(QString::fromStdString(text), w, h);
  double y0 = h / 2.0 - 0.65 * fs * (double(rows.size()) - 1);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#f5b83d"));
  p.drawEllipse(QPointF(w / 2.0, y0 - 1.25 * fs), 0.32 * fs, 0.32 * fs);
  p.setFont(font);
  p.setPen(QColor("#7c8599"));
  for (size_t i = 0; i < rows.size(); ++i) {
    double cy = y0 + 1.3 * fs * double(i);
    double x = w / 2.0 - fm.horizontalAdvance(rows[i]) / 2;
    p.drawText(QPointF(x, cy + (fm.ascent() - fm.descent()) / 2), rows[i]);
  }
  return out;
}

std::string key(const std::string& text, int w, int h) {
  return "wait|" + text + "|" + std::to_string(w) + "x" + std::to_string(h);
}
}  // namespace WaitCardPainter
