#include "Kit/FieldRow.h"

#include <QLabel>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/SelectView.h"
#include "Kit/Stack.h"

FieldRow::FieldRow(const std::vector<QWidget*>& fs, double g, QWidget* parent) : KitView(parent), fields(fs), gap(g) {
  for (auto* f : fields) f->setParent(this), f->show();
}

double FieldRow::fieldWidth(QWidget* field) {
  double widest = 0;
  for (auto* kid : field->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* pill = qobject_cast<PillSelect*>(kid)) {
      widest = std::max<double>(widest, pill->boxWidth());
    } else if (auto* sx = qobject_cast<SXLabel*>(kid)) {
      widest = std::max<double>(widest, sx->fullText().isEmpty() ? 0 : KitFont::textWidth(sx->fullText(), sx->font()) + 4);
    } else if (auto* l = qobject_cast<QLabel*>(kid)) {
      widest = std::max<double>(widest, l->text().isEmpty() ? 0 : KitFont::textWidth(l->text(), l->font()) + 4);
    }
  }
  return std::max(80.0, widest);
}

std::optional<double> FieldRow::fitHeight(double) {
  double tallest = 0;
  for (auto* f : fields) tallest = std::max(tallest, childHeight(f, fieldWidth(f)));
  return tallest;
}

void FieldRow::layoutChildren() {
  double x = 0;
  for (auto* f : fields) {
    double w = std::min(std::max(width() - x, 0.0), fieldWidth(f));
    f->setGeometry(int(std::lround(x)), 0, int(std::lround(w)), int(std::lround(childHeight(f, w))));
    x += w + gap;
  }
}
