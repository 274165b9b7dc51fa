#pragma once
// App-wide preferences and the state that outlives a run but belongs to no show: one JSON
// dictionary in memory, saved as settings.json (mode 0600) in the data folder. Writers change
// one key path at a time; a save runs 0.5 s after the last change and merges only the changed
// paths into the file as it is on disk, so another writer's keys survive. Main thread only,
// except the static helpers.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Helpers/Error.h"
#include "Model/JSONSafe.h"
#include "Platform/Dispatch/Dispatch.h"

using KeyPath = std::vector<std::string>;

class AppSettings {
 public:
  // Where the store reads and writes; tests pass their own folder, files and writer.
  struct Setup {
    std::string folder;         // holds settings.json
    std::string earlierFile;    // the earlier edition's settings.json, only ever read
    bool testRun = false;       // prints the notice line
    // Replaces the file with the bytes; nothing on success (tests make it fail).
    std::function<std::optional<Error>(const std::string& path, const std::string& bytes)> writeFile;
  };
  // What the start-up notice needs of the windowing layer; filled by the program when it has windows.
  struct NoticeHost {
    std::function<bool()> ready;                                                        // a main or visible window exists
    std::function<std::string(const std::string& text, const std::string& kind)> show;  // shows a toast, returns the host window's title ("" for none)
  };

  static AppSettings& shared();
  explicit AppSettings(Setup setup);
  ~AppSettings();
  AppSettings(const AppSettings&) = delete;
  AppSettings& operator=(const AppSettings&) = delete;

  // Reading. A missing member gives null; the empty path gives the whole dictionary.
  json value(const KeyPath& path) const;
  json operator[](const std::string& key) const { return value({key}); }
  // The top-level member when it is a dictionary, else an empty one.
  json obj(const std::string& key) const;
  // The whole dictionary without a copy; valid until the next `set`.
  const json& data() const { return json_; }
  json ui(const std::string& key, json def = nullptr) const;
  bool uiBool(const std::string& key, bool def) const;

  // Writing: stores `v` at the path, or removes the member when `v` is empty. Observers run
  // synchronously after every set, even when the value did not change.
  void set(const KeyPath& path, std::optional<json> v);
  void remove(const KeyPath& path) { set(path, std::nullopt); }
  // Hands the changed paths to the writer now; with `wait`, returns after every queued write finished.
  void save(bool wait);

  std::vector<std::function<void()>> onChange;
  KeyPath changedPath;

  bool firstRun() const { return firstRun_; }
  const std::optional<std::string>& brokenKept() const { return brokenKept_; }
  bool saveFailing() const { return saveFailing_; }
  const std::vector<KeyPath>& dirty() const { return dirty_; }
  const std::string& file() const { return file_; }
  // Blocks until the writer queue is idle (the result handlers still come on the main queue).
  void waitForWrites();
  // The same for at most `seconds`; true when the queue is idle.
  bool drain(double seconds) { return io_.drain(seconds); }

  // The window side of the toasts (the settings live below any window code).
  static NoticeHost& noticeHost();

  // Pure helpers, any thread.
  static json put(json dict, const KeyPath& path, const std::optional<json>& v);
  static std::string randomToken();
  static json newRemote();
  static json inheritedUI(const json& ui);
  static bool sharesKey(const json& a, const json& b);
  static std::string pathText(const KeyPath& path);
  // The earlier edition's settings (cached by modification time), or an empty dictionary.
  json electronSettings() const;

  // Tables of defaults and inheritance.
  static const json& defaults();
  static const std::set<std::string>& notInherited();
  static const std::set<std::string>& inheritedUIKeys();
  static constexpr int nativeVersion = 5;

 private:
  std::optional<json> lookup(const KeyPath& path) const;
  void create();
  void setAsideBroken();
  void fillDefaults();
  void migrate();
  void markAllDirty();
  void scheduleSave(double seconds);
  void written(bool ok, const std::vector<KeyPath>& paths);
  void startNotice(int attempt);
  static bool writeFile(const Setup& setup, const std::vector<std::pair<KeyPath, std::optional<json>>>& changes, const json& snapshot);

  Setup setup_;
  std::string file_;
  json json_ = json::object();
  bool firstRun_ = false;
  std::vector<KeyPath> dirty_;
  Timer saveItem_;
  Timer noticeTimer_;
  std::optional<std::string> brokenKept_;
  bool saveFailing_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  mutable std::mutex earlierLock_;
  mutable std::optional<std::pair<long long, json>> earlierCache_;
  SerialQueue io_{"settings.write"};
};
