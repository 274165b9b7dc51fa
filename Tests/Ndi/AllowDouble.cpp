// These tests run against the stand-in runtime: let it load before any test asks for the runtime.
#include "Platform/Ndi/NdiLib.h"

namespace {
const bool allowed = (Ndi::allowTestLibrary(), true);
}
