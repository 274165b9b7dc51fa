#include "Kit/KitGallery.h"

#include <QPainter>

#include "Kit/AppSwitch.h"
#include "Kit/Card.h"
#include "Kit/CheckLine.h"
#include "Kit/DashedAddButton.h"
#include "Kit/DestCard.h"
#include "Kit/Disclosure.h"
#include "Kit/GhostButton.h"
#include "Kit/PlatformMark.h"
#include "Kit/DimmedHolder.h"
#include "Kit/EdButton.h"
#include "Kit/HoverRow.h"
#include "Kit/KeyInput.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/QelIconButton.h"
#include "Kit/QRCodeView.h"
#include "Kit/Row.h"
#include "Kit/SegView.h"
#include "Kit/Stack.h"
#include "Kit/SXButton.h"
#include "Kit/SXLabel.h"
#include "Kit/SXTextField.h"
#include "Kit/SelectView.h"
#include "Kit/SliderView.h"
#include "Kit/SmallButton.h"
#include "Kit/Tooltips.h"

namespace {
// Every icon of the table in a grid.
class IconSheet : public KitView {
 public:
  explicit IconSheet(QWidget* parent) : KitView(parent) {}
  static constexpr int kCols = 30, kCell = 41;

 protected:
  void paint(QPainter& p) override {
    int i = 0;
    for (const auto& [name, markup] : QelIcon::table()) {
      QRectF cell((i % kCols) * kCell, (i / kCols) * kCell, kCell, kCell);
      QelIcon::draw(p, name, QRectF(cell.center().x() - 10, cell.top() + 12, 20, 20), Theme::fg().now(), 1.75);
      ++i;
    }
  }
};

// The program's mark, scaled into the view.
class MarkView : public KitView {
 public:
  using KitView::KitView;

 protected:
  void paint(QPainter& p) override {
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(rect()), BrandIcon::image());
  }
};

// A hover row that shows one line of text, brighter under the pointer.
HoverRow* textRow(const QString& text) {
  auto* row = new HoverRow({}, [text](QPainter& p, const QRectF& r, bool hovered) {
    p.setFont(KitFont::system(13));
    p.setPen((hovered ? Theme::fg() : Theme::labelSoft()).now());
    p.drawText(r.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  });
  row->baseFill = Theme::s2();
  return row;
}

QString pct(double v) { return QString::number(int(std::lround(v * 100))) + "%"; }
}  // namespace

template <class T>
T* KitGallery::put(const QString& name, T* w, QRect frame) {
  w->setParent(this);
  frames_.push_back({w, frame});
  if (!name.isEmpty()) named_.push_back({name, w});
  return w;
}

QWidget* KitGallery::heading(const QString& text, QPoint at) {
  auto* l = label(text.toUpper(), KitFont::system(11, QFont::Bold), Theme::mut());
  l->setAttrText(attr(text.toUpper(), KitFont::system(11, QFont::Bold), QColor(), 0.84));
  l->setInk(Theme::mut());
  l->setObjectName("heading");
  return put(QString(), l, QRect(at, QSize(360, 16)));
}

QWidget* KitGallery::find(const QString& name) const {
  for (const auto& [n, w] : named_)
    if (n == name) return w;
  return nullptr;
}

KitGallery::KitGallery(QWidget* parent) : FlatView(Theme::bg(), 0, parent) {
  setObjectName("KitGallery");
  const QFont f13 = KitFont::system(13, QFont::Medium);
  using S = SXButton::Style;

  // Buttons: thirteen styles, then the disabled and lit states.
  heading("Buttons", {24, 16});
  const std::pair<const char*, S> styles[] = {{"plain", S::plain},   {"key", S::key},         {"autoKey", S::autoKey},
                                              {"primary", S::primary}, {"live", S::live},      {"ghost", S::ghost},
                                              {"ghostSmall", S::ghostSmall}, {"field", S::field}, {"add", S::add},
                                              {"iconSmall", S::iconSmall}, {"strip", S::strip}, {"stripOn", S::stripOn},
                                              {"custom", S::custom}};
  int i = 0;
  for (const auto& [name, style] : styles) {
    auto* b = new SXButton(QString::fromLatin1(name), style == S::add ? "plus" : QString(), style, f13, 8);
    if (style == S::stripOn) b->custom = {Theme::accTint(), Theme::acc(), std::nullopt, Theme::acc(), std::nullopt};
    if (style == S::custom) b->custom = {Theme::warnFill(), Theme::amberText(), Theme::amber(), Theme::onAmber(), Theme::warnLine()};
    put("SXButton." + QString::fromLatin1(name), b, QRect(24 + (i % 3) * 124, 40 + (i / 3) * 40, 116, 32));
    ++i;
  }
  for (auto [name, style, x] : {std::tuple{"SXButton.plain.disabled", S::plain, 148}, std::tuple{"SXButton.primary.disabled", S::primary, 272}})
    put(name, new SXButton("Disabled", "", style, f13, 8), QRect(x, 200, 116, 32))->setEnabled(false);
  auto* lit = put("SXButton.autoKey.lit", new SXButton("On air", "record", S::autoKey, f13, 8), QRect(24, 240, 116, 32));
  lit->lit = true;
  put("SXButton.icon", new SXButton("", "settings", S::plain, f13, 16), QRect(148, 240, 32, 32));
  put("SXButton.iconTitle", new SXButton("Record", "record", S::live, f13, 8), QRect(188, 240, 116, 32));

  heading("Small buttons", {24, 288});
  auto* cancel = put("SmallButton.plain", new SmallButton("Cancel"), QRect());
  auto* go = put("SmallButton.primary", new SmallButton("Go live", SmallButton::Kind::primary, "play"), QRect());
  auto* del = put("SmallButton.danger", new SmallButton("Delete", SmallButton::Kind::danger), QRect());
  auto* act = put("SmallButton.active", new SmallButton("Active", SmallButton::Kind::active), QRect());
  auto* dis = put("SmallButton.disabled", new SmallButton("Later", SmallButton::Kind::primary), QRect());
  dis->setEnabled(false);
  Tooltips::setTip(go, "Go live", "Starts every destination that is switched on");
  int x = 24;
  for (SmallButton* b : {cancel, go, del, act, dis}) {
    QSize s = b->sizeHint();
    frames_.push_back({b, QRect(x, 312, s.width(), s.height())});
    x += s.width() + 8;
  }

  heading("Editor buttons", {24, 360});
  const std::pair<const char*, EdButton::Look> looks[] = {
      {"quick", EdButton::Look::quick}, {"segOn", EdButton::Look::segOn}, {"segOff", EdButton::Look::segOff},
      {"sm", EdButton::Look::sm},       {"smPrimary", EdButton::Look::smPrimary}, {"place", EdButton::Look::place},
      {"seg2", EdButton::Look::seg2},   {"danger", EdButton::Look::danger}};
  i = 0;
  for (const auto& [name, look] : looks) {
    put("EdButton." + QString::fromLatin1(name), new EdButton(QString::fromLatin1(name), "", look), QRect(24 + (i % 4) * 92, 384 + (i / 4) * 36, 84, 28));
    ++i;
  }
  put("EdButton.plus", new EdButton("", "plus", EdButton::Look::plus), QRect(24, 460, 28, 28));

  heading("Icon buttons", {24, 504});
  put("QelIconButton.icon", new QelIconButton("", "settings"), QRect(24, 528, 38, 32));
  auto* share = put("QelIconButton.title", new QelIconButton("Share", "share"), QRect(70, 528, 84, 32));
  share->bg = [] { return Theme::s2().now(); };
  auto* qoff = put("QelIconButton.disabled", new QelIconButton("Off", "mic-off"), QRect(162, 528, 70, 32));
  qoff->setEnabled(false);
  put("BrandIcon", new MarkView, QRect(256, 524, 40, 40));
  int mx = 310;
  for (const char* key : {"youtube", "facebook", "twitch"}) {
    put(QString("PlatformMark.") + key, new PlatformMark(key), QRect(mx, 529, 30, 30));
    mx += 36;
  }

  // Column two: switches, selects, sliders, fields and labels.
  const int c2 = 440;
  heading("Switches", {c2, 16});
  auto* sw = put("AppSwitch.on", new AppSwitch("Record each guest"), QRect(c2, 40, 180, 22));
  sw->setOn(true);
  put("AppSwitch.off", new AppSwitch(), QRect(c2 + 190, 40, 34, 22));
  auto* swd = put("AppSwitch.disabled", new AppSwitch("Disabled"), QRect(c2 + 234, 40, 120, 22));
  swd->setEnabled(false);
  auto* cb = put("AppCheckBox.on", new AppCheckBox, QRect(c2, 72, 16, 18));
  cb->setChecked(true);
  put("AppCheckBox.off", new AppCheckBox, QRect(c2 + 30, 72, 16, 18));
  auto* cbd = put("AppCheckBox.disabled", new AppCheckBox, QRect(c2 + 60, 72, 16, 18));
  cbd->setChecked(true), cbd->setEnabled(false);
  put("SwitchView.on", new SwitchView(true, {}), QRect(c2 + 100, 72, 32, 18));
  put("SwitchView.off", new SwitchView(false, {}), QRect(c2 + 144, 72, 32, 18));
  auto* svd = put("SwitchView.disabled", new SwitchView(true, {}), QRect(c2 + 188, 72, 32, 18));
  svd->setEnabled(false);
  put("ToggleSwitch", new ToggleSwitch(false), QRect(c2 + 232, 70, 32, 22));

  heading("Selects", {c2, 104});
  SelectBase::Options res = {{"720", "1280 × 720"}, {"1080", "1920 × 1080"}, {"2160", "3840 × 2160"}};
  put("SelectView", new SelectView(res, "1080", {}), QRect(c2, 128, 170, 32));
  put("SXPopup", new SXPopup({{"30", "30 fps"}, {"60", "60 fps"}}, "60"), QRect(c2 + 180, 128, 170, 32));
  put("PillSelect", new PillSelect({{"a", "Program"}, {"b", "Preview"}}, "a", {}), QRect(c2, 168, 300, 34));
  auto* selOff = put("SelectView.disabled", new SelectView(res, "720", {}), QRect(c2 + 180, 168, 170, 32));
  selOff->setEnabled(false);

  heading("Sliders", {c2, 216});
  put("SliderView", new SliderView(40, 0, 100, {}), QRect(c2, 240, 170, 22));
  auto* sld = put("SliderView.disabled", new SliderView(70, 0, 100, {}), QRect(c2 + 180, 240, 170, 22));
  sld->setEnabled(false);
  put("SliderRow", new SliderRow("Volume", 0.8, 0, 1, 0.01, pct), QRect(c2, 272, 350, 30));
  put("NumBox", new NumBox("WIDTH", 1920, "px"), QRect(c2, 312, 120, 44));
  put("NumBox.second", new NumBox("OPACITY", 85.5, "%"), QRect(c2 + 130, 312, 120, 44));

  heading("Fields and labels", {c2, 372});
  auto* t = put("sxText", sxText("Sunday service", 13, 30, false), QRect(c2, 396, 170, 30));
  t->setPlaceholder("Title");
  put("InputView", new InputView("", "Stream key", false, false, {}), QRect(c2 + 180, 396, 170, 32));
  put("InputView.readOnly", new InputView("rtmp://live.example/app", "", true, true, {}), QRect(c2, 436, 170, 32));
  put("KeyInput", new KeyInput("live_1234_secret", true, "Stream key"), QRect(c2 + 180, 436, 170, 32));
  put("SXLabel", label("A label with the kit's letter spacing", KitFont::system(13), Theme::fg()), QRect(c2, 478, 350, 18));
  put("SXLabel.elided", label("A long label that does not fit is cut with an ellipsis at its end", KitFont::system(13),
                              Theme::mut()), QRect(c2, 500, 220, 18));
  put("DestCard", new DestCard({{"platform", "youtube"}, {"name", "Sunday service"}, {"url", "rtmp://a.rtmp.youtube.com/live2"}}),
      QRect(c2, 528, 350, 58));

  // Column three: cards, chips, rows and containers.
  const int c3 = 856;
  heading("Cards", {c3, 16});
  put("Card", new Card({label("Card rows sit in a stack", KitFont::system(13), Theme::fg())}), QRect(c3, 40, 400, 76));
  put("FoldCard.open", new FoldCard("Audio", true, false, nullptr, {new SliderRow("Gain", 0.5, 0, 1, 0, pct)}), QRect(c3, 124, 400, 84));
  put("FoldCard.closed", new FoldCard("Video", false, true, nullptr, {}), QRect(c3, 216, 400, 36));
  auto* live = put("ChipView.live", new ChipView("LIVE", Theme::live(), Token{Qt::white, Qt::white}, KitFont::system(11, QFont::Bold), 8, 10, 0.6),
                   QRect(c3, 268, 52, 22));
  live->glow = ChipView::Glow{Theme::live(), 0.6, 10};
  put("ChipView.plain", new ChipView("1080p60", Theme::s3(), Theme::mut(), KitFont::system(11, QFont::DemiBold), 8, 6), QRect(c3 + 64, 268, 68, 22));
  auto* bordered = put("ChipView.border", new ChipView("Preview", Theme::accTint(), Theme::acc(), KitFont::system(11, QFont::DemiBold), 8, 10),
                       QRect(c3 + 144, 268, 72, 22));
  bordered->border = Theme::acc();
  put("EmptyBox", new EmptyBox("No scenes yet"), QRect(c3, 302, 400, 56));
  put("HoverRow", textRow("A hover row"), QRect(c3, 366, 400, 32));

  heading("Rows", {c3, 412});
  std::vector<QWidget*> chips;
  for (const char* name : {"Camera", "Screen", "Picture", "Video"}) chips.push_back(new SmallButton(name, SmallButton::Kind::plain));
  chips.push_back(new Spacer);
  chips.push_back(new SmallButton("Add", SmallButton::Kind::primary, "plus"));
  put("FlowRow", new FlowRow(chips, 8, 32), QRect(c3, 436, 400, 72));
  put("Columns", new Columns({new SXButton("Left", "", S::plain, f13, 8), new SXButton("Middle", "", S::plain, f13, 8),
                              new SXButton("Right", "", S::plain, f13, 8)}, 12),
      QRect(c3, 516, 400, 32));
  auto* ghost = put("GhostButton", new GhostButton("Check again", [] {}), QRect());
  frames_.push_back({ghost, QRect(c3, 558, ghost->sizeHint().width(), 32)});
  put("Disclosure.help", new Disclosure("Use your own app", false, Disclosure::Style::help, [](bool) {}), QRect(c3 + 140, 556, 160, 18));
  put("Disclosure.adv", new Disclosure("Advanced", true, Disclosure::Style::adv, [](bool) {}), QRect(c3 + 140, 576, 160, 20));

  // Every icon.
  heading("Icons", {24, 576});
  put("Icons", new IconSheet(this), QRect(24, 600, IconSheet::kCols * IconSheet::kCell, 4 * IconSheet::kCell + 8));

  // A scrolled stack taller than its frame: the wheel scrolls it, no bar shows.
  heading("Scroll", {24, 796});
  auto* stack = new Stack(4, {});
  for (int n = 1; n <= 12; ++n) {
    auto* item = textRow(QString("Row %1").arg(n));
    item->resize(300, 28);
    stack->add(item);
  }
  put("StackScroll", new StackScroll(stack), QRect(24, 820, 300, 60));

  // The settings pages' own controls.
  heading("Settings controls", {360, 796});
  auto* seg = put("SegView", new SegView({{"auto", "Automatic"}, {"720", "720p"}, {"1080", "1080p"}}, "720", [](const QString&) {}),
                  QRect(360, 820, 240, 34));
  seg->disabled = {"1080"};
  put("CheckLine", new CheckLine(true, "Record every stream", [](bool) {}), QRect(612, 862, 220, 18));
  put("DashedAddButton", new DashedAddButton("+ Add destination", [] {}), QRect(612, 812, 200, 42));
  auto* addOff = put("DashedAddButton.disabled", new DashedAddButton("+ Add profile", [] {}), QRect(824, 812, 160, 42));
  addOff->setEnabled(false);
  put("QRCodeView", new QRCodeView("https://example.com/"), QRect(1000, 800, 72, 72));
  put("DimmedHolder", new DimmedHolder(new SwitchView(true, [](bool) {})), QRect(1090, 827, 32, 18));
}

void KitGallery::layoutChildren() {
  for (const auto& [w, frame] : frames_) w->setGeometry(frame);
}
