// Three cases whose outcome the environment picks (VL_SKIP_PROBE: "pass", "skip" or
// "fail+skip"), so skip_status.sh can check the status a test binary ends with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
bool asked(const char* word) {
  const char* mode = std::getenv("VL_SKIP_PROBE");
  return mode && std::string(mode).find(word) != std::string::npos;
}
}  // namespace

TEST(SkipProbe, Passes) { SUCCEED(); }

TEST(SkipProbe, SkipsWhenAsked) {
  if (asked("skip")) GTEST_SKIP() << "asked to skip";
}

TEST(SkipProbe, FailsWhenAsked) { EXPECT_FALSE(asked("fail")) << "asked to fail"; }
