#pragma once
// Hides stream keys and whole ingest addresses in log lines. Every secret is also hidden in
// its percent-encoded form, SRT "passphrase" and "streamid" values count as secrets, and the
// longest secrets are replaced first so a short one cannot leave part of a longer one behind.
#include <string>
#include <vector>

namespace SecretMask {
constexpr const char* bullets = "\u2022\u2022\u2022\u2022";
// The texts to hide for these secrets (empty ones skipped), longest first.
std::vector<std::string> expand(const std::vector<std::string>& secrets);
std::string mask(std::string line, const std::vector<std::string>& expanded);
}  // namespace SecretMask
