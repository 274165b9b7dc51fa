#pragma once
// Reaches the test controls of the NDI double loaded as the process-wide runtime.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/Ndi/NdiLib.h"

namespace NdiDouble {
inline const Ndi::Lib& lib() {
  const Ndi::Lib* l = Ndi::lib();
  if (!l) throw std::runtime_error("the NDI double did not load (VL_NDI_LIB)");
  return *l;
}
// Adds or changes fake senders ("name=RRGGBB,option=…;…").
inline void fake(const std::string& spec) {
  reinterpret_cast<void (*)(const char*)>(dlsym(lib().handle, "vlndi_fake"))(spec.c_str());
}
inline int64_t stat(const char* what) {
  return reinterpret_cast<int64_t (*)(const char*)>(dlsym(lib().handle, "vlndi_stat"))(what);
}
// Path of one variant of the double: "full", "v2" (no version 3 capture) or "noinit".
inline std::string variant(const std::string& name) {
  const char* dir = std::getenv("VL_NDI_DOUBLES");
  return std::string(dir ? dir : ".") + "/libndi_" + name + ".so";
}
}  // namespace NdiDouble
