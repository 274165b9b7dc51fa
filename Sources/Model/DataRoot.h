#pragma once
// The data folder of this run. A normal run uses the real folder
// ($XDG_DATA_HOME/Varnlight Native); a test run gets its own folder, by default a fresh
// scratch copy of the real one in a private per-user base, so tests never change real data.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace DataRoot {
const std::string& dir();
std::string real();
// The earlier edition's folder (only protected here; the import reads it).
std::string earlier();
bool isTest();
// Why a folder may not be a test run's data folder, or nothing when it may.
std::optional<std::string> refused(const std::string& folder);
// Whether a test run may write at this path.
bool allowedInTest(const std::string& path);
// Default recordings folder: "Recordings" in the data folder in a test run, else the XDG
// videos folder plus "Varnlight Native".
std::string recordings();

// The decision itself, with everything it depends on passed in (tests drive this directly).
struct Inputs {
  std::vector<std::string> args;
  std::string envDataDir;
  std::string real;
  std::string earlier;
  std::string home;
  std::string scratchBase;  // private 0700 base for scratch roots
  long pid = 0;
  long seconds = 0;
  bool test = false;
};
struct Decision {
  std::string dir;
  std::vector<std::string> lines;
  std::optional<std::string> checkLine;  // --dataroot-check: print and exit 0
};
Decision decide(const Inputs& in);
std::optional<std::string> refusedBy(const std::string& folder, const std::string& real, const std::string& earlier);
bool allowedBy(const std::string& path, const std::string& real, const std::string& dataDir, const std::vector<std::string>& tempRoots);
// The private per-user base for scratch folders: $XDG_RUNTIME_DIR/varnlight-native-data
// (created 0700, refused when not owned by this user or not a real folder), else a mkdtemp folder.
std::optional<std::string> privateBase();
// Seeds `to` from `from`; lines reported through `say`.
void seed(const std::string& from, const std::string& to, bool top, const std::function<void(const std::string&)>& say);
}  // namespace DataRoot
