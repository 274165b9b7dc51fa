#include "Kit/Toast.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>

namespace {
const char* kCard = "toast";

QColor dotColour(Toast::Kind kind) {
  switch (kind) {
    case Toast::Kind::ok: return QColor(52, 199, 89);
    case Toast::Kind::warn:
    case Toast::Kind::error: return QColor(255, 176, 32);  // errors share the warning amber; red is kept for on-air
    default: return QColor(10, 132, 255);
  }
}
}  // namespace

Toast::Kind Toast::kindNamed(const std::string& name) {
  if (name == "info") return Kind::info;
  if (name == "ok") return Kind::ok;
  if (name == "warn") return Kind::warn;
  if (name == "error") return Kind::error;
  return Kind::guess;
}

Toast::Kind Toast::resolve(Kind kind, const std::string& text) {
  if (kind != Kind::guess) return kind;
  static const QRegularExpression warn("can.t|could not|couldn.t|failed|error|no |not |first|lost|missing");
  static const QRegularExpression ok("saved|copied|ready|done|added|connected|matched");
  QString lower = QString::fromStdString(text).toLower();
  if (warn.match(lower).hasMatch()) return Kind::warn;
  if (ok.match(lower).hasMatch()) return Kind::ok;
  return Kind::info;
}

QWidget* Toast::defaultHost() {
  if (!qApp) return nullptr;
  QWidget* widest = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
    if (qobject_cast<QMainWindow*>(w)) return w;
    if (!widest || w->width() > widest->width()) widest = w;
  }
  return widest;
}

Toast* Toast::show(const std::string& text, Kind kind, QWidget* host) {
  if (!Dispatch::onMain()) {
    QPointer<QWidget> kept(host);
    bool hosted = host != nullptr;
    Dispatch::main([text, kind, kept, hosted] {
      if (!hosted || kept) show(text, kind, kept.data());
    });
    return nullptr;
  }
  if (!host) host = defaultHost();
  if (auto* main = qobject_cast<QMainWindow*>(host); main && main->centralWidget()) host = main->centralWidget();
  if (!host) return nullptr;
  for (QObject* child : host->children())  // the new toast replaces the shown one at once
    if (child->objectName() == kCard) delete child;
  auto* card = new Toast(QString::fromStdString(text), resolve(kind, text), host);
  card->place();
  card->QWidget::show();
  card->raise();
  card->schedule(card->stay_);
  return card;
}

Toast::Toast(const QString& text, Kind kind, QWidget* host) : QFrame(host), kind_(kind), stay_(stayFor(kind)) {
  setObjectName(kCard);
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet("#toast { background: palette(window); border: 1px solid palette(mid); border-radius: 12px; }");
  auto* dot = new QWidget(this);
  dot->setFixedSize(8, 8);
  dot->setStyleSheet(QString("background: %1; border-radius: 4px;").arg(dotColour(kind).name()));
  auto* label = new QLabel(this);
  label->setObjectName("toastText");
  label->setTextFormat(Qt::PlainText);  // outside text never renders as markup
  label->setWordWrap(true);
  label->setText(text);
  QFont f = label->font();
  f.setPointSizeF(10);
  f.setWeight(QFont::Medium);
  label->setFont(f);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 11, 16, 11);
  row->setSpacing(10);
  row->addWidget(dot, 0, Qt::AlignVCenter);
  row->addWidget(label, 1);
}

QString Toast::text() const {
  auto* label = findChild<QLabel*>("toastText");
  return label ? label->text() : QString();
}

// Top right of the host, clear of the window's top bar; it stays there when the host resizes.
void Toast::place() {
  auto* host = parentWidget();
  int maxWidth = std::max(120, std::min(host->width() - 40, 400));
  setMaximumWidth(maxWidth);
  adjustSize();
  QSize s = sizeHint().boundedTo(QSize(maxWidth, 200));
  resize(s);
  move(std::max(0, host->width() - s.width() - 16), std::min(120, std::max(0, host->height() - s.height())));
}

void Toast::schedule(double seconds) {
  QPointer<Toast> self(this);
  timer_.once(seconds, [self] {
    if (self && !self->underMouse()) self->deleteLater();
  });
}

void Toast::enterEvent(QEnterEvent* event) {
  timer_.stop();
  QFrame::enterEvent(event);
}

void Toast::leaveEvent(QEvent* event) {
  schedule(1.5);
  QFrame::leaveEvent(event);
}

void Toast::mousePressEvent(QMouseEvent*) { deleteLater(); }
