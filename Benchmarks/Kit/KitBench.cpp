// Lays out and paints a 1440×900 panel of about 200 kit controls, and the same panel made of Qt's
// stock widgets in QLayouts, in one run. The figures to read: the kit's median CPU time as a
// ratio to the stock panel's, and as a share of a 60 Hz frame (16.7 ms), printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cstdio>

#include "Medians.h"

#include "Kit/AppSwitch.h"
#include "Kit/Card.h"
#include "Kit/KitFont.h"
#include "Kit/QelIconButton.h"
#include "Kit/Row.h"
#include "Kit/SXButton.h"
#include "Kit/SXLabel.h"
#include "Kit/SXTextField.h"
#include "Kit/SelectView.h"
#include "Kit/SliderView.h"
#include "Kit/SmallButton.h"
#include "Kit/Stack.h"

namespace {
constexpr int kW = 1440, kH = 900, kCards = 8, kRowsPerCard = 5;

// 8 cards of 5 rows, each row a label, a switch, a select, a slider and a button (200 controls,
// plus their cards and rows).
QWidget* kitPanel() {
  auto* panel = new FlatView(Theme::bg());
  std::vector<QWidget*> cards;
  for (int c = 0; c < kCards; ++c) {
    std::vector<QWidget*> rows;
    for (int r = 0; r < kRowsPerCard; ++r) {
      auto* row = new Row(32);
      auto* name = label("Setting", KitFont::system(13), Theme::fg());
      auto* sw = new SwitchView(r % 2 == 0, {});
      auto* sel = new SelectView({{"a", "First"}, {"b", "Second"}}, "a", {});
      auto* slider = new SliderView(40, 0, 100, {});
      auto* button = new SmallButton("Apply", SmallButton::Kind::plain);
      for (QWidget* w : std::initializer_list<QWidget*>{name, sw, sel, slider, button}) w->setParent(row);
      row->layout = [=](Row& self) {
        int w = self.width(), x = 0;
        name->setGeometry(0, 6, 90, 20), x = 100;
        sw->setGeometry(x, 7, 32, 18), x += 44;
        int rest = w - x - 90;
        sel->setGeometry(x, 0, rest / 2 - 6, 32), x += rest / 2;
        slider->setGeometry(x, 5, rest / 2 - 6, 22);
        button->setGeometry(w - 84, 0, 84, 32);
      };
      rows.push_back(row);
    }
    cards.push_back(new Card(rows));
  }
  auto* left = new Stack(12, QMarginsF(16, 16, 8, 16));
  auto* right = new Stack(12, QMarginsF(8, 16, 16, 16));
  left->setItems({cards.begin(), cards.begin() + kCards / 2});
  right->setItems({cards.begin() + kCards / 2, cards.end()});
  auto* cols = new Columns({left, right}, 0, panel);
  panel->setProperty("cols", QVariant::fromValue<QObject*>(cols));
  return panel;
}

void layoutKit(QWidget* panel) {
  auto* cols = qobject_cast<Columns*>(panel->property("cols").value<QObject*>());
  cols->setGeometry(0, 0, panel->width(), panel->height());
  cols->layoutChildren();
  for (auto* k : panel->findChildren<KitView*>()) k->relayout();
}

QWidget* stockPanel() {
  auto* panel = new QWidget;
  auto* grid = new QGridLayout(panel);
  for (int c = 0; c < kCards; ++c) {
    auto* card = new QWidget;
    auto* v = new QVBoxLayout(card);
    for (int r = 0; r < kRowsPerCard; ++r) {
      auto* h = new QHBoxLayout;
      h->addWidget(new QLabel("Setting"));
      auto* check = new QCheckBox;
      check->setChecked(r % 2 == 0);
      h->addWidget(check);
      auto* combo = new QComboBox;
      combo->addItems({"First", "Second"});
      h->addWidget(combo, 1);
      auto* slider = new QSlider(Qt::Horizontal);
      slider->setValue(40);
      h->addWidget(slider, 1);
      h->addWidget(new QPushButton("Apply"));
      v->addLayout(h);
    }
    grid->addWidget(card, c % (kCards / 2), c / (kCards / 2));
  }
  return panel;
}

void layoutStock(QWidget* panel) {
  panel->layout()->invalidate();
  panel->layout()->activate();
}

template <class Make, class Layout>
void layoutBench(benchmark::State& state, Make make, Layout layout) {
  std::unique_ptr<QWidget> panel(make());
  panel->resize(kW, kH);
  bool wide = false;
  for (auto _ : state) {
    // Alternate two widths so every pass really places every child.
    panel->resize(wide ? kW : kW - 40, kH);
    wide = !wide;
    layout(panel.get());
  }
}

template <class Make, class Layout>
void paintBench(benchmark::State& state, Make make, Layout layout) {
  std::unique_ptr<QWidget> panel(make());
  panel->resize(kW, kH);
  layout(panel.get());
  QImage target(kW, kH, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::black);
    panel->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}

void BM_KitLayout(benchmark::State& s) { layoutBench(s, kitPanel, layoutKit); }
void BM_StockLayout(benchmark::State& s) { layoutBench(s, stockPanel, layoutStock); }
void BM_KitPaint(benchmark::State& s) { paintBench(s, kitPanel, layoutKit); }
void BM_StockPaint(benchmark::State& s) { paintBench(s, stockPanel, layoutStock); }
BENCHMARK(BM_KitLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StockLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KitPaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StockPaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Medians reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double frame = 1000.0 / 60;
  for (const char* what : {"Layout", "Paint"}) {
    double kit = reporter.cpuMs[std::string("BM_Kit") + what], stock = reporter.cpuMs[std::string("BM_Stock") + what];
    if (kit > 0 && stock > 0)
      std::printf("kit %s: %.3f ms median CPU, %.2fx the stock panel (%.3f ms), %.1f%% of a 60 Hz frame\n", what, kit, kit / stock, stock,
                  100 * kit / frame);
  }
  benchmark::Shutdown();
  return 0;
}
