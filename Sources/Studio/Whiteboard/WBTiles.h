#pragma once
// The whiteboard side list's drawn rows: the background tiles laid out in a grid of five, and
// one row per board with its name, page count and a delete button (identifier "del").
#include <QString>
#include <functional>

#include "Kit/HoverRow.h"

// Views in cells of five columns, 8 apart, rows 62 high.
class WBGridRow : public KitView {
 public:
  using KitView::KitView;
  static constexpr int cols = 5;
  static constexpr double gap = 8, rowH = 62;
  void layoutChildren() override;
};

namespace WBTiles {
// A background choice: its preview painted at 44 x 26 and its label.
HoverRow* background(const std::string& kind, const QString& label, bool selected, std::function<void()> pick);
// A board: pencil tile, name, "n page(s)"; the delete button goes in as a child.
HoverRow* board(const QString& name, int pages, bool current, std::function<void()> pick);
}  // namespace WBTiles
