#pragma once
// The add-source popover: a card over the window's content under the button that opened it,
// with a search box, the categories on the left and the matching kinds on the right. Picking a
// kind closes it and runs the kind with the anchor, so a sub-menu pops up under the same
// button. Escape and a click outside close it; a click on the anchor closes it and goes no
// further. At most one is open.
#include <QPointer>
#include <string>
#include <vector>

#include "Kit/FlatView.h"
#include "Studio/AddSource/AddSource.h"

class QLineEdit;
class QScrollArea;
class SXLabel;

class AddSourcePop : public FlatView {
  Q_OBJECT
 public:
  // Opens under `anchor` (closing an open one); none when the anchor has no window.
  static AddSourcePop* show(QWidget* anchor);
  static AddSourcePop* current();
  // The frame under an anchor for a root of that size, as the list's heights ask.
  static QRectF placement(QRectF anchor, QSizeF root, int catRows, double listHeight);

  ~AddSourcePop() override;
  void close();
  // Selects a category and draws again.
  void setCat(const std::string& id);
  // The search text as typed.
  void setSearch(const QString& text);
  // The labels of the kinds listed now, and the categories with their counts.
  std::vector<std::string> listed() const;
  std::vector<std::pair<std::string, int>> catCounts() const;
  void layoutChildren() override;

  std::vector<AddSource::Item> items;
  std::string cat = "all";
  std::string q;
  QLineEdit* field = nullptr;
  QPointer<QWidget> anchor;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  explicit AddSourcePop(QWidget* root);
  void draw();
  double listHeight() const;
  SXLabel* title_;
  KitView* searchBox_;
  FlatView* headLine_;
  FlatView* catBox_;
  FlatView* catLine_;
  QScrollArea* scroll_;
  FlatView* list_;
  std::vector<QWidget*> catRows_;
  std::vector<QWidget*> listViews_;
  bool closed_ = false;
};
