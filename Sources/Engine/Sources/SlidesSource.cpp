#include "Engine/Sources/SlidesSource.h"

#include <QImageReader>
#include <cmath>

#include "Engine/Engine.h"
#include "Engine/Sources/BoardDrawing.h"
#include "Engine/Sources/SlideDecks.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"
#include "Helpers/Num.h"
#include "Platform/Media/HostTime.h"

namespace {
std::map<std::string, std::weak_ptr<SlidesSource>>& liveSlides() {
  static std::map<std::string, std::weak_ptr<SlidesSource>> m;
  return m;
}

int64_t rawIndex(const Source& spec) {
  std::optional<int64_t> v = Num::toInt(Dictionary::num(spec.raw, "idx", 0));
  return v ? *v : 0;
}

void drawFitted(QPainter& p, const QImage& img, double W, double H, double opacity) {
  if (img.width() <= 0 || img.height() <= 0) return;
  double k = std::min(W / img.width(), H / img.height());
  double w = img.width() * k, h = img.height() * k;
  p.save();
  p.setOpacity(opacity);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF((W - w) / 2, (H - h) / 2, w, h), img);
  p.restore();
}
}  // namespace

QSize SlidesSource::canvas(std::optional<double> aspect, int W, int H) {
  double a = aspect && *aspect > 0 ? *aspect : static_cast<double>(W) / H;
  if (static_cast<double>(W) / H <= a) return {W, static_cast<int>(std::lround(W / a))};
  return {static_cast<int>(std::lround(H * a)), H};
}

std::shared_ptr<SlidesSource> SlidesSource::make(const Source& spec, int width, int height) {
  if (std::shared_ptr<SlidesSource> old = of(spec.id)) {
    if (old->deckId() == Dictionary::str(spec.raw, "deck")) {
      old->go(rawIndex(spec), false);
      return old;
    }
  }
  auto s = std::make_shared<SlidesSource>(spec, width, height);
  liveSlides()[spec.id] = s;
  s->load(s->idx_);
  return s;
}

std::shared_ptr<SlidesSource> SlidesSource::of(const std::string& id) {
  auto it = liveSlides().find(id);
  return it == liveSlides().end() ? nullptr : it->second.lock();
}

SlidesSource::SlidesSource(Source spec, int width, int height)
    : PaintedSource(spec,
                    canvas(SlideDecks::aspect(SlideDecks::deck(Dictionary::str(spec.raw, "deck"))), width, height).width(),
                    canvas(SlideDecks::aspect(SlideDecks::deck(Dictionary::str(spec.raw, "deck"))), width, height).height(),
                    "slides") {
  idx_ = static_cast<int>(std::clamp<int64_t>(rawIndex(this->spec), 0, 1 << 20));
  if (count() < 1) setStatus("This slide deck is no longer in Varnlight");
}

SlidesSource::~SlidesSource() {
  fade_.stop();
  finishPainting();
}

std::string SlidesSource::deckId() const { return Dictionary::str(spec.raw, "deck"); }

int SlidesSource::count() const { return SlideDecks::count(SlideDecks::deck(deckId())); }

void SlidesSource::go(int64_t n, bool save) {
  int c = count();
  if (c < 1) return;
  n = std::clamp<int64_t>(n, 0, c - 1);
  if (n == want_) return;
  load(n);
  if (!save || !Engine::shared()) return;
  std::string id = spec.id;
  Engine::shared()->edit([id, n](Studio& st) {
    for (Source& s : st.sources)
      if (s.id == id) s.raw["idx"] = n;
  });
  SlideDecks::setIndex(deckId(), n);
}

void SlidesSource::load(int64_t n) {
  want_ = n;
  json ink = SlideDecks::slideInk(deckId(), n);
  std::weak_ptr<SlidesSource> weak = weak_from_this();
  std::string deck = deckId();
  // Paint-queue tasks hold the source plainly: its destructor waits for them.
  paintQueue().async([this, weak, n, ink, deck] {
    SlidesSource* s = this;
    if (s->want_ != n) return;
    std::optional<std::string> path = SlideDecks::slideURL(deck, n);
    QImage img;
    if (path) {
      QImageReader reader(QString::fromStdString(*path));
      img = reader.read();
    }
    if (img.isNull()) {
      Dispatch::main([weak] {
        if (auto s = weak.lock()) s->setStatus("Slide picture missing: import the deck again");
      });
      return;
    }
    s->prev_ = s->img_;
    s->img_ = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    s->t0_ = HostTime::now();
    s->idx_ = static_cast<int>(n);
    s->ink_ = ink;
    Dispatch::main([weak] {
      if (auto s = weak.lock()) s->setStatus("");
    });
    s->render();
    if (!s->prev_.isNull()) Dispatch::main([weak] {
        if (auto s = weak.lock()) s->animate();
      });
  });
}

void SlidesSource::animate() {
  // The cross-fade: a frame every 1/30 s until 0.3 s after the page arrived, then the old page
  // is let go with one last frame.
  std::weak_ptr<SlidesSource> weak = weak_from_this();
  fade_.repeat(1.0 / 30, [weak] {
    auto s = weak.lock();
    if (!s) return;
    s->paintQueue().async([s = s.get()] {
      if (HostTime::now() - s->t0_ >= 0.3) s->prev_ = QImage();
      s->render();
    });
    if (HostTime::now() - s->t0_ >= 0.3) s->fade_.stop();
  });
}

void SlidesSource::inkChanged() {
  for (auto& [id, weak] : liveSlides()) {
    std::shared_ptr<SlidesSource> s = weak.lock();
    if (!s) continue;
    int64_t page = s->want_ >= 0 ? s->want_.load() : s->idx_;
    json ink = SlideDecks::slideInk(s->deckId(), page);
    s->paintQueue().async([s = s.get(), ink] {
      s->ink_ = ink;
      s->render();
    });
  }
}

void SlidesSource::paint(QPainter& p, double W, double H) {
  p.fillRect(QRectF(0, 0, W, H), Qt::black);
  double t = (HostTime::now() - t0_) / 0.3;
  bool fading = !prev_.isNull() && t < 1;
  if (fading) drawFitted(p, prev_, W, H, 1);
  if (!img_.isNull()) drawFitted(p, img_, W, H, fading ? std::max(0.0, t) : 1);
  for (const json& s : ink_) BoardDrawing::stroke(p, s, W, H);
}
