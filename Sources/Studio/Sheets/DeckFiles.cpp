#include "Studio/Sheets/DeckFiles.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include "App/QuitSequence.h"
#include "Model/DataRoot.h"
#include "Platform/Log/Log.h"

namespace fs = std::filesystem;

namespace {
// Each component of `inner` after those of `outer`, and at least one more.
bool strictlyInside(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin(), o = outer.begin();
  for (; o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return i != inner.end() && !i->empty();
}

long countEntries(const fs::path& root) {
  std::error_code ec;
  long n = 0;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  if (ec) return -1;
  for (; it != end; it.increment(ec)) {
    if (ec) return -1;
    ++n;
  }
  return n;
}

std::string yes(bool b) { return b ? "true" : "false"; }
}  // namespace

namespace DeckFiles {
bool usableId(const std::string& id) {
  static const std::regex ok("[A-Za-z0-9_-]{1,64}");
  return std::regex_match(id, ok);
}

bool remove(const std::string& dataDir, const std::string& id) {
  if (!usableId(id)) {
    Log::line("slides: not deleting the deck folder for id “" + id + "”");
    return false;
  }
  std::error_code ec;
  fs::path slides = fs::weakly_canonical(fs::path(dataDir) / "slides", ec);
  if (ec) return false;
  fs::path target = fs::weakly_canonical(fs::path(dataDir) / "slides" / id, ec);
  if (ec) return false;
  if (!strictlyInside(target, slides)) {
    Log::line("slides: not deleting " + target.string() + " (outside the slides folder)");
    return false;
  }
  if (!fs::is_directory(fs::symlink_status(target, ec))) return false;
  return fs::remove_all(target, ec) > 0 && !ec;
}

bool deleteDeckFiles(const std::string& id) { return remove(DataRoot::dir(), id); }

void removeTest() {
  fs::path data(DataRoot::dir()), slides = data / "slides";
  std::error_code ec;
  fs::create_directories(slides / "wp53-keep", ec);
  fs::create_directories(slides / "wp53-gone", ec);
  std::ofstream(slides / "wp53-keep" / "0.png", std::ios::binary).put(char(1));
  long before = countEntries(data);
  for (const char* id : {"", "..", "../..", "a/b", "./", "wp53-keep/.."})
    Log::line(std::string("slides-remove-test: id “") + id + "” deleted=" + yes(deleteDeckFiles(id)));
  Log::line("slides-remove-test: entries before=" + std::to_string(before) + " after=" + std::to_string(countEntries(data)) +
            " slidesDir=" + yes(fs::is_directory(slides, ec)) + " keep=" + yes(fs::exists(slides / "wp53-keep" / "0.png", ec)));
  bool gone = deleteDeckFiles("wp53-gone");
  Log::line("slides-remove-test: id “wp53-gone” deleted=" + yes(gone) + " left=" + yes(fs::exists(slides / "wp53-gone", ec)));
  QuitSequence::shared().request();
}
}  // namespace DeckFiles
