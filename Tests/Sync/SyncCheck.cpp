// The sync clip and its analysis from the command line:
//   vl_sync_check clip <file.mov> <seconds>
//   vl_sync_check analyse <file> [offset-ms mean-ms interval-ms]
// `analyse` prints every offset and the summary; with limits it exits 1 when one is missed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SyncAnalysis.h"

int main(int argc, char** argv) {
  std::string verb = argc > 2 ? argv[1] : "";
  if (verb == "clip" && argc == 4) {
    std::string error;
    if (SyncAnalysis::makeClip(argv[2], std::atof(argv[3]), error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (verb == "analyse" && (argc == 3 || argc == 6)) {
    auto r = SyncAnalysis::analyse(argv[2]);
    std::fputs(SyncAnalysis::report(r).c_str(), stdout);
    if (!r.error.empty()) return 1;
    if (argc == 3) return 0;
    SyncAnalysis::Limits l{std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5])};
    auto bad = SyncAnalysis::check(r, l);
    for (auto& b : bad) std::printf("FAIL: %s\n", b.c_str());
    return bad.empty() ? 0 : 1;
  }
  std::fprintf(stderr, "usage: vl_sync_check clip <file> <seconds> | analyse <file> [offset-ms mean-ms interval-ms]\n");
  return 2;
}
