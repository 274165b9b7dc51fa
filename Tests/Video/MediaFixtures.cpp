#include "MediaFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "Support/TestSupport.h"

namespace {
const TestSupport::TempDir& dir() {
  static TestSupport::TempDir d;
  return d;
}

std::string make(const std::string& name, const std::string& args) {
  std::string out = dir().file(name);
  std::string cmd = "ffmpeg -hide_banner -loglevel error -y " + args + " '" + out + "'";
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("ffmpeg failed: " + cmd);
  return out;
}
}  // namespace

const std::string& MediaFixtures::counted() {
  static const std::string path = make(
      "counted.mp4",
      "-f lavfi -i \"color=c=black:s=64x36:r=30:d=62,format=gbrp,"
      "geq=r='16*mod(N,16)+8':g='16*mod(floor(N/16),16)+8':b='16*floor(N/256)+8'\" "
      "-f lavfi -i \"aevalsrc='if(gte(t,1),0.5*sin(2*PI*440*t),0)':s=48000:d=62\" "
      "-c:v libx264 -preset veryfast -crf 10 -g 30 -pix_fmt yuv420p -c:a aac -b:a 128k -shortest");
  return path;
}

const std::string& MediaFixtures::rotated() {
  static const std::string path = [] {
    std::string flat = make("flat.mp4",
                            "-f lavfi -i \"color=c=red:s=32x18:r=30:d=1[a];color=c=blue:s=32x18:r=30:d=1[b];"
                            "[a][b]hstack\" -c:v libx264 -pix_fmt yuv420p");
    // Copying the stream turns the rotate tag into a display matrix.
    return make("rotated.mov", "-i '" + flat + "' -c copy -metadata:s:v:0 rotate=90");
  }();
  return path;
}

const std::string& MediaFixtures::shortSound() {
  static const std::string path =
      make("short-sound.mp4",
           "-f lavfi -i color=c=gray:s=32x18:r=30:d=3 -f lavfi -i \"sine=f=300:sample_rate=48000:d=1\" "
           "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac");
  return path;
}

const std::string& MediaFixtures::broken() {
  static const std::string path = [] {
    std::string p = dir().file("broken.mp4");
    TestSupport::writeFile(p, "this is a note, not a video\n");
    return p;
  }();
  return path;
}

MediaFixtures::Rgb MediaFixtures::at(const CpuFrame& f, int x, int y) {
  if (f.format == CpuFrame::Format::BGRA) {
    const uint8_t* p = f.planes[0].data() + static_cast<size_t>(y) * f.strides[0] + x * 4;
    return {p[2], p[1], p[0]};
  }
  double Y = f.planes[0][static_cast<size_t>(y) * f.strides[0] + x];
  double U = f.planes[1][static_cast<size_t>(y / 2) * f.strides[1] + x / 2] - 128.0;
  double V = f.planes[2][static_cast<size_t>(y / 2) * f.strides[2] + x / 2] - 128.0;
  double l = (Y - 16) * 255.0 / 219.0, k = 255.0 / 224.0;
  bool hd = f.matrix == CpuFrame::Matrix::BT709;
  double kr = hd ? 0.2126 : 0.299, kb = hd ? 0.0722 : 0.114, kg = 1 - kr - kb;
  double r = l + 2 * (1 - kr) * V * k;
  double b = l + 2 * (1 - kb) * U * k;
  double g = (l - kr * r - kb * b) / kg;
  auto c = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return {c(r), c(g), c(b)};
}

int MediaFixtures::index(const CpuFrame& f) {
  Rgb c = at(f, f.width / 2, f.height / 2);
  auto digit = [](int v) -> int {
    double d = (v - 8) / 16.0;
    long r = std::lround(d);
    return std::fabs(d - r) < 0.35 && r >= 0 && r < 16 ? static_cast<int>(r) : -1;
  };
  int r = digit(c.r), g = digit(c.g), b = digit(c.b);
  if (r < 0 || g < 0 || b < 0) return -1;
  return r + 16 * g + 256 * b;
}
