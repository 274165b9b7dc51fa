#include "Output/Ndi/NDIOutput.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include "Output/Encode/AvFramePool.h"
#include "Output/Encode/ProgramConverter.h"
#include "Output/Settings/OutputSettings.h"
#include "Platform/Gpu/GpuTexture.h"

namespace {
std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
}  // namespace

NDIOutput::NDIOutput(OutputSettings& settings, const Ndi::Send* send)
    : settings_(settings), send_(send), pool_(std::make_shared<AvFramePool>(AV_PIX_FMT_UYVY422)) {}

NDIOutput::~NDIOutput() {
  std::lock_guard<std::mutex> g(lock_);
  if (sender_) {
    if (held_) send_->videoAsync(sender_, nullptr);
    send_->destroy(sender_);
  }
}

std::string NDIOutput::sendName(const json& record) {
  auto it = record.find("name");
  std::string name = it != record.end() && it->is_string() ? trimmed(it->get<std::string>()) : "";
  return name.empty() || name == "Varnlight Program" ? kDefaultName : name;
}

std::string NDIOutput::sendName() const { return sendName(settings_.ndiOut()); }

void NDIOutput::setEnabled(bool on, const std::optional<std::string>& name, bool running) {
  json record = settings_.ndiOut();
  if (!record.is_object()) record = json::object();
  record["enabled"] = on;
  if (name) record["name"] = *name;
  settings_.setNdiOut(record);
  sync(running);
}

void NDIOutput::sync(bool running) {
  json record = settings_.ndiOut();
  auto en = record.find("enabled");
  bool enabled = en != record.end() && en->is_boolean() && en->get<bool>();
  bool want = enabled && running;
  if (!send_) {
    status_ = enabled ? "NDI runtime not found. Install the NDI runtime for Linux (libndi.so.6) from https://ndi.video." : "";
    active_ = false;
  } else {
    std::lock_guard<std::mutex> g(lock_);
    std::string name = sendName(record);
    if (sender_ && !(want && name_ == name)) {
      if (held_) send_->videoAsync(sender_, nullptr);  // the runtime hands the held frame back
      send_->destroy(sender_);
      sender_ = nullptr;
      held_.reset();
    }
    if (!want) {
      status_.clear();
    } else if (!sender_) {
      name_ = name;
      Ndi::SendCreate c;
      c.name = name_.c_str();
      c.groups = nullptr;
      c.clockVideo = false;  // frames go out when the output hands them over
      c.clockAudio = false;
      sender_ = send_->create(&c);
      status_ = sender_ ? "Sending \u201c" + name_ + "\u201d" : "Could not create the NDI sender";
    }
    active_ = sender_ != nullptr;
  }
  if (onChange) onChange();
}

int NDIOutput::connections() {
  std::lock_guard<std::mutex> g(lock_);
  return send_ && sender_ ? send_->connections(sender_, 0) : 0;
}

void NDIOutput::frame(GpuTexture& program, ProgramConverter& converter, CommandBuffer& cb) {
  std::shared_ptr<AVFrame> picture = pool_->get(program.width(), program.height());
  if (!picture) return;
  converter.uyvy(program, picture, cb, [this, picture, alive = std::weak_ptr<bool>(alive_)](bool ok) {
    if (ok && alive.lock()) sendPicture(picture);
  });
}

void NDIOutput::sendPicture(std::shared_ptr<AVFrame> picture) {
  if (!send_ || !picture || !picture->data[0]) return;
  std::lock_guard<std::mutex> g(lock_);
  if (!sender_) return;
  Ndi::VideoFrameV2 v;
  v.xres = picture->width;
  v.yres = picture->height;
  v.fourCC = Ndi::kUYVY;
  v.frameRateN = 30000;
  v.frameRateD = 1000;
  v.aspect = float(picture->width) / float(picture->height);
  v.frameFormat = Ndi::kProgressive;
  v.timecode = Ndi::kSynthesizeTimecode;
  v.data = picture->data[0];
  v.lineStride = picture->linesize[0];
  send_->videoAsync(sender_, &v);
  held_ = std::move(picture);  // the previous one is free again
}

void NDIOutput::audio(const AudioChunk& chunk) {
  if (!active_.load() || !send_ || !chunk.data || chunk.frames <= 0) return;
  const size_t n = size_t(chunk.frames);
  if (chunk.data->size() < n * 2) return;
  std::lock_guard<std::mutex> g(lock_);
  if (!sender_) return;
  if (planar_.size() < 2 * n) planar_.assign(2 * n, 0.0f);  // grows once to the largest chunk
  const float* in = chunk.data->data();
  for (size_t i = 0; i < n; ++i) {
    planar_[i] = in[2 * i];
    planar_[n + i] = in[2 * i + 1];
  }
  Ndi::AudioFrameV2 a;
  a.sampleRate = AudioChunk::rate;
  a.channels = 2;
  a.samples = int(n);
  a.timecode = Ndi::kSynthesizeTimecode;
  a.data = planar_.data();
  a.channelStride = int(n * 4);
  send_->audio(sender_, &a);
}
