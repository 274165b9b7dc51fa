#include "Platform/Ndi/NdiFinder.h"

#include <QString>
#include <algorithm>
#include <chrono>

#include "Platform/Dispatch/Clock.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Dispatch/Workers.h"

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
  static Finder* finder = [] {
    auto* f = new Finder(lib());
    Workers::atEnd("NDI finder", [f](double seconds) { return f->end(seconds); });
    return f;
  }();
  return *finder;
}

Finder::~Finder() { end(Worker::kForever); }

bool Finder::end(double seconds) {
  {
    std::lock_guard<std::mutex> g(lock_);
    closing_ = true;
    gen_ += 1;
  }
  closed_.notify_all();
  // No worker starts once closing: the list taken here is all of them.
  std::vector<Worker> list;
  {
    std::lock_guard<std::mutex> w(workersLock_);
    list.swap(workers_);
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, seconds));
  bool all = true;
  for (Worker& w : list) {
    double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (!w.wait(std::max(0.0, left))) all = false;
  }
  std::lock_guard<std::mutex> w(workersLock_);
  for (Worker& left : list)
    if (left.joinable()) workers_.push_back(std::move(left));
  return all;
}

bool Finder::spawn(const char* name, std::function<void()>&& body) {
  std::lock_guard<std::mutex> w(workersLock_);
  {
    std::lock_guard<std::mutex> g(lock_);
    if (closing_) return false;
  }
  std::erase_if(workers_, [](Worker& worker) { return worker.ended() && worker.wait(0); });
  workers_.emplace_back(name, std::move(body));
  return true;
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
    extra = trimmed(extraIps_);
  }
  spawn("NDI finder", [this, mine, extra = std::move(extra)] { loop(mine, extra); });
}

void Finder::loop(uint64_t mine, std::string extra) {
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
  std::lock_guard<std::mutex> w(workersLock_);
  return int(std::count_if(workers_.begin(), workers_.end(), [](const Worker& worker) { return !worker.ended(); }));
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
  if (wait > 0) {
    std::unique_lock<std::mutex> g(lock_);
    closed_.wait_for(g, std::chrono::duration<double>(std::min(wait, 60.0)), [this] { return closing_; });
  }
  std::vector<Found> out = list();
  sortByName(out);
  return out;
}

void Finder::discoverAsync(double timeout, std::function<void(std::vector<Found>)> done) {
  std::function<void()> job = [this, timeout, done = std::move(done)]() mutable {
    std::vector<Found> found = discover(timeout);
    Dispatch::main([done = std::move(done), found = std::move(found)]() mutable { done(std::move(found)); });
  };
  // An ended finder answers at once with what it listed.
  if (!spawn("NDI discovery", std::move(job))) job();
}

}  // namespace Ndi
