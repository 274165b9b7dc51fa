// The keyring layer: secrets per service and account, no clear-text fallback, and the real
// Secret Service when a script test provides one (keychain_secret_service).
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/Keychain/Keychain.h"
#include "Platform/Keychain/MemoryKeychain.h"
#include "Platform/Keychain/SecretServiceKeychain.h"

namespace {
// Runs the shared checks against any backend.
void roundTrip(KeychainBackend& b) {
  const std::string svc = Keychain::TestService;
  EXPECT_FALSE(b.get(svc, "rtmp:none").has_value());
  ASSERT_FALSE(b.set(svc, "rtmp:a", "key-a").has_value());
  ASSERT_FALSE(b.set(svc, "rtmp:b", "key b with spaces ✓").has_value());
  ASSERT_FALSE(b.set(svc, "rtmp:a", "key-a2").has_value());
  EXPECT_EQ(b.get(svc, "rtmp:a"), "key-a2");
  EXPECT_EQ(b.get(svc, "rtmp:b"), "key b with spaces ✓");
  EXPECT_FALSE(b.get("Another service", "rtmp:a").has_value());
  EXPECT_TRUE(b.remove(svc, "rtmp:a"));
  EXPECT_FALSE(b.get(svc, "rtmp:a").has_value());
  b.remove(svc, "rtmp:b");
}

struct EnvWithout {
  std::vector<std::pair<std::string, std::string>> saved;
  explicit EnvWithout(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
      ::unsetenv(n);
    }
  }
  ~EnvWithout() {
    for (auto& [n, v] : saved) ::setenv(n.c_str(), v.c_str(), 1);
  }
};
}  // namespace

TEST(Keychain, MemoryStoreKeepsSecretsPerServiceAndAccount) {
  MemoryKeychain memory;
  roundTrip(memory);
}

TEST(Keychain, WithoutAKeyringSavingFailsWithAClearMessage) {
  EnvWithout env{"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
  Keychain chain(std::make_unique<SecretServiceKeychain>(), true);
  EXPECT_FALSE(chain.available());
  auto err = chain.set("rtmp:x", "secret");
  ASSERT_TRUE(err.has_value());
  EXPECT_EQ(err->message, Keychain::missingText());
  EXPECT_FALSE(chain.get("rtmp:x").has_value());
}

TEST(Keychain, TestRunsUseTheirOwnServiceName) {
  Keychain test(std::make_unique<MemoryKeychain>(), true), real(std::make_unique<MemoryKeychain>(), false);
  EXPECT_EQ(test.service(), "Varnlight Native (test)");
  EXPECT_EQ(real.service(), "Varnlight Native");
}

// Needs a Secret Service on a private session bus; the script test starts one.
TEST(Keychain, SecretServiceRoundTrip) {
  if (!std::getenv("VL_KEYRING_TEST")) GTEST_SKIP() << "no private keyring here (run by the keychain_secret_service script test)";
  SecretServiceKeychain secret;
  ASSERT_TRUE(secret.available());
  roundTrip(secret);
}
