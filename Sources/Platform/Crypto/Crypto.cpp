#include "Platform/Crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <memory>

namespace Crypto {

bool randomBytes(void* out, size_t n) { return RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(n)) == 1; }

uint64_t uniform(uint64_t bound) {
  if (bound <= 1) return 0;
  // Reject the few top values that would favour small results.
  const uint64_t limit = UINT64_MAX - (UINT64_MAX % bound + 1) % bound;
  for (;;) {
    uint64_t v = 0;
    if (!randomBytes(&v, sizeof v)) std::abort();  // no secure randomness: nothing safe to do
    if (v <= limit) return v % bound;
  }
}

std::vector<uint8_t> sha256(const void* data, size_t n) {
  std::vector<uint8_t> out(32);
  unsigned int len = 0;
  EVP_Digest(data, n, out.data(), &len, EVP_sha256(), nullptr);
  out.resize(len);
  return out;
}

std::string hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 15]);
  }
  return s;
}

std::vector<uint8_t> pbkdf2Sha1(const std::string& password, const std::string& salt, int iterations, size_t keyLength) {
  std::vector<uint8_t> key(keyLength);
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                    static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(keyLength), key.data());
  return key;
}

std::optional<std::vector<uint8_t>> aes128CbcDecrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                                                     const std::vector<uint8_t>& data) {
  if (key.size() != 16 || iv.size() != 16 || data.empty() || data.size() % 16 != 0) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1) return std::nullopt;
  std::vector<uint8_t> out(data.size() + 16);
  int n1 = 0, n2 = 0;
  if (EVP_DecryptUpdate(ctx.get(), out.data(), &n1, data.data(), static_cast<int>(data.size())) != 1) return std::nullopt;
  if (EVP_DecryptFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

}  // namespace Crypto
