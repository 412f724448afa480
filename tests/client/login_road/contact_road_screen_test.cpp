// The local player's NPC contact through the real cv_clients on the sample
// world, under the held camera: a right click on the banker of the
// stand-in's contact script (shown where the herb node of the game view's
// input stands) goes through the game's conversation to the user's own
// contact, which sends its request 246 (the NPC's MPID, the choice and 0)
// to the stand-in.
#include <gtest/gtest.h>

#include <string>

#include "client/game/messages/npc_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using login_road_figures::HeldCameraRow;

class ContactRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(ContactRoadOnScreen, ARightClickOnTheBankerSendsTheUsersContact) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Contact}));
  const float spawn[3] = {10, 0, 10};
  float herb[3], monster[3];
  orvix::testpeer::GameViewInputPlaces(spawn, herb, monster);
  // The banker's upper half shows above the user's head.
  ASSERT_TRUE(pointAt(FigureColumn(herb[0], herb[2]), HeldCameraRow(herb[0], 1.5)));
  // A few frames on the pointer make the banker the hovered character.
  ASSERT_TRUE(awaitKeepAlives(3, "contact_road_hover"));
  input.button(3, true);
  input.button(3, false);
  parkPointer();
  const bool contacted = standIn->awaitCount(cvgame::msg::kNpcConversation, 1, kScreenWithinMs);
  if (!contacted) keep("contact_road_no_request");
  ASSERT_TRUE(contacted) << "no contact request 246";
  // The user's own request: the banker's MPID (1004, 2), the choice 0 and
  // 0 (the game's conversation would end in 1).
  bool own = false;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":246,\"size\":12,\"hex\":\"f600ec030000020000000000\"") !=
        std::string::npos)
      own = true;
  EXPECT_TRUE(own) << "no 246 of the user's own";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("contact_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
