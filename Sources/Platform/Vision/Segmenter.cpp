#include "Platform/Vision/Segmenter.h"

#include <mutex>

namespace {
std::mutex gate;
std::shared_ptr<Segmenter>& current() {
  static std::shared_ptr<Segmenter> s;
  return s;
}
}  // namespace

std::shared_ptr<Segmenter> Segmenter::shared() {
  std::lock_guard lock(gate);
  return current();
}

void Segmenter::install(std::shared_ptr<Segmenter> segmenter) {
  std::lock_guard lock(gate);
  current() = std::move(segmenter);
}
