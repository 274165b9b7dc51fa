#pragma once
// Brings the earlier edition's data across once, on the first start: destinations with their
// stream keys (keys into the keyring, never into a file), platform accounts, profiles, shows,
// history, highlights and flyers. Nothing already in the data folder is overwritten, and the
// earlier edition's folder is only read. Only regular files and folders are copied, never
// symbolic links.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Model/AppSettings.h"
#include "Platform/Keychain/Keychain.h"

namespace FirstRunImport {
struct Options {
  bool testRun = false;
  std::function<std::optional<std::string>()> password;  // the keyring password, asked only when needed
  AppSettings* settings = nullptr;                       // where the record goes
  Keychain* keychain = nullptr;                          // where the secrets go
};
struct Result {
  std::vector<std::string> summary;  // for the toast
  std::vector<std::string> log;      // for the record
  int keysMissing = 0;
};

// At process entry: --import-from <folder>, or the earlier edition's folder on a first run.
// Creates the settings.
void runIfNeeded();
Result run(const std::string& source, const std::string& destination, const Options& options);
// Schedules the waiting toasts, if any (1.5 s, and the second after 6 s).
void toastIfAny(const std::function<void(const std::string& text)>& show);
std::optional<std::string> summary();
std::optional<std::string> second();
// "YouTube" for "youtube", else every word capitalised.
std::string accountName(const std::string& key);
}  // namespace FirstRunImport
