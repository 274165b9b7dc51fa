#include "SyncAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <sys/wait.h>

#include "Platform/Media/AvPtr.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace SyncAnalysis {
namespace {
constexpr int kBits = 16;          // blocks in the frame-number strip
constexpr double kToneLevel = 0.1; // the tone plays at 0.5; silence is far below this
constexpr double kQuiet = 0.5;     // seconds without sound before an onset counts

struct Pictures {
  double lastTime = -1;
  bool lastWhite = false;
  long lastNumber = -1;
  bool playing = false;  // the clip's pictures have begun to move
};

double planeMean(const uint8_t* p, int stride, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) {
      sum += p[y * stride + x];
      ++n;
    }
  return n ? sum / n : 0;
}

void picture(const AVFrame* gray, double t, Pictures& s, Result& r) {
  int w = gray->width, h = gray->height;
  const uint8_t* p = gray->data[0];
  int stride = gray->linesize[0];
  bool white = planeMean(p, stride, w / 8, h / 4, w - w / 8, h - h / 8) > 128;
  if (white && !s.lastWhite) r.flashes.push_back(t);
  s.lastWhite = white;
  // The strip is 24 of 360 lines tall, a block 40 of 640 columns wide.
  int y = std::max(1, h * 12 / 360);
  long number = 0;
  for (int b = 0; b < kBits; ++b) {
    int x = (40 * b + 20) * w / 640;
    if (planeMean(p, stride, std::max(0, x - 4), std::max(0, y - 4), std::min(w, x + 4), std::min(h, y + 4)) > 128)
      number |= 1L << b;
  }
  if (s.lastNumber >= 0) {
    // A frame the output left out (the machine fell behind) leaves a gap in the time stamps
    // too; a picture skipped or repeated is one the clock did not ask for.
    long steps = std::max(1L, std::lround((t - s.lastTime) * r.frameRate));
    long step = number - s.lastNumber;
    // Before the clip starts to play, the program holds its first picture: not a repeat.
    if (!s.playing && step == 0) {
      s.lastTime = t;
      return;
    }
    s.playing = true;
    r.dropped += int(steps - 1);
    if (step < 0) ++r.loops;
    else if (step < steps) r.repeated += int(steps - step);
    else r.skipped += int(step - steps);
    if (step >= 0 && step != steps) r.jumps.push_back({t, number, step - steps});
  }
  s.lastNumber = number;
  s.lastTime = t;
}

double frameTime(const AVFrame* f, AVRational tb) {
  int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
  return ts == AV_NOPTS_VALUE ? NAN : double(ts) * av_q2d(tb);
}
}  // namespace

double Result::mean() const {
  if (pairs.empty()) return NAN;
  double s = 0;
  for (auto& p : pairs) s += p.offset();
  return s / double(pairs.size());
}

double Result::spread() const {
  if (pairs.empty()) return NAN;
  auto [lo, hi] = std::minmax_element(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.offset() < b.offset(); });
  return hi->offset() - lo->offset();
}

double Result::stddev() const {
  if (pairs.size() < 2) return 0;
  double m = mean(), s = 0;
  for (auto& p : pairs) s += (p.offset() - m) * (p.offset() - m);
  return std::sqrt(s / double(pairs.size() - 1));
}

Result analyse(const std::string& file) {
  Result r;
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) {
    r.error = "cannot open " + file;
    return r;
  }
  Av::Format fmt(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) {
    r.error = "no stream info in " + file;
    return r;
  }
  int vi = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  int ai = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (vi < 0 || ai < 0) {
    r.error = "the file needs a picture and a sound stream";
    return r;
  }
  auto open = [&](int i) {
    const AVCodec* codec = avcodec_find_decoder(raw->streams[i]->codecpar->codec_id);
    Av::Codec c(avcodec_alloc_context3(codec));
    if (!codec || !c || avcodec_parameters_to_context(c.get(), raw->streams[i]->codecpar) < 0 ||
        avcodec_open2(c.get(), codec, nullptr) < 0)
      return Av::Codec();
    return c;
  };
  Av::Codec vc = open(vi), ac = open(ai);
  if (!vc || !ac) {
    r.error = "cannot decode the streams";
    return r;
  }
  AVRational vtb = raw->streams[vi]->time_base, atb = raw->streams[ai]->time_base;
  AVRational fr = av_guess_frame_rate(raw, raw->streams[vi], nullptr);
  r.frameRate = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : 30;
  if (!(r.frameRate >= 10 && r.frameRate <= 120)) r.frameRate = 30;  // a container's guess gone wrong

  Av::Sws sws;
  Av::Swr swr;
  Av::Frame gray = Av::frame(), f = Av::frame();
  Pictures pics;
  double lastLoud = -1e9;
  std::vector<float> mono;

  auto drain = [&](AVCodecContext* c, bool video) {
    while (avcodec_receive_frame(c, f.get()) == 0) {
      if (video) {
        double t = frameTime(f.get(), vtb);
        if (!sws) {
          sws.reset(sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height, AV_PIX_FMT_GRAY8,
                                   SWS_POINT, nullptr, nullptr, nullptr));
          gray->width = f->width;
          gray->height = f->height;
          gray->format = AV_PIX_FMT_GRAY8;
          av_frame_get_buffer(gray.get(), 0);
        }
        if (sws && std::isfinite(t)) {
          sws_scale(sws.get(), f->data, f->linesize, 0, f->height, gray->data, gray->linesize);
          picture(gray.get(), t, pics, r);
        }
      } else {
        double t = frameTime(f.get(), atb);
        if (!swr) {
          AVChannelLayout out = AV_CHANNEL_LAYOUT_MONO;
          SwrContext* s = nullptr;
          swr_alloc_set_opts2(&s, &out, AV_SAMPLE_FMT_FLT, f->sample_rate, &f->ch_layout, AVSampleFormat(f->format),
                              f->sample_rate, 0, nullptr);
          if (s && swr_init(s) == 0) swr.reset(s);
          else swr_free(&s);
        }
        if (!swr || !std::isfinite(t)) continue;
        mono.resize(size_t(f->nb_samples));
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(mono.data())};
        int n = swr_convert(swr.get(), out, f->nb_samples, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        for (int i = 0; i < n; ++i) {
          if (std::fabs(mono[size_t(i)]) < kToneLevel) continue;
          double at = t + double(i) / f->sample_rate;
          if (at - lastLoud > kQuiet) r.tones.push_back(at);
          lastLoud = at;
        }
      }
      av_frame_unref(f.get());
    }
  };

  Av::Packet pkt = Av::packet();
  while (av_read_frame(raw, pkt.get()) >= 0) {
    if (pkt->stream_index == vi && avcodec_send_packet(vc.get(), pkt.get()) >= 0) drain(vc.get(), true);
    else if (pkt->stream_index == ai && avcodec_send_packet(ac.get(), pkt.get()) >= 0) drain(ac.get(), false);
    av_packet_unref(pkt.get());
  }
  avcodec_send_packet(vc.get(), nullptr);
  drain(vc.get(), true);
  avcodec_send_packet(ac.get(), nullptr);
  drain(ac.get(), false);

  // Each flash with the tone nearest to it, when that is less than half a second away.
  for (double fl : r.flashes) {
    auto best = std::min_element(r.tones.begin(), r.tones.end(),
                                 [fl](double a, double b) { return std::fabs(a - fl) < std::fabs(b - fl); });
    if (best != r.tones.end() && std::fabs(*best - fl) < 0.5) r.pairs.push_back({fl, *best});
  }
  return r;
}

std::vector<std::string> check(const Result& r, const Limits& l) {
  std::vector<std::string> bad;
  char buf[160];
  if (!r.error.empty()) return {r.error};
  if (r.pairs.size() < 3) return {"fewer than 3 flashes with their tones"};
  for (auto& p : r.pairs)
    if (std::fabs(p.offset()) * 1000 > l.offset) {
      std::snprintf(buf, sizeof buf, "offset %+.1f ms at %.3f s is beyond %.0f ms", p.offset() * 1000, p.flash, l.offset);
      bad.push_back(buf);
    }
  if (std::fabs(r.mean()) * 1000 > l.mean) {
    std::snprintf(buf, sizeof buf, "mean offset %+.1f ms is beyond %.0f ms", r.mean() * 1000, l.mean);
    bad.push_back(buf);
  }
  auto intervals = [&](const std::vector<double>& times, const char* what) {
    for (size_t i = 1; i < times.size(); ++i) {
      double d = times[i] - times[i - 1];
      if (std::fabs(d - 1.0) * 1000 > l.interval) {
        std::snprintf(buf, sizeof buf, "%s interval %.4f s at %.3f s", what, d, times[i]);
        bad.push_back(buf);
      }
    }
  };
  if (r.loops == 0) {  // intervals across the clip's start-over are not the clip's own
    intervals(r.flashes, "flash");
    intervals(r.tones, "tone");
  }
  if (r.skipped || r.repeated) {
    std::snprintf(buf, sizeof buf, "%d pictures skipped, %d repeated", r.skipped, r.repeated);
    bad.push_back(buf);
  }
  return bad;
}

std::string report(const Result& r) {
  if (!r.error.empty()) return "sync: " + r.error + "\n";
  std::string out;
  char buf[200];
  for (auto& p : r.pairs) {
    std::snprintf(buf, sizeof buf, "flash %8.3f s  tone %8.3f s  offset %+6.1f ms\n", p.flash, p.tone, p.offset() * 1000);
    out += buf;
  }
  auto range = [](const std::vector<double>& t, double& lo, double& hi) {
    lo = 1e9, hi = -1e9;
    for (size_t i = 1; i < t.size(); ++i) lo = std::min(lo, t[i] - t[i - 1]), hi = std::max(hi, t[i] - t[i - 1]);
    if (t.size() < 2) lo = hi = 0;
  };
  double flo, fhi, tlo, thi;
  range(r.flashes, flo, fhi);
  range(r.tones, tlo, thi);
  double lo = 0, hi = 0;
  if (!r.pairs.empty()) {
    lo = hi = r.pairs[0].offset();
    for (auto& p : r.pairs) lo = std::min(lo, p.offset()), hi = std::max(hi, p.offset());
  }
  for (auto& j : r.jumps) {
    std::snprintf(buf, sizeof buf, "picture %8.3f s  clip frame %ld  %s %ld\n", j.at, j.frame,
                  j.step > 0 ? "skipped" : "repeated", std::labs(j.step));
    out += buf;
  }
  std::snprintf(buf, sizeof buf,
                "sync: pairs=%zu mean=%+.1fms min=%+.1fms max=%+.1fms spread=%.1fms sd=%.1fms "
                "flash-interval=%.4f..%.4fs tone-interval=%.4f..%.4fs skipped=%d repeated=%d dropped=%d loops=%d\n",
                r.pairs.size(), r.mean() * 1000, lo * 1000, hi * 1000, r.spread() * 1000, r.stddev() * 1000, flo, fhi, tlo,
                thi, r.skipped, r.repeated, r.dropped, r.loops);
  out += buf;
  return out;
}

bool makeClip(const std::string& file, double seconds, std::string& error) {
  char d[32];
  std::snprintf(d, sizeof d, "%.3f", seconds);
  // The strip: block b (40 columns) is white when bit b of the frame number is set. Below it,
  // black with every 30th frame white.
  std::string picture = std::string("nullsrc=s=640x24:r=30:d=") + d +
                        ",format=gray,geq=lum='16+219*mod(floor(N/pow(2,floor(X/40))),2)'[strip];"
                        "color=c=black:s=640x336:r=30:d=" + d +
                        ",format=gray,drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='eq(mod(n\\,30)\\,0)'[body];"
                        "[strip][body]vstack,format=yuv420p[out0]";
  std::string sound = std::string("aevalsrc='if(lt(mod(t,1),0.05),0.5*sin(2*PI*1000*t),0)':s=48000:c=stereo:d=") + d;
  std::string cmd = "ffmpeg -v error -y -f lavfi -i \"" + picture + "\" -f lavfi -i \"" + sound +
                    "\" -c:v libx264 -preset veryfast -g 30 -bf 0 -crf 18 -c:a pcm_s16le -shortest '" + file + "'";
  int rc = std::system(cmd.c_str());
  if (rc != 0) {
    error = "ffmpeg could not make the clip (status " + std::to_string(WEXITSTATUS(rc)) + ")";
    return false;
  }
  return true;
}

}  // namespace SyncAnalysis
