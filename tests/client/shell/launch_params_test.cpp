// Launch parameters, the settings they carry, the speed text and the local
// folder check, as tables of their edge cases.
#include "client/shell/launch_params.h"

#include <gtest/gtest.h>

#include "client/shell/client_startup.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/connection_pool.h"
#include "orvix/netio/http_download.h"

namespace client::shell {
namespace {

// Keys come out trimmed and lower-cased, while values are trimmed but keep their case. The whole
// map is compared, so a stray pair fails a case just as a missing one does.
TEST(LaunchParamsParse, PairsKeysAndSeparators) {
  struct Case {
    const char* text;
    std::map<std::string, std::string> expected;
  };
  // A key runs up to the next separator, even across a ";", and the value then runs to the
  // following ";" or the end of the text. So "a=1;novalue;b=2" gives the key "novalue;b", and
  // "tail" with no separator after it yields nothing. Only the first separator splits, which
  // leaves "=v" as the value in "k==v;". Of two equal keys the later value stays.
  const Case cases[] = {
      {"", {}},
      {";;;", {}},
      {"a=1;b=2;", {{"a", "1"}, {"b", "2"}}},
      {";;a=1", {{"a", "1"}}},
      {"GAME_SERVER_PORT=7000;", {{"game_server_port", "7000"}}},
      {"  Account  =  Mixed Case ;", {{"account", "Mixed Case"}}},
      {"game_server_ip:1.2.3.4;game_server_port:7000;",
       {{"game_server_ip", "1.2.3.4"}, {"game_server_port", "7000"}}},
      // ":" for every pair once "game_server_ip:" appears anywhere.
      {"x=1;game_server_ip:5;", {{"x=1;game_server_ip", "5"}}},
      {"a=1;a=2;", {{"a", "2"}}},
      {"a=1;novalue;b=2", {{"a", "1"}, {"novalue;b", "2"}}},
      {"a=1;tail", {{"a", "1"}}},
      {"k==v;", {{"k", "=v"}}},
  };
  for (const Case& c : cases) {
    LaunchParams params;
    params.Parse(c.text);
    EXPECT_EQ(params.values(), c.expected) << c.text;
  }
}

TEST(LaunchParamsParse, GetMatchesAnyCaseAndParseClearsTheOldValues) {
  LaunchParams params;
  params.Parse("Not_Embed=1;");
  // An ASSERT, because the next line dereferences the pointer and Get returns null for a key that
  // is absent.
  ASSERT_NE(params.Get("NOT_EMBED"), nullptr);
  EXPECT_EQ(*params.Get("not_embed"), "1");
  params.Parse("other=2;");
  EXPECT_EQ(params.Get("not_embed"), nullptr);
}

// Automatic login needs both an account and a password. An account alone is still stored, but a
// password without an account is dropped.
TEST(LaunchParamsApply, TheConnectionAndTheWindow) {
  struct Case {
    const char* text;
    bool autoLogin;
    const char* account;
    const char* password;
    uint32_t version;
    bool embed;
  };
  const Case cases[] = {
      {"account=a;pwd=p;", true, "a", "p", 0, true},
      {"pwd=p;", false, "", "", 0, true},
      {"account=a;", false, "a", "", 0, true},
      {"game_server_version=1.2.3.4;", false, "", "", 16909060, true},
      {"game_server_version=1.2;", false, "", "", 0x01020000, true},
      {"game_server_version=x;", false, "", "", 0, true},
      {"not_embed=0;", false, "", "", 0, true},
      {"not_embed=1;", false, "", "", 0, false},
      {"not_embed=yes;", false, "", "", 0, true},
  };
  // Fresh parameters and settings for each case, so a field whose key is missing shows its
  // default: version 0 and embed true.
  for (const Case& c : cases) {
    LaunchParams params;
    params.Parse(c.text);
    LaunchSettings settings;
    ApplyLaunchParams(params, settings);
    EXPECT_EQ(settings.autoLogin, c.autoLogin) << c.text;
    EXPECT_EQ(settings.account, c.account) << c.text;
    EXPECT_EQ(settings.password, c.password) << c.text;
    EXPECT_EQ(settings.clientVersion, c.version) << c.text;
    EXPECT_EQ(settings.embed, c.embed) << c.text;
  }
}

TEST(LaunchParamsApply, ServerPortExtensionPacksAndSwitches) {
  LaunchParams params;
  // The download address contains ":", yet pairs still split at "=", since "game_server_ip:"
  // appears nowhere in this text.
  params.Parse(
      "game_server_ip=10.0.0.1;game_server_port=70000;encrypt=2;skip_validate_filelist=1;"
      "client_patch_version=9;extpack=Zeta@1+alpha@2+ZETA@3;ConnectionCountPerSite=4;"
      "download_urls=http://127.0.0.1/p/;");
  LaunchSettings settings;
  // This count is global to the process, so it is saved here and put back below for the tests that
  // run later.
  const int connectionsBefore = orvix::netio::g_connectionCountPerSite;
  ApplyLaunchParams(params, settings);
  // The store, the configuration and the downloader take their values at once.
  EXPECT_TRUE(orvix::kernel::g_bSkipRemoteCheck);
  orvix::kernel::CoreConfig& config = orvix::kernel::CoreConfig::instance();
  // The checks before the clean-up are EXPECTs, which do not leave the test, so the globals are
  // reset even when one of them fails.
  EXPECT_EQ(config.getIntegerVar("skip_validate_filelist"), 1);
  EXPECT_STREQ(config.getStringVar("client_patch_version"), "9");
  EXPECT_EQ(orvix::netio::g_connectionCountPerSite, 4);
  const std::vector<std::string> sites = {"http://127.0.0.1/p/"};
  EXPECT_EQ(orvix::netio::GetDownloadSites(), sites) << "a pair ends at \";\": one site";
  orvix::kernel::g_bSkipRemoteCheck = false;
  orvix::netio::g_connectionCountPerSite = connectionsBefore;
  orvix::netio::SetDownloadSites("");
  config.setIntegerVar("skip_validate_filelist", 0);
  config.setStringVar("client_patch_version", "");

  EXPECT_EQ(settings.serverAddress, "10.0.0.1");
  // 70000 - 65536 = 4464 is the port that remains.
  EXPECT_EQ(settings.serverPort, static_cast<uint16_t>(70000)) << "cut to 16 bits";
  EXPECT_TRUE(settings.encrypt);
  EXPECT_TRUE(settings.skipValidateFilelist);
  EXPECT_EQ(settings.clientPatchVersion, "9");
  EXPECT_EQ(settings.connectionsPerSite, 4);
  // "+" parts the packs and "@" parts name from version. ZETA@3 falls to the earlier Zeta@1, the
  // opposite of Parse, where the later of two equal keys wins.
  const std::vector<std::pair<std::string, std::string>> packs = {{"alpha", "2"}, {"zeta", "1"}};
  EXPECT_EQ(settings.extensionPacks, packs) << "by lower-cased name, the first of a name kept";
}

// ApplyLaunchParams changes the parameters it is given: it moves the password into the settings
// and removes the key. Code that runs afterwards must read the password from the settings.
TEST(LaunchParamsApply, ThePasswordLeavesTheParameters) {
  LaunchParams params;
  params.Parse("account=a;PWD=secret;");
  LaunchSettings settings;
  ApplyLaunchParams(params, settings);
  EXPECT_EQ(settings.password, "secret");
  EXPECT_EQ(params.Get("pwd"), nullptr) << "the connection keeps the only copy";
}

// A test build takes the keep-alive interval its tests give (a negative
// one or none keeps start-up's), holds the world's camera when they say
// so, and keeps a loading screen as long as they ask (within 0 to 600 s).
TEST(LaunchParamsApply, ATestBuildTakesItsTestsSettings) {
  struct Case {
    const char* text;
    int interval;
    bool hold;
    float loadingSeconds;
  };
  // Any number other than 0 holds the camera, as 2 does here, and text that is no number reads as
  // 0. Loading seconds are clamped, not refused: -1 becomes 0 and 99999 becomes 600.
  const Case cases[] = {{"test_connection_check_interval=200;", 200, false, 0.0f},
                        {"test_connection_check_interval=-5;", 0, false, 0.0f},
                        {"test_connection_check_interval=x;", 0, false, 0.0f},
                        {"test_hold_camera=1;", 0, true, 0.0f},
                        {"test_hold_camera=0;", 0, false, 0.0f},
                        {"test_hold_camera=x;", 0, false, 0.0f},
                        {"test_connection_check_interval=50;test_hold_camera=2;", 50, true, 0.0f},
                        {"test_loading_seconds=8;", 0, false, 8.0f},
                        {"test_loading_seconds=-1;", 0, false, 0.0f},
                        {"test_loading_seconds=99999;", 0, false, 600.0f},
                        {"encrypt=1;", 0, false, 0.0f}};
  for (const Case& c : cases) {
    LaunchParams params;
    params.Parse(c.text);
    LaunchSettings settings;
    ApplyLaunchParams(params, settings);
    EXPECT_EQ(settings.testConnectionCheckInterval, c.interval) << c.text;
    EXPECT_EQ(settings.testHoldCamera, c.hold) << c.text;
    // Exact float comparison works because 0, 8 and 600 have exact float values.
    EXPECT_EQ(settings.testLoadingSeconds, c.loadingSeconds) << c.text;
  }
}

// Leading blanks and a sign are accepted, reading stops at the first character that is no digit,
// and text without digits gives 0. A number too large for an int stops at 2147483647.
TEST(LaunchNumberRead, AsTheRuntimesAtoi) {
  const std::pair<const char*, int> cases[] = {
      {"12", 12}, {"  7x", 7}, {"-3", -3}, {"x", 0}, {"", 0}, {"99999999999999", 2147483647}};
  for (const auto& [text, value] : cases) EXPECT_EQ(LaunchNumber(text), value) << text;
}

TEST(DownloadSpeedText, Units) {
  // Units step at 1000, not 1024. The digits after the point are the remainder printed as a plain
  // integer without leading zeros: 1500 gives 1 and 500, 1005 gives 1 and 5, and 1000 gives 1 and
  // 0.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "0 Bps"},
      {999, "999 Bps"},
      {1000, "1.0 KBps"},
      {1005, "1.5 KBps"},
      {1500, "1.500 KBps"},
      {999999, "999.999 KBps"},
      {2500000, "2.500 MBps"},
      {1000000, "1.0 MBps"},
  };
  for (const auto& [speed, text] : cases) EXPECT_EQ(FormatDownloadSpeed(speed), text) << speed;
}

TEST(LocalFolderCheck, AbsoluteWithoutParentSteps) {
  // The path must start with a slash of either kind, which rules out the empty text, relative
  // paths and drive letters. ".." is refused only as a whole path step, at the end too, so "..x"
  // and "x.." pass as ordinary names.
  const std::pair<const char*, bool> cases[] = {
      {"/cache/", true},     {"\\cache\\", true},    {"/", true},
      {"", false},           {"cache/", false},      {"/cache/../etc/", false},
      {"/cache/..", false},  {"\\a\\..\\b", false},  {"/cache/..x/", true},
      {"/cache/x../", true}, {"C:\\cache\\", false},
  };
  for (const auto& [folder, accepted] : cases)
    EXPECT_EQ(AcceptableLocalFolder(folder), accepted) << folder;
}

}  // namespace
}  // namespace client::shell
