#include "Audio/WaveFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Helpers/Files.h"

namespace WaveFile {
namespace {
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
void put32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
}
void put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
std::optional<Sound> fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}
}  // namespace

std::optional<Sound> read(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return fail(error, "cannot open the file");
  f.seekg(0, std::ios::end);
  if (!f || f.tellg() > std::streamoff(1) << 31) return fail(error, "the file is too large");
  f.seekg(0, std::ios::beg);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t size = bytes.size();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return fail(error, "not a WAVE file");
  int format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  for (size_t at = 12; at + 8 <= size;) {
    uint32_t len = u32(b + at + 4);
    const unsigned char* body = b + at + 8;
    size_t room = size - at - 8;
    if (std::memcmp(b + at, "fmt ", 4) == 0) {
      if (len < 16 || len > room) return fail(error, "a damaged format header");
      format = u16(body);
      channels = u16(body + 2);
      rate = u32(body + 4);
      bits = u16(body + 14);
      if (format == 0xFFFE && len >= 26) format = u16(body + 24);  // the extensible header's sub-format
    } else if (std::memcmp(b + at, "data", 4) == 0) {
      data = body;
      dataSize = std::min<size_t>(len, room);  // a stream written without its final size
      break;
    }
    if (len > room) break;
    at += 8 + size_t(len) + (len & 1);
  }
  if (!data || channels < 1 || rate < 1 || rate > 768000) return fail(error, "no sound in the file");
  bool pcm = format == 1 && (bits == 16 || bits == 24 || bits == 32);
  bool flt = format == 3 && bits == 32;
  if (!pcm && !flt) return fail(error, "an unsupported sample format");
  size_t frameBytes = size_t(channels) * size_t(bits / 8);
  Sound s;
  s.rate = int(rate);
  size_t frames = dataSize / frameBytes;
  s.samples.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    const unsigned char* p = data + i * frameBytes;
    float v;
    if (flt) {
      uint32_t u = u32(p);
      std::memcpy(&v, &u, 4);
    } else if (bits == 16) {
      v = float(int16_t(u16(p))) / 32768.0f;
    } else if (bits == 24) {
      int32_t x = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
      v = float(x) / 8388608.0f;
    } else {
      v = float(double(int32_t(u32(p))) / 2147483648.0);
    }
    s.samples[i] = v;
  }
  return s;
}

bool write(const std::string& path, const std::vector<float>& samples, int rate) {
  uint64_t dataBytes = uint64_t(samples.size()) * 4;
  if (dataBytes > 0xFFFFFFF0u - 36 || rate < 1) return false;
  std::string out = "RIFF";
  put32(out, uint32_t(36 + dataBytes));
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 3);
  put16(out, 1);
  put32(out, uint32_t(rate));
  put32(out, uint32_t(rate) * 4);
  put16(out, 4);
  put16(out, 32);
  out += "data";
  put32(out, uint32_t(dataBytes));
  size_t head = out.size();
  out.resize(head + size_t(dataBytes));
  for (size_t i = 0; i < samples.size(); ++i) {
    uint32_t u;
    std::memcpy(&u, &samples[i], 4);
    for (int k = 0; k < 4; ++k) out[head + 4 * i + size_t(k)] = char((u >> (8 * k)) & 0xFF);
  }
  return !Files::writeAtomic(path, out);
}
}  // namespace WaveFile
