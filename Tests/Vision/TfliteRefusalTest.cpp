// Model files are outside input: damaged ones are refused with a reason, never read past their
// end. Also built with AddressSanitizer on its own (vision_asan), where a stray read fails.
#include <gtest/gtest.h>

#include "ModelFiles.h"
#include "Platform/Vision/TfliteGraph.h"

namespace {
std::string bytesOf(const char* file) {
  std::string dir = ModelFiles::folder();
  return dir.empty() ? std::string() : ModelFiles::read(dir + "/" + file);
}

// Loaded and made ready, or the reason it was refused.
bool usable(const std::string& bytes, std::string* why) {
  auto model = TfliteModel::read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
  return model && TfliteGraph::make(*model, why);
}

class TfliteRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    file = bytesOf("selfie_segmentation.tflite");
    ASSERT_FALSE(file.empty()) << "the segmentation networks are missing: ./dev installs them with npm ci";
  }
  std::string file;
};

TEST_F(TfliteRefusal, TheShippedNetworksLoad) {
  std::string why;
  EXPECT_TRUE(usable(file, &why)) << why;
  EXPECT_TRUE(usable(bytesOf("selfie_segmentation_landscape.tflite"), &why)) << why;
}

TEST_F(TfliteRefusal, TruncatedFilesAreRefused) {
  for (size_t keep : {size_t(0), size_t(3), size_t(7), size_t(64), file.size() / 3, file.size() / 2, file.size() - 64,
                      file.size() - 1}) {
    std::string cut(file.data(), keep);  // a copy of exactly `keep` bytes, so a sanitizer sees any overread
    std::string why;
    EXPECT_FALSE(usable(cut, &why)) << keep << " bytes";
    EXPECT_FALSE(why.empty()) << keep << " bytes";
  }
}

TEST_F(TfliteRefusal, ARootOffsetPastTheEndIsRefused) {
  std::string bad = file;
  bad[3] = char(0x7f);  // the root table's offset now points far past the end
  std::string why;
  EXPECT_FALSE(usable(bad, &why));
  EXPECT_EQ(why, "an offset points outside the file");
}

TEST_F(TfliteRefusal, FlippedBytesAnywhereNeverCrash) {
  // Flip the top bit of bytes across the start of the file (the root and the first tables; a
  // stride of 3 hits every byte position of the 4-byte fields) and a stride through the rest:
  // offsets, lengths, indices, shapes and options all get hit. Each damaged file is refused or,
  // when the damage only touched weights, runs.
  int ran = 0;
  for (size_t at = 0; at < file.size(); at += at < 768 ? 3 : 4093) {
    std::string bad = file;
    bad[at] = char(bad[at] ^ 0x80);
    std::string why;
    auto model = TfliteModel::read(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), &why);
    auto graph = model ? TfliteGraph::make(*model, &why) : nullptr;
    if (graph && ran < 3) graph->run(), ++ran;
    if (!graph) {
      EXPECT_FALSE(why.empty()) << "byte " << at;
    }
  }
}

TEST_F(TfliteRefusal, AnUnknownOperatorIsNamed) {
  std::string bad = file;
  auto at = bad.find("Convolution2DTransposeBias");
  ASSERT_NE(at, std::string::npos);
  bad[at + 25] = 'z';
  std::string why;
  EXPECT_FALSE(usable(bad, &why));
  EXPECT_EQ(why, "model uses the custom operator Convolution2DTransposeBiaz, not supported");
  EXPECT_EQ(TfliteModel::operatorName(49), "SPLIT");
}
}  // namespace
