// The player's home through the real cv_clients on the sample world, with
// the stand-in's home script: the home's record (1350: zone 1, address 7,
// map instance 5), its zone (845), a second sword in the home's item slot
// 0 (933), the rent's notice (837) and the inventory with the home's chief
// key and three dorm pay items (305), and last Ash's purchase of a plain
// home in zone 1 (1330), whose broadcast the sample logs as a GM hint in
// the string table's words. The sample's F9 then logs what the
// home's script object knows — zone 1, one chief key, the sword's id in
// the home's first slot and map instance 5 as the player's home — asks to
// enter home 7 of zone 1 (922 by address) and pays two weeks of rent with
// the key (894), which the stand-in confirms (893).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "client/game/messages/home_messages.h"
#include "home_items.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
// (Its own namespace: the directory builds its files as one.)
namespace home_road {
namespace {

using HomeRoadOnScreen = WorldScriptsOnScreen;

TEST_F(HomeRoadOnScreen, F9TellsWhatTheHomeKnowsAndAsksToEnterItAndPayItsRent) {
  namespace tp = orvix::testpeer;
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Home}));
  // The purchase's broadcast, the script's last message, shows once the
  // client has read the rest.
  ASSERT_EQ(awaitLogLines("home_road_bought", {"[sample] GM hint ",
                                               ": Ash has bought a home in Townsfolk's Row: a "
                                               "plain house.\r\n"}),
            "");
  ASSERT_TRUE(pointAt(kSceneX, kSceneY));
  ASSERT_TRUE(input.press(XK_F9));
  parkPointer();
  const std::string told = "[sample] home: zone " + std::to_string(tp::kHomeZone) +
                           ", chief keys 1, item " + std::to_string(tp::kSwordType.id) + ", home " +
                           std::to_string(tp::kHomeMapInstance) + " true";
  ASSERT_EQ(awaitLogLines("home_road_told", {told, "[sample] home rent: 1"}), "");
  const bool entered = standIn->awaitCount(cvgame::msg::kHomeEnter, 1, kScreenWithinMs);
  const bool paid = standIn->awaitCount(cvgame::msg::kHomePayRental, 1, kScreenWithinMs);
  if (!entered || !paid) keep("home_road_no_requests");
  ASSERT_TRUE(entered) << "no enter request 922";
  ASSERT_TRUE(paid) << "no rent payment 894";
  EXPECT_TRUE(recorded(cvgame::msg::kHomeEnter, "\"fields\":{\"kind\":2,\"zone\":1,\"address\":7}"))
      << "922 does not name home 7 of zone 1 by address";
  EXPECT_TRUE(
      recorded(cvgame::msg::kHomePayRental,
               "\"fields\":{\"slot\":" + std::to_string(tp::kHomeKeySlot) + ",\"weeks\":2}"))
      << "894 does not pay two weeks with the chief key";
  // The confirmation (893) is read before the keep-alives that follow it.
  ASSERT_TRUE(awaitKeepAlives(2, "home_road_paid"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* unhandled :
       {"[regAllLua] step 8 (ClientHome) is empty", "ClientHome has no handler yet",
        "message length is error", "HomeAdress is error", "[ClientHomeServices]",
        "[HomeKeyServices]", "Can't find string: HOME_", "[ClientHome::loadConfig]", "bad length"})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("home_road_end");
}

}  // namespace
}  // namespace home_road
}  // namespace world_scripts_screen
