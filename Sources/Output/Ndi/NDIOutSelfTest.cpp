// "--ndi-out": the NDI program output on for this run, received back through the network's own
// discovery, so one run shows that the sender is listed and its pictures arrive.
#include "Engine/Sources/NDISource.h"
#include "Output/Ndi/NDIOutput.h"
#include "Output/Output.h"
#include "Output/OutputSelfTest.h"
#include "Output/Settings/OutputSettings.h"
#include "Helpers/Args.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Platform/Ndi/NdiFinder.h"

namespace OutputSelfTest {

void ndiOutTest() {
  if (!Args::has("--ndi-out")) return;
  json record = OutputSettings::shared().ndiOut();
  record["enabled"] = true;
  OutputSettings::shared().ndiOutOverride = record;
  Dispatch::after(5, [] {
    std::string name = Output::shared().ndi->sendName();
    Ndi::Finder::shared().discoverAsync(3, [name](std::vector<Ndi::Found> list) {
      std::vector<Ndi::Found> ours;
      for (auto& f : list)
        if (f.name.find(name) != std::string::npos) ours.push_back(f);
      std::vector<std::string> names;
      for (auto& f : ours) names.push_back(f.name);
      auto report = [names] {
        Log::line("ndi-out: status=" + Output::shared().ndi->status() + " found=" + listText(names));
      };
      if (ours.empty()) return report();
      Source s;
      s.id = "ndi-loop";
      s.type = "ndi";
      s.name = "loop";
      s.raw = {{"id", s.id}, {"type", s.type}, {"name", s.name}, {"ndiName", ours[0].name}, {"ndiUrl", ours[0].url}};
      auto loop = std::make_shared<NDISource>(s);
      loop->start();
      Dispatch::after(5, [loop, report] {
        report();
        Log::line("ndi-out: loop-back frames in 5 s = " + std::to_string(loop->framesReceived()) +
                  ", connections=" + std::to_string(Output::shared().ndi->connections()));
        loop->stop();
      });
    });
  });
}

}  // namespace OutputSelfTest
