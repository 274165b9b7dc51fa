#include "Output/Settings/StreamKeys.h"

#if __has_include("Platform/Keychain/Keychain.h")
#include "Platform/Keychain/Keychain.h"
namespace StreamKeys {
std::optional<std::string> set(const std::string& account, const std::string& key) {
  if (auto e = Keychain::shared().set(account, key)) return e->message.empty() ? std::string("keyring error") : e->message;
  return std::nullopt;
}
std::optional<std::string> get(const std::string& account) { return Keychain::shared().get(account); }
bool remove(const std::string& account) { return Keychain::shared().remove(account); }
bool exists(const std::string& account) { return Keychain::shared().get(account).has_value(); }
bool available() { return Keychain::shared().available(); }
}  // namespace StreamKeys
#else
// Until the keyring layer is in the build there is no keyring: saving a key fails plainly
// (never a clear-text fallback).
namespace StreamKeys {
std::optional<std::string> set(const std::string&, const std::string&) { return std::string("No keyring is available."); }
std::optional<std::string> get(const std::string&) { return std::nullopt; }
bool remove(const std::string&) { return false; }
bool exists(const std::string&) { return false; }
bool available() { return false; }
}  // namespace StreamKeys
#endif
