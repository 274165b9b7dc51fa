#include "Engine/Sources/ImageSource.h"

#include <QColorSpace>
#include <QImageReader>
#include <QThreadPool>
#include <cstring>

namespace {
constexpr int kMaxSide = 16384;

QThreadPool& imageThreads() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool();
    p->setObjectName("varnlight.images");
    return p;
  }();
  return *pool;
}
}  // namespace

ImageSource::ImageSource(Source s) : spec(std::move(s)) {
  std::weak_ptr<Result> result = result_;
  std::string path = spec.path;
  imageThreads().start([result, path] {
    FramePtr frame = load(path);
    if (auto r = result.lock()) {  // a source released before the end drops the picture
      std::lock_guard<std::mutex> g(r->m);
      r->frame = std::move(frame);
      r->done = true;
    }
  });
}

FramePtr ImageSource::load(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  reader.setAllocationLimit(kAllocationLimitMB);
  reader.setAutoTransform(true);  // EXIF orientation
  QSize size = reader.size();
  if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide)) return nullptr;
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  if (image.width() < 1 || image.height() < 1 || image.width() > kMaxSide || image.height() > kMaxSide) return nullptr;
  // Everything the compositor draws is sRGB: pictures tagged otherwise are converted; grey,
  // indexed and CMYK pictures become sRGB colour through the format conversion below.
  if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
    image.convertToColorSpace(QColorSpace::SRgb);
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  auto frame = std::make_shared<CpuFrame>();
  frame->format = CpuFrame::Format::BGRA;
  frame->width = image.width();
  frame->height = image.height();
  frame->strides[0] = image.width() * 4;
  frame->planes[0].resize(static_cast<size_t>(frame->strides[0]) * image.height());
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(frame->planes[0].data() + static_cast<size_t>(y) * frame->strides[0], image.constScanLine(y),
                static_cast<size_t>(frame->strides[0]));
  return frame;
}

bool ImageSource::decoded() const {
  std::lock_guard<std::mutex> g(result_->m);
  return result_->done;
}

void ImageSource::update(double) {
  if (uploaded_) return;
  FramePtr frame;
  {
    std::lock_guard<std::mutex> g(result_->m);
    if (!result_->done) return;
    frame = std::move(result_->frame);
  }
  uploaded_ = true;  // the bitmap is freed once its pixels are in the texture
  if (frame) texture_ = uploader_.upload(*frame);
}
