#pragma once
// The rounded logo tile of a streaming platform (or a meeting service) at the head of account
// cards and in the destination editor: 30 x 30 points with a soft shadow below. YouTube,
// Facebook and Twitch have drawn marks; "zoom" shows a phone; any other platform takes the
// destination card's colour and icon.
#include <string>

#include "Kit/FlatView.h"

class PlatformMark : public FlatView {
  Q_OBJECT
 public:
  explicit PlatformMark(std::string platform, QWidget* parent = nullptr);
  const std::string platform;
  QSize sizeHint() const override { return {30, 30}; }
  // The tile colour for the platform.
  static QColor tile(const std::string& platform);

 protected:
  void paint(QPainter& p) override;
};
