// The shared program audio left running when the tests end: the test entry ends it with the
// run's other workers, before the statics go, as the quit does.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Output/Audio/ProgramAudio.h"

TEST(ProgramAudioTeardown, TheSharedReaderIsLeftForTheEndOfTheRun) {
  auto& audio = ProgramAudio::shared();
  audio.acquire("output");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a few passes
  EXPECT_TRUE(audio.running());
}
