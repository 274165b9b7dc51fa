// Stacks, columns and flow rows: where each child goes.
#include <gtest/gtest.h>

#include "Kit/HoverRow.h"
#include "Kit/Row.h"
#include "Kit/Stack.h"

namespace {
QWidget* box(int w, int h, QWidget* parent = nullptr) {
  auto* v = new QWidget(parent);
  v->resize(w, h);
  return v;
}
// A view with a natural width, as controls have.
class Natural : public QWidget {
 public:
  explicit Natural(int w) : w_(w) {}
  QSize sizeHint() const override { return {w_, 20}; }

 private:
  int w_;
};
std::vector<QRect> frames(const std::vector<QWidget*>& views) {
  std::vector<QRect> out;
  for (auto* v : views) out.push_back(v->geometry());
  return out;
}
}  // namespace

TEST(Stack, PadsGapsAndSkipsHiddenItems) {
  Stack empty(6, QMarginsF(12, 10, 12, 8));
  EXPECT_EQ(*empty.fitHeight(300), 18) << "an empty stack fits to its padding";

  Stack stack(6, QMarginsF(12, 10, 12, 8));
  auto* a = box(50, 20);
  auto* hidden = box(50, 40);
  auto* c = new Row(30);
  stack.setItems({a, hidden, c});
  hidden->hide();
  hidden->setGeometry(1, 2, 3, 4);
  stack.resize(300, 200);
  stack.layoutChildren();
  EXPECT_EQ(a->geometry(), QRect(12, 10, 276, 20)) << "keeps its own height, takes the width";
  EXPECT_EQ(c->geometry(), QRect(12, 36, 276, 30)) << "one gap, the hidden item adds nothing";
  EXPECT_EQ(hidden->geometry(), QRect(1, 2, 3, 4)) << "a hidden item keeps its frame";
  EXPECT_EQ(*stack.fitHeight(300), 10 + 20 + 6 + 30 + 8);
  Row zero(44);
  EXPECT_EQ(*zero.fitHeight(0), 44) << "a row is its fixed height at any width";
}

TEST(Stack, ScrollingDocumentFillsTheVisibleHeight) {
  auto* stack = new Stack(0, QMarginsF(0, 0, 0, 0));
  stack->setItems({box(10, 40)});
  StackScroll scroll(stack);
  scroll.resize(200, 300);
  scroll.show();
  scroll.fit();
  EXPECT_EQ(scroll.document()->height(), 300);
  EXPECT_EQ(stack->geometry(), QRect(0, 0, 200, 40));
  EXPECT_EQ(scroll.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(Columns, EqualWidthsWithGaps) {
  std::vector<QWidget*> cols = {box(1, 10), box(1, 30), box(1, 20)};
  Columns columns(cols, 12);
  columns.resize(300, 50);
  columns.layoutChildren();
  EXPECT_EQ(frames(cols), (std::vector<QRect>{{0, 0, 92, 10}, {104, 0, 92, 30}, {208, 0, 92, 20}}));
  EXPECT_EQ(*columns.fitHeight(300), 30);
  cols[1]->hide();
  EXPECT_EQ(*columns.fitHeight(300), 20) << "a hidden column counts as 0 high";
  Columns none;
  EXPECT_EQ(*none.fitHeight(300), 0);
}

TEST(FlowRow, WrapsRightAlignsAfterASpacerAndBalances) {
  struct Case {
    const char* what;
    std::vector<int> widths;  // -1 is a Spacer
    int rowWidth;
    bool balanced;
    std::vector<QRect> want;
  };
  const Case cases[] = {
      {"views wider than the row go one per row, clipped", {150, 150}, 100, false, {{0, 0, 100, 20}, {0, 28, 100, 20}}},
      {"a Spacer first right-aligns all views", {-1, 40, 30}, 200, false, {{122, 0, 40, 20}, {170, 0, 30, 20}}},
      {"a Spacer last changes nothing", {40, 30, -1}, 200, false, {{0, 0, 40, 20}, {48, 0, 30, 20}}},
      {"a right group that does not fit moves to a new row", {80, 80, -1, 60}, 200, false, {{0, 0, 80, 20}, {88, 0, 80, 20}, {140, 28, 60, 20}}},
      {"balanced: five that wrap four and one lay out three and two",
       {40, 40, 40, 40, 40},
       190,
       true,
       {{0, 0, 40, 20}, {48, 0, 40, 20}, {96, 0, 40, 20}, {0, 28, 40, 20}, {48, 28, 40, 20}}},
      {"balanced on one row: the right group follows the left", {40, -1, 40}, 300, true, {{0, 0, 40, 20}, {48, 0, 40, 20}}},
  };
  for (const auto& c : cases) {
    std::vector<QWidget*> views, placed;
    for (int w : c.widths) {
      QWidget* v = w < 0 ? static_cast<QWidget*>(new Spacer) : new Natural(w);
      views.push_back(v);
      if (w >= 0) placed.push_back(v);
    }
    FlowRow row(views, 8, 20);
    row.balanced = c.balanced;
    row.resize(c.rowWidth, 100);
    row.layoutChildren();
    EXPECT_EQ(frames(placed), c.want) << c.what;
  }
}

TEST(Row, WithoutALayoutLeavesChildrenAlone) {
  Row row(30);
  auto* child = box(10, 10, &row);
  child->move(5, 6);
  row.resize(100, 30);
  row.layoutChildren();
  EXPECT_EQ(child->pos(), QPoint(5, 6));
}
