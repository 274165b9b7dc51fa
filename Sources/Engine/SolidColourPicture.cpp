#include "Engine/SolidColourPicture.h"

#include <vector>

#include "Engine/HexColor.h"
#include "Helpers/Dictionary.h"

SolidColourPicture::SolidColourPicture(int width, int height, uint8_t b, uint8_t g, uint8_t r, uint8_t a)
    : w_(width), h_(height), bgra_{b, g, r, a} {}

PicturePtr SolidColourPicture::forSource(const Source& source) {
  auto c = HexColor::rgba(Dictionary::str(source.raw, "color", "#808080"), 1);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return std::make_shared<SolidColourPicture>(1280, 720, byte(c[2]), byte(c[1]), byte(c[0]), 255);
}

TexturePtr SolidColourPicture::texture() const {
  if (!tex_) {
    tex_ = GpuTexture::make(w_, h_);
    if (tex_) {
      std::vector<uint8_t> px(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
      for (size_t i = 0; i < px.size(); i += 4) std::copy(bgra_, bgra_ + 4, px.begin() + static_cast<long>(i));
      tex_->upload(px.data());
    }
  }
  return tex_;
}

void SolidColourPicture::update(double) { ++updates; }
