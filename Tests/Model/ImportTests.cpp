// First-run import: sealed values read in each form (made by the openssl program), keys into
// the keyring, nothing overwritten, and when nothing is recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "Helpers/Files.h"
#include "Model/ElectronSafeStorage.h"
#include "Model/FirstRunImport.h"
#include "Platform/Keychain/MemoryKeychain.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
std::string shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Seals `plain` the way the earlier edition did, with the openssl program.
std::string seal(const std::string& prefix, const std::string& password, int rounds, const std::string& plain) {
  std::string key = shell("openssl kdf -keylen 16 -kdfopt digest:SHA1 -kdfopt 'pass:" + password +
                          "' -kdfopt salt:saltysalt -kdfopt iter:" + std::to_string(rounds) + " PBKDF2 | tr -d ':'");
  return shell("{ printf '%s' '" + prefix + "'; printf '%s' '" + plain + "' | openssl enc -aes-128-cbc -K " + key +
               " -iv 20202020202020202020202020202020; } | base64 -w0");
}

struct ImportFixture {
  TempDir dir;
  VirtualTime time;
  LogCapture log;
  std::unique_ptr<Keychain> keychain = std::make_unique<Keychain>(std::make_unique<MemoryKeychain>(), true);
  std::unique_ptr<AppSettings> settings;
  int passwordAsked = 0;
  std::string src() const { return dir.path() + "/earlier"; }
  std::string dst() const { return dir.path() + "/data"; }

  ImportFixture() {
    std::filesystem::create_directories(src());
    settings = std::make_unique<AppSettings>(AppSettings::Setup{.folder = dst(), .earlierFile = src() + "/none", .testRun = true, .writeFile = {}});
  }
  ~ImportFixture() { settings->waitForWrites(); }
  FirstRunImport::Options options(std::optional<std::string> password) {
    return {.testRun = true,
            .password =
                [this, password] {
                  ++passwordAsked;
                  return password;
                },
            .settings = settings.get(),
            .keychain = keychain.get()};
  }
  void put(const std::string& name, const json& j) { writeFile(Files::join(src(), name), j.dump()); }
};
}  // namespace

TEST(Import, SealedValuesOpenInEveryFormTheEarlierEditionWrote) {
  struct Case {
    const char* name;
    std::string sealed;
    std::optional<std::string> password;
    std::optional<std::string> expected;
  };
  std::vector<Case> cases{
      {"fixed password", seal("v10", "peanuts", 1, "k-fixed"), std::nullopt, "k-fixed"},
      {"keyring password, one round", seal("v11", "pw", 1, "k-v11"), "pw", "k-v11"},
      {"keyring password, 1003 rounds", seal("v10", "pw", 1003, "k-other"), "pw", "k-other"},
      {"v11 without a password", seal("v11", "pw", 1, "k"), std::nullopt, std::nullopt},
      {"wrong password", seal("v11", "pw", 1, "k"), "not it", std::nullopt},
      {"unknown prefix", seal("v12", "pw", 1, "k"), "pw", std::nullopt},
      {"not base64", "v10!!!", "pw", std::nullopt},
      {"prefix only", "djEw", "pw", std::nullopt},
  };
  for (const auto& c : cases) {
    int asked = 0;
    ElectronSafeStorage storage([&] {
      ++asked;
      return c.password;
    });
    EXPECT_EQ(storage.decrypt(c.sealed), c.expected) << c.name;
    storage.decrypt(c.sealed);
    EXPECT_LE(asked, 1) << c.name << ": the password is asked at most once";
  }
  ElectronSafeStorage plain([] { return std::nullopt; });
  EXPECT_EQ(plain.key(json{{"key", "as-is"}, {"enc", false}}), "as-is");
  EXPECT_EQ(plain.key(json{{"key", ""}}), std::nullopt);
  EXPECT_EQ(plain.unseal(json{{"data", ""}}), "");
  EXPECT_EQ(plain.unseal(json{{"data", 3}}), std::nullopt);
}

TEST(Import, KeysGoToTheKeyringAndFilesKeepNone) {
  ImportFixture f;
  f.put("destinations.json", json::array({{{"id", "a"}, {"name", "A"}, {"key", "plain-a"}, {"extra", "dropped"}},
                                          {{"id", "b"}, {"enc", true}, {"key", seal("v11", "pw", 1, "sealed-b")}},
                                          {{"id", "c"}, {"enc", true}, {"key", seal("v11", "other", 1, "sealed-c")}},
                                          {{"id", "d"}}}));
  f.put("profiles.json", json::array({{{"name", "P"}, {"destinations", {{{"id", "p"}, {"key", "plain-p"}}, "odd entry"}}}}));
  auto r = FirstRunImport::run(f.src(), f.dst(), f.options("pw"));
  EXPECT_EQ(r.keysMissing, 1);
  EXPECT_EQ(f.keychain->get("a"), "plain-a");
  EXPECT_EQ(f.keychain->get("b"), "sealed-b");
  EXPECT_EQ(f.keychain->get("p"), "plain-p");
  EXPECT_FALSE(f.keychain->get("c"));
  json dests = json::parse(readFile(f.dst() + "/destinations.json"));
  ASSERT_EQ(dests.size(), 4u);
  EXPECT_EQ(dests[0], json({{"id", "a"}, {"name", "A"}, {"hasKey", true}}));
  EXPECT_EQ(dests[2]["hasKey"], false);
  std::string profiles = readFile(f.dst() + "/profiles.json");
  EXPECT_EQ(profiles.find("plain-p"), std::string::npos);
  EXPECT_NE(profiles.find("odd entry"), std::string::npos);
  EXPECT_EQ(FirstRunImport::summary(), "Brought across from Varnlight 1.0: 4 destinations, 1 profile.");
  EXPECT_EQ(FirstRunImport::second(), "1 stream key could not be read. Paste it again in Destinations.");
  EXPECT_EQ(f.settings->value({"ui", "importedFrom10", "keysMissing"}), 1);
}

TEST(Import, ExistingFilesAreNeverReplaced) {
  ImportFixture f;
  f.put("destinations.json", json::array({{{"id", "x"}, {"enc", true}, {"key", "AAAA"}}}));
  f.put("history.json", json::array());
  std::filesystem::create_directories(f.src() + "/shows");
  std::filesystem::create_directories(f.dst() + "/shows");
  writeFile(f.src() + "/shows/same.json", "{\"from\":\"earlier\"}");
  writeFile(f.src() + "/shows/new.json", "{}");
  writeFile(f.dst() + "/shows/same.json", "{\"from\":\"here\"}");
  writeFile(f.dst() + "/destinations.json", "[]");
  writeFile(f.dst() + "/history.json", "[\"mine\"]");
  auto r = FirstRunImport::run(f.src(), f.dst(), f.options(std::nullopt));
  EXPECT_EQ(r.keysMissing, 0) << "destinations already here: nothing imported, nothing counted";
  EXPECT_EQ(readFile(f.dst() + "/destinations.json"), "[]");
  EXPECT_EQ(readFile(f.dst() + "/history.json"), "[\"mine\"]");
  EXPECT_EQ(readFile(f.dst() + "/shows/same.json"), "{\"from\":\"here\"}");
  EXPECT_EQ(r.log, (std::vector<std::string>{"shows 1"}));
  EXPECT_EQ(f.passwordAsked, 0);
}

TEST(Import, NothingWorthATellingLeavesNoRecord) {
  ImportFixture f;
  f.put("history.json", json::array());
  f.put("highlights.json", json::array());
  auto r = FirstRunImport::run(f.src(), f.dst(), f.options(std::nullopt));
  EXPECT_TRUE(r.summary.empty());
  EXPECT_TRUE(Files::exists(f.dst() + "/history.json"));
  EXPECT_TRUE(f.settings->value({"ui", "importedFrom10"}).is_null());
  EXPECT_TRUE(f.log.contains("import: nothing to bring across from " + f.src()));
}

TEST(Import, AccountsAreNamedForPeople) {
  std::vector<std::pair<std::string, std::string>> cases{
      {"youtube", "YouTube"}, {"twitch", "Twitch"}, {"facebook", "Facebook"}, {"LINKED in", "Linked In"}, {"x2go", "X2go"}};
  for (const auto& [key, name] : cases) EXPECT_EQ(FirstRunImport::accountName(key), name) << key;

  ImportFixture f;
  f.put("accounts.json", json{{"data", json{{"youtube", {{"t", 1}}}, {"twitch", {{"t", 2}}}}.dump()}});
  auto r = FirstRunImport::run(f.src(), f.dst(), f.options(std::nullopt));
  EXPECT_EQ(r.summary, (std::vector<std::string>{"your Twitch, YouTube accounts"}));
  EXPECT_EQ(r.log, (std::vector<std::string>{"accounts Twitch,YouTube"}));
  EXPECT_TRUE(f.keychain->get("platform-accounts"));
}
