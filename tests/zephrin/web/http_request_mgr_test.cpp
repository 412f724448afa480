#include "zephrin/http_request_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "http_peer.h"
#include "orvix/kernel/core_config.h"
#include "orvix/netio/address_secrets.h"
#include "platform/sockets.h"
#include "support/capture_appender.h"

namespace zephrin {
namespace {
using orvix::netio::test::HttpPeer;
constexpr int kWaitMs = 10000;

struct RequestCase {
  const char* name;
  uint16_t port;
  const char* path;
  HttpQueryParams params;
  const char* text;
};

TEST(HttpRequestText, RequestLineHostAndEscapedQuery) {
  const RequestCase cases[] = {
      {"port 80",
       80,
       "/hb",
       {{"a", "1"}, {"b", "2"}},
       "GET /hb?a=1&b=2 HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n"},
      {"other port",
       8080,
       "/hb",
       {{"a", "1"}},
       "GET /hb?a=1 HTTP/1.1\r\nHost: h:8080\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n"},
      {"path with a query",
       80,
       "/hb?x=0",
       {{"a", "1"}, {"b", "2"}},
       "GET /hb?x=0&a=1&b=2 HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n"},
      {"no parameters",
       80,
       "/hb",
       {},
       "GET /hb HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n"},
      {"escaped",
       80,
       "/hb",
       {{"n m", "a&b=c d\r\n\xC3\xA9~-._"}},
       "GET /hb?n%20m=a%26b%3Dc%20d%0D%0A%C3%A9~-._ HTTP/1.1\r\nHost: h\r\nConnection: "
       "keep-alive\r\nAccept: "
       "*/*\r\n\r\n"},
  };
  for (const RequestCase& c : cases)
    EXPECT_EQ(BuildHttpRequestText("GET", "h", c.port, c.path, &c.params), c.text) << c.name;
  EXPECT_EQ(BuildHttpRequestText("GET", "h", 80, "/hb", nullptr),
            "GET /hb HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n");
}

TEST(HttpRequestText, HeartbeatLogHidesQueryValuesAndTheAnswerBody) {
  EXPECT_EQ(orvix::netio::HideAddressSecrets(
                "GET /hb?user=bob&token=s%20e&flag HTTP/1.1\r\nHost: h?x=1\r\n\r\n"),
            "GET /hb?user=***&token=***&flag HTTP/1.1\r\nHost: h?x=1\r\n\r\n");
  EXPECT_EQ(orvix::netio::HideAddressSecrets("GET /hb HTTP/1.1\r\n\r\n"),
            "GET /hb HTTP/1.1\r\n\r\n");
  orvix::test::CaptureAppender log;
  const std::string answer = "HTTP/1.1 200 OK\r\nSet-Cookie: session=secret\r\n\r\nuser=bob";
  WebHeartbeatCallback("GET /hb?account=bob HTTP/1.1\r\n\r\n", answer.c_str(),
                       static_cast<uint32_t>(answer.size()), nullptr, 0);
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0],
            "[httpGetCallback]: http request: \r\nGET /hb?account=*** HTTP/1.1\r\n\r\nreceive: "
            "\r\nHTTP/1.1 200 OK.");
}

// What the callback was handed, and a wait for it bounded in time.
struct Answered {
  std::mutex lock;
  std::condition_variable done;
  int calls = 0;
  std::string request, answer, userData;
  bool hadUserData = false;

  bool waitFor(int count) {
    std::unique_lock guard(lock);
    return done.wait_for(guard, std::chrono::milliseconds(kWaitMs), [&] { return calls >= count; });
  }
};
Answered* g_answered = nullptr;

void RecordAnswer(const char* request, const char* answer, uint32_t length, const void* data,
                  uint32_t dataLength) {
  std::lock_guard guard(g_answered->lock);
  g_answered->calls += 1;
  g_answered->request = request;
  g_answered->answer.assign(answer, length);
  EXPECT_EQ(answer[length], '\0');
  g_answered->hadUserData = data != nullptr;
  if (data != nullptr) g_answered->userData.assign(static_cast<const char*>(data), dataLength);
  g_answered->done.notify_all();
}

class RequestManager : public ::testing::Test {
 protected:
  void SetUp() override { g_answered = &answered_; }
  void TearDown() override {
    manager_.shutdown();
    g_answered = nullptr;
  }
  HttpPeer peer_;
  Answered answered_;
  HttpRequestMgr manager_;
};

TEST_F(RequestManager, AnswerReachesTheCallbackWithTheCallersData) {
  const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
  peer_.script("/hb?a=1&b=x%20y", answer);
  ASSERT_TRUE(manager_.initialize(1));
  const HttpQueryParams params{{"a", "1"}, {"b", "x y"}};
  const char data[] = "mine\0too";
  ASSERT_TRUE(manager_.addHttpGetRequest(&RecordAnswer, data, sizeof data, "127.0.0.1",
                                         peer_.port(), "/hb", &params));
  ASSERT_TRUE(answered_.waitFor(1));
  const std::string text =
      "GET /hb?a=1&b=x%20y HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer_.port()) +
      "\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n";
  EXPECT_EQ(answered_.request, text);
  EXPECT_EQ(answered_.answer, answer);
  EXPECT_EQ(answered_.userData, std::string(data, sizeof data));
  // The text goes out with its terminating zero byte.
  EXPECT_TRUE(peer_.waitForBytes(text + std::string(1, '\0'), kWaitMs));
  manager_.shutdown();
  EXPECT_EQ(manager_.requestCount(), 1u);
  EXPECT_EQ(manager_.resolvedCount(), 1u);
}

TEST_F(RequestManager, EveryRequestOfSeveralWorkersIsAnsweredOnce) {
  peer_.script("/n", "HTTP/1.1 204 No Content\r\n\r\n");
  ASSERT_TRUE(manager_.initialize(3));
  constexpr int kRequests = 12;
  for (int i = 0; i < kRequests; ++i)
    ASSERT_TRUE(manager_.addHttpGetRequest(&RecordAnswer, nullptr, 0, "127.0.0.1", peer_.port(),
                                           "/n", nullptr));
  ASSERT_TRUE(answered_.waitFor(kRequests));
  manager_.shutdown();
  EXPECT_EQ(answered_.calls, kRequests);
  EXPECT_FALSE(answered_.hadUserData);
  EXPECT_EQ(manager_.resolvedCount(), static_cast<uint32_t>(kRequests));
}

TEST_F(RequestManager, LongAnswerIsCutAtItsRoomAndTheNextHasAllOfIt) {
  const std::string longAnswer = "HTTP/1.1 200 OK\r\n\r\n" + std::string(20000, 'L');
  peer_.script("/long", longAnswer);
  peer_.script("/short", "HTTP/1.1 200 OK\r\n\r\nS");
  ASSERT_TRUE(manager_.initialize(1));
  ASSERT_TRUE(manager_.addHttpGetRequest(&RecordAnswer, nullptr, 0, "127.0.0.1", peer_.port(),
                                         "/long", nullptr));
  ASSERT_TRUE(answered_.waitFor(1));
  EXPECT_LE(answered_.answer.size(), HttpRequestMgr::kAnswerBytes);
  EXPECT_EQ(longAnswer.compare(0, answered_.answer.size(), answered_.answer), 0);
  ASSERT_TRUE(manager_.addHttpGetRequest(&RecordAnswer, nullptr, 0, "127.0.0.1", peer_.port(),
                                         "/short", nullptr));
  ASSERT_TRUE(answered_.waitFor(2));
  EXPECT_EQ(answered_.answer, "HTTP/1.1 200 OK\r\n\r\nS");
}

TEST_F(RequestManager, RequestWithoutCallbackIsSentAndNeverResolved) {
  ASSERT_TRUE(manager_.initialize(1));
  ASSERT_TRUE(manager_.addHttpGetRequest(nullptr, nullptr, 0, "127.0.0.1", peer_.port(), "/quiet",
                                         nullptr));
  ASSERT_TRUE(peer_.waitForRequests(1, kWaitMs));
  manager_.shutdown();
  EXPECT_EQ(peer_.requests()[0].rfind("GET /quiet HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(manager_.requestCount(), 1u);
  EXPECT_EQ(manager_.resolvedCount(), 0u);
}

// With "SEH" on (dump only, for this test program), a worker installs the
// crash handlers before its first line. The switch stays on for the rest
// of the program.
TEST_F(RequestManager, WorkerInstallsTheCrashHandlersFirst) {
  auto& config = orvix::kernel::CoreConfig::instance();
  config.setIntegerVar("SEHDumpOnly", 1);
  config.setIntegerVar("SEH", 1);
  orvix::test::CaptureAppender log(orvix::kernel::LOG_INFO);
  peer_.script("/seh", "HTTP/1.1 204 No Content\r\n\r\n");
  ASSERT_TRUE(manager_.initialize(1));
  ASSERT_TRUE(manager_.addHttpGetRequest(&RecordAnswer, nullptr, 0, "127.0.0.1", peer_.port(),
                                         "/seh", nullptr));
  ASSERT_TRUE(answered_.waitFor(1));
  manager_.shutdown();
  const std::vector<std::string> messages = log.messages();
  const auto first = std::find_if(messages.begin(), messages.end(), [](const std::string& text) {
    return text.rfind("[HttpThread]: ", 0) == 0;
  });
  const auto enabled =
      std::find(messages.begin(), messages.end(), "Enable Expception handler.\r\n");
  ASSERT_NE(first, messages.end());
  EXPECT_LT(enabled, first);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Enable Expception handler.\r\n"), 1);
}

TEST_F(RequestManager, InitializeChecksItsCount) {
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(manager_.initialize(0));
  EXPECT_TRUE(log.contains("[HttpRequestMgr::initialize]: nThreadCount 0 invalid.\r\n"));
  ASSERT_TRUE(manager_.initialize(1001));
  EXPECT_EQ(manager_.threadCount(), 1000);
  EXPECT_TRUE(log.contains(
      "[HttpRequestMgr::initialize]: nThreadCount 1001 over the upper limit 1000.\r\n"));
  EXPECT_FALSE(manager_.initialize(1));
  EXPECT_TRUE(log.contains("[HttpRequestMgr::initialize]: already initialized.\r\n"));
  manager_.shutdown();
  EXPECT_EQ(manager_.threadCount(), 0);
}

TEST_F(RequestManager, RecordsAboveTheirRoomAndBrokenLinesAreRefused) {
  orvix::test::CaptureAppender log;
  const std::string host = "127.0.0.1";
  const uint32_t fixed =
      static_cast<uint32_t>(BuildHttpRequestText("GET", host.c_str(), 80, "/p", nullptr).size() +
                            1 + host.size() + 1 + 2 + 8 + 4);
  std::vector<char> data(HttpRequestMgr::kRecordBytes, 'd');
  EXPECT_FALSE(manager_.addHttpGetRequest(&RecordAnswer, data.data(),
                                          HttpRequestMgr::kRecordBytes - fixed, host.c_str(), 80,
                                          "/p", nullptr));
  EXPECT_TRUE(log.contains("[HttpRequestMgr::addHttpGetRequest]: _RequestBuffer overflow. \r\n"));
  EXPECT_TRUE(manager_.addHttpGetRequest(&RecordAnswer, data.data(),
                                         HttpRequestMgr::kRecordBytes - fixed - 1, host.c_str(), 80,
                                         "/p", nullptr));
  EXPECT_FALSE(
      manager_.addHttpGetRequest(nullptr, nullptr, 0, "h\r\nX-Evil: 1", 80, "/p", nullptr));
  EXPECT_FALSE(
      manager_.addHttpGetRequest(nullptr, nullptr, 0, "h", 80, "/p HTTP/1.0\r\n", nullptr));
  EXPECT_EQ(manager_.requestCount(), 1u);
}

uint32_t g_tick = 0;
uint32_t FakeTick() { return g_tick; }

TEST_F(RequestManager, BacklogIsReportedAtMostEveryTenSeconds) {
  orvix::test::CaptureAppender log;
  manager_.setClock(&FakeTick);
  g_tick = 50000;
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(manager_.requestStat(true));
  EXPECT_TRUE(manager_.requestStat(true));
  const char* line = "http resolved/request: 0/1001,will give answer after a long while!\r\n";
  EXPECT_EQ(log.messages(), std::vector<std::string>{line});
  g_tick += 10000;
  EXPECT_TRUE(manager_.requestStat(true));
  EXPECT_EQ(log.messages().size(), 1u);
  g_tick += 1;
  EXPECT_TRUE(manager_.requestStat(true));
  EXPECT_EQ(log.messages().size(), 2u);
  EXPECT_FALSE(manager_.requestStat(false) && manager_.requestStat(false) &&
               manager_.requestStat(false));
}

TEST_F(RequestManager, ConnectionFailuresAndSilentServersAreBounded) {
  orvix::test::CaptureAppender log;
  // A port that listens but never answers; then the same port closed.
  platform::Socket silent = platform::createTcpSocket();
  ASSERT_TRUE(platform::bindSocket(silent, 0x7F000001, 0));
  ASSERT_TRUE(platform::listenSocket(silent, 4));
  const uint16_t port = platform::localPort(silent);
  manager_.setTimeouts(2000, 30);
  char answer[64];
  uint32_t length = sizeof answer;
  EXPECT_EQ(manager_.connectAndSendData("127.0.0.1", port, "x", 1, answer, &length), 0);
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(log.contains("[HttpRequestMgr::connectAndSendData]: recv error 10060. \r\n"));
  platform::closeSocket(silent);
  EXPECT_EQ(manager_.connectAndSendData("127.0.0.1", port, "x", 1, nullptr, nullptr), -5);
  EXPECT_TRUE(log.contains("[HttpRequestMgr::connectAndSendData]: connect 127.0.0.1:" +
                           std::to_string(port) + " error 10061. \r\n"));
  EXPECT_EQ(manager_.connectAndSendData("", port, "x", 1, nullptr, nullptr), -4);
}

}  // namespace
}  // namespace zephrin
