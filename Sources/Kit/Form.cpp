#include "Kit/Form.h"

#include <QFontMetricsF>
#include <cmath>

#include "Kit/Card.h"
#include "Kit/FormText.h"
#include "Kit/KitFont.h"
#include "Kit/Row.h"
#include "Kit/SXLabel.h"
#include "Kit/Stack.h"

namespace {
double natural(QWidget* v) {
  int w = v->sizeHint().width();
  return w > 0 ? w : v->width();
}
}  // namespace

FormBox::FormBox(const std::vector<QWidget*>& vs, double g, QMarginsF in, double minH, QWidget* parent)
    : FlatView(std::nullopt, 0, parent), views(vs), gap(g), inset(in), minHeight(minH) {
  for (auto* v : views) v->setParent(this), v->show();
}

std::vector<double> FormBox::widths(double inner) const {
  std::vector<double> out(views.size(), 0);
  double rest = inner;
  for (size_t i = 1; i < views.size(); ++i) {
    out[i] = natural(views[i]);
    rest -= out[i] + gap;
  }
  if (!views.empty()) out[0] = std::max(0.0, rest);
  return out;
}

std::optional<double> FormBox::fitHeight(double width) {
  double inner = width - inset.left() - inset.right(), tallest = 0;
  auto ws = widths(inner);
  for (size_t i = 0; i < views.size(); ++i) tallest = std::max(tallest, childHeight(views[i], ws[i]));
  return std::max(minHeight, std::ceil(tallest + inset.top() + inset.bottom()));
}

void FormBox::layoutChildren() {
  double inner = width() - inset.left() - inset.right(), x = inset.left();
  double room = height() - inset.top() - inset.bottom();
  auto ws = widths(inner);
  for (size_t i = 0; i < views.size(); ++i) {
    double h = std::min(room, childHeight(views[i], ws[i]));
    views[i]->setGeometry(wholeFrame(x, inset.top() + (room - h) / 2, ws[i], h));
    x += ws[i] + gap;
  }
}

namespace Form {

FormText* help(const QString& text, double size) { return new FormText(text, KitFont::system(size), faint(), -0.1, 1.3); }

Stack* stack(const std::vector<QWidget*>& views, double gap) {
  auto* s = new Stack(gap, QMarginsF());
  s->setItems(views);
  return s;
}

Stack* field(const QString& text, QWidget* control, const QString& helpText) {
  QFont f = KitFont::system(12, QFont::Medium);
  auto* l = label(text, f, Theme::mut());
  l->setAttrText(attr(text, f, QColor(), -0.12));
  l->setInk(Theme::mut());
  l->resize(l->width(), int(std::ceil(QFontMetricsF(f).height())));
  std::vector<QWidget*> views{l, control};
  if (!helpText.isEmpty()) views.push_back(help(helpText, 12));
  return stack(views, 5);
}

ChipView* chip(const QString& text, bool isOk, bool isBad) {
  Token bg = Theme::s3(), fg = Theme::mut();
  std::optional<Token> border = Theme::line();
  std::optional<ChipView::Glow> glow;
  auto alpha = [](const Token& t, double a) {
    Token out = t;
    out.dark.setAlphaF(float(out.dark.alphaF() * a));
    out.light.setAlphaF(float(out.light.alphaF() * a));
    return out;
  };
  if (isOk) {
    bg = alpha(ok(), 0.14), fg = Theme::ok(), border = alpha(ok(), 0.45);
    glow = ChipView::Glow{Theme::pvw(), 0.18, 5};
  } else if (isBad) {
    bg = alpha(bad(), 0.12), fg = bad(), border = alpha(bad(), 0.35);
  }
  QFont f = KitFont::system(10, QFont::Bold);
  auto* c = new ChipView(text.toUpper(), bg, fg, f, 7, 6, 0.6);
  c->border = border;
  c->glow = glow;
  c->resize(14 + KitFont::textWidth(c->text, KitFont::spaced(f, 0.6)), 20);
  return c;
}

FormBox* li(const std::vector<QWidget*>& views, double gap, const Token& fill) {
  auto* box = new FormBox(views, gap, QMarginsF(13, 10, 13, 10), 44);
  box->setFill(fill);
  box->setRadius(8);
  box->setBorder(Token{Theme::edge().dark, Theme::panelLine().light});
  return box;
}

FlatView* sec(const QString& title) {
  QFont f = KitFont::system(13, QFont::DemiBold);
  double lh = std::ceil(QFontMetricsF(f).height());
  auto* row = new Row(8 + lh + 6 + 1, [lh](Row& r) {
    auto kids = r.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (kids.size() < 2) return;
    kids[0]->setGeometry(0, 8, r.width(), int(lh));
    kids[1]->setGeometry(0, int(8 + lh + 6), r.width(), 1);
  });
  auto* l = label(title, f, Theme::fg());
  l->setAttrText(attr(title, f, QColor(), -0.13));
  l->setInk(Theme::fg());
  l->setParent(row);
  (new FlatView(Theme::edge(), 0))->setParent(row);
  row->layoutChildren();
  return row;
}

FlatView* grid2(QWidget* a, QWidget* b) { return new Columns({a, b}, 12); }

FormBox* note(const QString& text, bool warn) {
  auto* t = new FormText(text, KitFont::system(12), warn ? Theme::warn() : Theme::mut(), -0.1, 1.3);
  auto* box = new FormBox({t}, 0, QMarginsF(12, 9, 12, 9), 0);
  box->setFill(warn ? Theme::warnFill() : Theme::s1());
  box->setRadius(8);
  box->setBorder(warn ? Theme::warnLine() : Token{Theme::edge().dark, Theme::panelLine().light});
  return box;
}
}  // namespace Form
