#pragma once
// The one place secrets (stream keys, tokens) live: the desktop keyring, never a file. Test runs
// use their own service name from start-up, or memory, so they never read or write the
// operator's real keys. Any thread; calls may block briefly on the keyring daemon.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Keychain/KeychainError.h"
#include "Platform/Keychain/KeychainBackend.h"

class Keychain {
 public:
  static constexpr const char* Service = "Varnlight Native";
  static constexpr const char* TestService = "Varnlight Native (test)";

  static Keychain& shared();
  // A keyring of its own over the given backend (tests); programs use `shared`.
  Keychain(std::unique_ptr<KeychainBackend> backend, bool testRun) : backend_(std::move(backend)), testRun_(testRun) {}
  // Nothing on success; a clear error when the keyring is missing or refuses.
  std::optional<KeychainError> set(const std::string& account, const std::string& secret);
  std::optional<std::string> get(const std::string& account);
  bool remove(const std::string& account);
  bool available();
  std::string service();
  // Reads an item another program keeps (by its attributes); nothing in memory mode.
  std::optional<std::string> find(const std::map<std::string, std::string>& attributes);

  // Keeps secrets in memory from now on (tests, scripted runs that must not touch the keyring).
  static void useMemory();
  // Called once at start-up: a normal run uses the real service name. Until then the test
  // name is used, so nothing reaches the operator's keys by accident.
  static void configure(bool testRun);
  // The message when there is no keyring to save into.
  static std::string missingText();

 private:
  std::mutex m_;
  std::unique_ptr<KeychainBackend> backend_;
  bool memory_ = false;
  bool testRun_ = true;
};
