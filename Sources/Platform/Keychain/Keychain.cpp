#include "Platform/Keychain/Keychain.h"

#include "Platform/Keychain/MemoryKeychain.h"
#include "Platform/Keychain/SecretServiceKeychain.h"

Keychain& Keychain::shared() {
  static Keychain* k = new Keychain(std::make_unique<SecretServiceKeychain>(), true);
  return *k;
}

void Keychain::useMemory() {
  auto& k = shared();
  std::lock_guard<std::mutex> hold(k.m_);
  if (k.memory_) return;
  k.memory_ = true;
  k.backend_ = std::make_unique<MemoryKeychain>();
}

void Keychain::configure(bool testRun) {
  auto& k = shared();
  std::lock_guard<std::mutex> hold(k.m_);
  k.testRun_ = testRun;
}

std::string Keychain::service() {
  std::lock_guard<std::mutex> hold(m_);
  return testRun_ ? TestService : Service;
}

std::string Keychain::missingText() {
  return "No keyring is available, so the key was not saved. Start the desktop keyring (Secret Service) and try again.";
}

std::optional<KeychainError> Keychain::set(const std::string& account, const std::string& secret) {
  std::string svc = service();
  std::lock_guard<std::mutex> hold(m_);
  if (!backend_->available()) return KeychainError{KeychainError::Missing, missingText()};
  return backend_->set(svc, account, secret);
}

std::optional<std::string> Keychain::get(const std::string& account) {
  std::string svc = service();
  std::lock_guard<std::mutex> hold(m_);
  if (!backend_->available()) return std::nullopt;
  return backend_->get(svc, account);
}

bool Keychain::remove(const std::string& account) {
  std::string svc = service();
  std::lock_guard<std::mutex> hold(m_);
  if (!backend_->available()) return false;
  return backend_->remove(svc, account);
}

bool Keychain::available() {
  std::lock_guard<std::mutex> hold(m_);
  return backend_->available();
}

std::optional<std::string> Keychain::find(const std::map<std::string, std::string>& attributes) {
  std::lock_guard<std::mutex> hold(m_);
  return backend_->find(attributes);
}
