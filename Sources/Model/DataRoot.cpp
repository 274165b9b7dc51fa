#include "Model/DataRoot.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Model/TestRun.h"
#include "Platform/Keychain/Keychain.h"
#include "Platform/Log/Log.h"
#include "Platform/DeckLink/DeckLinkBridge.h"
#include "Platform/Ndi/NdiLib.h"

namespace fs = std::filesystem;

namespace DataRoot {

namespace {
std::string envOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

std::string expandHome(const std::string& p, const std::string& home) {
  if (p == "~") return home;
  if (p.rfind("~/", 0) == 0) return home + p.substr(1);
  return p;
}

// Symbolic links resolved where the path exists; "." and ".." removed everywhere.
std::string resolved(const std::string& p) {
  fs::path path = fs::path(p).lexically_normal();
  std::vector<std::string> removed;
  fs::path cur = path;
  while (cur.string().size() > 1) {
    char buf[PATH_MAX];
    if (::realpath(cur.c_str(), buf)) {
      fs::path out = buf;
      for (auto it = removed.rbegin(); it != removed.rend(); ++it) out /= *it;
      return out.lexically_normal().string();
    }
    removed.push_back(cur.filename().string());
    cur = cur.parent_path();
  }
  std::string s = path.string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool inside(const std::string& p, const std::string& q) {
  std::string prefix = q == "/" ? "/" : q + "/";
  return p.rfind(prefix, 0) == 0;
}

std::string tempFolder() { return envOr("TMPDIR", "/tmp"); }

bool ownedPrivateFolder(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}
}  // namespace

std::string real() {
  std::string base = envOr("XDG_DATA_HOME", Files::join(Files::home(), ".local/share"));
  return Files::join(base, "Varnlight Native");
}

std::string earlier() { return Files::join(Files::home(), ".config/Varnlight"); }

bool isTest() { return ShowStore::testHooks(); }

std::optional<std::string> refusedBy(const std::string& folder, const std::string& realDir, const std::string& earlierDir) {
  std::string p = resolved(folder);
  for (auto [q0, reason] : {std::pair{realDir, "the real data folder"}, std::pair{earlierDir, "the Electron app's folder"}}) {
    std::string q = resolved(q0);
    if (p == q || inside(p, q) || inside(q, p)) return std::string(reason);
  }
  return std::nullopt;
}

std::optional<std::string> refused(const std::string& folder) { return refusedBy(folder, real(), earlier()); }

bool allowedBy(const std::string& path, const std::string& realDir, const std::string& dataDir, const std::vector<std::string>& tempRoots) {
  std::string c = resolved(path);
  std::string r = resolved(realDir);
  if (c == r || inside(c, r)) return false;
  if (inside(c, resolved(dataDir))) return true;
  for (const auto& t : tempRoots)
    if (!t.empty() && inside(c, resolved(t))) return true;
  return false;
}

bool allowedInTest(const std::string& path) {
  return allowedBy(path, real(), dir(), {"/tmp", "/var/tmp", tempFolder()});
}

std::string recordings() {
  if (isTest()) return Files::join(dir(), "Recordings");
  std::string videos = Files::join(Files::home(), "Videos");
  // The XDG videos folder, as the user's dirs file names it.
  if (auto text = Files::read(Files::join(envOr("XDG_CONFIG_HOME", Files::join(Files::home(), ".config")), "user-dirs.dirs"))) {
    auto at = text->find("XDG_VIDEOS_DIR=\"");
    if (at != std::string::npos) {
      auto start = at + 16;
      auto end = text->find('"', start);
      if (end != std::string::npos) {
        std::string v = text->substr(start, end - start);
        if (v.rfind("$HOME", 0) == 0) v = Files::home() + v.substr(5);
        if (!v.empty() && v[0] == '/') videos = v;
      }
    }
  }
  return Files::join(videos, "Varnlight Native");
}

std::optional<std::string> privateBase() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && ownedPrivateFolder(runtime)) {
    std::string base = Files::join(runtime, "varnlight-native-data");
    ::mkdir(base.c_str(), 0700);
    if (ownedPrivateFolder(base)) return base;
  }
  std::string tmpl = Files::join(tempFolder(), "varnlight-native-data-XXXXXX");
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data())) return std::string(buf.data());
  return std::nullopt;
}

void seed(const std::string& from, const std::string& to, bool top, const std::function<void(const std::string&)>& say) {
  DIR* d = ::opendir(from.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (auto* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  for (const auto& name : names) {
    std::string src = Files::join(from, name), dst = Files::join(to, name);
    if (top && name[0] == '.') continue;
    if (top && name == "Varnlight crew files") {
      say("data: seed skipped " + src + " (crew files)");
      continue;
    }
    struct stat st;
    if (::lstat(src.c_str(), &st) != 0) {
      say("data: seed skipped " + src + " (not a file or folder)");
      continue;
    }
    if (S_ISLNK(st.st_mode)) {
      say("data: seed skipped a symlink, " + src);
      continue;
    }
    if (Files::exists(dst) && !S_ISDIR(st.st_mode)) continue;
    if (S_ISDIR(st.st_mode)) {
      if (Files::exists(dst)) continue;
      Files::makeFolders(dst);
      seed(src, dst, false, say);
    } else if (S_ISREG(st.st_mode)) {
      std::error_code ec;
      fs::copy_file(src, dst, fs::copy_options::none, ec);
    } else {
      say("data: seed skipped " + src + " (not a file or folder)");
    }
  }
}

Decision decide(const Inputs& in) {
  Decision out;
  if (!in.test) {
    out.dir = in.real;
    out.lines.push_back("data: " + in.real + "\ntest run: no");
    return out;
  }
  for (size_t i = 1; i + 1 < in.args.size(); ++i) {
    if (in.args[i] != "--dataroot-check") continue;
    std::string p = expandHome(in.args[i + 1], in.home);
    auto why = refusedBy(p, in.real, in.earlier);
    out.checkLine = "dataroot-check: " + p + (why ? " → refused (" + *why + ")" : " → accepted");
    return out;
  }
  std::string root;
  if (!in.envDataDir.empty()) {
    std::string p = expandHome(in.envDataDir, in.home);
    if (auto why = refusedBy(p, in.real, in.earlier)) out.lines.push_back("data: VL_DATA_DIR names " + *why + ", using a scratch root");
    else root = p;
  }
  // Inside a private base a readable name is safe; in the shared temporary folder anyone could
  // plant a predictable name first, so the folder is a fresh one of our own.
  auto scratch = [&](const std::string& name) {
    if (!in.scratchBase.empty()) return Files::join(in.scratchBase, name);
    std::string tmpl = Files::join(tempFolder(), "varnlight-native-" + name + "-XXXXXX");
    return ::mkdtemp(tmpl.data()) ? tmpl : std::string();
  };
  if (root.empty()) root = scratch("run-" + std::to_string(in.pid) + "-" + std::to_string(in.seconds));
  if (root.empty() || !Files::makeFolders(root, in.scratchBase.empty() ? 0700 : 0755) || refusedBy(root, in.real, in.earlier)) {
    root = scratch("fallback-" + std::to_string(in.pid));
    Files::makeFolders(root, 0700);
  }
  std::string marker = Files::join(root, ".seeded");
  if (!Files::exists(marker)) {
    seed(in.real, root, true, [&](const std::string& l) { out.lines.push_back(l); });
    Files::writeAtomic(marker, in.real);
  }
  out.dir = root;
  return out;
}

const std::string& dir() {
  static std::string value;
  static std::once_flag once;
  std::call_once(once, [] {
    Inputs in;
    in.args = Args::all();
    in.envDataDir = envOr("VL_DATA_DIR", "");
    in.real = real();
    in.earlier = earlier();
    in.home = Files::home();
    in.pid = static_cast<long>(::getpid());
    in.seconds = static_cast<long>(std::time(nullptr));
    in.test = isTest();
    Keychain::configure(in.test);  // test runs never see the operator's keys
    if (in.test) Ndi::allowTestLibrary();  // and may receive from a stand-in NDI runtime
    if (in.test) DeckLink::allowTestLibrary();  // or a stand-in card runtime
    bool check = false;
    for (size_t i = 1; i + 1 < in.args.size(); ++i) check |= in.args[i] == "--dataroot-check";
    if (in.test && !check) in.scratchBase = privateBase().value_or("");
    Decision d = decide(in);
    if (d.checkLine) {
      Log::line(*d.checkLine);
      std::fflush(nullptr);
      std::_Exit(0);
    }
    for (const auto& l : d.lines) Log::line(l);
    if (in.test) Log::line("data: " + d.dir + " (test run: scratch copy, the real folder is never written)\ntest run: yes (" + ShowStore::testWhy() + ")");
    value = d.dir;
  });
  return value;
}

}  // namespace DataRoot
