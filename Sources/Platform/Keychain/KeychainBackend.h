#pragma once
// Where the keyring keeps secrets: the Secret Service on the desktop, or memory in tests.
#include <map>
#include <optional>
#include <string>

#include "Platform/Keychain/KeychainError.h"

class KeychainBackend {
 public:
  virtual ~KeychainBackend() = default;
  virtual bool available() = 0;
  virtual std::optional<KeychainError> set(const std::string& service, const std::string& account, const std::string& secret) = 0;
  virtual std::optional<std::string> get(const std::string& service, const std::string& account) = 0;
  virtual bool remove(const std::string& service, const std::string& account) = 0;
  // An item another program stored, found by its attributes; read only.
  virtual std::optional<std::string> find(const std::map<std::string, std::string>& attributes) { return std::nullopt; }
};
