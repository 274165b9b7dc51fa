#pragma once
// The live thumbnail of one source in its row. Rows make it through `make`, so the window's
// shared thumbnail view can take its place by setting `maker`; until then this stand-in reads
// the source's picture back from the engine at most once a second while its row is visible.
#include <QImage>
#include <functional>
#include <string>

#include "Kit/FlatView.h"

class SourceThumb : public FlatView {
  Q_OBJECT
 public:
  using Maker = std::function<QWidget*(const std::string& sourceId, double radius, QWidget* parent)>;
  static Maker& maker();
  static QWidget* make(const std::string& sourceId, double radius, QWidget* parent);

  SourceThumb(std::string sourceId, double radius, QWidget* parent = nullptr);
  // Takes a new picture when the last one is a second old (the row ticker calls it).
  void refresh();
  const QImage& image() const { return image_; }

 protected:
  void paint(QPainter& p) override;

 private:
  std::string id_;
  QImage image_;
  double takenAt_ = -1e9;
};
