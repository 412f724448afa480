// The NPC conversation through the real cv_clients on the sample world,
// against the stand-in's Npc script: NPC 1001 stands beside the user; K,
// the sample's contact key, opens the NPC dialog with the sample's
// greeting; closing the NPC dialog ends the contact (254).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class NpcDialogRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  bool pressK() {
    if (!pointAt(320, 240) || !input.press(XK_k)) return false;
    parkPointer();
    return true;
  }
};

// The sample's NPC dialog at (120, 80), 360 wide, its close button at
// the top right. K contacts NPC 1001 (246) and shows its greeting, which
// the dialog tells the guide of; the close button ends the contact (254).
TEST_F(NpcDialogRoadOnScreen, KShowsTheGreetingAndTheCloseButtonEndsTheContact) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Npc}));
  ASSERT_TRUE(pressK());
  ASSERT_EQ(awaitLogLines("npc_dialog_shown", {"[sample] BeginnersGuide.onDlgNPCContentChange"}),
            "");
  ASSERT_TRUE(click(120 + 348, 80 + 11));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  std::vector<uint16_t> contacts;
  for (const auto& message : standIn->peer().received())
    if (message.inner == 246 || message.inner == orvix::testpeer::kContactOverRequest)
      contacts.push_back(message.inner);
  EXPECT_EQ(contacts, (std::vector<uint16_t>{246, 254}));
  if (HasFailure()) keep("npc_dialog_end");
}

}  // namespace
}  // namespace world_scripts_screen
