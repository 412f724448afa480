// The regions of the sample's world map through the real cv_clients: at
// the spawn point the user stands in the safe green (region 1, with its
// music); a walk beyond x = 11.5 takes it into the wilds (region 2, free
// fighting). Each region found is reported (1191, relayed), the stand-in
// confirms it (1192), and the confirmation's "REGION_NAME" line shows in
// the chat log in the colour of the region's PK kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chat_log_pane.h"
#include "client/game/messages/login_messages.h"
#include "walk_script.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The sample's colour of the free-fighting kind (stringres.xml).
constexpr uint32_t kFreeKindColour = 0xFF50FF;

class RegionRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  RegionRoadOnScreen() : WorldScriptsOnScreen(&walkOnSignal) {}
  static inline fs::path templatesAt;
  static void walkOnSignal(const fs::path& templates) {
    templatesAt = templates;
    login_road_walks::AppendWalkScript(templates, {{13.5f, 12.5f}});
  }
  // The region indices of the region reports received, in order.
  std::vector<int32_t> reportedRegions() const {
    std::vector<int32_t> found;
    for (const orvix::testpeer::ReceivedMessage& message : standIn->peer().received()) {
      if (message.inner != cvgame::msg::kRegionByPosition) continue;
      EXPECT_EQ(message.id, cvgame::msg::kRelay);
      EXPECT_EQ(message.message.size(), 20u);
      int32_t index = -1;
      if (message.message.size() >= 8) std::memcpy(&index, &message.message[4], sizeof index);
      found.push_back(index);
    }
    return found;
  }
};

TEST_F(RegionRoadOnScreen, WalkingIntoTheWildsReportsItAndShowsItsName) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  const bool green = standIn->awaitCount(cvgame::msg::kRegionByPosition, 1, kScreenWithinMs);
  if (!green) keep("region_road_green");
  ASSERT_TRUE(green) << "the spawn point's region was not reported";
  std::ofstream(login_road_walks::WalkSignal(templatesAt, 0)) << "go\n";
  const bool wilds = standIn->awaitCount(cvgame::msg::kRegionByPosition, 2, kScreenWithinMs);
  if (!wilds) keep("region_road_wilds");
  ASSERT_TRUE(wilds) << "the walk into the wilds was not reported";
  // The chat log, hovered, shows the wilds' line in the free kind's
  // colour (the green's line is in the safe kind's).
  ASSERT_TRUE(pointAt(chat_log_pane::kLogHoverX, chat_log_pane::kLogHoverY));
  EXPECT_EQ(awaitPicture("region_road_hint", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           const int count =
                               chat_log_pane::FindInPane(pixel, kFreeKindColour).count;
                           return count > chat_log_pane::kTextPixels
                                      ? std::string()
                                      : "the chat log shows " + std::to_string(count) +
                                            " pixels of the free kind's colour\n";
                         }),
            "");
  parkPointer();
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(reportedRegions(), (std::vector<int32_t>{1, 2}));
  const std::string log = runLog();
  EXPECT_NE(log.find("[CGame::switchRegionMusic] /data/music/valley.ogg"), std::string::npos)
      << "the green's music was not switched to";
  EXPECT_EQ(log.find("GMA2C_CHANGE_REGION] bad length"), std::string::npos);
  EXPECT_EQ(log.find("message 1192"), std::string::npos) << "the confirmation was not handled";
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("region_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
