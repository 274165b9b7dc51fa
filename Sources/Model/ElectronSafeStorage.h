#pragma once
// Reads values the earlier edition sealed with its safe storage: Base64 text of a version
// prefix and AES-128-CBC data under a key derived with PBKDF2-SHA1. Three forms are read:
// "v10" sealed with the format's fixed password (its Linux default), "v10" sealed with the
// keyring password and 1003 rounds (its form on the other system), and "v11" sealed with the
// keyring password. Never writes the format.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Model/JSONSafe.h"

class ElectronSafeStorage {
 public:
  // `password` gives the keyring password; asked at most once, and only when a value needs it.
  explicit ElectronSafeStorage(std::function<std::optional<std::string>()> password);

  std::optional<std::string> decrypt(const std::string& text);
  // The stream key of a destination: "key" as it is, or decrypted when "enc" is true.
  std::optional<std::string> key(const json& destination);
  // The "data" text of an object such as the accounts file, decrypted when "enc" is true.
  std::optional<std::string> unseal(const json& object);

  // The password of this run: --import-password - (read from standard input), else (outside
  // test runs) the earlier edition's keyring item.
  static std::optional<std::string> runPassword(bool testRun);

 private:
  using Key = std::vector<uint8_t>;
  const std::optional<Key>& keyringKey(int rounds, std::optional<std::optional<Key>>& cache);
  static std::optional<std::string> open(const Key& key, const std::vector<uint8_t>& sealed);

  std::function<std::optional<std::string>()> passwordSource_;
  std::optional<std::optional<std::string>> password_;
  std::optional<std::optional<Key>> fastKey_;  // keyring password, 1 round ("v11")
  std::optional<std::optional<Key>> slowKey_;  // keyring password, 1003 rounds ("v10" of the other system)
};
