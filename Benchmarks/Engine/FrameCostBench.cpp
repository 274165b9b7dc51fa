// Where a recorded frame's CPU goes on a software renderer: the program render of the compare
// show (a 640x360 picture scaled to cover 1080p with a logo over it, drawn in full), sampled as
// chosen for this renderer, bicubically and bilinearly, and the encoder's NV12 conversion of the
// program picture, each alone and together, with the GPU work waited for; next to the floor of
// one constant-colour pass over the frame, and as a share of one core at 30 frames a second.
// Run it under a display with OpenGL 4.3 (xvfb-run with Mesa's llvmpipe).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <ctime>
#include <optional>

#include "Engine/CompositorShaders.h"
#include "Engine/Engine.h"
#include "Engine/SolidColourPicture.h"
#include "Output/Encode/ProgramConverter.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/Gpu/CommandBuffer.h"
#include "Platform/Gpu/GpuContext.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Gpu/RenderPass.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

Studio compareStudio() {
  json studio = {
      {"resolution", "1920x1080"},
      {"sources", {{{"id", "clip"}, {"type", "bench"}, {"name", "Clip"}}, {{"id", "logo"}, {"type", "bench"}, {"name", "Logo"}}}},
      {"scenes",
       {{{"id", "show"},
         {"name", "Show"},
         {"bg", {{"type", "color"}, {"color", "#1e3a5f"}}},
         {"layers",
          {{{"id", "l-clip"}, {"src", "clip"}, {"fit", "cover"}},
           {{"id", "l-logo"}, {"src", "logo"}, {"fit", "contain"}, {"x", 0.78}, {"y", 0.04}, {"w", 0.18}, {"h", 0.1}}}}}}},
      {"programId", "show"},
      {"previewId", "show"}};
  return Studio::fromJSON(studio);
}

std::unique_ptr<Engine> makeEngine(benchmark::State& state) {
  auto engine = Engine::make(compareStudio());
  if (!engine) {
    state.SkipWithError(("no OpenGL 4.3 context: " + GpuContext::shared().failure()).c_str());
    return nullptr;
  }
  engine->pictures["clip"] = std::make_shared<SolidColourPicture>(640, 360, 40, 90, 160);
  engine->pictures["clip"]->texture()->opaque = true;  // a decoded video frame has no alpha
  engine->pictures["logo"] = std::make_shared<SolidColourPicture>(320, 120, 250, 190, 30);
  engine->tick(Clock::shared().now());
  GpuContext::shared().poll(true);
  return engine;
}

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The share of one core a loop's frames cost at 30 frames a second (1 = a whole core).
class PerFrame {
 public:
  explicit PerFrame(benchmark::State& state) : state_(state), start_(processSeconds()) {}
  ~PerFrame() {
    if (state_.iterations() > 0) state_.counters["cores_at_30fps"] = 30.0 * (processSeconds() - start_) / double(state_.iterations());
  }

 private:
  benchmark::State& state_;
  double start_;
};

std::shared_ptr<AVFrame> nv12Frame(int w, int h) {
  std::shared_ptr<AVFrame> f(av_frame_alloc(), [](AVFrame* p) { av_frame_free(&p); });
  f->format = AV_PIX_FMT_NV12, f->width = w, f->height = h;
  av_frame_get_buffer(f.get(), 32);
  return f;
}

// The program's scene drawn in full into the program picture, as a tick does when a source has a
// new frame (without the tick's other work, and without the preview).
void renderOnce(Engine& engine) {
  Compositor::changed();  // as if a source had a new frame: the scene is drawn again
  auto scene = engine.frameScene(engine.programId);
  auto cb = CommandBuffer::make();
  engine.comp->render(scene ? &*scene : nullptr, engine.pictures, engine.programSpecs, *engine.programTex, *cb, std::nullopt, {});
  cb->commit();
  cb->waitUntilCompleted();
}

// Until the frame holds the picture (on a software renderer it is finished on the converter's
// thread after the GPU work).
void convertOnce(ProgramConverter& conv, Engine& engine, const std::shared_ptr<AVFrame>& frame) {
  auto cb = CommandBuffer::make();
  bool done = false;
  conv.nv12(*engine.programTex, frame, *cb, [&done](bool) { done = true; });
  cb->commit();
  cb->waitUntilCompleted();
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void renderLoop(benchmark::State& state, std::optional<bool> smooth) {
  auto engine = makeEngine(state);
  if (!engine) return;
  if (smooth) engine->comp->smoothUpscale = *smooth;
  PerFrame cost(state);
  for (auto _ : state) renderOnce(*engine);
}
// As chosen at start for this renderer, then with the scaled clip sampled bicubically and
// bilinearly.
void ProgramRender(benchmark::State& state) { renderLoop(state, std::nullopt); }
void ProgramRenderBicubic(benchmark::State& state) { renderLoop(state, true); }
void ProgramRenderBilinear(benchmark::State& state) { renderLoop(state, false); }

void Nv12Conversion(benchmark::State& state) {
  auto engine = makeEngine(state);
  auto conv = engine ? ProgramConverter::make() : nullptr;
  if (!conv) return state.SkipWithError("no converter");
  auto frame = nv12Frame(1920, 1080);
  PerFrame cost(state);
  for (auto _ : state) convertOnce(*conv, *engine, frame);
}

void RenderAndConvert(benchmark::State& state) {
  auto engine = makeEngine(state);
  auto conv = engine ? ProgramConverter::make() : nullptr;
  if (!conv) return state.SkipWithError("no converter");
  auto frame = nv12Frame(1920, 1080);
  PerFrame cost(state);
  for (auto _ : state) {
    renderOnce(*engine);
    convertOnce(*conv, *engine, frame);
  }
}

// The floor: one full-frame pass of a constant colour, what any draw of the whole frame costs.
void FullFramePass(benchmark::State& state) {
  auto engine = makeEngine(state);
  if (!engine) return;
  std::string error;
  auto pso = GpuPipeline::make(CompositorShaders::fullVertex(), CompositorShaders::fragmentSource("out vec4 c;\nvoid main() { c = vec4(1.0, 0.0, 0.0, 1.0); }\n"),
                               false, error);
  if (!pso) return state.SkipWithError(error.c_str());
  PerFrame cost(state);
  for (auto _ : state) {
    auto cb = CommandBuffer::make();
    {
      RenderPass pass(*cb, *engine->programTex, RenderPass::Load::Keep);
      pass.setPipeline(*pso);
      pass.drawStrip();
      pass.end();
    }
    cb->commit();
    cb->waitUntilCompleted();
  }
}
#define FRAME_BENCH(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(5)->ReportAggregatesOnly(true)
FRAME_BENCH(FullFramePass);
FRAME_BENCH(ProgramRender);
FRAME_BENCH(ProgramRenderBicubic);
FRAME_BENCH(ProgramRenderBilinear);
FRAME_BENCH(Nv12Conversion);
FRAME_BENCH(RenderAndConvert);
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
