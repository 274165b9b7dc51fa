#include "Output/Record/MultitrackMux.h"

#include <fcntl.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Output/ChildProcess.h"
#include "Output/Record/RecordingNames.h"
#include "Platform/Dispatch/Dispatch.h"

namespace MultitrackMux {

std::string streamName(const std::string& title) {
  static const QRegularExpression other(QStringLiteral("[^\\w .()&'-]+"), QRegularExpression::UseUnicodePropertiesOption);
  QString s = QString::fromStdString(title);
  s.replace(other, QStringLiteral(" "));
  return s.left(60).toStdString();
}

std::vector<std::string> args(const std::vector<Input>& tracks, const std::string& out) {
  // Without any start time every track begins at 0.
  std::optional<double> t0;
  for (const auto& t : tracks)
    if (t.startHost) t0 = t0 ? std::min(*t0, *t.startHost) : *t.startHost;
  // "-n": a movie already at `out` is reported, never replaced.
  std::vector<std::string> a = {"-hide_banner", "-loglevel", "error", "-n"};
  for (const auto& t : tracks) {
    double offset = std::max(0.0, t.startHost && t0 ? *t.startHost - *t0 : 0.0);
    if (offset > 0.0005) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.3f", offset);
      a.insert(a.end(), {"-itsoffset", buf});
    }
    a.insert(a.end(), {"-i", t.path});
  }
  for (size_t i = 0; i < tracks.size(); ++i) a.insert(a.end(), {"-map", std::to_string(i) + ":a:0"});
  a.insert(a.end(), {"-c:a", "aac", "-b:a", "256k", "-ar", "48000"});
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::string key = "-metadata:s:a:" + std::to_string(i), name = streamName(tracks[i].title);
    a.insert(a.end(), {key, "title=" + name, key, "handler_name=" + name});
  }
  a.push_back(out);
  return a;
}

namespace {
SerialQueue& waiter() {
  static SerialQueue* q = new SerialQueue("multitrack.combine");  // lives to the end of the process
  return *q;
}

std::string lastLine(std::string text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t a = 0;
  while (a < text.size() && blank(text[a])) ++a;
  text.erase(0, a);
  auto nl = text.find_last_of('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}
}  // namespace

void run(const std::string& dir, const std::vector<Input>& tracks, const std::optional<std::string>& ffmpeg,
         std::function<void(bool ok, const std::string& message)> done) {
  if (tracks.size() < 2) return done(false, "Nothing to combine");
  if (!ffmpeg || ffmpeg->empty()) return done(false, "ffmpeg is missing");
  std::string out = RecordingNames::freePath(dir, "Multitrack", ".mov");
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return done(false, std::strerror(errno));
  ChildProcess::Spec spec;
  spec.program = *ffmpeg;
  spec.args = args(tracks, out);
  spec.args.insert(spec.args.begin(), *ffmpeg);
  spec.fds = {{-1, 0}, {-1, 1}, {err[1], 2}};
  auto pid = ChildProcess::spawn(spec);
  ::close(err[1]);
  if (!pid) {
    ::close(err[0]);
    return done(false, "ffmpeg could not be started for " + out);
  }
  // The error text is read to its end, then the child is reaped, off the main thread.
  waiter().async([fd = err[0], pid = *pid, out, done = std::move(done)] {
    std::string text;
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) text.append(buf, size_t(n));
      else if (n < 0 && errno == EINTR) continue;
      else break;
    }
    ::close(fd);
    int code = ChildProcess::reap(pid);
    std::string line = lastLine(QString::fromUtf8(text.data(), int(text.size())).toStdString());
    Dispatch::main([code, line, out, done] {
      if (code == 0) return done(true, "Multitrack saved: " + out);
      done(false, out + ": " + (line.empty() ? "ffmpeg " + std::to_string(code) : line));
    });
  });
}

}  // namespace MultitrackMux
