#pragma once
// Plugs the looks, keys, effects and cards into the compositor's extension points, and the
// camera-off cards and clean plates into the engine (its links and script commands).
class Compositor;
class Engine;

namespace LooksInstall {
// Fills the compositor's look, effects and card hooks. Called once when it is made.
void into(Compositor& comp);
// Camera-off card placement, the settings observer, the script commands "camoff", "camon",
// "cam", "camset" and "plate". Called once when the engine is made.
void into(Engine& engine);
}  // namespace LooksInstall
