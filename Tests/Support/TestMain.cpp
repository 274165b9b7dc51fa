// Test entry: an application object (widgets when the binary needs a display) so main-queue
// hops, timers and Qt types work as in the program. Every test binary is a test run with its
// own data folder, so nothing a test does can reach the user's real data. A run that failed
// nothing but skipped a test ends with status 77, which ctest reports as skipped (the build
// registers every binary with that skip code), so a skip never reads as a pass; a failure
// still fails whatever was skipped beside it. The threads of the whole run end before the
// application and the static objects go, as at the program's quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef VL_TEST_GUI
#include <QApplication>

#include "Platform/Gpu/GpuContext.h"
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif
#include "Platform/Dispatch/Workers.h"

namespace {
constexpr int kSkipped = 77;

// The run's scratch folder; removed when the tests are done.
std::string isolateDataFolders() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vl-testrun-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return {};
  if (!std::getenv("VL_DATA_DIR")) ::setenv("VL_DATA_DIR", (tmpl + "/data").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (tmpl + "/xdg-data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (tmpl + "/xdg-config").c_str(), 1);
  return tmpl;
}
}  // namespace

int main(int argc, char** argv) {
  std::string scratch = isolateDataFolders();
  ::testing::InitGoogleTest(&argc, argv);
  int status = 0;
  std::vector<std::string> left;
  {
#ifdef VL_TEST_GUI
    GpuContext::prepareApplication();  // monitor widgets share the engine's textures, as in the program
#endif
    App app(argc, argv);
    status = RUN_ALL_TESTS();
    left = Workers::end(10);
  }
  if (status == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) status = kSkipped;
  std::error_code ignored;
  if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
  if (left.empty()) return status;
  // Tearing the statics down under a running thread is the crash this avoids: fail instead.
  for (const auto& name : left) std::fprintf(stderr, "worker %s still running after the tests\n", name.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(status ? status : 1);
}
