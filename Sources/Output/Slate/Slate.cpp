#include "Output/Slate/Slate.h"

#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <filesystem>
#include <mutex>

#include "Audio/AudioEngine.h"
#include "Engine/Engine.h"
#include "Engine/Sources/LiveSource.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"
#include "Output/Encode/VideoEncoder.h"
#include "Output/Output.h"
#include "Output/Relay/RelayManager.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Platform/Media/HostTime.h"

namespace Slate {
std::atomic<bool> soundOn{false};
std::atomic<float> soundGain{0.5f};

namespace {
const std::vector<std::string> kLiveKinds = {"camera", "ndi", "bminput", "screen", "guest", "zoom", "qelmeet"};

std::string textOr(const json& d, const char* key, const char* def) {
  std::string t = Dictionary::str(d, key);
  return t.empty() ? def : t;
}
}  // namespace

namespace {
std::mutex& videoLock() {
  static std::mutex m;
  return m;
}
std::shared_ptr<SlateVideo>& videoSlot() {
  static std::shared_ptr<SlateVideo> v;
  return v;
}
}  // namespace

std::shared_ptr<SlateVideo> video() {
  std::lock_guard<std::mutex> g(videoLock());
  return videoSlot();
}

void setVideo(std::shared_ptr<SlateVideo> player) {
  std::shared_ptr<SlateVideo> old;
  {
    std::lock_guard<std::mutex> g(videoLock());
    old = std::exchange(videoSlot(), std::move(player));
  }
  // The old player (its queue joins) goes outside the lock.
}

std::optional<AudioChunk> soundHook(const AudioChunk& chunk) {
  if (!soundOn.load(std::memory_order_relaxed)) return std::nullopt;
  std::shared_ptr<SlateVideo> player;
  {
    // Never wait on the audio thread: a busy lock lets the program sound through for this chunk.
    std::unique_lock<std::mutex> g(videoLock(), std::try_to_lock);
    if (!g.owns_lock()) return std::nullopt;
    player = videoSlot();
  }
  if (!player) return std::nullopt;
  return player->audio(chunk.frames, chunk.pts, soundGain.load(std::memory_order_relaxed));
}

std::shared_ptr<SlateVideo> currentVideo(int w, int h) {
  std::string path = Dictionary::str(fb(), "video");
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    if (video()) setVideo(nullptr);
    return nullptr;
  }
  auto player = video();
  if (player && player->path == path && player->W == w && player->H == h) return player->failed ? nullptr : player;
  setVideo(SlateVideo::make(path, w, h));
  Dispatch::main([] { syncSound(); });
  return nullptr;
}

State& state() {
  static State s;
  return s;
}

std::function<bool()>& isLive() {
  static std::function<bool()> fn = [] { return !Output::shared().relays().order().empty(); };
  return fn;
}

json fb() { return AppSettings::shared().obj("fallback"); }

void install() {
  State& st = state();
  if (st.installed) return;
  st.installed = true;
  Output::shared().frameOverride = [](GpuTexture& program) -> TexturePtr {
    if (!state().showing) return nullptr;
    return texture(program);
  };
  Output::shared().setAudioOverride([](const AudioChunk& chunk) { return soundHook(chunk); });
  static Timer timer;
  timer.repeat(0.5, [] { tick(Clock::shared().now()); });
  if (Args::has("--slate-test")) Dispatch::after(2, [] { selfTest(); });
}

bool programHasPicture(double now) {
  Engine* e = Engine::shared();
  if (!e) return false;
  auto scene = e->drawable(e->programId);
  if (!scene) return false;
  State& st = state();
  for (const auto& layer : scene->layers) {
    if (layer.hidden || layer.opacity <= 0.01) continue;
    auto pic = e->picture(layer.src);
    if (!pic) continue;
    auto spec = e->spec(layer.src);
    std::string type = spec ? spec->type : "";
    if (std::find(kLiveKinds.begin(), kLiveKinds.end(), type) == kLiveKinds.end()) return true;
    auto* live = dynamic_cast<LiveSource*>(pic.get());
    if (!live) return true;
    int64_t n = live->framesReceived();
    auto it = st.seen.find(layer.src);
    if (it != st.seen.end() && it->second.n == n) {
      if (n >= 1 && now - it->second.at < 2.5) return true;
      continue;
    }
    st.seen[layer.src] = {n, now};
    if (n > 0) return true;
  }
  return false;
}

void set(const std::optional<std::string>& next) {
  State& st = state();
  if (next == st.showing) return;
  if (next) Log::line(std::string("slate: ") + (*next == "preshow" ? "no picture yet: showing the pre-show placeholder" : "the picture is gone: showing the backup slate"));
  else Log::line("slate: the picture is back");
  st.showing = next;
  // Every change of state starts a video from its beginning.
  setVideo(nullptr);
  syncSound();
  if (auto enc = Output::shared().encoder()) enc->forceKey = true;
}

void syncSound() {
  auto bed = AudioEngine::shared().musicBed();
  float gain = bed ? float(std::clamp(bed->gain, 0.0, 1.5)) : 0.5f;
  soundGain.store(gain, std::memory_order_relaxed);
  auto player = video();
  bool bedPlays = bed && bed->bed && bed->bed->wantPlay();
  bool on = state().showing && player && player->hasSound && !bedPlays && !AudioEngine::shared().streamMuted;
  soundOn.store(on, std::memory_order_relaxed);
}

void tick(double now) {
  State& st = state();
  json f = fb();
  bool live = st.testLive || (isLive() && isLive()());
  bool enabled = Dictionary::boolean(f, "enabled"), preShow = Dictionary::boolean(f, "preShow");
  if (st.testForce) {
    set(st.testForce);
  } else if (!live || (!enabled && !preShow)) {
    set(std::nullopt);
    st.lostAt.reset();
    st.sawPicture = false;
  } else if (programHasPicture(now)) {
    st.sawPicture = true;
    st.lostAt.reset();
    set(std::nullopt);
  } else if (!st.sawPicture) {
    // Before the first picture: the pre-show card, or nothing when it is off.
    set(preShow ? std::optional<std::string>("preshow") : std::nullopt);
  } else if (enabled) {
    if (!st.lostAt) st.lostAt = now;
    double delay = std::max(0.0, Dictionary::num(f, "delaySec", 5));
    if (!std::isfinite(delay)) delay = 5;
    if (!st.showing && now - *st.lostAt >= delay) set(std::string("backup"));
  } else {
    set(std::nullopt);
  }
  if (st.showing) syncSound();
}

QImage render(int w, int h, const std::string& text, const std::string& picturePath) {
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return {};
  QImage card(w, h, QImage::Format_ARGB32_Premultiplied);
  if (card.isNull()) return {};
  QPainter p(&card);
  if (!picturePath.empty()) {
    QImageReader reader(QString::fromStdString(picturePath));
    QImage pic = reader.read();
    if (!pic.isNull()) {
      card.fill(Qt::black);
      double s = std::min(double(w) / pic.width(), double(h) / pic.height());
      QSizeF size(pic.width() * s, pic.height() * s);
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF(QPointF((w - size.width()) / 2, (h - size.height()) / 2), size), pic);
      return card;
    }
  }
  card.fill(QColor(11, 13, 18));
  QFont font;
  font.setPixelSize(std::max(1, int(std::lround(56.0 * h / 720))));
  p.setFont(font);
  p.setPen(Qt::white);
  QRectF box(0.05 * w, 0, 0.9 * w, h);
  QRectF need = p.boundingRect(box, Qt::AlignHCenter | Qt::TextWordWrap, QString::fromStdString(text));
  p.drawText(QRectF(0.05 * w, (h - need.height()) / 2, 0.9 * w, need.height()), Qt::AlignHCenter | Qt::TextWordWrap,
             QString::fromStdString(text));
  return card;
}

TexturePtr texture(GpuTexture& model) {
  State& st = state();
  json f = fb();
  if (auto player = currentVideo(model.width(), model.height())) {
    auto due = Output::shared().frameDue;
    if (TexturePtr t = player->frame(due ? *due : HostTime::now())) return t;
  }
  std::string text = st.showing == std::optional<std::string>("preshow") ? textOr(f, "preShowText", "Starting soon")
                                                                          : textOr(f, "text", "We will be right back");
  std::string path = Dictionary::str(f, "image");
  std::string key = std::to_string(model.width()) + "x" + std::to_string(model.height()) + "|" + path + "|" + text;
  if (key == st.texKey && st.tex) return st.tex;
  QImage card = render(model.width(), model.height(), text, path);
  if (card.isNull()) return nullptr;
  TexturePtr tex = GpuTexture::make(model.width(), model.height());
  if (!tex) return nullptr;
  tex->upload(card.constBits(), int(card.bytesPerLine()));
  st.tex = tex;
  st.texKey = key;
  return tex;
}
}  // namespace Slate
