#pragma once
// A picture of one flat colour: the least picture a source can have. "test" sources show it
// until the painted test pattern is registered, and tests build scenes from it.
#include "Engine/Picture.h"
#include "Model/Source.h"

class SolidColourPicture : public Picture {
 public:
  // BGRA bytes, premultiplied.
  SolidColourPicture(int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255);
  // The colour of the source's "color" text (grey when absent) at 1280 x 720.
  static PicturePtr forSource(const Source& source);
  TexturePtr texture() const override;
  void update(double hostTime) override;

  int updates = 0;
  int parks = 0;
  void park() override { ++parks; }

 private:
  int w_, h_;
  uint8_t bgra_[4];
  mutable TexturePtr tex_;
};
