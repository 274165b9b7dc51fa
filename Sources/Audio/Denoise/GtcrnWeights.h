#pragma once
// The speech network's trained values. None ship with the program: they are read from a
// file ("VLGT", version 1, the count 23,089, then float32 little-endian arrays in the order
// en0, en1, the encoder blocks, the two dual-path blocks, the decoder blocks, de3, de4),
// checked whole before use. The ERB band matrices are computed, not stored.
#include <array>
#include <memory>
#include <string>
#include <vector>

struct GtcrnWeights {
  static constexpr int kCount = 23089;
  static constexpr uint32_t kVersion = 1;

  // One gated block: pc1_w, pc1_b, pc1_a, dc_w, dc_b, dc_a, pc2_w, pc2_b, tra_wih, tra_whh,
  // tra_bih, tra_bhh, tra_fw, tra_fb.
  struct Block {
    const float *pc1W, *pc1B, *pc1A, *dcW, *dcB, *dcA, *pc2W, *pc2B, *wih, *whh, *bih, *bhh, *fw, *fb;
  };
  struct Gru {
    const float *wih, *whh, *bih, *bhh;
  };
  // One dual-path block: intra rnn1f, rnn1b, rnn2f, rnn2b, inter rnn1, rnn2, then the intra
  // and inter output layers and layer norms.
  struct DualPath {
    Gru intra[4], inter[2];
    const float *intraFw, *intraFb, *intraLw, *intraLb, *interFw, *interFb, *interLw, *interLb;
  };

  std::vector<float> values;  // the file's arrays, which the pointers below reach into
  const float *en0W, *en0B, *en0A, *en1W, *en1B, *en1A;
  std::array<Block, 3> enc, dec;
  std::array<DualPath, 2> dp;
  const float *de3W, *de3B, *de3A, *de4W, *de4B;
  // erb[b][j]: 64 bands × 192 bins (bins 65…256); the inverse mapping is its transpose.
  std::array<std::array<float, 192>, 64> erb;

  // The file's values, or null with the reason in `error`.
  static std::shared_ptr<const GtcrnWeights> read(const std::string& path, std::string& error);
  // The same from bytes already read.
  static std::shared_ptr<const GtcrnWeights> parse(const std::string& bytes, std::string& error);
  // The run's weights: `VL_GTCRN_WEIGHTS`, else "models/gtcrn.bin" in the data folder; read
  // once (main thread), null when missing or invalid.
  static std::shared_ptr<const GtcrnWeights> shared();
  // Why `shared` is null, empty when it is not.
  static std::string sharedError();

 private:
  void point();
};
