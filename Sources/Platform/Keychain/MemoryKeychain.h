#pragma once
// Secrets kept in this process only; tests use it so they never touch a real keyring.
#include <map>
#include <mutex>

#include "Platform/Keychain/KeychainBackend.h"

class MemoryKeychain : public KeychainBackend {
 public:
  bool available() override { return true; }
  std::optional<KeychainError> set(const std::string& service, const std::string& account, const std::string& secret) override;
  std::optional<std::string> get(const std::string& service, const std::string& account) override;
  bool remove(const std::string& service, const std::string& account) override;

 private:
  std::mutex m_;
  std::map<std::pair<std::string, std::string>, std::string> items_;
};
