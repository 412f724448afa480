// The heartbeat's rules without a network: the launch parameters' edge
// cases, the token, and the deployment's settings from coreconfig.xml.
#include <gtest/gtest.h>

#include <fstream>

#include "client/heartbeat/heartbeat_settings.h"
#include "orvix/kernel/core_config.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace client::heartbeat {
namespace {

TEST(HeartbeatRules, AccountAndFromLyAsSent) {
  struct Case {
    const char* given;
    const char* sent;
  };
  for (const Case& c :
       {Case{"abcd@@hb", "abcd"}, Case{"@@hb", "@@hb"}, Case{"x@@hb", "x"}, Case{"abcd", "abcd"},
        Case{"ab@@hbc", "ab@@hbc"}, Case{"a@@HB", "a@@HB"}, Case{"", ""}})
    EXPECT_EQ(HeartbeatAccount(c.given), c.sent) << c.given;
  for (const Case& c : {Case{"ws_x", "ws_x"}, Case{"ws_", "ws_ws_"}, Case{"ly", "ws_ly"},
                        Case{"abcd", "ws_abcd"}, Case{"WS_abc", "ws_WS_abc"},
                        Case{"xws_abc", "ws_xws_abc"}, Case{"", "ws_"}, Case{"ws_site", "ws_site"}})
    EXPECT_EQ(HeartbeatFromLy(c.given), c.sent) << c.given;
}

TEST(HeartbeatRules, IntervalIsAPositiveDecimalNumberOfSeconds) {
  struct Case {
    const char* text;
    bool taken;
    float seconds;
  };
  for (const Case& c :
       {Case{"0.5", true, 0.5f}, Case{"290", true, 290.0f}, Case{"12.25", true, 12.25f},
        Case{"7s", true, 7.0f}, Case{"0", false, 0}, Case{"-3", false, 0}, Case{"abc", false, 0},
        Case{"", false, 0}, Case{"1e400", false, 0}, Case{"1e39", false, 0}, Case{"nan", false, 0},
        Case{"inf", false, 0}, Case{"1e-50", false, 0}}) {
    float seconds = 290.0f;
    EXPECT_EQ(ParseHeartbeatInterval(c.text, seconds), c.taken) << c.text;
    EXPECT_EQ(seconds, c.taken ? c.seconds : 290.0f) << c.text;
  }
}

TEST(HeartbeatRules, PortIsADecimalNumberFromOneTo65535) {
  struct Case {
    const char* text;
    bool taken;
    uint16_t port;
  };
  for (const Case& c : {Case{"80", true, 80}, Case{"65535", true, 65535}, Case{"1", true, 1},
                        Case{"00080", true, 80}, Case{"0", false, 0}, Case{"65536", false, 0},
                        Case{"70000", false, 0}, Case{"", false, 0}, Case{"http", false, 0},
                        Case{"80 ", false, 0}, Case{"-80", false, 0}, Case{"123456", false, 0}}) {
    uint16_t port = 7;
    EXPECT_EQ(ParseHeartbeatPort(c.text, port), c.taken) << c.text;
    EXPECT_EQ(port, c.taken ? c.port : 7) << c.text;
  }
}

TEST(HeartbeatRules, TokenIsTheLowerCaseMd5OfKeysAccountAndTime) {
  HeartbeatSettings settings;
  settings.pubKey = "a";
  settings.signKey = "b";
  settings.account = "c";
  EXPECT_EQ(HeartbeatToken(settings, ""), "900150983cd24fb0d6963f7d28e17f72");
  settings.pubKey = "0123456789abcdef0123456789abcdef";
  settings.signKey = "fedcba9876543210fedcba9876543210";
  settings.account = "abcd";
  EXPECT_EQ(HeartbeatToken(settings, "1700000000"), "f79328e92699d654e34d44633d93e0a8");
}

TEST(HeartbeatRules, DeploymentSettingsComeFromCoreconfigAndNoKeyIsBuiltIn) {
  const HeartbeatSettings defaults;
  EXPECT_EQ(defaults.host, "");
  EXPECT_EQ(defaults.port, "80");
  EXPECT_EQ(defaults.uri, "/pellam/heartbeat_port");
  EXPECT_EQ(defaults.pubKey, "");
  EXPECT_EQ(defaults.sid, "0");
  EXPECT_EQ(defaults.areaSign, "s0");
  EXPECT_EQ(defaults.fromLy, "ws_ts");
  EXPECT_EQ(defaults.signKey, "");
  EXPECT_EQ(defaults.account, "");
  EXPECT_EQ(defaults.intervalSeconds, 290.0f);

  orvix::test::TempDir folder;
  const std::string path = (folder.path() / "coreconfig.xml").string();
  std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<config>\n"
                         "  <string name=\"heart_beat_host\" value=\"hb.example.test\" />\n"
                         "  <string name=\"HEART_BEAT_PORT\" value=\"8080\" />\n"
                         "  <string name=\"heart_beat_pub_key\" value=\"pub\" />\n"
                         "  <string name=\"heart_beat_sign_key\" value=\"sign\" />\n"
                         "  <integer name=\"heart_beat_port\" value=\"1\" />\n"
                         "</config>\n";
  orvix::test::CaptureAppender log;
  orvix::kernel::CoreConfig config("no-such-coreconfig.xml");
  ASSERT_TRUE(config.load(path.c_str()));
  HeartbeatSettings settings;
  LoadHeartbeatSettings(config, settings);
  EXPECT_EQ(settings.host, "hb.example.test");
  EXPECT_EQ(settings.port, "8080");
  EXPECT_EQ(settings.pubKey, "pub");
  EXPECT_EQ(settings.signKey, "sign");
  EXPECT_EQ(settings.uri, defaults.uri);

  // A store without the settings leaves them as they were.
  std::ofstream(path) << "<config><string name=\"other\" value=\"x\" /></config>\n";
  ASSERT_TRUE(config.load(path.c_str()));
  LoadHeartbeatSettings(config, settings);
  EXPECT_EQ(settings.host, "hb.example.test");
  EXPECT_EQ(settings.signKey, "sign");
}

}  // namespace
}  // namespace client::heartbeat
