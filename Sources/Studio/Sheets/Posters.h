#pragma once
// Poster pictures of video files for the videos sheet: the frame at 1 s, upright, at most
// 480 × 270, made by the ffmpeg program in at most two jobs at once and one per file. Posters
// and failures are kept for the run; a failed file is not tried again.
#include <QImage>
#include <QProcess>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class Posters {
 public:
  static Posters& shared();
  // The poster, or a null image while it is being made or when it cannot be.
  QImage poster(const std::string& path);
  bool failed(const std::string& path) const { return failed_.count(path) > 0; }
  // Told on the main thread when a poster is ready (true) or failed (false).
  std::vector<std::function<void(const std::string& path, bool ready)>> onDone;
  int running() const { return running_; }
  static constexpr int workers = 2;

 private:
  Posters() = default;
  void pump();
  void start(const std::string& path);
  void finish(const std::string& path, QImage image);
  std::map<std::string, QImage> posters_;
  std::set<std::string> failed_;
  std::set<std::string> jobs_;
  std::deque<std::string> waiting_;
  int running_ = 0;
};
