// Destinations, ingest addresses, readiness, the output's files and the stream history.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "Helpers/Files.h"
#include "Model/JSONSafe.h"
#include "Output/Settings/Destination.h"
#include "Output/Settings/OutputStore.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

TEST(Destination, IngestAddresses) {
  struct Case {
    std::string platform, url, key;
    bool backup;
    std::string base, wantKey, full;
  } cases[] = {
      {"custom", " rtmp://h/app/// ", " ab c ", false, "rtmp://h/app", "abc", "rtmp://h/app/abc"},
      {"custom", "rtmp://h/app", "rtmp://other.host/live2/xyz-123", false, "rtmp://h/app", "xyz-123", "rtmp://h/app/xyz-123"},
      {"custom", "rtmp://h/app", "RTMPS://x/k9", false, "rtmp://h/app", "k9", "rtmp://h/app/k9"},
      {"custom", "SRT://h:9000?streamid=a", "ignored", false, "SRT://h:9000?streamid=a", "ignored", "SRT://h:9000?streamid=a"},
      {"youtube", "", "kk", false, "rtmp://a.rtmp.youtube.com/live2", "kk", "rtmp://a.rtmp.youtube.com/live2/kk"},
      {"custom", "rtmp://main/app", "k", true, "rtmp://backup/app", "k", "rtmp://backup/app/k"},
      {"custom", "rtmp://h/app", "", false, "rtmp://h/app", "", "rtmp://h/app"},
  };
  for (const auto& c : cases) {
    Destination d;
    d.platform = c.platform;
    d.url = c.url;
    d.backupUrl = "rtmp://backup/app/";
    auto t = d.targetWithKey(c.backup, c.key);
    EXPECT_EQ(t.base, c.base) << c.url << " " << c.key;
    EXPECT_EQ(t.key, c.wantKey) << c.url << " " << c.key;
    EXPECT_EQ(t.url, c.full) << c.url << " " << c.key;
  }
}

TEST(Destination, ReadinessAndStoredRecord) {
  struct Case {
    std::string platform, url;
    bool hasKey, enabled, ready;
  } cases[] = {{"custom", "rtmp://h/a", false, true, true},  {"custom", "", false, true, false},
               {"custom", "", true, true, true},             {"twitch", "rtmp://h/a", false, true, false},
               {"twitch", "", true, true, true},             {"nonesuch", "rtmp://h/a", false, true, true},
               {"custom", "rtmp://h/a", true, false, false}};
  for (const auto& c : cases) {
    Destination d;
    d.platform = c.platform;
    d.url = c.url;
    d.hasKey = c.hasKey;
    d.enabled = c.enabled;
    EXPECT_EQ(d.ready(), c.ready) << c.platform << " " << c.url << " " << c.hasKey;
  }
  // An old record with its key in clear text: read as an override, never written back.
  auto d = Destination::fromJSON({{"platform", "custom"}, {"key", "secret-key"}, {"backupUrl", "rtmp://b"}});
  EXPECT_EQ(d.id.size(), 8u);
  EXPECT_TRUE(d.hasKey);
  EXPECT_EQ(d.key(), "secret-key");
  d.pendingKey = "newer";
  auto j = d.toJSON();
  EXPECT_FALSE(j.contains("key"));
  EXPECT_EQ(j.dump().find("secret"), std::string::npos);
  EXPECT_EQ(j.dump().find("newer"), std::string::npos);
  EXPECT_EQ(j["backupUrl"], "rtmp://b");
  EXPECT_FALSE(j.contains("api"));
  EXPECT_EQ(Platforms::info("nonesuch").id, "custom");
}

TEST(StreamHistory, NewestFirstAtMost200AndBadFilesHandled) {
  TempDir dir;
  std::string file = dir.file("history.json");
  StreamHistory::setOverride(file);
  for (int i = 0; i < 201; ++i) StreamHistory::add({{"id", std::to_string(i)}});
  auto h = StreamHistory::read();
  ASSERT_EQ(h.size(), 200u);
  EXPECT_EQ(h[0]["id"], "200");
  EXPECT_EQ(h[199]["id"], "1");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // An object instead of a list is simply replaced; broken JSON is set aside first.
  writeFile(file, "{\"not\": \"a list\"}");
  StreamHistory::add({{"id", "x"}});
  EXPECT_EQ(StreamHistory::read().size(), 1u);
  writeFile(file, "[{\"id\": ");
  StreamHistory::add({{"id", "y"}});
  EXPECT_EQ(StreamHistory::read().size(), 1u);
  int broken = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    broken += e.path().filename().string().rfind("history.json.broken-", 0) == 0;
  EXPECT_EQ(broken, 1);
  StreamHistory::setOverride(std::nullopt);
}
