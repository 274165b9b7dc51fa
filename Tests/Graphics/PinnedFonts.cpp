// Before the application object exists: fontconfig sees only Inter, Liberation and DejaVu.
#include <cstdlib>

namespace {
const bool pinned = [] {
  setenv("FONTCONFIG_FILE", VL_FIXTURES_DIR "/fonts/fonts.conf", 1);
  return true;
}();
}  // namespace
