#pragma once
// Secure random bytes, digests and key derivation (OpenSSL).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Crypto {
// Fills `out` from the system's secure generator; false when it could not.
bool randomBytes(void* out, size_t n);
// A uniform value in [0, bound) with no modulo bias (bound > 0).
uint64_t uniform(uint64_t bound);
std::vector<uint8_t> sha256(const void* data, size_t n);
std::string hex(const std::vector<uint8_t>& bytes);
// PBKDF2 with HMAC-SHA1, as older stores derive their keys.
std::vector<uint8_t> pbkdf2Sha1(const std::string& password, const std::string& salt, int iterations, size_t keyLength);
// AES-128-CBC decryption with PKCS#7 padding; nothing when the key, data or padding is wrong.
std::optional<std::vector<uint8_t>> aes128CbcDecrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                                                     const std::vector<uint8_t>& data);
}  // namespace Crypto
