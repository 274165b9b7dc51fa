#include "Platform/Ndi/NdiFinder.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"

namespace Ndi {
namespace {
std::string trimmed(std::string s) {
  const char* ws = " \t\r\n";
  size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}
}  // namespace

Finder& Finder::shared() {
  static Finder* finder = new Finder(lib());
  return *finder;
}

Finder::~Finder() {
  // Only finders of tests are destroyed: end their threads before the fields go.
  std::unique_lock<std::mutex> g(lock_);
  closing_ = true;
  gen_ += 1;
  g.unlock();
  while (threads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void Finder::start() {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (began_ != 0) return;
    began_ = Clock::shared().now();
  }
  run();
}

void Finder::restart() {
  {
    std::lock_guard<std::mutex> g(lock_);
    began_ = Clock::shared().now();
  }
  run();
}

void Finder::setExtraIps(std::string ips) {
  std::lock_guard<std::mutex> g(lock_);
  extraIps_ = std::move(ips);
}

void Finder::run() {
  if (!lib_) return;
  uint64_t mine;
  std::string extra;
  {
    std::lock_guard<std::mutex> g(lock_);
    if (closing_) return;
    mine = ++gen_;
    threads_ += 1;
    extra = trimmed(extraIps_);
  }
  std::thread([this, mine, extra = std::move(extra)] {
    loop(mine, extra);
    std::lock_guard<std::mutex> g(lock_);
    threads_ -= 1;
  }).detach();
}

void Finder::loop(uint64_t mine, std::string extra) {
  pthread_setname_np(pthread_self(), "NDI finder");
  FindCreate c;
  c.showLocalSources = true;
  c.groups = nullptr;
  c.extraIps = extra.empty() ? nullptr : extra.c_str();
  Instance finder = lib_->findCreate(&c);
  if (!finder) return;
  auto current = [&] {
    std::lock_guard<std::mutex> g(lock_);
    return gen_ == mine;
  };
  while (current()) {
    lib_->findWait(finder, 1000);
    uint32_t count = 0;
    const SourceRef* sources = lib_->findGet(finder, &count);
    std::vector<Found> fresh;
    fresh.reserve(count);
    for (uint32_t i = 0; sources && i < count; ++i)
      fresh.push_back({sources[i].name ? sources[i].name : "", sources[i].url ? sources[i].url : ""});
    std::lock_guard<std::mutex> g(lock_);
    if (gen_ != mine) break;  // a newer thread owns the list now
    list_.swap(fresh);
  }
  // The instance (and with it the list it handed out) is ours alone; `extra` dies with us.
  lib_->findDestroy(finder);
}

std::optional<Found> Finder::find(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  for (const Found& f : list())
    if (sameIgnoringCase(f.name, name)) return f;
  return std::nullopt;
}

double Finder::age() const {
  std::lock_guard<std::mutex> g(lock_);
  return began_ != 0 ? Clock::shared().now() - began_ : 0;
}

std::vector<Found> Finder::list() const {
  std::lock_guard<std::mutex> g(lock_);
  return list_;
}

int Finder::threads() const {
  std::lock_guard<std::mutex> g(lock_);
  return threads_;
}

// The order of a file browser: runs of digits compare by value ("Cam 2" before "Cam 10"),
// other text by the locale ignoring case. (The collator's numeric mode needs ICU, which the
// C locale of a test run does not have.)
int Finder::compareNames(const std::string& a, const std::string& b) {
  QString x = QString::fromStdString(a), y = QString::fromStdString(b);
  qsizetype i = 0, j = 0;
  while (i < x.size() && j < y.size()) {
    bool dx = x[i].isDigit(), dy = y[j].isDigit();
    qsizetype i2 = i, j2 = j;
    while (i2 < x.size() && x[i2].isDigit() == dx) ++i2;
    while (j2 < y.size() && y[j2].isDigit() == dy) ++j2;
    QStringView px = QStringView(x).mid(i, i2 - i), py = QStringView(y).mid(j, j2 - j);
    int c;
    if (dx && dy) {
      while (px.size() > 1 && px[0] == u'0') px = px.mid(1);
      while (py.size() > 1 && py[0] == u'0') py = py.mid(1);
      c = px.size() != py.size() ? (px.size() < py.size() ? -1 : 1) : px.compare(py);
    } else {
      c = QString::localeAwareCompare(px.toString().toCaseFolded(), py.toString().toCaseFolded());
    }
    if (c != 0) return c;
    i = i2;
    j = j2;
  }
  return (x.size() - i > 0) - (y.size() - j > 0);
}

void Finder::sortByName(std::vector<Found>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Found& a, const Found& b) { return compareNames(a.name, b.name) < 0; });
}

std::vector<Found> Finder::discover(double timeout) {
  if (!lib_) return {};
  start();
  double wait = timeout - age();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(int64_t(std::min(wait, 60.0) * 1e6)));
  std::vector<Found> out = list();
  sortByName(out);
  return out;
}

void Finder::discoverAsync(double timeout, std::function<void(std::vector<Found>)> done) {
  {
    std::lock_guard<std::mutex> g(lock_);
    threads_ += 1;
  }
  std::thread([this, timeout, done = std::move(done)]() mutable {
    std::vector<Found> found = discover(timeout);
    {
      std::lock_guard<std::mutex> g(lock_);
      threads_ -= 1;
    }
    Dispatch::main([done = std::move(done), found = std::move(found)]() mutable { done(std::move(found)); });
  }).detach();
}

}  // namespace Ndi
