#include "Support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Platform/Log/Log.h"

namespace TestSupport {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vl-test-XXXXXX").string();
  path_ = ::mkdtemp(tmpl.data());
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

struct LogCapture::Shared {
  mutable std::mutex m;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : shared_(new Shared) {
  token_ = Log::capture([s = shared_](const std::string& line) {
    std::lock_guard<std::mutex> hold(s->m);
    s->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  Log::stopCapture(token_);
  delete shared_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> hold(shared_->m);
  return shared_->lines;
}

bool LogCapture::contains(const std::string& part) const {
  for (const auto& l : lines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > seconds * 1000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::string bin(const std::string& name) {
  const char* dir = std::getenv("VL_BIN");
  return std::string(dir ? dir : "bin") + "/" + name;
}

}  // namespace TestSupport
