#include "Model/FirstRunImport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "Helpers/Args.h"
#include "Helpers/Files.h"
#include "Helpers/StudioId.h"
#include "Helpers/Text.h"
#include "Helpers/TimeText.h"
#include "Model/DataRoot.h"
#include "Model/ElectronSafeStorage.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"

namespace FirstRunImport {

namespace {
std::optional<std::string> pendingSummary, pendingSecond;

bool isKind(const std::string& path, mode_t kind) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}
bool isFile(const std::string& path) { return isKind(path, S_IFREG); }
bool isFolder(const std::string& path) { return isKind(path, S_IFDIR); }

// Reads a regular file without following a symbolic link at its name.
std::optional<std::string> readFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::string> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (256 << 20)) {
    std::string bytes;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, static_cast<size_t>(n));
    if (n == 0) out = std::move(bytes);
  }
  ::close(fd);
  return out;
}

std::optional<json> readJSON(const std::string& path) {
  auto text = readFile(path);
  if (!text) return std::nullopt;
  json j = json::parse(*text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

bool copyFile(const std::string& from, const std::string& to) {
  auto bytes = readFile(from);
  return bytes && !Files::writeAtomic(to, *bytes, {.owner = true, .makeFolder = false});
}

bool copyFolder(const std::string& from, const std::string& to) {
  if (!isFolder(from) || ::mkdir(to.c_str(), 0700) != 0) return false;
  DIR* d = ::opendir(from.c_str());
  if (!d) return false;
  std::vector<std::string> names;
  while (auto* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  bool ok = true;
  for (const auto& n : names) {
    std::string src = Files::join(from, n), dst = Files::join(to, n);
    if (isFolder(src)) ok &= copyFolder(src, dst);
    else if (isFile(src)) ok &= copyFile(src, dst);
    else Log::line("import: skipped " + src + " (not a regular file or folder)");
  }
  return ok;
}

std::vector<json> objects(const std::optional<json>& list) {
  std::vector<json> out;
  if (!list || !list->is_array()) return out;
  for (const auto& e : *list)
    if (!e.is_object()) return {};
    else out.push_back(e);
  return out;
}

std::string counted(size_t n, const std::string& word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
  return out;
}

// The fields a destination record keeps; the key (and whether it was sealed) never stays.
json destinationRecord(const json& d, bool hasKey) {
  json out = json::object();
  for (const char* k : {"id", "platform", "name", "url", "backupUrl", "enabled", "encode", "api"})
    if (d.contains(k)) out[k] = d[k];
  if (!out.contains("id") || !out["id"].is_string() || out["id"].get<std::string>().empty()) out["id"] = studioId();
  out["hasKey"] = hasKey;
  return out;
}

struct Importer {
  const Options& options;
  ElectronSafeStorage storage;
  Result result;

  bool store(const std::string& account, const std::string& secret) {
    if (options.testRun) Log::line("import: would store " + account + " (" + std::to_string(Text::length(secret)) + " chars)");
    Keychain& chain = options.keychain ? *options.keychain : Keychain::shared();
    if (auto err = chain.set(account, secret)) {
      Log::line("import: " + account + " not stored: " + err->message);
      return false;
    }
    return true;
  }

  // A destination with its key moved into the keyring; counts unreadable sealed keys when asked.
  json destination(const json& d, bool count) {
    json id = destinationRecord(d, false)["id"];
    auto key = storage.key(d);
    bool has = false;
    if (key && !key->empty()) {
      has = store(id.get<std::string>(), *key);
    } else if (count && d.contains("enc") && (d["enc"] == true || (d["enc"].is_number() && d["enc"] != 0)) && d.contains("key") &&
               d["key"].is_string() && !d["key"].get<std::string>().empty()) {
      ++result.keysMissing;
    }
    json out = destinationRecord(d, has);
    out["id"] = id;
    return out;
  }
};
}  // namespace

std::string accountName(const std::string& key) {
  if (key == "youtube") return "YouTube";
  std::string out = key;
  bool start = true;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
      start = false;
    } else {
      start = !std::isdigit(u);
    }
  }
  return out;
}

Result run(const std::string& source, const std::string& dest, const Options& options) {
  Importer im{options, ElectronSafeStorage(options.password), {}};
  Result& r = im.result;
  Files::makeFolders(dest);

  if (!Files::exists(Files::join(dest, "destinations.json"))) {
    auto list = objects(readJSON(Files::join(source, "destinations.json")));
    if (!list.empty()) {
      json out = json::array();
      for (const auto& d : list) out.push_back(im.destination(d, true));
      JSONSafe::write(out, Files::join(dest, "destinations.json"), {.pretty = true, .sorted = true}, true);
      r.summary.push_back(counted(out.size(), "destination"));
      r.log.push_back("destinations " + std::to_string(out.size()) + ", keys missing " + std::to_string(r.keysMissing));
    }
  }

  if (auto accounts = readJSON(Files::join(source, "accounts.json"))) {
    auto text = im.storage.unseal(*accounts);
    json parsed = text && !text->empty() ? json::parse(*text, nullptr, false) : json();
    Keychain& chain = options.keychain ? *options.keychain : Keychain::shared();
    if (parsed.is_object() && !parsed.empty() && (options.testRun || !chain.get("platform-accounts"))) {
      im.store("platform-accounts", *text);
      std::vector<std::string> names;
      for (const auto& [k, v] : parsed.items()) names.push_back(k);
      std::sort(names.begin(), names.end());
      for (auto& n : names) n = accountName(n);
      r.summary.push_back("your " + joined(names, ", ") + (names.size() == 1 ? " account" : " accounts"));
      r.log.push_back("accounts " + joined(names, ","));
    }
  }

  if (!Files::exists(Files::join(dest, "profiles.json"))) {
    auto profiles = objects(readJSON(Files::join(source, "profiles.json")));
    if (!profiles.empty()) {
      json out = json::array();
      for (json p : profiles) {
        // Every destination entry loses its key to the keyring, so no key stays in the file.
        if (p.contains("destinations") && p["destinations"].is_array()) {
          json list = json::array();
          for (const auto& d : p["destinations"]) list.push_back(d.is_object() ? im.destination(d, false) : d);
          p["destinations"] = list;
        }
        out.push_back(p);
      }
      if (JSONSafe::write(out, Files::join(dest, "profiles.json"), {.pretty = true, .sorted = true}, true)) {
        r.summary.push_back(counted(out.size(), "profile"));
        r.log.push_back("profiles " + std::to_string(out.size()));
      }
    }
  }

  for (const char* name : {"history.json", "highlights.json"}) {
    std::string from = Files::join(source, name), to = Files::join(dest, name);
    if (!Files::exists(to) && isFile(from) && copyFile(from, to)) r.log.push_back(name);
  }

  std::string showsFrom = Files::join(source, "shows"), showsTo = Files::join(dest, "shows");
  if (DIR* d = isFolder(showsFrom) ? ::opendir(showsFrom.c_str()) : nullptr) {
    std::vector<std::string> names;
    while (auto* e = ::readdir(d)) names.push_back(e->d_name);
    ::closedir(d);
    Files::makeFolders(showsTo);
    size_t copied = 0;
    for (const auto& n : names) {
      if (n.size() <= 5 || n.compare(n.size() - 5, 5, ".json") != 0) continue;
      std::string from = Files::join(showsFrom, n), to = Files::join(showsTo, n);
      if (Files::exists(to)) continue;
      if (!isFile(from)) {
        Log::line("import: skipped " + from + " (not a regular file)");
        continue;
      }
      if (copyFile(from, to)) ++copied;
    }
    if (copied > 0) {
      r.summary.push_back(counted(copied, "show"));
      r.log.push_back("shows " + std::to_string(copied));
    }
  }

  std::string flyersFrom = Files::join(source, "flyers"), flyersTo = Files::join(dest, "flyers");
  if (!Files::exists(flyersTo) && isFolder(flyersFrom) && copyFolder(flyersFrom, flyersTo)) r.log.push_back("flyers");

  if (r.summary.empty()) {
    if (options.testRun) Log::line("import: nothing to bring across from " + source);
    return r;
  }
  pendingSummary = "Brought across from Varnlight 1.0: " + joined(r.summary, ", ") + ".";
  pendingSecond.reset();
  if (r.keysMissing > 0)
    pendingSecond = counted(r.keysMissing, "stream key") + " could not be read. Paste " + (r.keysMissing == 1 ? "it" : "them") +
                    " again in Destinations.";
  AppSettings& settings = options.settings ? *options.settings : AppSettings::shared();
  settings.set({"ui", "importedFrom10"}, json{{"at", TimeText::now() * 1000.0}, {"what", r.log}, {"keysMissing", r.keysMissing}});
  if (options.testRun) Log::line("import: " + joined(r.log, "; ") + " (keys missing " + std::to_string(r.keysMissing) + ")");
  return r;
}

void runIfNeeded() {
  bool test = DataRoot::isTest();
  Options options;
  options.testRun = test;
  options.password = [test] { return ElectronSafeStorage::runPassword(test); };
  if (auto from = Args::value("--import-from")) {
    std::string source = *from;
    if (source == "~") source = Files::home();
    else if (source.rfind("~/", 0) == 0) source = Files::home() + source.substr(1);
    Keychain::useMemory();  // a test run never reaches the operator's keyring
    run(source, DataRoot::dir(), options);
    return;
  }
  if (!AppSettings::shared().firstRun()) return;
  if (!isFile(Files::join(DataRoot::earlier(), "settings.json"))) return;
  if (test) Keychain::useMemory();
  run(DataRoot::earlier(), DataRoot::dir(), options);
}

std::optional<std::string> summary() { return pendingSummary; }
std::optional<std::string> second() { return pendingSecond; }

void toastIfAny(const std::function<void(const std::string& text)>& show) {
  if (!pendingSummary) return;
  std::string first = *pendingSummary;
  std::optional<std::string> then = pendingSecond;
  pendingSummary.reset();
  pendingSecond.reset();
  bool test = DataRoot::isTest();
  Dispatch::after(1.5, [show, first, test] {
    if (show) show(first);
    if (test) Log::line("import: toast shown");
  });
  if (then)
    Dispatch::after(6.0, [show, text = *then] {
      if (show) show(text);
    });
}

}  // namespace FirstRunImport
