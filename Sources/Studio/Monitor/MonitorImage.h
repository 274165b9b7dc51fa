#pragma once
// The monitor picture where the windowing platform has no OpenGL widgets (the offscreen
// platform of headless runs): the texture is read back and painted, twice a second at most, so
// grabs and snapshots still hold the picture.
#include <QWidget>
#include <functional>

#include "Platform/Gpu/GpuTexture.h"

class MonitorImage : public QWidget {
  Q_OBJECT
 public:
  explicit MonitorImage(std::function<TexturePtr()> source, QWidget* parent = nullptr);
  void present();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<TexturePtr()> source_;
  double lastAsk_ = -1;
};
