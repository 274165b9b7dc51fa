#include "Platform/Vision/SelfieSegmenter.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {
bool fits(const TfliteGraph& g) {
  auto in = g.inputShape(), out = g.outputShape();
  return in.n == 1 && in.c == 3 && out.n == 1 && out.c == 1 && out.h == in.h && out.w == in.w;
}

std::unique_ptr<TfliteGraph> graphAt(const std::string& path, std::string* error) {
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    *error = path + " is missing";
    return nullptr;
  }
  std::string why;
  auto model = TfliteModel::load(path, &why);
  auto graph = model ? TfliteGraph::make(*model, &why) : nullptr;
  if (!graph) *error = path + ": " + why;
  return graph;
}
}  // namespace

std::shared_ptr<SelfieSegmenter> SelfieSegmenter::open(const std::string& folder, std::string* error) {
  std::string squareWhy, wideWhy;
  auto square = graphAt(folder + "/" + kSquareFile, &squareWhy);
  auto wide = graphAt(folder + "/" + kWideFile, &wideWhy);
  std::string why;
  auto seg = make(std::move(square), std::move(wide), &why);
  if (error) {
    std::string all;
    for (const auto& w : {squareWhy, wideWhy, why})
      if (!w.empty()) all += (all.empty() ? "" : "; ") + w;
    *error = all;
  }
  return seg;
}

std::shared_ptr<SelfieSegmenter> SelfieSegmenter::make(std::unique_ptr<TfliteGraph> square,
                                                       std::unique_ptr<TfliteGraph> wide, std::string* error) {
  for (auto* g : {&square, &wide})
    if (*g && !fits(**g)) {
      if (error) *error = "a model's input is not an RGB picture or its output not a mask of the same size";
      g->reset();
    }
  if (!square && !wide) return nullptr;
  std::shared_ptr<SelfieSegmenter> s(new SelfieSegmenter());
  s->square_ = std::move(square), s->wide_ = std::move(wide);
  return s;
}

bool SelfieSegmenter::usesWide(int width, int height) const {
  // Wider than 4:3 (halfway between square and 16:9, in ratio) goes through the wide network.
  if (!wide_) return false;
  return !square_ || int64_t(width) * 3 > int64_t(height) * 4;
}

void SelfieSegmenter::fill(TfliteGraph& g, const SegmentPicture& pic) {
  auto shape = g.inputShape();
  float* in = g.input();
  // Bilinear with pixel centres, the picture stretched over the whole input.
  xs_.resize(size_t(shape.w));
  fx_.resize(size_t(shape.w));
  for (int x = 0; x < shape.w; ++x) {
    float sx = std::clamp((x + 0.5f) * pic.width / shape.w - 0.5f, 0.0f, float(pic.width - 1));
    xs_[size_t(x)] = std::min(int(sx), pic.width - 1);
    fx_[size_t(x)] = sx - float(xs_[size_t(x)]);
  }
  for (int y = 0; y < shape.h; ++y) {
    float sy = std::clamp((y + 0.5f) * pic.height / shape.h - 0.5f, 0.0f, float(pic.height - 1));
    int y0 = std::min(int(sy), pic.height - 1), y1 = std::min(y0 + 1, pic.height - 1);
    float fy = sy - float(y0);
    const uint8_t* r0 = pic.rgba + size_t(y0) * size_t(pic.bytesPerRow);
    const uint8_t* r1 = pic.rgba + size_t(y1) * size_t(pic.bytesPerRow);
    float* o = in + size_t(y) * size_t(shape.w) * 3;
    for (int x = 0; x < shape.w; ++x) {
      int x0 = xs_[size_t(x)], x1 = std::min(x0 + 1, pic.width - 1);
      float fx = fx_[size_t(x)];
      for (int c = 0; c < 3; ++c) {
        float top = r0[4 * x0 + c] + (r0[4 * x1 + c] - r0[4 * x0 + c]) * fx;
        float bottom = r1[4 * x0 + c] + (r1[4 * x1 + c] - r1[4 * x0 + c]) * fx;
        o[3 * x + c] = (top + (bottom - top) * fy) * (1.0f / 255);
      }
    }
  }
}

std::optional<SegmentMask> SelfieSegmenter::segment(const SegmentPicture& pic) {
  if (!pic.rgba || pic.width < 1 || pic.height < 1 || pic.bytesPerRow / 4 < pic.width) return std::nullopt;
  std::lock_guard lock(gate_);
  TfliteGraph& g = usesWide(pic.width, pic.height) ? *wide_ : *square_;
  fill(g, pic);
  g.run();
  auto shape = g.outputShape();
  SegmentMask m;
  m.width = shape.w, m.height = shape.h;
  m.values.resize(size_t(shape.w) * size_t(shape.h));
  const float* p = g.output();
  // The network ends in a logistic: values are the chance that a pixel shows a person.
  for (size_t i = 0; i < m.values.size(); ++i) {
    float v = p[i] > 0 ? std::min(p[i], 1.0f) : 0.0f;  // NaN counts as background
    m.values[i] = uint8_t(v * 255 + 0.5f);
  }
  return m;
}
