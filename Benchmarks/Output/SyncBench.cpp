// Picture and sound over a long recording: the sync clip (a white frame and a tone onset on
// every second) plays on program while the program records it for ten minutes (VL_SYNC_SECS
// to change); the recording is measured and the offset at the start and at the end (drift),
// and any picture skipped or shown twice, are printed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SyncAnalysis.h"

namespace fs = std::filesystem;

namespace {
// The mean offset (ms) of `count` pairs from `from`.
double meanOf(const SyncAnalysis::Result& r, size_t from, size_t count) {
  double s = 0;
  size_t n = 0;
  for (size_t i = from; i < std::min(r.pairs.size(), from + count); ++i, ++n) s += r.pairs[i].offset();
  return n ? s / double(n) * 1000 : 0;
}
}  // namespace

int main(int, char**) {
  double secs = 600;
  if (const char* s = std::getenv("VL_SYNC_SECS")) secs = std::clamp(std::atof(s), 10.0, 7200.0);
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  char tmpl[] = "/tmp/vl-sync-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  fs::path work = tmpl;
  std::string error;
  std::printf("sync bench: making a %.0f s clip\n", secs + 30);
  std::fflush(stdout);
  if (!SyncAnalysis::makeClip((work / "clip.mov").string(), secs + 30, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ofstream(work / "sync.json")
      << R"({"studio": {"resolution": "640x360", "sources": [{"id": "v", "type": "video", "name": "Sync", "path": ")"
      << (work / "clip.mov").string()
      << R"(", "mode": "loop", "gain": 1}], "scenes": [{"id": "a", "name": "Sync", "layers": [{"src": "v", "x": 0, "y": 0, "w": 1, "h": 1}]}],)"
      << R"( "programId": "a", "audio": {"master": 100, "order": ["v"], "inputs": [], "music": []}}})";
  std::string display = std::getenv("DISPLAY") ? "" : "xvfb-run -a -s '-screen 0 1280x720x24 +extension GLX' ";
  std::string rec = (work / "sync.mkv").string();
  std::string cmd = "cd '" + work.string() + "' && HOME='" + work.string() + "' VL_DATA_DIR='" + (work / "data").string() +
                    "' VL_OUTPUT_SIZE=640x360 VL_AUDIO_BACKEND=${VL_AUDIO_BACKEND:-null} " + display + "'" +
                    (bin / "varnlight").string() + "' --show sync.json --record '" + rec + "' " + std::to_string(int(secs)) +
                    " 2>&1 | grep '^record:'";
  std::printf("sync bench: recording %.0f s\n", secs);
  std::fflush(stdout);
  int rc = std::system(cmd.c_str());
  auto r = SyncAnalysis::analyse(rec);
  fs::remove_all(work);
  if (rc != 0 || !r.error.empty() || r.pairs.size() < 10) {
    std::fprintf(stderr, "sync bench: no usable recording (%s)\n", r.error.c_str());
    return 1;
  }
  double start = meanOf(r, 0, 5), end = meanOf(r, r.pairs.size() - 5, 5);
  std::string summary = SyncAnalysis::report(r);
  std::printf("%s", summary.substr(summary.rfind("sync:")).c_str());
  std::printf("sync bench: %zu s recorded, offset at start %+.1f ms, at end %+.1f ms, drift %+.1f ms, "
              "skipped pictures %d, repeated pictures %d, output frames left out %d\n",
              r.pairs.size(), start, end, end - start, r.skipped, r.repeated, r.dropped);
  return 0;
}
