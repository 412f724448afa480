// The network delay through the real cv_clients on the sample world: the
// stand-in answers every keep-alive with the delay check (1287); the
// client takes each one, the sample's scripts read "getAverageDelay" into
// their log lines, and the frame-rate hint, which the sample's autoexec
// shows once in the world when the entry scripts ask for it (as this
// test's addition to them does), draws its text in the window's top right
// corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The values of the sample's lines "[sample] the average network delay: N ms".
std::vector<long> NotedDelays(const std::string& log) {
  static const std::string kLine = "[sample] the average network delay: ";
  std::vector<long> delays;
  for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + 1))
    delays.push_back(std::strtol(log.c_str() + at + kLine.size(), nullptr, 10));
  return delays;
}

class NetworkDelayOnScreen : public WorldScriptsOnScreen {
 protected:
  NetworkDelayOnScreen() : WorldScriptsOnScreen(&askForTheHint) {
    configureStandIn = [](LoginRoadConfig& config) { config.delayCheck = true; };
  }
  static void askForTheHint(const fs::path& templates) {
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nSampleShowFrameRate = true\n";
  }
};

TEST_F(NetworkDelayOnScreen, TheDelayChecksReachTheClientAndTheHintShowsItsText) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  EXPECT_TRUE(awaitKeepAlives(6, "network_delay_alive"));
  EXPECT_EQ(awaitPicture("network_delay_hint", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           const int ink = orvix::test::SampleFrameRateHintInk(pixel);
                           return ink >= orvix::test::kSampleLeastHintInk
                                      ? std::string()
                                      : "the frame-rate hint shows " + std::to_string(ink) +
                                            " ink pixels\n";
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  const std::vector<long> delays = NotedDelays(log);
  ASSERT_FALSE(delays.empty()) << "the sample noted no average delay";
  for (long delay : delays) {
    EXPECT_GE(delay, 0);
    EXPECT_LE(delay, 2000);
  }
  EXPECT_EQ(log.find("NetworkDelay has no handler yet"), std::string::npos);
  EXPECT_EQ(log.find("Message Length Error"), std::string::npos);
  EXPECT_EQ(log.find("CFpsHit is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("the network-delay statistics"), std::string::npos);
  EXPECT_EQ(log.find("[LUA]error"), std::string::npos);
  if (HasFailure()) keep("network_delay_end");
}

}  // namespace
}  // namespace world_scripts_screen
