#include "Studio/Monitor/EmptyCard.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/SXButton.h"
#include "Engine/Engine.h"
#include "Helpers/StudioId.h"
#include "Kit/SXLabel.h"
#include "Studio/Monitor/MonitorPanel.h"
#include "Studio/Window/StudioView.h"

namespace {
void addSource(QWidget* anchor) {
  if (MonitorPanel::onAddSource()) return MonitorPanel::onAddSource()(anchor);
  if (auto* root = StudioView::shared()) root->openPanel(std::string("sources"));
}
}  // namespace

EmptyCard::EmptyCard(QWidget* parent) : FlatView(std::nullopt, 6, parent) {
  title = new SXLabel("", this);
  title->setFont(KitFont::system(15, QFont::Bold));
  title->setInk(Token{Qt::white, Qt::white});
  title->setAlignment(Qt::AlignCenter);
  text = new QLabel(this);
  text->setTextFormat(Qt::PlainText);
  text->setFont(KitFont::system(12));
  QPalette pal = text->palette();
  pal.setColor(QPalette::WindowText, QColor(0xE6, 0xEC, 0xF8, 166));
  text->setPalette(pal);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
}

void EmptyCard::set(Kind k) {
  if (kind == k) return;
  kind = k;
  static const char* titles[] = {"Add your first source", "Make your first scene", "Nothing in Preview"};
  static const char* texts[] = {"Cameras, screens, NDI feeds and images become scenes you can switch between.",
                                "A scene is a layout of your sources. New scenes wait here in Preview until you take them live.",
                                "Click a scene below to line it up here, then Cut or Auto to take it live."};
  title->setFullText(titles[int(k)]);
  text->setText(texts[int(k)]);
  for (auto* b : buttons) b->deleteLater();
  buttons.clear();
  auto button = [&](const QString& t, SXButton::Style style, std::function<void(QWidget*)> act) {
    auto* b = new SXButton(t, "plus", style, KitFont::system(13, QFont::Medium), 8, {}, this);
    b->iconSize = 12;
    QPointer<SXButton> weak(b);
    b->action = [weak, act] {
      if (weak) act(weak);
    };
    b->show();
    buttons.push_back(b);
  };
  // A new scene is an empty scene until the new-scene dialog lands.
  auto newScene = [](QWidget*) {
    if (Engine* e = Engine::shared()) {
      std::string id = studioId();
      e->edit([&](Studio& s) { s.scenes.push_back(Scene::fromJSON({{"id", id}, {"name", "Scene " + std::to_string(s.scenes.size() + 1)}})); });
      e->setPreview(id);
    }
  };
  if (k == Kind::noSources) {
    button("Add source", SXButton::Style::primary, addSource);
  } else {
    button("New scene", SXButton::Style::primary, newScene);
    button("Add source", SXButton::Style::plain, addSource);
  }
  layoutChildren();
}

void EmptyCard::layoutChildren() {
  if (!text) return;
  double W = bounds().width(), H = bounds().height();
  double tw = std::min(W - 40, 360.0);
  QFontMetricsF m(text->font());
  double th = std::ceil(m.boundingRect(QRectF(0, 0, std::max(tw, 10.0), 1e6), Qt::TextWordWrap, text->text()).height());
  double rowW = 0;
  std::vector<double> widths;
  for (auto* b : buttons) {
    widths.push_back(std::ceil(QFontMetricsF(b->font).horizontalAdvance(b->title())) + 42);
    rowW += widths.back();
  }
  rowW += 8 * std::max<double>(0, double(buttons.size()) - 1);
  double top = (H - (26 + th + 16 + 30)) / 2;
  place(title, {20, top, W - 40, 18});
  place(text, {(W - tw) / 2, top + 26, tw, th});
  double x = (W - rowW) / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    place(buttons[i], {x, top + 26 + th + 16, widths[i], 30});
    x += widths[i] + 8;
  }
}

void EmptyCard::paint(QPainter& p) {
  QRectF b = bounds();
  double W = std::max(b.width(), 1.0), H = std::max(b.height(), 1.0);
  p.setRenderHint(QPainter::Antialiasing);
  p.setClipPath(roundedPath(b, 6));
  QRadialGradient g(b.center(), W / std::sqrt(2.0));
  g.setColorAt(0, QColor(0x12, 0x16, 0x24));
  g.setColorAt(1, QColor(0x05, 0x06, 0x0A));
  p.translate(b.center());
  p.scale(1, H / W);
  p.translate(-b.center());
  p.fillRect(QRectF(b.left(), b.center().y() - W, W, 2 * W), g);
}
