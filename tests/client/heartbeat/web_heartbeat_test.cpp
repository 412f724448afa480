// The heartbeat against the scripted HTTP peer: the request bytes under a
// set clock, the launch parameters that change them, the timer, and the
// paths that send nothing.
#include "client/heartbeat/web_heartbeat.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "http_peer.h"
#include "orvix/kernel/core_config.h"
#include "script/event_dispatcher.h"
#include "support/capture_appender.h"
#include "zephrin/http_request_mgr.h"

namespace client::heartbeat {
namespace {
using orvix::netio::test::HttpPeer;
constexpr int kWaitMs = 10000;
constexpr const char* kPubKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kSignKey = "fedcba9876543210fedcba9876543210";

int64_t heartbeatClock = 0;
int64_t setClock() { return heartbeatClock; }

class WebHeartbeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heartbeatClock = 1700000000;
    config_.setStringVar(kHostSetting, "127.0.0.1");
    config_.setStringVar(kPortSetting, std::to_string(peer_.port()).c_str());
    config_.setStringVar(kPubKeySetting, kPubKey);
    config_.setStringVar(kSignKeySetting, kSignKey);
  }
  void TearDown() override { requests_.shutdown(); }

  // A heartbeat on this test's manager, timers, settings and clock.
  std::unique_ptr<WebHeartbeat> makeHeartbeat() {
    return std::make_unique<WebHeartbeat>(
        WebHeartbeat::Hooks{&requests_, &timers_, &config_, &setClock});
  }
  bool start(WebHeartbeat& heartbeat, const std::string& account) {
    return heartbeat.StartHeartBeat(
        [this](const std::string& key) {
          const auto found = params_.find(key);
          return found == params_.end() ? nullptr : &found->second;
        },
        account);
  }
  std::string request(const std::string& pathAndQuery) const {
    return "GET " + pathAndQuery + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer_.port()) +
           "\r\nConnection: keep-alive\r\nAccept: */*\r\n\r\n";
  }

  HttpPeer peer_;
  zephrin::HttpRequestMgr requests_;
  orvix::kernel::EventDispatcher timers_;
  orvix::kernel::CoreConfig config_{"no-such-coreconfig.xml"};
  std::map<std::string, std::string> params_;
};

TEST_F(WebHeartbeatTest, OneBeatAtOnceThenOneOnEachTickWithItsTimeAndToken) {
  params_ = {{"area_sign", "s7"}, {"from_ly", "ly"}};
  orvix::test::CaptureAppender log;
  auto heartbeat = makeHeartbeat();
  ASSERT_TRUE(start(*heartbeat, "abcd@@hb"));
  EXPECT_TRUE(heartbeat->running());
  EXPECT_EQ(requests_.threadCount(), 1);
  ASSERT_TRUE(peer_.waitForRequests(1, kWaitMs));
  const std::string query = std::string("/pellam/heartbeat_port?pub_key=") + kPubKey +
                            "&sid=0&area_sign=s7&from_ly=ws_ly&account=abcd";
  EXPECT_EQ(peer_.requests()[0],
            request(query + "&time=1700000000&token=f79328e92699d654e34d44633d93e0a8"));

  ASSERT_TRUE(timers_.hasTimer(kTimerName));
  heartbeatClock = 1700000290;
  timers_.updateTimers(289.0f);
  EXPECT_EQ(requests_.requestCount(), 1u);
  timers_.updateTimers(1.0f);
  EXPECT_EQ(requests_.requestCount(), 2u);
  ASSERT_TRUE(peer_.waitForRequests(2, kWaitMs));
  EXPECT_EQ(peer_.requests()[1],
            request(query + "&time=1700000290&token=359c471cb891f88e269848ea760cc07e"));
  EXPECT_TRUE(timers_.hasTimer(kTimerName));

  // Each answer is logged once, with the query values hidden.
  requests_.shutdown();
  int answers = 0;
  for (const std::string& line : log.messages()) {
    if (line.find("[httpGetCallback]") != std::string::npos) ++answers;
    EXPECT_EQ(line.find("abcd"), std::string::npos) << line;
    EXPECT_EQ(line.find(kPubKey), std::string::npos) << line;
    EXPECT_EQ(line.find("f79328e9"), std::string::npos) << line;
  }
  EXPECT_EQ(answers, 2);
}

TEST_F(WebHeartbeatTest, LaunchParametersThatChangeHostPortUriFromLyAndInterval) {
  const std::string port = std::to_string(peer_.port());
  struct Case {
    const char* name;
    std::map<std::string, std::string> params;
    const char* account;
    const char* pathAndFields;  // up to "account=..."
    float interval;
  };
  const Case cases[] = {
      {"host with its port, default uri",
       {{"area_sign", "s1"}, {"heart_beat_host", "127.0.0.1"}, {"heart_beat_port", port}},
       "@@hb",
       "/pellam/heartbeat_port?pub_key=K&sid=0&area_sign=s1&from_ly=ws_ts&account=%40%40hb",
       290.0f},
      {"host with uri",
       {{"area_sign", "s2"},
        {"heart_beat_host", "127.0.0.1"},
        {"heart_beat_uri", "/hb"},
        {"from_ly", "ws_x"},
        {"heart_beat_time", "0.5"}},
       "a b",
       "/hb?pub_key=K&sid=0&area_sign=s2&from_ly=ws_x&account=a%20b",
       0.5f},
      {"port and uri without host are not read",
       {{"area_sign", "s3"},
        {"heart_beat_port", "1"},
        {"heart_beat_uri", "/no"},
        {"from_ly", "ws_"},
        {"heart_beat_time", "0"}},
       "x@@hb",
       "/pellam/heartbeat_port?pub_key=K&sid=0&area_sign=s3&from_ly=ws_ws_&account=x",
       290.0f},
  };
  // The configured host does not resolve: only the parameter's reaches the peer.
  config_.setStringVar(kHostSetting, "host.invalid");
  size_t sent = 0;
  for (const Case& c : cases) {
    params_ = c.params;
    if (params_.count("heart_beat_host") == 0) config_.setStringVar(kHostSetting, "127.0.0.1");
    auto heartbeat = makeHeartbeat();
    ASSERT_TRUE(start(*heartbeat, c.account)) << c.name;
    ASSERT_TRUE(peer_.waitForRequests(++sent, kWaitMs)) << c.name;
    std::string expected = c.pathAndFields;
    expected.replace(expected.find("=K&"), 3, std::string("=") + kPubKey + "&");
    const std::string got = peer_.requests()[sent - 1];
    EXPECT_EQ(got.substr(0, got.find("&time=")), "GET " + expected) << c.name;
    EXPECT_EQ(heartbeat->settings().intervalSeconds, c.interval) << c.name;
  }
}

TEST_F(WebHeartbeatTest, HalfSecondIntervalTicksAfterHalfASecond) {
  params_ = {{"area_sign", "s0"}, {"heart_beat_time", "0.5"}};
  auto heartbeat = makeHeartbeat();
  ASSERT_TRUE(start(*heartbeat, "abcd"));
  timers_.updateTimers(0.25f);
  EXPECT_EQ(requests_.requestCount(), 1u);
  timers_.updateTimers(0.25f);
  EXPECT_EQ(requests_.requestCount(), 2u);
  timers_.updateTimers(0.5f);
  EXPECT_EQ(requests_.requestCount(), 3u);
  EXPECT_TRUE(peer_.waitForRequests(3, kWaitMs));
}

TEST_F(WebHeartbeatTest, TimeIsUnsignedThirtyTwoBitAndABrokenHostIsRefusedOnEachTick) {
  // Past 2038 the time stays positive.
  heartbeatClock = 2147483653;
  params_ = {{"area_sign", "s1"}};
  auto heartbeat = makeHeartbeat();
  ASSERT_TRUE(start(*heartbeat, "abcd"));
  ASSERT_TRUE(peer_.waitForRequests(1, kWaitMs));
  EXPECT_NE(peer_.requests()[0].find("&time=2147483653&token="), std::string::npos);
  heartbeat.reset();

  // A host from the launch parameters that would break the request's lines
  // never reaches a request; the refusal is logged on each tick.
  params_ = {{"area_sign", "s1"}, {"heart_beat_host", "127.0.0.1\r\nX-Injected: 1"}};
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  auto broken = makeHeartbeat();
  EXPECT_TRUE(start(*broken, "abcd"));
  timers_.updateTimers(290.0f);
  EXPECT_EQ(requests_.requestCount(), 1u);
  EXPECT_EQ(log.messages().size(), 2u);
  for (const std::string& line : log.messages())
    EXPECT_EQ(line.find("abcd"), std::string::npos) << line;
}

TEST_F(WebHeartbeatTest, NoneWithoutAreaSign) {
  params_ = {{"heart_beat_host", "127.0.0.1"},
             {"heart_beat_port", std::to_string(peer_.port())},
             {"from_ly", "ws_x"},
             {"heart_beat_time", "1"}};
  orvix::test::CaptureAppender log;
  auto heartbeat = makeHeartbeat();
  EXPECT_FALSE(start(*heartbeat, "abcd"));
  EXPECT_FALSE(heartbeat->running());
  EXPECT_EQ(requests_.threadCount(), 0);
  EXPECT_EQ(requests_.requestCount(), 0u);
  EXPECT_EQ(timers_.timerCount(), 0u);
  EXPECT_TRUE(log.lines().empty());
  // The settings stay as built: nothing was read.
  EXPECT_EQ(heartbeat->settings().host, "");
}

TEST_F(WebHeartbeatTest, EmptyAccountLogsAnErrorOnEveryTickAndSendsNothing) {
  params_ = {{"area_sign", "s1"}};
  orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
  auto heartbeat = makeHeartbeat();
  ASSERT_TRUE(start(*heartbeat, ""));
  timers_.updateTimers(290.0f);
  timers_.updateTimers(290.0f);
  EXPECT_EQ(requests_.requestCount(), 0u);
  EXPECT_EQ(log.messages(),
            std::vector<std::string>(3, "[onTimerWebHeartBeat]: account is empty. \r\n"));
  EXPECT_TRUE(timers_.hasTimer(kTimerName));
}

TEST_F(WebHeartbeatTest, SettingsThatCannotMakeARequestStartNothing) {
  struct Case {
    const char* setting;
    const char* value;
    const char* line;
  };
  for (const Case& c : {Case{kHostSetting, "", "the setting heart_beat_host is empty"},
                        Case{kPubKeySetting, "", "the setting heart_beat_pub_key is empty"},
                        Case{kSignKeySetting, "", "the setting heart_beat_sign_key is empty"},
                        Case{kPortSetting, "http", "the port is not a number from 1 to 65535"},
                        Case{kPortSetting, "0", "the port is not a number from 1 to 65535"},
                        Case{kPortSetting, "70000", "the port is not a number from 1 to 65535"}}) {
    SetUp();
    config_.setStringVar(c.setting, c.value);
    params_ = {{"area_sign", "s1"}};
    orvix::test::CaptureAppender log(orvix::kernel::LOG_ERROR);
    auto heartbeat = makeHeartbeat();
    EXPECT_FALSE(start(*heartbeat, "abcd")) << c.setting << "=" << c.value;
    EXPECT_FALSE(heartbeat->running());
    ASSERT_EQ(log.messages().size(), 1u) << c.setting;
    EXPECT_NE(log.messages()[0].find(c.line), std::string::npos) << log.messages()[0];
    EXPECT_EQ(requests_.threadCount(), 0);
    EXPECT_EQ(timers_.timerCount(), 0u);
  }
  EXPECT_EQ(peer_.acceptedCount(), 0u);
}

TEST_F(WebHeartbeatTest, TheTimerStopsOnceItsHeartbeatIsGoneAndASecondStartChangesNothing) {
  params_ = {{"area_sign", "s1"}};
  auto heartbeat = makeHeartbeat();
  ASSERT_TRUE(start(*heartbeat, "abcd"));
  params_ = {{"area_sign", "s2"}, {"heart_beat_time", "5"}};
  EXPECT_TRUE(start(*heartbeat, "other"));
  EXPECT_EQ(heartbeat->settings().areaSign, "s1");
  EXPECT_EQ(heartbeat->settings().account, "abcd");
  EXPECT_EQ(requests_.requestCount(), 1u);
  heartbeat.reset();
  timers_.updateTimers(290.0f);
  EXPECT_FALSE(timers_.hasTimer(kTimerName));
  EXPECT_EQ(requests_.requestCount(), 1u);
  EXPECT_TRUE(peer_.waitForRequests(1, kWaitMs));
}

}  // namespace
}  // namespace client::heartbeat
