#pragma once
// Every control of the kit in its states and every line icon, on the window background: the
// picture the kit is judged from in both appearances (--kit-gallery).
#include <utility>
#include <vector>

#include "Kit/FlatView.h"

class KitGallery : public FlatView {
  Q_OBJECT
 public:
  explicit KitGallery(QWidget* parent = nullptr);
  // The named controls, for the printed rectangles and the pixel checks.
  const std::vector<std::pair<QString, QWidget*>>& named() const { return named_; }
  QWidget* find(const QString& name) const;
  QSize sizeHint() const override { return {1280, 940}; }
  void layoutChildren() override;

 private:
  template <class T>
  T* put(const QString& name, T* w, QRect frame);
  QWidget* heading(const QString& text, QPoint at);
  std::vector<std::pair<QString, QWidget*>> named_;
  std::vector<std::pair<QWidget*, QRect>> frames_;
};
