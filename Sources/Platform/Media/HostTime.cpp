#include "Platform/Media/HostTime.h"

#include <chrono>

namespace {
std::atomic<HostTime::Fake*> fake{nullptr};
}

double HostTime::now() {
  if (auto* f = fake.load(std::memory_order_acquire)) return f->get();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HostTime::Fake::Fake(double start) : t_(start) { fake.store(this, std::memory_order_release); }
HostTime::Fake::~Fake() { fake.store(nullptr, std::memory_order_release); }
