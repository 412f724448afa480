// The chat through the real cv_clients on the sample world: the stand-in's
// chat script has the other role speak on the normal and the world
// channel (once with a link), the guide speak out of sight, the user roll
// and the server ban the user's speech for a minute. Every one of those
// messages runs its body: the chat log takes the lines, the run log notes
// the speech bubbles' calls, which their dialog does not answer yet, and
// no message is refused.
#include <gtest/gtest.h>

#include <string>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class ChatRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(ChatRoadOnScreen, TheChatScriptsMessagesReachTheirBodies) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Chat, WorldScript::ChatBan}));
  ASSERT_TRUE(awaitKeepAlives(2, "chat_road_world"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* name : {"232 (GMA2C_PLAYER_CHAT)", "603 (GMA2C_NPC_CHAT)", "1300 (GMA2C_ROLL)",
                           "549 (GMA2C_NO_SPEAKING)"})
    EXPECT_EQ(TimesIn(log, std::string("message ") + name + " has no body yet"), 0u) << name;
  EXPECT_EQ(TimesIn(log, "[GameDialogPort] CDlgChatLog.AddChatLog is not there yet"), 0u);
  EXPECT_EQ(TimesIn(log, "[ChatLinkManager::decode]"), 0u);
  EXPECT_EQ(TimesIn(log, "[GameDialogPort] ChatBleb.show is not there yet"), 0u)
      << "the other role's line shows its bubble";
  EXPECT_EQ(TimesIn(log, "chat len error"), 0u);
  EXPECT_EQ(TimesIn(log, "bad length"), 0u);
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("chat_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
