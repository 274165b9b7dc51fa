#include "Kit/ToastCard.h"

#include <QEvent>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/WrapText.h"

ToastCard::ToastCard(const QString& text, Toast::Kind kind, QWidget* host)
    : FlatView(Theme::menuBg(), 12, host), stay(Toast::stayFor(kind)), kind_(kind) {
  setObjectName("toast");
  setBorder(Theme::panelLine());
  setShadow([] {
    return std::optional<Theme::Shadow>(Theme::Shadow{QColor(0, 0, 0, int(std::lround(255 * (Theme::wantsLight() ? 0.16 : 0.45)))), 36, 6});
  });
  dot_ = new FlatView(Toast::dot(kind), 6, this);
  label_ = new WrapText(text, KitFont::system(13, QFont::Medium), Theme::fg(), this);
  label_->maxLines = 2;
  if (host) host->installEventFilter(this);
}

QString ToastCard::text() const { return label_->text(); }

void ToastCard::size(double hostWidth) {
  double most = std::min(hostWidth - 40, 400.0) - 50;
  double textW = std::max(1.0, std::min(double(label_->naturalWidth() + 4), most));
  double textH = std::ceil(label_->fitHeight(textW).value_or(17));
  double h = std::max(textH + 22, 40.0);
  resize(int(textW + 50), int(h));
  dot_->setGeometry(16, int((h - 8) / 2), 8, 8);
  label_->setGeometry(34, int((h - textH) / 2), int(textW), int(textH));
}

void ToastCard::anchor(std::function<void()> place) {
  place_ = std::move(place);
  place_();
  if (slide_) move(x() + int(std::lround(slide_)), y());
}

void ToastCard::appear(bool slide) {
  setOpacity(0);
  if (slide) {
    slideIn_.run(0.28, Tween::bezier(0.25, 0.8, 0.25, 1), [this](double p) {
      slide_ = 24 * (1 - p);
      if (place_) anchor(place_);
    });
  }
  fade_.run(0.22, Tween::easeOut(), [this](double p) { setOpacity(p); });
  schedule(stay);
}

void ToastCard::schedule(double seconds) {
  QPointer<ToastCard> self(this);
  timer_.once(seconds, [self] {
    if (self && !self->hovering) self->dismiss();
  });
}

void ToastCard::dismiss() {
  fade_.run(0.25, Tween::easeOut(), [this](double p) { setOpacity(1 - p); }, [this] { deleteLater(); });
}

void ToastCard::enterEvent(QEnterEvent* event) {
  hovering = true;
  timer_.stop();
  FlatView::enterEvent(event);
}

void ToastCard::leaveEvent(QEvent* event) {
  hovering = false;
  schedule(1.5);
  FlatView::leaveEvent(event);
}

void ToastCard::mousePressEvent(QMouseEvent*) {
  hide();
  deleteLater();
}

bool ToastCard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize && place_) anchor(place_);
  return FlatView::eventFilter(watched, event);
}
