#pragma once
// H.264 access units normalised to Annex B: 4-byte start codes, the parameter sets (SPS, PPS)
// in front of every key frame. Encoders differ: some put the sets in every key frame, some only
// in their global header, some write length-prefixed units.
#include <cstddef>
#include <cstdint>
#include <vector>

class AnnexB {
 public:
  // Splits into NAL units, start-code or 4-byte-length-prefixed (guessed from the first bytes).
  static std::vector<std::pair<const uint8_t*, size_t>> units(const uint8_t* data, size_t size);
  // Remembers SPS/PPS found in `data` (a global header or a packet).
  void learn(const uint8_t* data, size_t size);
  // The access unit in the normal form.
  std::vector<uint8_t> normalise(const uint8_t* data, size_t size, bool key);
  const std::vector<uint8_t>& sps() const { return sps_; }
  const std::vector<uint8_t>& pps() const { return pps_; }

 private:
  std::vector<uint8_t> sps_, pps_;
};
