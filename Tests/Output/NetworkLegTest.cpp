// The relay's network leg against real loopback sockets: a refused connection is reported and
// closes the pipe (so the child ends), and a stop interrupts a connection that hangs, quietly.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>

#include "Output/Relay/NetworkLeg.h"
#include "Support/TestSupport.h"

using namespace TestSupport;

namespace {
// A loopback TCP port that takes connections into its backlog and never answers.
struct Silent {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  Silent() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), n);
    ::listen(fd, 4);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
  }
  ~Silent() { ::close(fd); }
};
// A port nothing listens on.
int closedPort() {
  Silent s;
  return s.port;
}

struct Leg {
  int writeEnd = -1;
  std::mutex m;
  std::vector<std::string> lines;
  std::atomic<bool> ended{false};
  std::shared_ptr<NetworkLeg> leg;
  explicit Leg(const std::string& url) {
    ::signal(SIGPIPE, SIG_IGN);
    int p[2];
    EXPECT_EQ(::pipe2(p, O_CLOEXEC), 0);
    writeEnd = p[1];
    leg = NetworkLeg::start(
        p[0], url,
        [this](const std::string& l) {
          std::lock_guard<std::mutex> hold(m);
          lines.push_back(l);
        },
        [this] { ended = true; });
  }
  ~Leg() {
    leg->stop();
    waitUntil([&] { return ended.load(); }, 2);
    ::close(writeEnd);
  }
  // Whether the leg's end of the pipe is closed (a write fails with EPIPE).
  bool pipeClosed() const { return ::write(writeEnd, "x", 1) < 0 && errno == EPIPE; }
  std::string all() {
    std::lock_guard<std::mutex> hold(m);
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
};
}  // namespace

TEST(NetworkLeg, RefusedConnectionIsReportedAndClosesThePipe) {
  std::string url = "rtmp://127.0.0.1:" + std::to_string(closedPort()) + "/live/secretkey";
  Leg r(url);
  ASSERT_TRUE(waitUntil([&] { return r.ended.load(); }, 5));
  EXPECT_TRUE(r.leg->ended());
  EXPECT_TRUE(r.pipeClosed());
  EXPECT_NE(r.all().find(url + ": Connection refused"), std::string::npos) << r.all();
  EXPECT_EQ(r.leg->sent(), 0);
}

TEST(NetworkLeg, StopInterruptsAHangingConnectionQuietly) {
  Silent server;
  Leg r("rtmp://127.0.0.1:" + std::to_string(server.port) + "/live/k");
  ::usleep(300'000);
  EXPECT_FALSE(r.ended.load()) << "the handshake cannot finish against a silent server";
  r.leg->stop();
  ASSERT_TRUE(waitUntil([&] { return r.ended.load(); }, 2)) << "a stop must not wait for the connection time-out";
  EXPECT_TRUE(r.pipeClosed());
  EXPECT_EQ(r.all().find("timed out"), std::string::npos) << r.all();
}

TEST(NetworkLeg, FinishBoundsTheWaitForAHangingConnection) {
  Silent server;
  Leg r("rtmp://127.0.0.1:" + std::to_string(server.port) + "/live/k");
  r.leg->finish(0.3);
  ASSERT_TRUE(waitUntil([&] { return r.ended.load(); }, 3));
  EXPECT_TRUE(r.pipeClosed());
}
