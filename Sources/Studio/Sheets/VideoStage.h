#pragma once
// A black picture area with rounded corners that shows one picture scaled to fit inside it
// (letterboxed), clipped to its corners: the stage of the videos sheet's preview player and of
// the stinger dialog.
#include <QImage>

#include "Kit/FlatView.h"

class VideoStage : public FlatView {
  Q_OBJECT
 public:
  explicit VideoStage(QWidget* parent = nullptr);
  void setPicture(QImage picture);
  const QImage& picture() const { return picture_; }

 protected:
  void paint(QPainter& p) override;

 private:
  QImage picture_;
};
