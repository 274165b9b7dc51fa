#include "Model/ElectronSafeStorage.h"

#include <QByteArray>

#include "Helpers/Args.h"
#include "Helpers/Text.h"
#include "Platform/Crypto/Crypto.h"
#include "Platform/Keychain/Keychain.h"

namespace {
// Constants of the sealed format itself (published with it, not secrets of ours).
const char* Salt = "saltysalt";
const char* FixedPassword = "peanuts";
const std::vector<uint8_t> Iv(16, ' ');

bool truthy(const json& v) { return v.is_boolean() ? v.get<bool>() : v.is_number() ? v.get<double>() != 0 : false; }
}  // namespace

ElectronSafeStorage::ElectronSafeStorage(std::function<std::optional<std::string>()> password) : passwordSource_(std::move(password)) {}

std::optional<std::string> ElectronSafeStorage::runPassword(bool testRun) {
  // Any other value than "-" was refused at the start.
  if (Args::has("--import-password")) return Args::secret("--import-password");
  if (testRun) return std::nullopt;
  return Keychain::shared().find({{"service", "Varnlight Safe Storage"}, {"account", "Varnlight Key"}});
}

const std::optional<ElectronSafeStorage::Key>& ElectronSafeStorage::keyringKey(int rounds, std::optional<std::optional<Key>>& cache) {
  if (cache) return *cache;
  if (!password_) password_ = passwordSource_ ? passwordSource_() : std::nullopt;
  if (!*password_) {
    cache = std::optional<Key>();
    return *cache;
  }
  Key key = Crypto::pbkdf2Sha1(**password_, Salt, rounds, 16);
  cache = key.size() == 16 ? std::optional<Key>(key) : std::nullopt;
  return *cache;
}

std::optional<std::string> ElectronSafeStorage::open(const Key& key, const std::vector<uint8_t>& sealed) {
  auto plain = Crypto::aes128CbcDecrypt(key, Iv, sealed);
  if (!plain) return std::nullopt;
  std::string text(plain->begin(), plain->end());
  if (!Text::validUtf8(text)) return std::nullopt;
  return text;
}

std::optional<std::string> ElectronSafeStorage::decrypt(const std::string& text) {
  auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QByteArray& bytes = *decoded;
  if (bytes.size() <= 3) return std::nullopt;
  std::string prefix = bytes.left(3).toStdString();
  std::vector<uint8_t> sealed(bytes.begin() + 3, bytes.end());
  if (prefix == "v11") {
    const auto& key = keyringKey(1, fastKey_);
    return key ? open(*key, sealed) : std::nullopt;
  }
  if (prefix != "v10") return std::nullopt;
  // The same prefix is used by two forms; the fixed-password one is tried first because it
  // needs no keyring. A wrong key fails the padding or gives bytes that are not UTF-8.
  if (auto text = open(Crypto::pbkdf2Sha1(FixedPassword, Salt, 1, 16), sealed)) return text;
  const auto& key = keyringKey(1003, slowKey_);
  return key ? open(*key, sealed) : std::nullopt;
}

std::optional<std::string> ElectronSafeStorage::key(const json& d) {
  if (!d.is_object() || !d.contains("key") || !d["key"].is_string() || d["key"].get<std::string>().empty()) return std::nullopt;
  std::string text = d["key"].get<std::string>();
  if (!truthy(d.value("enc", json()))) return text;
  return decrypt(text);
}

std::optional<std::string> ElectronSafeStorage::unseal(const json& d) {
  if (!d.is_object() || !d.contains("data") || !d["data"].is_string()) return std::nullopt;
  std::string text = d["data"].get<std::string>();
  if (!truthy(d.value("enc", json()))) return text;
  return decrypt(text);
}
