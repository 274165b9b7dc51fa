// Relays: the argument lists handed to ffmpeg, plain-language errors, secrets hidden in the
// log, and the supervision (back-off, backup server, giving up) in virtual time.
#include <gtest/gtest.h>

#include "Output/FFmpegFeed.h"
#include "Output/Relay/RelayManager.h"
#include "Output/Relay/SecretMask.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& a : v) s += (s.empty() ? "" : " ") + a;
  return s;
}
}  // namespace

TEST(RelayArgs, CopyTranscodeAndContainers) {
  struct Case {
    json encode;
    std::string url, want;
  } cases[] = {
      {json::object(), "rtmp://h/app/k",
       "-map 0:v -map 1:a -c:v copy -c:a aac -b:a 160k -ar 48000 -flvflags no_duration_filesize -flush_packets 1 -f flv "
       "pipe:4"},
      {json::object(), "SRT://h:9000?streamid=x",
       "-map 0:v -map 1:a -c:v copy -c:a aac -b:a 160k -ar 48000 -flush_packets 1 -f mpegts pipe:4"},
      {{{"mode", "transcode"}, {"layout", "vertical"}}, "RTMPS://h/app",
       "-map 0:v -map 1:a -vf crop=trunc(min(iw\\,ih*9/16)/2)*2:ih,scale=-2:1280,format=yuv420p,setparams=range=tv:"
       "colorspace=bt709:color_primaries=bt709:color_trc=bt709 -r 30 -c:v libx264 -preset veryfast -tune zerolatency "
       "-b:v 4000k -maxrate 4400k -bufsize 8000k -g 60 -pix_fmt yuv420p -profile:v high -c:a aac -b:a 128k -ar 48000 "
       "-flvflags no_duration_filesize -flush_packets 1 -f flv pipe:4"},
  };
  for (const auto& c : cases) EXPECT_EQ(joined(RelayManager::outputArgs(c.encode, c.url)), c.want) << c.url;
  // Numbers from the record: fractions dropped, nonsense and extremes replaced by the defaults.
  struct Num {
    json encode;
    std::string bits;
  } nums[] = {{{{"mode", "transcode"}, {"bitrate", 333}}, "-b:v 333k -maxrate 366k -bufsize 666k"},
              {{{"mode", "transcode"}, {"bitrate", 2500}}, "-b:v 2500k -maxrate 2750k -bufsize 5000k"},
              {{{"mode", "transcode"}, {"bitrate", 1e12}, {"fps", -5}}, "-b:v 4000k -maxrate 4400k -bufsize 8000k"},
              {{{"mode", "transcode"}, {"height", 1e9}}, "scale=-2:720,"},
              {{{"mode", "transcode"}, {"height", 481}}, "scale=-2:480,"}};
  for (const auto& n : nums)
    EXPECT_NE(joined(RelayManager::outputArgs(n.encode, "rtmp://h/a")).find(n.bits), std::string::npos) << n.encode.dump();
}

TEST(RelayArgs, OnlyStreamAddressesAreAccepted) {
  for (const char* ok : {"rtmp://h/app/k", "RTMPS://h:443/app", "srt://127.0.0.1:9000?mode=caller"})
    EXPECT_TRUE(RelayManager::streamAddress(ok)) << ok;
  for (const char* bad : {"/tmp/out.flv", "file:///etc/passwd", "http://h/x", "rtmp:/h", "-y", "pipe:1", "rtmp:// h"})
    EXPECT_FALSE(RelayManager::streamAddress(bad)) << bad;
}

TEST(RelayErrors, PlainSentences) {
  Destination twitch, youtube, custom;
  twitch.platform = "twitch";
  youtube.platform = "youtube";
  struct Case {
    std::string line, server;
    const Destination& d;
    std::string want;
  } cases[] = {
      {"Error: publish rejected", "", twitch,
       "Twitch refused the stream key. Copy the stream key again from the platform and paste it in Destinations."},
      {"Server error: Invalid stream key", "Invalid stream key", youtube,
       "YouTube refused the stream key (Invalid stream key). Check the key in YouTube Studio › Go live, and that the "
       "channel is enabled for live streaming."},
      {"Connection refused", "", custom, "Could not reach the server. Check the internet connection and the server address in Destinations."},
      {"Input/output error", "", custom, "The server refused the stream key. Copy the stream key again from the platform and paste it in Destinations."},
      {"something odd", "", custom, "something odd"},
      {"something odd", "Busy", twitch, "Twitch: Busy"},
  };
  for (const auto& c : cases) EXPECT_EQ(RelayManager::explain(c.line, c.server, c.d), c.want) << c.line;
}

TEST(SecretMask, HidesKeysInEveryFormLongestFirst) {
  auto hidden = SecretMask::expand({"ab c/d", "rtmp://h/live/ab c/d", "", "srt://h:9?mode=caller&passphrase=s3cr3tpass&streamid=publish:zz"});
  struct Case {
    std::string line, want;
  } cases[] = {
      {"to rtmp://h/live/ab c/d failed", "to •••• failed"},
      {"key ab%20c%2Fd seen", "key •••• seen"},
      {"pass s3cr3tpass and id publish:zz", "pass •••• and id ••••"},
      {"nothing here", "nothing here"},
  };
  for (const auto& c : cases) EXPECT_EQ(SecretMask::mask(c.line, hidden), c.want) << c.line;
}

namespace {
// A relay manager whose children never start: every attempt ends at once with code -1.
struct Failing {
  VirtualTime vt;
  RelayManager m;
  std::vector<std::string> lines;
  std::vector<double> attempts;
  std::vector<std::string> servers;
  Failing() {
    m.hasInput = [] { return true; };
    m.program = [](const std::string&) { return std::optional<std::string>("/bin/false"); };
    m.startFeed = [this](const std::string&, const std::vector<std::string>&, const std::string& url, int, int) {
      attempts.push_back(vt.clock.now());
      servers.push_back(url);
      return std::shared_ptr<FFmpegFeed>();
    };
    m.onLog = [this](const std::string&, const std::string& line, bool) { lines.push_back(line); };
  }
  // Destination "t" at rtmp://main/app with key "k".
  static Destination destination() {
    Destination d;
    d.id = "t";
    d.url = "rtmp://main/app";
    d.keyOverride = "k";
    return d;
  }
  std::vector<double> gaps() const {
    std::vector<double> g;
    for (size_t i = 1; i < attempts.size(); ++i) g.push_back(attempts[i] - attempts[i - 1]);
    return g;
  }
};
}  // namespace

TEST(RelaySupervision, QuickFailuresBackOffThenGiveUp) {
  Failing f;
  Destination d = Failing::destination();
  d.platform = "twitch";
  f.m.want(d);
  f.vt.clock.advance(120);
  EXPECT_EQ(f.gaps(), (std::vector<double>{1, 2, 4, 8, 16}));
  EXPECT_EQ(f.m.entry("t")->status, RelayManager::Status::failed);
  EXPECT_EQ(f.lines.back().rfind("Giving up after 6 quick failures. Check the stream key and server URL. ", 0), 0u);
}

TEST(RelaySupervision, BackupServerAlternatesEverySecondQuickFailure) {
  Failing f;
  Destination d = Failing::destination();
  d.backupUrl = "rtmp://backup/app";
  f.m.want(d);
  f.vt.clock.advance(120);
  EXPECT_EQ(f.servers, (std::vector<std::string>{"rtmp://main/app/k", "rtmp://main/app/k", "rtmp://backup/app/k",
                                                 "rtmp://backup/app/k", "rtmp://main/app/k", "rtmp://main/app/k"}));
  int switches = 0;
  for (const auto& l : f.lines) switches += l.find("keeps failing") != std::string::npos;
  EXPECT_EQ(switches, 3);
}

TEST(RelaySupervision, RefusedAddressesFailAtOnceWithoutAChild) {
  Failing f;
  struct Case {
    std::string url, error;
  } cases[] = {{"", "Missing server URL"},
               {"/home/me/out.flv", "This address is not a streaming server. Use an rtmp://, rtmps:// or srt:// address."}};
  int id = 0;
  for (const auto& c : cases) {
    Destination d;
    d.id = "d" + std::to_string(id++);
    d.url = c.url;
    f.m.want(d);
    EXPECT_EQ(f.m.entry(d.id)->status, RelayManager::Status::failed) << c.url;
    EXPECT_EQ(f.m.entry(d.id)->error, c.error) << c.url;
  }
  EXPECT_TRUE(f.attempts.empty());
}

TEST(RelaySupervision, ProgressMakesARelayLiveAndADropRetriesAfterThreeSeconds) {
  Failing f;
  Destination d;
  d.id = "t";
  d.url = "rtmp://main/app";
  f.m.want(d);
  auto e = f.m.entry("t");
  // Pretend the first attempt ran: connecting, then bytes reported.
  e->status = RelayManager::Status::connecting;
  e->timer.stop();
  f.m.progress(e, {{"total_size", "0"}, {"progress", "continue"}});
  EXPECT_EQ(e->status, RelayManager::Status::connecting);
  f.m.progress(e, {{"total_size", "5000"}, {"bitrate", " 812.5kbits/s"}, {"speed", "1.01x"}, {"progress", "continue"}});
  EXPECT_EQ(e->status, RelayManager::Status::live);
  EXPECT_DOUBLE_EQ(e->bitrate, 812.5);
  EXPECT_DOUBLE_EQ(e->speed, 1.01);
  f.vt.clock.advance(60);
  e->retries = 0;
  f.m.exited(e, nullptr, 1);
  EXPECT_EQ(e->status, RelayManager::Status::reconnecting);
  EXPECT_EQ(e->reconnects, 1);
  EXPECT_EQ(e->nextRetryAt, f.vt.clock.now() + 3);
}
