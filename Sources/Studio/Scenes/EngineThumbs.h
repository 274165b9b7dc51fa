#pragma once
// The tiles' pictures drawn by the engine: a few listed scenes per turn, rendered small into
// their own textures inside the frame tick's command buffer (after the program), and read back
// once the GPU has finished them, so the tick itself never waits. A scene whose inputs did not change is not drawn or read again.
class Engine;

namespace EngineThumbs {
void install(Engine& engine);
}  // namespace EngineThumbs
