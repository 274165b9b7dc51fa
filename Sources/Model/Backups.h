#pragma once
// Automatic backup copies of the current show in the data folder's "backups" folder: one just
// before scenes or sources disappear, and one after the show changed when five minutes passed
// since the last. The newest 30 are kept; a restore first keeps the current state, so it can be
// undone. Main thread, except the writer queue.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Model/JSONSafe.h"
#include "Platform/Dispatch/Dispatch.h"

class Backups {
 public:
  struct Version {
    std::string id;
    double at = 0;
    std::string reason;
    std::string name;
    int scenes = 0;
    int sources = 0;
  };
  static constexpr int Kept = 30;

  static Backups& shared();
  // `folder` holds the backup files (the data folder's "backups" for the shared instance).
  explicit Backups(std::string folder);
  ~Backups();

  // A backup point: keeps a backup when something was removed or the show changed after 5 min.
  void saved();
  std::vector<Version> list() const;
  bool restore(const std::string& id);
  // Waits until queued writes are on disk, at most `seconds`; true when all were written.
  bool drain(double seconds);

  // The parts of the show now, and their signature.
  static json part();
  static std::string sig(const json& parts);
  std::vector<std::string> files() const;
  static std::vector<std::string> filesIn(const std::string& folder);
  std::optional<json> load(const std::string& id) const;
  const std::string& folder() const { return folder_; }

 private:
  void keep(const json& parts, const std::string& reason);

  std::string folder_;
  std::string lastSig_;
  double lastAt_ = 0;
  std::optional<json> prev_;
  int seq_ = 0;
  bool restoring_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  SerialQueue io_{"backups.write"};
};
