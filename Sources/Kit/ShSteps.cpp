#include "Kit/ShSteps.h"

#include <QPainter>
#include <QTextLayout>

#include "Kit/ShText.h"
#include "Kit/Theme.h"

namespace {
QFont stepFont() { return ShText::font(13, QFont::Normal, -0.13); }
}  // namespace

ShSteps::ShSteps(const QStringList& s, QWidget* parent) : KitView(parent), steps(s) {}

QStringList ShSteps::lines(const QString& step, double width) {
  QStringList out;
  QTextLayout layout(step, stepFont());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    out << step.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  if (out.isEmpty()) out << QString();
  return out;
}

std::optional<double> ShSteps::fitHeight(double width) {
  double tw = std::max(width - 18, 10.0), h = 0;
  for (const auto& s : steps) h += lh * lines(s, tw).size();
  return h;
}

void ShSteps::paint(QPainter& p) {
  QFont f = stepFont();
  QColor ink = Theme::mut().now();
  double tw = std::max(width() - 18.0, 10.0), top = 0;
  for (int i = 0; i < steps.size(); ++i) {
    QString number = QString::number(i + 1) + ".";
    double nw = ShText::width(number, f);
    ShText::line(p, number, f, ink, 16 - nw, top + lh / 2, nw);
    for (const auto& line : lines(steps[i], tw)) {
      ShText::line(p, line, f, ink, 18, top + lh / 2, tw);
      top += lh;
    }
  }
}
