#include "Engine/Sources/NDISource.h"

#include <pthread.h>

#include <chrono>
#include <cstring>

#include "Platform/Dispatch/Dispatch.h"

namespace {
constexpr uint32_t kCaptureMs = 100;
constexpr double kSilentAfter = 2;   // seconds without pictures before "No signal"
constexpr double kRebuildAfter = 5;  // … and before an unconnected receiver is rebuilt
constexpr double kUrlRetry = 3;      // between attempts at a stored address

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string text(const json& raw, const char* key) {
  auto it = raw.find(key);
  return it != raw.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

NDISource::NDISource(Source s, const Ndi::Lib* lib, Ndi::Finder* finder)
    : LiveSource(std::move(s)), lib_(lib), finder_(finder ? finder : &Ndi::Finder::shared()) {
  setStatus(lib_ ? "Connecting…" : "NDI runtime not found");
}

NDISource::~NDISource() {
  {
    std::lock_guard<std::mutex> g(gate_);
    gen_ += 1;
  }
  wake_.notify_all();
  for (Run& r : runs_) r.thread.join();
}

void NDISource::start() {
  if (!lib_) return;
  std::erase_if(runs_, [](Run& r) {
    if (!r.ended->load()) return false;
    r.thread.join();
    return true;
  });
  uint64_t g;
  {
    std::lock_guard<std::mutex> l(gate_);
    g = ++gen_;
  }
  auto ended = std::make_shared<std::atomic<bool>>(false);
  runs_.push_back({std::thread([this, g, ended] {
                     pthread_setname_np(pthread_self(), "NDI receive");
                     receive(g);
                     ended->store(true);
                   }),
                   ended});
}

void NDISource::stop() {
  {
    std::lock_guard<std::mutex> g(gate_);
    gen_ += 1;
  }
  wake_.notify_all();
}

int NDISource::running() const {
  int n = 0;
  for (const Run& r : runs_) n += r.ended->load() ? 0 : 1;
  return n;
}

bool NDISource::current(uint64_t g) {
  std::lock_guard<std::mutex> l(gate_);
  return gen_ == g;
}

bool NDISource::pause(uint64_t g, double seconds) {
  std::unique_lock<std::mutex> l(gate_);
  wake_.wait_for(l, std::chrono::duration<double>(seconds), [&] { return gen_ != g; });
  return gen_ == g;
}

void NDISource::say(const std::string& t) {
  Dispatch::main([this, alive = std::weak_ptr<int>(alive_), t] {
    if (alive.lock()) setStatus(t);
  });
}

FramePtr NDISource::picture(const Ndi::VideoFrameV2& v, FramePool& pool) {
  if (!v.data || v.xres <= 0 || v.yres <= 0) return nullptr;
  bool opaque = v.fourCC == Ndi::kBGRX;
  if (!opaque && v.fourCC != Ndi::kBGRA) return nullptr;
  const size_t row = size_t(v.xres) * 4;
  const size_t stride = v.lineStride > 0 ? size_t(v.lineStride) : row;
  if (stride < row) return nullptr;  // rows shorter than the picture: never read past them
  FramePtr f = pool.get(CpuFrame::Format::BGRA, v.xres, v.yres);
  if (!f) return nullptr;
  uint8_t* dst = f->planes[0].data();
  const size_t dstStride = size_t(f->strides[0]);
  if (stride == dstStride) {
    std::memcpy(dst, v.data, stride * size_t(v.yres));
  } else {
    for (int y = 0; y < v.yres; ++y) std::memcpy(dst + dstStride * y, v.data + stride * y, row);
  }
  if (opaque) {
    for (int y = 0; y < v.yres; ++y) {
      uint8_t* p = dst + dstStride * y;
      for (int x = 0; x < v.xres; ++x) p[size_t(x) * 4 + 3] = 255;
    }
  }
  return f;
}

bool NDISource::channels(const Ndi::AudioFrameV3& a, const float* planes[2]) {
  if (!a.data || a.samples <= 0 || a.channels <= 0 || a.fourCC != Ndi::kFLTP) return false;
  const auto* left = reinterpret_cast<const float*>(a.data);
  int64_t step = a.channelStride > 0 ? a.channelStride / 4 : a.samples;
  if (a.channels > 1 && step < a.samples) return false;  // channels would overlap
  planes[0] = left;
  planes[1] = a.channels > 1 ? left + step : left;
  return true;
}

void NDISource::receive(uint64_t g) {
  finder_->start();
  const std::string name = text(spec.raw, "ndiName");
  const std::string url = text(spec.raw, "ndiUrl");
  std::shared_ptr<FramePool> pool = FramePool::make();
  const bool v3 = lib_->captureV3 && lib_->freeAudioV3;
  std::shared_ptr<SoundFeed> feed = audioFeed;
  if (!feed && v3) feed = SoundFeed::named(spec.id);

  Ndi::Instance recv = nullptr;
  double attempt = now(), lastFrame = now();
  std::string connectedUrl;
  bool seen = false;
  auto show = [&](const std::string& t) {
    if (shown_ == t) return;
    shown_ = t;
    say(t);
  };
  auto drop = [&] {
    lib_->recvDestroy(recv);
    recv = nullptr;
    attempt = now();
  };

  while (current(g)) {
    const std::string waiting = seen ? "No signal" : "Connecting…";
    while (recv && current(g)) {
      Ndi::VideoFrameV2 v{};
      Ndi::AudioFrameV3 a3{};
      Ndi::AudioFrameV2 a2{};
      Ndi::FrameType got = v3 ? lib_->captureV3(recv, &v, &a3, nullptr, kCaptureMs)
                              : lib_->captureV2(recv, &v, &a2, nullptr, kCaptureMs);
      if (got == Ndi::kError) {
        drop();
        break;
      }
      if (got == Ndi::kVideo) {
        if (FramePtr f = picture(v, *pool)) push(std::move(f), 0);
        lib_->freeVideoV2(recv, &v);
        lastFrame = now();
        seen = true;
        show("");
      } else if (got == Ndi::kAudio) {
        const float* planes[2];
        if (v3) {
          if (feed && channels(a3, planes)) feed->writeLive(planes, 2, a3.samples, a3.sampleRate);
          lib_->freeAudioV3(recv, &a3);
        } else {
          lib_->freeAudioV2(recv, &a2);
        }
      }
      const double idle = now() - lastFrame;
      if (idle > kSilentAfter) show(seen || lib_->noConnections(recv) >= 1 ? "No signal" : "Connecting…");
      if (idle > kRebuildAfter && lib_->noConnections(recv) == 0) {
        drop();
      } else if (idle > kSilentAfter) {
        auto listed = finder_->find(name);
        if (listed && listed->url != connectedUrl) drop();
      }
    }
    if (!current(g)) break;

    std::string toName = name, toUrl = url;
    if (auto listed = finder_->find(name)) {
      toName = listed->name;
      toUrl = listed->url;
    } else if (url.empty() || now() - attempt < kUrlRetry) {
      show(waiting);
      pause(g, 0.2);
      continue;
    }
    attempt = lastFrame = now();
    connectedUrl = toUrl;
    recv = lib_->connect(toName, toUrl);
    if (!recv) pause(g, 0.5);
  }
  if (recv) lib_->recvDestroy(recv);
}
