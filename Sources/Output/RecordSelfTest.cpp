// The recording self-checks: "--iso-test <base> [seconds]" records every camera-like source and
// lists the files kept; "--multitrack-test <folder> [seconds]" records the program with its
// multitrack stems into "<folder>/stems" and lists what landed there.
#include <algorithm>
#include <filesystem>

#include "App/QuitSequence.h"
#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Output/Output.h"
#include "Output/OutputSelfTest.h"
#include "Output/Record/IsoRecorder.h"
#include "Output/Record/Multitrack.h"
#include "Output/Record/Recorder.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace fs = std::filesystem;

namespace OutputSelfTest {

std::string listText(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += '"';
    for (char c : items[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + "]";
}

namespace {
const char* yes(bool b) { return b ? "true" : "false"; }

void quit() {
  Output::shared().stop();
  QuitSequence::shared().request();
}

struct Kept {
  std::string file;
  int w, h;
  int64_t frames;
};
}  // namespace

void isoTest(std::vector<double>&) {
  auto base = arg("--iso-test", 1);
  if (!base) return;
  double secs = num("--iso-test", 2, 0.1, 86400).value_or(4);
  Dispatch::after(3, [base = *base, secs] {
    auto& iso = IsoRecorder::shared();
    if (auto error = iso.start(base)) {
      Log::line("iso-test: " + *error);
      return quit();
    }
    std::vector<std::string> names;
    for (const auto& t : iso.tracks()) names.push_back(t->name);
    Log::line("iso-test: recording " + listText(names) + " in " + iso.dir());
    Dispatch::after(secs, [] {
      auto& iso = IsoRecorder::shared();
      Log::line(std::string("iso-test: frame clock while recording=") + yes(iso.clockRunning()));
      auto tracks = iso.tracks();
      iso.stop([tracks](std::optional<std::string> dir, int kept) {
        std::string files;
        for (const auto& t : tracks) {
          if (!Files::exists(t->path)) continue;
          if (!files.empty()) files += ", ";
          files += Files::nameOf(t->path) + " " + std::to_string(t->w) + "x" + std::to_string(t->h) +
                   " frames=" + std::to_string(t->frames.load());
        }
        Log::line("iso-test: saved " + std::to_string(kept) + " in " + dir.value_or("-") + ": " + files);
        Dispatch::after(0.3, [] {
          Log::line(std::string("iso-test: frame clock after stop=") + yes(IsoRecorder::shared().clockRunning()));
          quit();
        });
      });
    });
  });
}

void multitrackTest(std::vector<double>& quits) {
  auto folder = arg("--multitrack-test", 1);
  if (!folder) return;
  Multitrack::wantedOverride = true;
  double secs = num("--multitrack-test", 2, 0.1, 86400).value_or(4);
  std::string stems = *folder + "/stems";
  Dispatch::after(2, [folder = *folder, stems] {
    auto& out = Output::shared();
    out.start();
    json cfg = {{"format", "mp4"}, {"segmentMin", 0}, {"audioOnly", false}};
    out.recorder().testBase = "multitrack-test";
    out.recorder().arm(cfg, folder);
    auto& multi = Multitrack::shared();
    multi.start(stems);
    Log::line("multitrack-test: tracks=" + listText(multi.titles()));
  });
  Dispatch::after(2 + secs, [] {
    Multitrack::shared().stop();
    Output::shared().stopRecording();
  });
  Dispatch::after(5 + secs, [stems] {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(stems, ec), end; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    Log::line("multitrack-test: files=" + listText(names));
    Output::shared().stop();
  });
  quits.push_back(secs + 7);
}

}  // namespace OutputSelfTest
