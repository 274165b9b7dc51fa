#pragma once
// Start-up of the run's engine: made from the show loaded at launch, kept for the whole
// process in `Engine::shared()`, and wired into the show store's host.
#include <functional>
#include <string>

#include "Model/Studio.h"

namespace EngineStart {
// False, after telling `fatal` "OpenGL is not available on this computer.", when no engine
// can be made.
bool make(const Studio& studio, const std::function<void(const std::string& message)>& fatal);
}  // namespace EngineStart
