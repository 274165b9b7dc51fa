#include "Studio/AddSource/AddSourcePop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Studio/AddSource/PopRow.h"

namespace {
QPointer<AddSourcePop>& currentPop() {
  static QPointer<AddSourcePop> pop;
  return pop;
}

const Token& popFill() {
  static const Token t{QColor(28, 31, 38), QColor(Qt::white)};
  return t;
}
const Token& popBorder() {
  static const Token t{QColor(255, 255, 255, 31), QColor(0, 0, 0, 26)};
  return t;
}
const Token& catFill() {
  static const Token t{QColor(255, 255, 255, 5), QColor(0, 0, 0, 5)};
  return t;
}
std::optional<Theme::Shadow> popShadow() {
  if (Theme::isLight()) return Theme::Shadow{QColor(0, 0, 0, 20), 4, 2};
  return Theme::Shadow{QColor(0, 0, 0, 153), 30, 24};
}

// The search box: a rounded field with a focus ring while it is being typed in.
class SearchBox : public KitView {
 public:
  explicit SearchBox(QWidget* parent) : KitView(parent) {
    field = new QLineEdit(this);
    field->setFrame(false);
    field->setPlaceholderText("Search");
    field->setStyleSheet("QLineEdit { background: transparent; border: none; }");
    field->installEventFilter(this);
  }
  QLineEdit* field;
  void layoutChildren() override {
    field->setFont(KitFont::system(13 * zoom()));
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, Theme::fg().in(Theme::isLight(this)));
    pal.setColor(QPalette::PlaceholderText, Theme::faint().in(Theme::isLight(this)));
    field->setPalette(pal);
    double h = std::ceil(field->sizeHint().height() / zoom());
    place(field, {10, (bounds().height() - h) / 2, bounds().width() - 20, h});
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) update();
    return false;
  }
  void paint(QPainter& p) override {
    QRectF b = bounds();
    p.setRenderHint(QPainter::Antialiasing);
    if (field->hasFocus()) {
      p.setPen(QPen(Theme::focusRing().now(), 3));
      p.drawPath(roundedPath(b.adjusted(-1.5, -1.5, 1.5, 1.5), 16));
    }
    p.fillPath(roundedPath(b, 12), Theme::field().now());
    p.setPen(QPen(Theme::fieldLine().now(), 1));
    p.drawPath(roundedPath(b.adjusted(0.5, 0.5, -0.5, -0.5), 12));
  }
};

// The window's content that the popover lies over: the outermost kit view above the anchor,
// else the anchor's window.
QWidget* rootOf(QWidget* anchor) {
  QWidget* root = nullptr;
  for (QWidget* w = anchor->parentWidget(); w; w = w->parentWidget()) {
    if (qobject_cast<KitView*>(w)) root = w;
    if (w->isWindow()) break;
  }
  return root ? root : anchor->window();
}

double zoomOf(QWidget* w) {
  auto* k = qobject_cast<KitView*>(w);
  return k ? k->zoom() : 1.0;
}
}  // namespace

AddSourcePop* AddSourcePop::current() { return currentPop().data(); }

AddSourcePop::AddSourcePop(QWidget* root) : FlatView(popFill(), 16, root) {
  setObjectName("AddSourcePop");
  setBorder(popBorder(), 1);
  setShadow(popShadow);
  title_ = new SXLabel("Add a source", this);
  title_->setFont(KitFont::system(15, QFont::Bold));
  title_->setInk(Theme::fg());
  auto* box = new SearchBox(this);
  searchBox_ = box;
  field = box->field;
  headLine_ = new FlatView(Theme::edge(), 0, this);
  catBox_ = new FlatView(catFill(), 0, this);
  catLine_ = new FlatView(Theme::edge(), 0, this);
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // No style sheet: one on the scroll area would style every row under it, at a cost per row.
  scroll_->viewport()->setAutoFillBackground(false);
  list_ = new FlatView(std::nullopt, 0);
  scroll_->setWidget(list_);
  list_->setAutoFillBackground(false);  // setWidget turns it on
  connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { setSearch(text); });
  qApp->installEventFilter(this);
}

AddSourcePop::~AddSourcePop() {
  if (qApp) qApp->removeEventFilter(this);
}

AddSourcePop* AddSourcePop::show(QWidget* anchor) {
  if (auto* open = current()) open->close();
  if (!anchor || !anchor->window()) return nullptr;
  QWidget* root = rootOf(anchor);
  auto* pop = new AddSourcePop(root);
  pop->items = AddSource::items();
  pop->anchor = anchor;
  pop->draw();
  double z = zoomOf(root);
  QRect a(anchor->mapTo(root, QPoint(0, 0)), anchor->size());
  QRectF inPoints(a.x() / z, a.y() / z, a.width() / z, a.height() / z);
  QSizeF rootSize(root->width() / z, root->height() / z);
  QRectF frame = placement(inPoints, rootSize, int(pop->catRows_.size()), pop->listHeight());
  pop->setGeometry(int(std::lround(frame.x() * z)), int(std::lround(frame.y() * z)), int(std::lround(frame.width() * z)),
                   int(std::lround(frame.height() * z)));
  pop->QWidget::show();
  pop->raise();
  currentPop() = pop;
  pop->field->setFocus();
  return pop;
}

QRectF AddSourcePop::placement(QRectF a, QSizeF root, int catRows, double listH) {
  double top = std::min(root.height() - 260, a.bottom() + 8);
  double width = std::min(root.width() - 24, 560.0);
  double catH = 38.0 * catRows - 2 + 16;
  double height = std::min(root.height() - top - 16, std::max(catH, listH) + 57);
  double x = std::max(12.0, std::min(a.right() - width, root.width() - width - 12));
  return {x, top, width, height};
}

double AddSourcePop::listHeight() const {
  if (listViews_.empty()) return 20;
  double h = 8;
  for (auto* v : listViews_) h += qobject_cast<SXLabel*>(v) ? 28 : 38;
  return h + 12;
}

void AddSourcePop::close() {
  if (closed_) return;
  closed_ = true;
  qApp->removeEventFilter(this);
  hide();
  deleteLater();
  if (currentPop() == this) currentPop() = nullptr;
}

void AddSourcePop::setCat(const std::string& id) {
  cat = id;
  draw();
}

void AddSourcePop::setSearch(const QString& text) {
  q = text.trimmed().toLower().toStdString();
  draw();
}

std::vector<std::string> AddSourcePop::listed() const {
  std::vector<std::string> out;
  for (const auto& item : items) {
    std::string hay = QString::fromStdString(item.label + " " + item.hint).toLower().toStdString();
    if (!q.empty() && hay.find(q) == std::string::npos) continue;
    if (cat != "all" && item.cat != cat) continue;
    out.push_back(item.label);
  }
  return out;
}

std::vector<std::pair<std::string, int>> AddSourcePop::catCounts() const {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& c : AddSource::cats()) {
    int n = c.id == "all" ? int(items.size())
                          : int(std::count_if(items.begin(), items.end(), [&](const AddSource::Item& i) { return i.cat == c.id; }));
    if (c.id == "all" || n > 0) out.push_back({c.id, n});
  }
  return out;
}

void AddSourcePop::draw() {
  for (auto* v : catRows_) v->deleteLater();
  for (auto* v : listViews_) v->deleteLater();
  catRows_.clear();
  listViews_.clear();
  QPointer<AddSourcePop> self(this);
  for (const auto& [id, n] : catCounts()) {
    auto c = std::find_if(AddSource::cats().begin(), AddSource::cats().end(), [&](const AddSource::Cat& k) { return k.id == id; });
    auto* row = new PopRow(QString::fromStdString(c->label), QString::fromStdString(c->icon), "", n, id == cat, true, catBox_);
    std::string catId = id;
    row->action = [self, catId] {
      if (self) self->setCat(catId);
    };
    row->show();
    catRows_.push_back(row);
  }
  std::vector<std::string> labels = listed();
  if (labels.empty()) {
    auto* none = new PopNone(list_);
    none->show();
    listViews_.push_back(none);
  } else {
    auto* head = new SXLabel("NEW SOURCE", list_);
    head->setFont(KitFont::spaced(KitFont::system(10, QFont::Bold), 0.9));
    head->setInk(Theme::faint());
    head->show();
    listViews_.push_back(head);
    for (const auto& item : items) {
      if (std::find(labels.begin(), labels.end(), item.label) == labels.end()) continue;
      auto* row = new PopRow(QString::fromStdString(item.label), QString::fromStdString(item.icon), QString::fromStdString(item.hint),
                             std::nullopt, false, false, list_);
      AddSource::Run run = item.run;
      row->action = [self, run] {
        if (!self) return;
        QWidget* at = self->anchor ? self->anchor.data() : self->parentWidget();
        self->close();
        if (run) run(at);
      };
      row->setObjectName(QString::fromStdString(item.label));
      if (!item.waiting.empty()) row->waitFor([] { return false; }, QString::fromStdString(item.waiting));
      row->show();
      listViews_.push_back(row);
    }
  }
  layoutChildren();
}

void AddSourcePop::layoutChildren() {
  if (!title_) return;
  QRectF b = bounds();
  double W = b.width(), H = b.height(), z = std::max(0.01, zoom());
  double w = KitFont::textWidth("Add a source", KitFont::system(15, QFont::Bold));
  double th = title_->sizeHint().height() / z;
  place(title_, {12, 12 + (32 - th) / 2, w + 4, th});
  place(searchBox_, {w + 26, 12, W - 14 - (w + 26), 32});
  place(headLine_, {0, 56, W, 1});
  place(catBox_, {0, 57, 168, H - 57});
  place(catLine_, {167, 57, 1, H - 57});
  for (size_t i = 0; i < catRows_.size(); ++i) catBox_->place(catRows_[i], {9, 8 + 38.0 * double(i), 157, 36});
  place(scroll_, {168, 57, W - 168, H - 57});
  double L = W - 168, y = 8;
  for (auto* v : listViews_) {
    if (qobject_cast<SXLabel*>(v)) {
      list_->place(v, {16, y + 10, L - 32, 12});
      y += 28;
    } else if (qobject_cast<PopNone*>(v)) {
      list_->place(v, {10, y, L - 20, 64});
      y += 64;
    } else {
      list_->place(v, {10, y, L - 20, 36});
      y += 38;
    }
  }
  list_->resize(int(std::lround(L * z)), int(std::lround(std::max(H - 57, y + 10) * z)));
}

void AddSourcePop::mousePressEvent(QMouseEvent* event) { event->accept(); }

bool AddSourcePop::eventFilter(QObject* watched, QEvent* event) {
  if (closed_ || !parentWidget()) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != window()) return false;
  auto* me = static_cast<QMouseEvent*>(event);
  QPoint g = me->globalPosition().toPoint();
  if (rect().contains(mapFromGlobal(g))) return false;
  bool onAnchor = anchor && anchor->rect().contains(anchor->mapFromGlobal(g));
  close();
  return onAnchor;
}
