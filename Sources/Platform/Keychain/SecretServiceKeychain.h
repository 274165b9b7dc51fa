#pragma once
// Secrets in the desktop keyring through the Secret Service (libsecret), one item per service
// and account. There is no fallback: without a reachable keyring, saving fails.
#include "Platform/Keychain/KeychainBackend.h"

class SecretServiceKeychain : public KeychainBackend {
 public:
  bool available() override;
  std::optional<KeychainError> set(const std::string& service, const std::string& account, const std::string& secret) override;
  std::optional<std::string> get(const std::string& service, const std::string& account) override;
  bool remove(const std::string& service, const std::string& account) override;
  std::optional<std::string> find(const std::map<std::string, std::string>& attributes) override;
};
