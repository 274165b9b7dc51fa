#include "Platform/Keychain/MemoryKeychain.h"

std::optional<KeychainError> MemoryKeychain::set(const std::string& service, const std::string& account, const std::string& secret) {
  std::lock_guard<std::mutex> hold(m_);
  items_[{service, account}] = secret;
  return std::nullopt;
}

std::optional<std::string> MemoryKeychain::get(const std::string& service, const std::string& account) {
  std::lock_guard<std::mutex> hold(m_);
  auto it = items_.find({service, account});
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

bool MemoryKeychain::remove(const std::string& service, const std::string& account) {
  std::lock_guard<std::mutex> hold(m_);
  return items_.erase({service, account}) > 0;
}
